// Whether a picture shows anything at all: a cut-out that came out fully
// transparent is refused, and the results grid skips empty moment pictures.
// Reads only the alpha plane and stops at the first visible pixel. Any thread.
#pragma once

#include <QImage>

namespace ImageVisibility {

// True for a picture without alpha; otherwise true when some pixel's alpha is
// above 1 (0 and 1 count as transparent). False for a null or empty picture
// with alpha.
bool hasVisiblePixels(const QImage& image);

} // namespace ImageVisibility
