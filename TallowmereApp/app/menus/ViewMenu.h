// The View menu: layouts, sidebar and preview, the right drawer's Info and
// collections tabs, the staging shelf, the sort, group, grid presentation and
// subtitle submenus, card zoom and full screen. Built once by MainMenuBuilder;
// `update` runs each time the menu is about to open and refills the four
// submenus from the browsing model and the preferences. GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class ViewMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: the layout check marks, the sidebar and preview
    // titles, then the four submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);

    // Each empties its submenu and fills it again from the current state.
    static void populateSort(MainMenuBuilder& builder, QMenu* menu);
    static void populateGroup(MainMenuBuilder& builder, QMenu* menu);
    static void populateGridPresentation(MainMenuBuilder& builder, QMenu* menu);
    static void populateSubtitle(MainMenuBuilder& builder, QMenu* menu);

    // The card size "Actual Size" restores; "Zoom In" and "Zoom Out" move it
    // by the model's step within its bounds.
    static constexpr double actualCardSize = 240;
};
