// The capsule search field of the cleanup screens: magnifying glass, a
// frameless line edit with the prompt, and a clear button while there is
// text. Escape empties the text and then drops the focus; whenever the
// focus leaves while the text is empty `onEndEditingEmpty` runs (so Escape
// always ends in one call, a click elsewhere only when the field was already
// empty). Return does nothing of its own: the host follows `textChanged`.
// GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class TactileButton;

class WorkflowSearchField : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QString text;
        QString prompt;
        int width = 240;
        bool autofocus = false;
        std::function<void()> onEndEditingEmpty;
    };
    explicit WorkflowSearchField(Content content, QWidget* parent = nullptr);

    QString text() const;
    // Sets the text as the host's binding does (no end-editing call).
    void setText(const QString& text);
    bool isFocused() const { return m_isFocused; }
    QLineEdit* lineEdit() const { return m_edit; }
    TactileButton* clearButton() const { return m_clear; }

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void setFocused(bool focused);

    Content m_content;
    QLineEdit* m_edit;
    TactileButton* m_clear;
    bool m_isFocused = false;
    bool m_shownOnce = false;
};
