// InlinePreviewCapsule: see InlinePreviewCapsule.h.
#include "integration/InlinePreviewCapsule.h"

#include "components/DesignTokens.h"
#include "components/Surfaces.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Draws a pill-shaped widget and turns a left press and release on it into one call of the stored
// action. The press handler only marks the capsule as held and the release handler clears the
// mark, calling `click()` if the pointer is still inside. `m_pressed` links these two to the
// painting, which darkens the capsule while it is held. Without an action, presses go on to
// QWidget.
InlinePreviewCapsule::InlinePreviewCapsule(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void InlinePreviewCapsule::setOnClick(std::function<void()> action)
{
    m_onClick = std::move(action);
    setCursor(m_onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void InlinePreviewCapsule::click()
{
    if (m_onClick) m_onClick();
}

void InlinePreviewCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect());
    // Half the height makes each end a full half circle: 24 high gives a radius of 12.
    const double radius = whole.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(whole, radius, radius);
    VisualEffectBlur::paintFrosted(painter, this, capsule, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
    if (m_pressed) painter.fillPath(capsule, SystemColors::primary().withAlpha(0.08).current());
    // The border inside the edge.
    const QRectF inner = whole.adjusted(0.25, 0.25, -0.25, -0.25);
    // A 0.5 wide pen reaches 0.25 to each side of its path, so the 0.25 inset of `inner` keeps the
    // whole line within the widget.
    QPen pen(SystemColors::primary().withAlpha(0.12).current(), 0.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
}

void InlinePreviewCapsule::mousePressEvent(QMouseEvent* event)
{
    if (!m_onClick || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void InlinePreviewCapsule::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint())) click();
}
