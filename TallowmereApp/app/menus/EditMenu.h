// The Edit menu: undo (the newest entry of the page on screen), the edit commands of
// the focused widget, copying the selected files, Copy Special (paths,
// quotes, matched text, cut-outs, PNG, still frames, tables) and Find.
// Built once by MainMenuBuilder; as it opens only the Undo item changes (its
// title and whether it is enabled), every command checks its own conditions
// when it runs. GUI thread.
#pragma once

class MainMenuBuilder;
class QMenu;

class EditMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // The Undo item: the newest entry of the page on screen, unless the
    // focused text field has typing to undo that came after it; a full page
    // without a history of its own undoes its own way.
    static void undo(MainMenuBuilder& builder);
    // As the menu opens: the Undo item names the page's newest entry
    // ("Undo Rename") and is disabled when the page has none.
    static void update(MainMenuBuilder& builder);
    // The Copy item: the browsing window's selected files when it has a
    // selection, else the focused widget's copy.
    static void copy(MainMenuBuilder& builder);
};
