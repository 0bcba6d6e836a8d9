// GridDragHitFilter: see GridDragHitFilter.h.
#include "studio/results/GridDragHitFilter.h"

#include "playback/PreviewPlayback.h"

#include <algorithm>

namespace GridDragHitFilter {

namespace {

// The layer's geometry is measured from its bottom edge upwards: the band
// ends 6 below the top (e = h − 6) and starts c further down, never below
// the bottom edge (g = max(e − c, 0)). These give the Qt y of the band's
// top (h − g − c) and of the play button's centre (h − (e + g) / 2).
struct Band {
    double top;
    double bottom;
    double centre;
};

Band bandOf(const QSizeF& size, double cardHeight)
{
    const double h = size.height();
    const double e = h - videoTopInset;
    const double g = std::max(e - cardHeight, 0.0);
    return {h - g - cardHeight, h - g, h - (e + g) / 2};
}

QRectF squareAt(double x, double y, double side)
{
    return {x - side / 2, y - side / 2, side, side};
}

bool inside(const QRectF& rect, const QPointF& point)
{
    // Closed on every edge, as the layer's own test is.
    return point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

} // namespace

QRectF videoBand(const QSizeF& size, double cardHeight)
{
    const Band band = bandOf(size, cardHeight);
    return {0, band.top, size.width(), band.bottom - band.top};
}

QRectF playSquare(FileKind kind, const QSizeF& size, double cardHeight)
{
    if (kind == FileKind::video)
        return squareAt(size.width() / 2, bandOf(size, cardHeight).centre, videoButtonSide);
    if (kind == FileKind::audio) return squareAt(size.width() / 2, size.height() / 2, audioButtonSide);
    return {};
}

bool takes(FileKind kind, double cardHeight, bool playingHere, const QPointF& point, const QSizeF& size)
{
    switch (kind) {
    case FileKind::video:
        if (inside(playSquare(kind, size, cardHeight), point)) return false;
        return !(playingHere && inside(videoBand(size, cardHeight), point));
    case FileKind::audio:
        return !inside(playSquare(kind, size, cardHeight), point);
    default:
        return true;
    }
}

std::optional<GridDragHitTest> forRow(const ResultRow& row, double cardHeight)
{
    if (row.kind != FileKind::video && row.kind != FileKind::audio) return std::nullopt;
    if (row.kind == FileKind::audio)
        return [cardHeight](const QPointF& point, const QSizeF& size) {
            return takes(FileKind::audio, cardHeight, false, point, size);
        };
    return [row, cardHeight](const QPointF& point, const QSizeF& size) {
        const PreviewPlayback& player = PreviewPlayback::shared();
        const bool playingHere = player.isPlaying() && player.isCurrent(row);
        return takes(FileKind::video, cardHeight, playingHere, point, size);
    };
}

} // namespace GridDragHitFilter
