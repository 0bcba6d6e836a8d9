// The preview's action bar as the search panel shows it under the selected
// row: the compact form at the small control size, every callback acting on
// the panel controller and the panel's file actions (open, reveal, find
// similar and matching b-roll, search by a cropped picture, trash, copy, and
// a fresh search after a privacy-cloak change). GUI thread.
#pragma once

#include "previews/PreviewActions.h"

class FileMenuActions;
class SearchPanelController;

namespace PanelPreviewActions {

// Each callback reads the controller when its button is pressed and does
// nothing once the controller or the file actions are gone.
PreviewActions::Callbacks callbacks(SearchPanelController& panel, FileMenuActions& files);
// The bar for `row`.
PreviewActions* make(const ResultRow& row, SearchPanelController& panel, FileMenuActions& files);

} // namespace PanelPreviewActions
