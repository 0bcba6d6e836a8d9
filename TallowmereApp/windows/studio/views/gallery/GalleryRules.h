// The rules of the gallery view, apart from its widgets so tests can hold
// them in tables: which row is on the stage, the size of the stage's preview
// box, which strip cells are highlighted, and the texts of the caption and
// the strip cells. Pure functions of their arguments; any thread.
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace GalleryRules {

// The row on the stage: the model's selected row when the shown list holds
// its id, else the list's first row (none for an empty list). The gallery
// never writes this back as a selection.
std::optional<ResultRow> current(const std::optional<ResultRow>& selected, const std::vector<ResultRow>& shown);

// The preview box of a stage of `stage` points: the room left after 24 on
// either side and the caption (36), its gap (10) and 24 more, each side cut
// down to a multiple of 32, never below 160 x 96 (the height clamps at 120
// before the cut, so it is never raised to 128).
QSize previewBox(QSizeF stage);

// A strip cell is highlighted by membership in the selection while two or
// more rows are selected, else when it is the stage's row.
bool isHighlighted(const QString& rowID, const QSet<QString>& selectedIDs, const std::optional<QString>& currentID);

// The caption's name line: U+200E and the display name, masked while the
// shield is on and masks titles.
QString nameLine(const ResultRow& row, const ShieldState& shield);
// The caption's kind line: "Folder" for a folder (never with a size), else
// the kind's label and, for a size above zero, " · " and the size in the
// file style of a byte count.
QString kindLine(const ResultRow& row);
// The tooltip and accessibility name of a strip cell: the same text as the
// name line, so a shield that masks titles masks it here too (a tooltip or
// a screen reader would otherwise read out what the caption hides).
QString cellLabel(const ResultRow& row, const ShieldState& shield);

// Where the strip scrolls so a cell's centre lies at the viewport's centre,
// held within the scroll range.
int centredScroll(int cellCentreInContent, int viewportWidth, int maximum);

} // namespace GalleryRules
