// The weaker-matches fold: the row after the ranked rows of the result list
// that counts the weaker matches and opens or closes them, and the toggle
// that plays the same part in the card grid, with their texts. Painted; the
// views route clicks on them to the controller's toggle. GUI thread.
#pragma once

#include <QPainter>
#include <QString>

namespace WeakerRow {

inline constexpr double height = 26;
// The fold row in a list sits 6 pt below the last ranked row.
inline constexpr double topInset = 6;

// "Weaker matches" while expanded, else "12 weaker matches".
QString label(qint64 count, bool expanded);
QString accessibleLabel(qint64 count, bool expanded);
QString accessibleHint();
QString tooltip(bool expanded);

// The list's fold row at `rect` (26 pt high). `turn` is the chevron's
// quarter turn, 0 … 1 (negative: by `expanded` at once).
void paint(QPainter& painter, const QRectF& rect, qint64 count, bool expanded, bool selected, double turn = -1);
// The chevron pointing right, turned clockwise by `turn` quarter turns
// (1: pointing down).
void paintChevron(QPainter& painter, const QRectF& box, double turn, const QColor& colour);

// The grid's toggle header: hairlines either side of a capsule button.
// `pressed` draws the button at its pressed scale and opacity.
void paintGridToggle(QPainter& painter, const QRectF& rect, qint64 count, bool expanded, bool pressed = false,
                     double turn = -1);
// The capsule of the grid's toggle inside `rect` (the click target).
QRectF gridToggleButton(const QRectF& rect, qint64 count, bool expanded);
inline constexpr double gridToggleHeight = 8 + 4 + 15 + 4 + 8;

} // namespace WeakerRow
