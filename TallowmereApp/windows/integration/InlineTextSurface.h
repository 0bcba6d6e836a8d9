// The text surface of the inline download preview: the beginning of a text
// file (or an office document's text) in a monospaced font, plain text
// only, scrolling vertically, selectable; a small spinner until the text is
// there. A double click anywhere runs the host's Quick Look action instead
// of selecting a word. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class ActivitySpinner;
class QPlainTextEdit;

class InlineTextSurface : public QWidget {
    Q_OBJECT
public:
    // `pointSize`: 10.5 compact, 11.5 full.
    InlineTextSurface(double pointSize, QWidget* parent = nullptr);

    // Nothing: the spinner.
    void setText(const std::optional<QString>& text);
    std::optional<QString> text() const;
    void setOnDoubleClick(std::function<void()> action) { m_onDoubleClick = std::move(action); }
    QPlainTextEdit* editor() const { return m_editor; }
    bool showsSpinner() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QPlainTextEdit* m_editor;
    ActivitySpinner* m_spinner;
    bool m_hasText = false;
    std::function<void()> m_onDoubleClick;
};
