// Joins the panel's chrome views to the panel controller: reads the
// controller (with its clipboard-history mode) into a PanelChromeState, and
// binds each control of the chrome to its controller operation. What
// belongs to the application model (chosen folders, index status, shield,
// the application controller's actions) comes from the host in
// `application`: its model fields are copied as given, and its actions that
// leave the panel (choosing folders, opening Settings) hide the panel first.
// Running a slash command and zipping go through the host's own
// runners (`application`). Called on every observed change; GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"

class AppModel;
class SearchPanelController;

namespace PanelChromeBinding {

PanelChromeState state(const SearchPanelController& controller, const PanelChromeState& application);
// What the chrome reads of the application model; none: no application
// controller (tests, automation).
PanelChromeState applicationState(const AppModel* model);
PanelChromeActions actions(SearchPanelController& controller, const PanelChromeActions& application);

} // namespace PanelChromeBinding
