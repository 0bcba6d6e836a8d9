// The Item menu: staging, floating player, pins, compare, crop, PDF pages, collections and Finder tags submenus, vault and cloak.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class ItemMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: its identified items and its dynamic submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
};
