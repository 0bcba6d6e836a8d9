// The checkerboard drawn behind a transparent picture so that its empty parts
// show: squares of `size` points, light grey (white level 0.94) where row plus
// column is even and darker (0.82) where it is odd, starting at the top left
// of the area and cut off at its right and bottom edges. Drawn synchronously
// by the preview picture under its image; GUI thread.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

class CheckerboardPattern {
public:
    explicit CheckerboardPattern(double size) : m_size(size) {}

    // The number of columns and rows that cover `area` (rounded up); zero
    // when the area or the square is empty.
    int columns(const QRectF& area) const;
    int rows(const QRectF& area) const;
    // The colour of the square in row `r`, column `c`.
    static QColor color(int r, int c);
    // Fills `area` with the pattern, clipped to the area.
    void paint(QPainter& painter, const QRectF& area) const;

private:
    double m_size;
};
