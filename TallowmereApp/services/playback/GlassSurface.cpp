// GlassSurface: see GlassSurface.h.
#include "playback/GlassSurface.h"

#include "components/Surfaces.h"

#include <QPainter>

namespace GlassSurface {

// Layers the glass look inside the given shape: frosted material first, then the dark tint, then
// the rim, with the painter's state saved and restored around it so callers keep their own clip
// and pen.
void paint(QPainter& painter, QWidget* widget, const QPainterPath& shape, bool interactive)
{
    (void)interactive;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    VisualEffectBlur::paintFrosted(painter, widget, shape, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
    painter.fillPath(shape, QColor(0, 0, 0, 82));
    // The clip hides the outer half of the 1.0 stroke, which leaves a 0.5 rim inside the shape.
    painter.setClipPath(shape);
    painter.setPen(QPen(QColor(255, 255, 255, 46), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

} // namespace GlassSurface
