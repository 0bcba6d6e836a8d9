// What every piece of the browsing window is built with: the window's model,
// the application model (settings and engine status), the application
// controller's calls, the window's own view state and the defaults store.
// The root view makes one per window and hands it to each piece.
#pragma once

class AppModel;
class SearchModel;
class StudioAppLink;
class StudioWindowState;
class UserDefaults;

struct StudioWindowContext {
    SearchModel& search;
    AppModel& model;
    StudioAppLink& app;
    StudioWindowState& state;
    UserDefaults& defaults;
};
