// SidebarButtonStyle: see SidebarButtonStyle.h.
#include "studio/sidebar/SidebarButtonStyle.h"

#include <QPainter>

namespace SidebarButtonStyle {

double scale(bool pressed, bool reduceMotion)
{
    return pressed && !reduceMotion ? pressedScale : 1.0;
}

double opacity(bool pressed)
{
    return pressed ? pressedOpacity : 1.0;
}

void apply(QPainter& painter, const QRectF& bounds, bool pressed, bool reduceMotion)
{
    painter.setOpacity(painter.opacity() * opacity(pressed));
    const double factor = scale(pressed, reduceMotion);
    if (factor == 1.0) return;
    const QPointF centre = bounds.center();
    painter.translate(centre);
    painter.scale(factor, factor);
    painter.translate(-centre);
}

} // namespace SidebarButtonStyle
