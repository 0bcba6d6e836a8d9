// GridDragHitFilter: see GridDragHitFilter.h.
#include "studio/results/GridDragHitFilter.h"

#include "playback/PreviewPlayback.h"

namespace GridDragHitFilter {

namespace {

bool inside(const QRectF& rect, const QPointF& point)
{
    // Closed on every edge, so a press on the button's rim stays with it.
    return !rect.isEmpty() && point.x() >= rect.left() && point.x() <= rect.right() && point.y() >= rect.top() &&
           point.y() <= rect.bottom();
}

} // namespace

QRectF playSquare(const ResultRow& row, const QSizeF& size, double cardHeight, const GridCellSettings& settings)
{
    const QRectF card(QPointF(0, 0), size);
    if (row.kind == FileKind::video) {
        QRectF square(0, 0, videoButtonSide, videoButtonSide);
        // Centred on the picture, not on the card: a picture from (0, 0) to (200, 100) puts the
        // square from (78, 28) to (122, 72).
        square.moveCenter(GridCell::thumbnailBox(card, row, cardHeight, settings).center());
        return square;
    }
    return GridCell::playButtonRect(card, row, cardHeight, settings);
}

// True gives the event to the drag layer, false leaves it to the card. While a video plays, the
// parts of the card outside its picture can still be dragged, unless the button covers them.
bool takes(FileKind kind, const QRectF& picture, const QRectF& button, bool playingHere, const QPointF& point)
{
    switch (kind) {
    case FileKind::video:
        if (inside(button, point)) return false;
        return !(playingHere && inside(picture, point));
    case FileKind::audio:
        return !inside(button, point);
    default:
        return true;
    }
}

std::optional<GridDragHitTest> forRow(const ResultRow& row, double cardHeight, const GridCellSettings& settings)
{
    if (row.kind != FileKind::video && row.kind != FileKind::audio) return std::nullopt;
    // Row, height and settings are captured by value, so the filter may outlive the arguments.
    // Geometry and play state are worked out anew on each call, so a resized card or a started
    // video needs no new filter.
    return [row, cardHeight, settings](const QPointF& point, const QSizeF& size) {
        const QRectF picture = GridCell::thumbnailBox(QRectF(QPointF(0, 0), size), row, cardHeight, settings);
        const QRectF button = playSquare(row, size, cardHeight, settings);
        bool playingHere = false;
        if (row.kind == FileKind::video) {
            const PreviewPlayback& player = PreviewPlayback::shared();
            playingHere = player.isPlaying() && player.isCurrent(row);
        }
        return takes(row.kind, picture, button, playingHere, point);
    };
}

} // namespace GridDragHitFilter
