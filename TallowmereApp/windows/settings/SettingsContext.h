// What every settings pane is given: the page's shared model, the backend
// that reaches the controller, engine and system, the application model (its
// settings record and engine status) and the browsing window's model. The
// page makes one per window and hands it to each pane it builds. GUI thread.
#pragma once

#include <functional>

class AppModel;
class SearchModel;
class SettingsBackend;
class SettingsState;

struct SettingsContext {
    SettingsState& state;
    SettingsBackend& backend;
    AppModel& model;
    // The window's model (the Results and Privacy panes bind to it); may be
    // null in tests of a single pane.
    SearchModel* search = nullptr;
    // Presents the keyboard shortcuts sheet (the Shortcuts pane's button).
    std::function<void()> showCheatSheet;
};
