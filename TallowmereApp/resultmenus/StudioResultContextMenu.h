// The right-click menu of one result in the browsing window, attached by
// every result view (the result grid, the canvas grids and bins, the list,
// column and gallery views): opening the result in its many ways, searching
// from it, renaming, duplicating, compressing and moving it, copying it in
// many forms, filing it into tags, collections, Home pins and the staging
// shelf, the rarer tools, and moving it to the Trash. It acts on the clicked
// row, or on the whole selection when the row is one of two or more selected.
// GUI thread.
#pragma once

#include "components/ResultRow.h"

class QMenu;
class QWidget;
struct StudioWindowContext;

namespace StudioResultContextMenu {

// Builds the menu for a right click on `row` (the caller shows it and owns
// it; it deletes itself once closed when the caller sets WA_DeleteOnClose).
// Selects the row first unless it is one of two or more selected rows.
QMenu* build(const ResultRow& row, StudioWindowContext& context, QWidget* parent);

} // namespace StudioResultContextMenu
