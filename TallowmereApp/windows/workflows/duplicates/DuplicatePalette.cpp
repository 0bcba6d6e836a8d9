// The cleaner's accents and checkerboard.
#include "workflows/duplicates/DuplicatePalette.h"

#include "components/ComponentPainter.h"

#include <cmath>

namespace DuplicatePalette {

// Keeps each accent in a function-local static, built on the first call and handed out by
// reference, and lays out the checkerboard: filledSquares() works from the origin, and paint()
// moves its squares to the target rectangle.
const TokenColor& keepAccent() {
    static const TokenColor colour{QColor(50, 215, 75), QColor(26, 127, 55)};
    return colour;
}

const TokenColor& similarAccent() {
    static const TokenColor colour{QColor(255, 159, 10), QColor(178, 80, 0)};
    return colour;
}

} // namespace DuplicatePalette

namespace DuplicateAlphaCheckerboard {

std::vector<QRectF> filledSquares(const QSizeF& size, double tileSize) {
    std::vector<QRectF> squares;
    if (tileSize <= 0 || size.width() <= 0 || size.height() <= 0) return squares;
    // Rounded up so that a part tile is covered too: a width of 25 with tiles of 10 gives 3
    // columns, the last ending at 30.
    const int columns = int(std::ceil(size.width() / tileSize));
    const int rows = int(std::ceil(size.height() / tileSize));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if ((row + column) % 2 == 0) squares.emplace_back(column * tileSize, row * tileSize, tileSize, tileSize);
    return squares;
}

void paint(QPainter& painter, const QRectF& rect, double tileSize) {
    const QColor fill = ComponentPainter::color(SystemColors::primary(), 0.065);
    painter.save();
    // Cuts the squares that reach past the rectangle, and keeps a clip the caller has already set.
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QRectF& square : filledSquares(rect.size(), tileSize))
        painter.fillRect(square.translated(rect.topLeft()), fill);
    painter.restore();
}

} // namespace DuplicateAlphaCheckerboard
