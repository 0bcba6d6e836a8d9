// The File menu: new search, add folders, open, Open With, Open Recent, reveal, Quick Look, duplicate, rename, trash, share, export.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class FileMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: its identified items and its dynamic submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
    // Empties Open Recent and fills it from the recently opened files.
    static void populateOpenRecent(MainMenuBuilder& builder, QMenu* menu);
};
