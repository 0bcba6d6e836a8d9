// Where on a card the grid's drag layer takes the mouse: a video card leaves
// its play button (a 44 x 44 square over the middle of its picture), and,
// while the shared inline player plays that very row, its whole picture to
// the card's own controls; an audio card leaves its tile's play button; every
// other card takes the mouse everywhere. The picture and the button come from
// GridCell, the same geometry the card is drawn with, so a card placed in a
// taller line (a mixed line of pictures and audio) is hit where it is drawn.
// Points are in the card's own coordinates (origin top-left, y down). The
// decision is pure; `forRow` binds it to a row and reads the shared player
// when it runs. GUI thread for `forRow`'s filter; `takes` on any thread.
#pragma once

#include "components/ResultRow.h"
#include "studio/results/GridCell.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

// Whether the drag layer takes an event at `point` of a card of `size`.
using GridDragHitTest = std::function<bool(const QPointF& point, const QSizeF& size)>;

namespace GridDragHitFilter {

inline constexpr double videoButtonSide = 44;

// The square the card keeps for its play button in a card of `size`: a
// video's 44-point square on its picture's centre, an audio tile's drawn
// button; empty for other kinds.
QRectF playSquare(const ResultRow& row, const QSizeF& size, double cardHeight, const GridCellSettings& settings);
// The decision for a card whose picture lies at `picture` and whose play
// button at `button`; `playingHere` says the shared player holds this row
// and plays.
bool takes(FileKind kind, const QRectF& picture, const QRectF& button, bool playingHere, const QPointF& point);
// The filter of a card, or none when the whole card takes events.
std::optional<GridDragHitTest> forRow(const ResultRow& row, double cardHeight, const GridCellSettings& settings);

} // namespace GridDragHitFilter
