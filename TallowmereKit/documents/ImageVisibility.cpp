#include "documents/ImageVisibility.h"

namespace ImageVisibility {

bool hasVisiblePixels(const QImage& image) {
    if (!image.isNull() && !image.hasAlphaChannel()) return true;
    if (image.isNull()) return false;
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull()) return true;  // no memory for the plane: assume it shows something
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* row = alpha.constScanLine(y);
        for (int x = 0; x < alpha.width(); ++x)
            if (row[x] > 1) return true;
    }
    return false;
}

} // namespace ImageVisibility
