// One result in the panel's lists, painted: a 34-pt thumbnail, the name
// with its tag dots and match place, and a detail line with the kind, the
// size and the matched words or the folder; the selected, hovered and
// marked looks; the privacy shield's masks and blur. The list lays its own
// mouse handling over the row; the row takes no input. GUI thread.
#pragma once

#include "components/PanelPainting.h"
#include "components/PanelRowRules.h"

#include <QImage>
#include <QPainter>

using PanelRowLook = PanelPainting::CellLook;

namespace PanelRow {

inline constexpr double thumbnailSide = 34;
inline constexpr double horizontalInset = 8;
inline constexpr double verticalInset = 4;
// Thumbnail plus the insets above and below.
inline constexpr double height = thumbnailSide + 2 * verticalInset;

// The row at `rect` (its own insets inside). `picture` is what the
// thumbnail shows (null: the file's icon).
void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const PanelRowLook& look, const QImage& picture);
// Where the thumbnail of a row at `rect` sits.
QRectF thumbnailRect(const QRectF& rect);

} // namespace PanelRow
