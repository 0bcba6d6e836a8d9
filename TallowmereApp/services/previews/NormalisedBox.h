// The one conversion between text recognition's boxes (normalised to the
// picture, 0 to 1 on both axes, origin at the lower-left corner) and Qt's view
// rectangles (origin at the top-left corner, y growing downward). Every
// overlay that places recognised text goes through here, so the flip lives
// in one line. Pure functions; any thread.
#pragma once

#include <QRectF>
#include <QSizeF>

namespace NormalisedBox {

// The largest rectangle of `source`'s aspect ratio centred in `bounds`; the
// whole of `bounds` when `source` is not positive on both sides.
QRectF aspectFit(const QSizeF& source, const QRectF& bounds);

// `box` (normalised, lower-left origin) placed in `frame` (view coordinates,
// top-left origin).
QRectF toView(const QRectF& box, const QRectF& frame);

} // namespace NormalisedBox
