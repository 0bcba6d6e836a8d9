// The small window-modal sheet in which the user types one name (a folder,
// a collection): title, message, the field, the problem under it in the
// danger colour, Cancel (Escape) and the commit button (Return, disabled
// while the trimmed name is empty), both the kit's own buttons. The field
// has the keyboard and its text is selected, so typing replaces a proposed
// name. Commit trims the name, asks the validator and either shows its
// answer (keeping what was typed) or hands the name over and closes. Any
// edit clears the problem. It knows nothing of what the name is for. GUI
// thread.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;

class NameSheet : public QDialog {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString message;
        QString commitTitle;
        QString initialName;
        QString placeholder;  // the field's hint ("Folder name")
        std::function<std::optional<QString>(const QString&)> validate;
        std::function<void(const QString&)> onCommit;
    };
    explicit NameSheet(Content content, QWidget* parent = nullptr);

    // The commit step (the button and Return in the field).
    void commit();
    QLineEdit* field() const { return m_field; }
    QAbstractButton* commitButton() const { return m_commit; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    // The problem shown, or none.
    std::optional<QString> problem() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Content m_content;
    QLineEdit* m_field;
    QLabel* m_problem;
    QAbstractButton* m_cancel;
    QAbstractButton* m_commit;
};
