// The application menu ("Tallow"): about, updates, settings, hide and quit.
// The desktop has no services menu and no hiding of other applications, so
// neither is offered. Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
class QMenu;

class AppMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // The updates check of this menu and the Help menu.
    static void checkForUpdates(MainMenuBuilder& builder);
};
