// The duplicate cleaner's two accents (kept copies, look-alike groups), in
// both appearances, and the checkerboard painted behind pictures that may be
// transparent: squares of the primary colour at 6.5 % where row + column is
// even, the others clear. The compare tools use them too. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QPainter>
#include <QRectF>
#include <vector>

namespace DuplicatePalette {
const TokenColor& keepAccent();
const TokenColor& similarAccent();
} // namespace DuplicatePalette

namespace DuplicateAlphaCheckerboard {
// The filled squares for a canvas of `size` (none for a tile of 0 or less).
std::vector<QRectF> filledSquares(const QSizeF& size, double tileSize);
void paint(QPainter& painter, const QRectF& rect, double tileSize);
} // namespace DuplicateAlphaCheckerboard
