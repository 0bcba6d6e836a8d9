// The View menu: layouts, sidebar and preview, sort, group, grid presentation and subtitle submenus, zoom.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class ViewMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: its identified items and its dynamic submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
};
