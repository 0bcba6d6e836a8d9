// Where on a card the grid's drag layer takes the mouse: a video card leaves
// its play button (a 44 x 44 square over the middle of its picture), and,
// while the shared inline player plays that very row, its whole picture band
// to the card's own controls; an audio card leaves the 40 x 40 play button in
// its middle; every other card takes the mouse everywhere. Points are in the
// card's own Qt coordinates (origin top-left, y down). The decision is pure;
// `forRow` binds it to a row and reads the shared player when it runs.
// GUI thread for `forRow`'s filter; `takes` on any thread.
#pragma once

#include "components/ResultRow.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

// Whether the drag layer takes an event at `point` of a card of `size`.
using GridDragHitTest = std::function<bool(const QPointF& point, const QSizeF& size)>;

namespace GridDragHitFilter {

inline constexpr double videoButtonSide = 44;
inline constexpr double audioButtonSide = 40;
inline constexpr double videoTopInset = 6;

// The band of a video card's picture: the `cardHeight`-tall strip whose top
// lies 6 below the card's top (clipped to the card when it is shorter).
QRectF videoBand(const QSizeF& size, double cardHeight);
// The play button's square of a video or an audio card.
QRectF playSquare(FileKind kind, const QSizeF& size, double cardHeight);
// The decision: `playingHere` says the shared player holds this row and plays.
bool takes(FileKind kind, double cardHeight, bool playingHere, const QPointF& point, const QSizeF& size);
// The filter of a card, or none when the whole card takes events.
std::optional<GridDragHitTest> forRow(const ResultRow& row, double cardHeight);

} // namespace GridDragHitFilter
