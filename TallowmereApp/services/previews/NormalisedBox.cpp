// Recognition boxes to view rectangles.
#include "previews/NormalisedBox.h"

#include <algorithm>

namespace NormalisedBox {

QRectF aspectFit(const QSizeF& source, const QRectF& bounds) {
    if (!(source.width() > 0 && source.height() > 0)) return bounds;
    const double k = std::min(bounds.width() / source.width(), bounds.height() / source.height());
    const QSizeF fitted(source.width() * k, source.height() * k);
    return QRectF(bounds.left() + (bounds.width() - fitted.width()) / 2, bounds.top() + (bounds.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

QRectF toView(const QRectF& box, const QRectF& frame) {
    // The box's top edge lies at 1 − y − height from the top.
    return QRectF(frame.left() + box.x() * frame.width(), frame.top() + (1.0 - box.y() - box.height()) * frame.height(),
                  box.width() * frame.width(), box.height() * frame.height());
}

} // namespace NormalisedBox
