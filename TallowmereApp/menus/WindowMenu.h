// The Window menu: the search panel, the browsing window and the application's own window list.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class WindowMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
};
