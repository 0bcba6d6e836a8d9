// The Tools menu: the browsing window's library scopes, timeline windows and
// workflow pages, screen captures, the privacy shield's switch and options,
// and index maintenance. Built once by MainMenuBuilder; the "Privacy Shield"
// and "Index Status & Maintenance" submenus are refilled each time the menu
// is about to open, the others never change. GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;
class StudioNavSection;

class ToolsMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: the two live submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);

    // Each empties its submenu and fills it again from the current state.
    static void populatePrivacy(MainMenuBuilder& builder, QMenu* menu);
    static void populateIndex(MainMenuBuilder& builder, QMenu* menu);

    // Brings the browsing window forward and moves it to `section`,
    // recorded in its history; nothing without the window's controller.
    static void openSection(MainMenuBuilder& builder, const StudioNavSection& section);
};
