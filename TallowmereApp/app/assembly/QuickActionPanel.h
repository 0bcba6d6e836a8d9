// What the quick-action menu is handed of the search panel it opens over:
// the panel's open menu, its sheets (those a factory is registered for) and
// every service the panel and this machine have. Called by the panel's menu
// factory (PanelSheetRegistry) once per menu shown. GUI thread.
#pragma once

#include "quickactions/QuickActionPanelLink.h"

class SearchPanelController;

namespace QuickActionPanel {

// The link for a menu over `panel`; it holds the panel weakly.
QuickActionPanelLink link(SearchPanelController& panel);
// Every service the panel and this machine have.
QuickActionServices services(SearchPanelController& panel);

} // namespace QuickActionPanel
