// The Window menu: minimise and zoom the active window, bring up the
// browsing window, the search panel and the staging shelf, and the list of
// the application's own windows (the desktop keeps none for us), refreshed
// as the menu opens. Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
class QMenu;

class WindowMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: the window list after "Bring All to Front".
    static void update(MainMenuBuilder& builder);
};
