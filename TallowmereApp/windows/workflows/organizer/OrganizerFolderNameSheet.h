// The small window-modal sheet in which the user types one folder name:
// title, message, the field ("Folder name"), the problem under it in the
// danger colour, Cancel (Escape) and the commit button (Return, disabled
// while the trimmed name is empty). Commit trims the name, asks the
// validator and either shows its answer (keeping what was typed) or hands
// the name over and closes. Any edit clears the problem. It knows nothing
// of what the name is for. GUI thread.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class OrganizerFolderNameSheet : public QDialog {
    Q_OBJECT
public:
    struct Content {
        QString title;
        QString message;
        QString commitTitle;
        QString initialName;
        std::function<std::optional<QString>(const QString&)> validate;
        std::function<void(const QString&)> onCommit;
    };
    explicit OrganizerFolderNameSheet(Content content, QWidget* parent = nullptr);

    // The commit step (the button and Return in the field).
    void commit();
    QLineEdit* field() const { return m_field; }
    QPushButton* commitButton() const { return m_commit; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The problem shown, or none.
    std::optional<QString> problem() const;

private:
    Content m_content;
    QLineEdit* m_field;
    QLabel* m_problem;
    QPushButton* m_cancel;
    QPushButton* m_commit;
};
