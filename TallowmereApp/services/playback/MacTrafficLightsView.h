// The floating panel's own window buttons: close, miniaturise and zoom drawn
// as three coloured dots on a dark frosted capsule, which show their symbols
// while the pointer is over the cluster (fading in over 0.12 s). A button
// without an action does nothing. 62 × 20. GUI thread.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

class MacTrafficLightsView : public QWidget {
    Q_OBJECT
public:
    enum class Button { close, minimize, zoom };

    MacTrafficLightsView(std::function<void()> onClose, std::function<void()> onMinimize = {},
                         std::function<void()> onZoom = {}, QWidget* parent = nullptr);

    QRectF rectOf(Button button) const;
    static QString toolTip(Button button);
    bool isHoveringCluster() const { return m_hovering; }
    // How far the symbols have faded in (0 to 1).
    double glyphOpacity() const { return m_glyphOpacity; }
    QSize sizeHint() const override { return {62, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<Button> buttonAt(const QPointF& point) const;
    void setHovering(bool hovering);

    std::function<void()> m_onClose, m_onMinimize, m_onZoom;
    bool m_hovering = false;
    double m_glyphOpacity = 0;
    std::optional<Button> m_pressed;
    QVariantAnimation* m_fade;
};
