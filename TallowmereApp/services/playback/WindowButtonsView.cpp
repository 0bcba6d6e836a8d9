// WindowButtonsView: see WindowButtonsView.h.
#include "playback/WindowButtonsView.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
// Paints three round window buttons on one frosted capsule and runs a callback when one of them is
// clicked. Painting, hovering, clicking and tool tips all take their geometry from rectOf, with
// buttonAt as its inverse, so what is drawn and what reacts cannot drift apart. The mouse handlers
// only record the hovered and the pressed button and ask for a repaint; paintEvent turns that
// state into colours. An action runs on release, and only over the button that was pressed.
constexpr double disc = 16;
constexpr double spacing = 3;

// The Linux title-bar symbols as plain strokes: a bar, a square, a cross.
void drawGlyph(QPainter& painter, WindowButtonsView::Button button, const QRectF& r, const QColor& ink)
{
    const QPointF c = r.center();
    // With 3.5 the cross spans 7 units, while the square is 2 × 3.5 - 1 = 6 wide and the bar lies
    // 3 below the centre.
    const double h = 3.5;  // half the symbol's side
    painter.save();
    painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    switch (button) {
    case WindowButtonsView::Button::minimize: painter.drawLine(c + QPointF(-h, h - 0.5), c + QPointF(h, h - 0.5)); break;
    case WindowButtonsView::Button::zoom: painter.drawRect(QRectF(c - QPointF(h - 0.5, h - 0.5), QSizeF(2 * h - 1, 2 * h - 1))); break;
    case WindowButtonsView::Button::close:
        painter.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        painter.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
        break;
    }
    painter.restore();
}
} // namespace

WindowButtonsView::WindowButtonsView(std::function<void()> onClose, std::function<void()> onMinimize,
                                     std::function<void()> onZoom, QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose)), m_onMinimize(std::move(onMinimize)), m_onZoom(std::move(onZoom))
{
    setObjectName(QStringLiteral("windowButtons"));
    setFixedSize(sizeHint());
    // Without tracking, move events come only while a mouse button is held, and the hover disc
    // would not follow a free pointer.
    setMouseTracking(true);
}

QRectF WindowButtonsView::rectOf(Button button) const
{
    // The enumerator's value is its place in the row, so reordering the enum moves the buttons:
    // the left edges are 3, 22 and 41.
    const double x = 3 + int(button) * (disc + spacing);
    return {x, (height() - disc) / 2, disc, disc};
}

QString WindowButtonsView::toolTip(Button button)
{
    switch (button) {
    case Button::close: return StringTable::localized(QStringLiteral("Close (Esc)"));
    case Button::minimize: return StringTable::localized(QStringLiteral("Minimize (⌘M)"));
    case Button::zoom: return StringTable::localized(QStringLiteral("Toggle Size (Z)"));
    }
    return {};
}

const std::function<void()>& WindowButtonsView::actionOf(Button button) const
{
    // Refers to a member, so it is valid only as long as this view; the function may be empty.
    return button == Button::close ? m_onClose : button == Button::minimize ? m_onMinimize : m_onZoom;
}

std::optional<WindowButtonsView::Button> WindowButtonsView::buttonAt(const QPointF& point) const
{
    // The whole 16 × 16 square counts, corners included. The gaps belong to no button: x = 20 lies
    // between the first square's end at 19 and the second's start at 22.
    for (Button button : {Button::minimize, Button::zoom, Button::close})
        if (rectOf(button).contains(point)) return button;
    return std::nullopt;
}

void WindowButtonsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QPainterPath capsule = ComponentPainter::capsule(area);
    ComponentPainter::shadow(painter, capsule, QColor(0, 0, 0, 51), 3, QPointF(0, 1));
    VisualEffectBlur::paintFrosted(painter, this, capsule, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
    painter.fillPath(capsule, QColor(0, 0, 0, 115));
    painter.setPen(QPen(QColor(255, 255, 255, 36), 0.5));
    // Inset by half the 0.5 pen, so the stroke's outer edge meets the edge of the fill.
    painter.drawPath(ComponentPainter::capsule(area.adjusted(0.25, 0.25, -0.25, -0.25)));
    for (Button button : {Button::minimize, Button::zoom, Button::close}) {
        const QRectF r = rectOf(button);
        const bool live = bool(actionOf(button));
        // An empty optional equals no button. The stronger pressed shade needs the hover too, so
        // it fades when the pointer slides off the held button.
        if (live && m_hovered == button) {
            QPainterPath circle;
            circle.addEllipse(r);
            painter.fillPath(circle, QColor(255, 255, 255, m_pressed == button ? 90 : 56));
        }
        drawGlyph(painter, button, r, QColor(255, 255, 255, live ? 235 : 90));
    }
}

void WindowButtonsView::mouseMoveEvent(QMouseEvent* event)
{
    const auto at = buttonAt(event->position());
    // Movement within one button or one gap costs no repaint.
    if (at != m_hovered) {
        m_hovered = at;
        update();
    }
}

void WindowButtonsView::leaveEvent(QEvent*)
{
    m_hovered.reset();
    update();
}

void WindowButtonsView::mousePressEvent(QMouseEvent* event)
{
    // A press in a gap stores nothing, which makes the following release do nothing.
    m_pressed = buttonAt(event->position());
    update();
    event->accept();
}

void WindowButtonsView::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before anything else, so each way out leaves no button pressed and no member is
    // touched after the action has run.
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    update();
    // Sliding off a button before letting go cancels the click: a release over a gap or another
    // button compares unequal.
    if (!pressed || buttonAt(event->position()) != pressed) return;
    // A copy: the action may close (and delete) this view.
    const std::function<void()> action = actionOf(*pressed);
    if (action) action();
}

bool WindowButtonsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto button = buttonAt(help->pos()))
            QToolTip::showText(help->globalPos(), toolTip(*button), this);
        else
            QToolTip::hideText();
        // Reported as handled in both cases, so QWidget's own tool tip handling does not run as
        // well.
        return true;
    }
    return QWidget::event(event);
}
