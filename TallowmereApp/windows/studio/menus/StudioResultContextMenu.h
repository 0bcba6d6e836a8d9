// The right-click menu of one result in the browsing window, attached by
// every result view (the result grid, the canvas grids and bins, the list,
// column and gallery views): opening the result in its many ways, searching
// from it, renaming, duplicating, compressing and moving it, copying it in
// many forms, filing it into tags, collections, Home pins and the staging
// shelf, the rarer tools, and moving it to the Trash. It acts on the clicked
// row, or on the whole selection when the row is one of two or more selected.
// The items come from SelectionActions; this file reads the facts they need and
// wires each item to the model, the stores and the file actions.
// GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "files/SelectionActions.h"

class QMenu;
class QWidget;
class SearchModel;
struct StudioWindowContext;

namespace StudioResultContextMenu {

// Builds the menu for a right click on `row` (the caller shows it and owns
// it; it deletes itself once closed when the caller sets WA_DeleteOnClose).
// Selects the row first unless it is one of two or more selected rows.
QMenu* build(const ResultRow& row, StudioWindowContext& context, QWidget* parent);

// What the menu reads from the model and the shared stores as it opens.
SelectionFacts factsFor(const ContextualFileActionResolver& set, const SearchModel& search);

} // namespace StudioResultContextMenu
