// The Tools menu: library scope, timeline, workflow pages, captures, privacy shield and index maintenance submenus.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class ToolsMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: its identified items and its dynamic submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
};
