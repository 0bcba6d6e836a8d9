// The File menu: new search, open, Open Recent, Open With, Quick Look,
// reveal, add folders, downloads, close, duplicate, rename, trash, export
// and share. Built once by MainMenuBuilder; its items on the selection take
// their titles, keys and enabled states from the selection model
// (SelectionActions, host `fileMenu`) as the menu opens, and Open Recent is
// refilled from the recently opened files each time it can be seen. GUI thread.
#pragma once

#include <QString>
#include <cstddef>

class MainMenuBuilder;
struct MenuSelectionFacts;
struct ResultRow;
class QMenu;

class FileMenu {
public:
    // Open Recent lists at most this many files, however many are kept.
    static constexpr std::size_t recentLimit = 12;

    static QMenu* make(MainMenuBuilder& builder);
    // As the menu opens: its identified items and its dynamic submenus.
    static void update(MainMenuBuilder& builder, const MenuSelectionFacts& facts);
    // Empties Open Recent and fills it from the recently opened files.
    static void populateOpenRecent(MainMenuBuilder& builder, QMenu* menu);
    // An Open Recent title: the name, without its extension for an
    // application.
    static QString recentTitle(const ResultRow& row);

private:
    static bool canShare();
    static void share(MainMenuBuilder& builder);
};
