// The capsule of the inline download preview's bottom controls (the PDF
// page capsule and the "Inline Preview" button): its content padded 10 left
// and right and 4 above and below, on a frosted capsule with a thin border
// of the primary colour at 0.12. With a click action the whole capsule is a
// button. GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class InlinePreviewCapsule : public QWidget {
    Q_OBJECT
public:
    explicit InlinePreviewCapsule(QWidget* parent = nullptr);

    // Makes the whole capsule run `action` when clicked.
    void setOnClick(std::function<void()> action);
    // Clicks the capsule as the pointer would (tests).
    void click();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};
