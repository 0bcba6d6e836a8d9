// The checkerboard backdrop of transparent pictures.
#include "previews/CheckerboardPattern.h"

#include <QPainter>
#include <cmath>

namespace {
// Rounds up so that a partial square still counts: 100 points with squares of 8 is 12.5, hence 13.
// The guard also prevents a division by zero.
int covering(double length, double side) {
    if (side <= 0 || length <= 0) return 0;
    return int(std::ceil(length / side));
}
} // namespace

int CheckerboardPattern::columns(const QRectF& area) const { return covering(area.width(), m_size); }
int CheckerboardPattern::rows(const QRectF& area) const { return covering(area.height(), m_size); }

// Neighbours differ by one in r + c, so the levels alternate both ways.
QColor CheckerboardPattern::color(int r, int c) {
    const double level = (r + c) % 2 == 0 ? 0.94 : 0.82;
    return QColor::fromRgbF(float(level), float(level), float(level), 1.0f);
}

void CheckerboardPattern::paint(QPainter& painter, const QRectF& area) const {
    const int columnCount = columns(area);
    const int rowCount = rows(area);
    if (columnCount == 0 || rowCount == 0) return;
    painter.save();
    // Cuts off the overhang of the last row and column. Intersecting respects a clip the caller
    // has already set, and save() and restore() undo it afterwards.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, false);  // no seams between squares
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c)
            painter.fillRect(QRectF(area.left() + c * m_size, area.top() + r * m_size, m_size, m_size), color(r, c));
    painter.restore();
}
