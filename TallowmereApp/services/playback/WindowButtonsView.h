// The floating panel's own window buttons, in the order Linux window
// managers draw them: minimise, maximise (toggle size) and close at the
// right end, white symbols on a dark frosted capsule, the button under the
// pointer on a lighter disc. A button without an action does nothing and is
// drawn faint. 62 × 20. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class WindowButtonsView : public QWidget {
    Q_OBJECT
public:
    enum class Button { minimize, zoom, close };  // left to right

    WindowButtonsView(std::function<void()> onClose, std::function<void()> onMinimize = {},
                      std::function<void()> onZoom = {}, QWidget* parent = nullptr);

    QRectF rectOf(Button button) const;
    static QString toolTip(Button button);
    // The button under the pointer, if any.
    std::optional<Button> hovered() const { return m_hovered; }
    QSize sizeHint() const override { return {62, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<Button> buttonAt(const QPointF& point) const;
    const std::function<void()>& actionOf(Button button) const;

    std::function<void()> m_onClose, m_onMinimize, m_onZoom;
    std::optional<Button> m_hovered;
    std::optional<Button> m_pressed;
};
