// SidebarRowMotion: see SidebarRowMotion.h.
#include "components/SidebarRowMotion.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/Surfaces.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

using namespace ComponentPainter;

// Keeps three background layers, each with its own animation, and fades them independently.
// setState works out a target for each layer and moveTo either jumps or starts a fade; each
// animation step stores the layer's value and asks the owner to repaint. The owner's painting is
// expected to call paint, which draws the values as they stand and changes nothing.
SidebarRowMotion::SidebarRowMotion(QWidget* owner) : QObject(owner), m_owner(owner)
{
    makeLayer(m_hover);
    makeLayer(m_drop);
    makeLayer(m_selection);
}

void SidebarRowMotion::makeLayer(Layer& layer)
{
    layer.motion = new QVariantAnimation(this);
    // The layer is captured by reference, which holds because the layers are members of this
    // object and keep their address.
    connect(layer.motion, &QVariantAnimation::valueChanged, this, [this, &layer](const QVariant& value) {
        layer.value = value.toDouble();
        if (m_owner) m_owner->update();
    });
}

void SidebarRowMotion::setState(bool isSelected, bool isHovered, bool isDropTarget)
{
    const SidebarRowLook look =
        StudioSidebarRowBackground::look(isSelected, isHovered, isDropTarget, PlatformFlags::shared().reduceMotion());
    const bool animate = m_owner && m_owner->isVisible();
    const MotionSpec motion{look.seconds, StudioAnimation::easeOut()};
    moveTo(m_hover, look.hoverBorder ? 1 : 0, animate, motion);
    moveTo(m_drop, isDropTarget ? 1 : 0, animate, motion);
    moveTo(m_selection, look.selectionLayer ? 1 : 0, animate, motion);
}

void SidebarRowMotion::moveTo(Layer& layer, double target, bool animate, const MotionSpec& motion)
{
    // Compares targets rather than current values, so repeating the same state during a fade does
    // not restart it.
    if (layer.target == target) return;
    layer.target = target;
    layer.motion->stop();
    if (!animate) {
        layer.value = target;
        if (m_owner) m_owner->update();
        return;
    }
    // A fade reversed halfway starts from the value now showing, for instance from 0.4 back to 0,
    // so the row does not flash.
    layer.motion->setStartValue(layer.value);
    layer.motion->setEndValue(target);
    StudioAnimation::run(*layer.motion, motion);
}

void SidebarRowMotion::paint(QPainter& painter, const QRectF& bounds, double cornerRadius) const
{
    const QPainterPath path = rounded(bounds, cornerRadius);
    // The hover fill gives way to a drop target's accent; its border stays.
    const double hoverFill = m_hover.value * (1 - m_drop.value);
    // The border needs the second test: at full drop the hover fill is 0 while the border is still
    // wanted. With hover at 1 and drop at 0.25 the fill has 0.75 of its strength and the border
    // all of it.
    if (hoverFill > 0 || m_hover.value > 0)
        fillAndStroke(painter, path, color(SystemColors::primary(), 0.05 * hoverFill),
                      color(SystemColors::primary(), 0.04 * m_hover.value));
    if (m_drop.value > 0)
        fillAndStroke(painter, path, color(SystemColors::accent(), 0.18 * m_drop.value), QColor(Qt::transparent));
    if (m_selection.value > 0)
        fillAndStroke(painter, path, color(SystemColors::primary(), 0.13 * m_selection.value),
                      color(SystemColors::primary(), 0.06 * m_selection.value));
}
