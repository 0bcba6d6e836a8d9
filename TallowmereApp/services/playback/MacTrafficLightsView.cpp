// MacTrafficLightsView: see MacTrafficLightsView.h.
#include "playback/MacTrafficLightsView.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/Surfaces.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace {
// Draws three round window buttons in one frosted capsule and runs the matching callback on a
// click. The buttons are not child widgets: painting, clicks and tool tips all take their places
// from rectOf, so a change there moves all of them together. Entering or leaving the view fades
// the glyphs of all three at once through one shared opacity.
constexpr double dot = 12;
constexpr double spacing = 7;

struct Look {
    QColor fill;
    const char* glyph;
    double glyphSize;
};

Look look(MacTrafficLightsView::Button button)
{
    switch (button) {
    case MacTrafficLightsView::Button::close: return {QColor::fromRgbF(1, 0.38f, 0.35f), "xmark", 5.5};
    case MacTrafficLightsView::Button::minimize: return {QColor::fromRgbF(1, 0.74f, 0.18f), "minus", 6};
    case MacTrafficLightsView::Button::zoom:
        return {QColor::fromRgbF(0.15f, 0.79f, 0.25f), "arrow.up.left.and.arrow.down.right", 5};
    }
    return {};
}
} // namespace

MacTrafficLightsView::MacTrafficLightsView(std::function<void()> onClose, std::function<void()> onMinimize,
                                           std::function<void()> onZoom, QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_onMinimize(std::move(onMinimize)),
      m_onZoom(std::move(onZoom)), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("trafficLights"));
    setFixedSize(sizeHint());
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_glyphOpacity = value.toDouble();
        update();
    });
}

QRectF MacTrafficLightsView::rectOf(Button button) const
{
    // The enum's values serve as positions from left to right: 0, 1 and 2 give x = 6, 25 and 44,
    // so the order of the enumerators is also the order on screen.
    const double x = 6 + int(button) * (dot + spacing);
    return {x, (height() - dot) / 2, dot, dot};
}

QString MacTrafficLightsView::toolTip(Button button)
{
    switch (button) {
    case Button::close: return StringTable::localized(QStringLiteral("Close (Esc)"));
    case Button::minimize: return StringTable::localized(QStringLiteral("Minimize (⌘M)"));
    case Button::zoom: return StringTable::localized(QStringLiteral("Toggle Size (Z)"));
    }
    return {};
}

std::optional<MacTrafficLightsView::Button> MacTrafficLightsView::buttonAt(const QPointF& point) const
{
    for (Button button : {Button::close, Button::minimize, Button::zoom}) {
        const QRectF r = rectOf(button);
        // Tests the disc and not its square: the squared distance from the centre may be at most
        // 36. The corners and the gaps between the buttons belong to none.
        const QPointF d = point - r.center();
        if (d.x() * d.x() + d.y() * d.y() <= (dot / 2) * (dot / 2)) return button;
    }
    return std::nullopt;
}

void MacTrafficLightsView::setHovering(bool hovering)
{
    if (hovering == m_hovering) return;
    m_hovering = hovering;
    // The motion setting is read at each fade, so a change to it takes effect from the next one.
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, PlatformFlags::shared().reduceMotion());
    m_fade->stop();
    m_fade->setDuration(motion.milliseconds());
    m_fade->setEasingCurve(motion.curve);
    // Starts from the opacity reached so far; a pointer that leaves halfway through the fade in
    // makes the glyphs fade back from there without a jump.
    m_fade->setStartValue(m_glyphOpacity);
    m_fade->setEndValue(hovering ? 1.0 : 0.0);
    m_fade->start();
}

void MacTrafficLightsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath capsule = ComponentPainter::capsule(area);
    ComponentPainter::shadow(painter, capsule, QColor(0, 0, 0, 51), 3, QPointF(0, 1));
    VisualEffectBlur::paintFrosted(painter, this, capsule, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
    painter.fillPath(capsule, QColor(0, 0, 0, 89));
    painter.setPen(QPen(QColor(255, 255, 255, 36), 0.5));
    // Inset by half the pen's width, so the 0.5 line lies wholly inside the capsule.
    painter.drawPath(ComponentPainter::capsule(area.adjusted(0.25, 0.25, -0.25, -0.25)));
    for (Button button : {Button::close, Button::minimize, Button::zoom}) {
        const Look l = look(button);
        const QRectF r = rectOf(button);
        QPainterPath circle;
        circle.addEllipse(r);
        painter.fillPath(circle, l.fill);
        painter.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(r.adjusted(0.25, 0.25, -0.25, -0.25));
        if (m_glyphOpacity > 0) {
            painter.setOpacity(m_glyphOpacity);
            ComponentPainter::symbol(painter, QString::fromLatin1(l.glyph), r, l.glyphSize + 1.5, QColor(0, 0, 0, 166));
            // Without this reset the next button's fill and edge would be drawn at the glyphs'
            // opacity.
            painter.setOpacity(1);
        }
    }
}

void MacTrafficLightsView::enterEvent(QEnterEvent*) { setHovering(true); }
void MacTrafficLightsView::leaveEvent(QEvent*) { setHovering(false); }

void MacTrafficLightsView::mousePressEvent(QMouseEvent* event)
{
    // Only remembers the button. The press is accepted even between the buttons, so it does not
    // travel on to the parent widget.
    m_pressed = buttonAt(event->position());
    event->accept();
}

void MacTrafficLightsView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken and cleared in one step, so a press serves for one release at most.
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    // A click counts only when press and release hit the same button; sliding off before letting
    // go cancels it.
    if (!pressed || buttonAt(event->position()) != pressed) return;
    // A copy, because the callback may destroy this view and the member function object with it.
    // Nothing of the view is used after the call.
    std::function<void()> action = *pressed == Button::close      ? m_onClose
                                   : *pressed == Button::minimize ? m_onMinimize
                                                                  : m_onZoom;
    if (action) action();
}

bool MacTrafficLightsView::event(QEvent* event)
{
    // One widget carries three tips, so the text is picked by position and a tip still showing is
    // hidden over the gaps.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto button = buttonAt(help->pos()))
            QToolTip::showText(help->globalPos(), toolTip(*button), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
