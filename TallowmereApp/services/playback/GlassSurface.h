// The glass look of floating controls: black at 32 % over the ultra-thin
// frosted material, in the given shape, edged inside by white at 18 %,
// 0.5 wide. The same look serves interactive and plain controls (the
// desktop has no separate interactive glass). GUI thread.
#pragma once

#include <QPainterPath>

class QPainter;
class QWidget;

namespace GlassSurface {

// Paints the surface of `widget` inside `shape` (widget coordinates).
void paint(QPainter& painter, QWidget* widget, const QPainterPath& shape, bool interactive);

} // namespace GlassSurface
