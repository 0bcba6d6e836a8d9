// The Item menu: staging, the floating player, pins, compare, crop, PDF pages,
// B-roll, the desktop picture, the private collection and cloaking, with the
// "Add to Collection" and "Finder Tags" submenus. Built once by
// MainMenuBuilder from the selection model's list (SelectionActions, host
// `itemMenu`); `update` runs each time the menu is about to open: the items
// follow the model's list for the selection (enabled states, the Home item's
// title) and the two submenus are refilled. GUI thread; tag writes, the
// desktop picture and the move into the private collection run on workers
// and report by toast.
#pragma once

#include "components/ResultRow.h"
#include "files/FileMenuActions.h"
#include "previews/PreviewFileActions.h"

#include <QString>
#include <functional>

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class ItemMenu {
public:
    // What the items reach beyond the model and the shared stores; tests
    // replace them. Empty members: the application's own.
    struct Hooks {
        // Asks once before the selected files leave their folders for the
        // private collection; calls `proceed` only when the user agrees. Empty: a warning dialog.
        std::function<void(const QList<ResultRow>& rows, std::function<void()> proceed)> confirmVaultMove;
        // The floating player; empty: FloatingReferenceController.
        std::function<void(const ResultRow& row)> showFloatingReference;
        // The private collection, the toasts and the collections that follow a moved file.
        PreviewFileActions::Services vault;
        // The desktop picture setter and its toasts.
        FileMenuActions::Services desktop;
    };
    static Hooks& hooks();

    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: updateItems, then the two submenus refilled.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
    // The identified items alone (enabled states, the Home item's title):
    // cheap enough to run before every key press is matched to the bar.
    static void updateItems(MainMenuBuilder& builder, const MenuSelectionFacts& facts);

    // Each empties its submenu and fills it again from the current state.
    static void populateBins(MainMenuBuilder& builder, QMenu* menu);
    static void populateTags(MainMenuBuilder& builder, QMenu* menu);
};
