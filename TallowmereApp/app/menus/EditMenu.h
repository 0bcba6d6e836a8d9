// The Edit menu: undo (the last file operation first), the edit commands of
// the focused widget, copying the selected files, Copy Special (paths,
// quotes, matched text, cut-outs, PNG, still frames, tables) and Find.
// Built once by MainMenuBuilder; nothing in it changes as it opens, every
// command checks its own conditions when it runs. GUI thread.
#pragma once

class MainMenuBuilder;
class QMenu;

class EditMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // The Undo item: the newest trash or move batch when there is one, else
    // the focused widget's own undo.
    static void undo(MainMenuBuilder& builder);
    // The Copy item: the browsing window's selected files when it has a
    // selection, else the focused widget's copy.
    static void copy(MainMenuBuilder& builder);
};
