// The item list of the right-click menu on a result, as plain values: each
// item's command, title, shortcut (shown in the menu only; the keys belong
// to the window's key table), whether it is enabled, its role and its
// submenu. Built from the acted-on set (ContextualFileActionResolver) and a
// few facts read when the menu opens (pins, the shelf, the cloaked folder,
// the shown collection, the tags and collections), so the whole menu can be
// checked without a window. StudioResultContextMenu turns it into a QMenu.
//
// Items that do not apply are left out, never disabled.
#pragma once

#include "files/ContextualFileActionResolver.h"
#include "files/PathFormatter.h"

#include <QColor>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

struct ResultMenuItem {
    enum class Command {
        separator,
        removeFromCollection,
        open,
        openWith,  // submenu filled by OpenWithMenu when the menu is made
        openInTerminal,
        openInEditor,
        reveal,
        quickLook,
        findSimilar,
        findBRoll,
        cropSearch,
        compare,
        getInfo,
        rename,
        duplicate,
        compress,
        moveToFolder,
        newFolderWithSelection,
        copy,
        copyAs,  // submenu
        copyFilePath,
        formattedPath,  // submenu
        formattedPathStyle,
        quoteWithCitation,
        matchedText,
        subjectCutout,
        universalPNG,
        tableTSV,
        tableMarkdown,
        share,
        tags,  // submenu
        tag,
        collections,  // submenu
        newCollection,
        addToCollection,
        pin,
        stage,
        more,  // submenu
        smartRename,
        pdfCut,
        setDesktopPicture,
        floatingReference,
        cloak,
        trash,
    };
    enum class Role { normal, destructive };

    Command command = Command::separator;
    QString title;
    QString shortcut;  // portable text ("Ctrl+Shift+C"), empty for none
    bool enabled = true;
    Role role = Role::normal;
    QString symbol;  // icon name, empty for none
    std::vector<ResultMenuItem> submenu;

    // What some commands carry.
    PathFormatStyle style = PathFormatStyle::posix;  // formattedPathStyle
    QString tagName;                                 // tag
    int tagColorIndex = 0;                           // tag
    bool checked = false;                            // tag: the clicked file carries it
    QUuid collectionID;                              // addToCollection

    bool isSeparator() const { return command == Command::separator; }
};

// One tag of the "Tags" submenu.
struct ResultMenuTag {
    QString name;       // as written to files
    QString title;      // as shown (standard colours localised)
    int colorIndex = 0;
    bool standard = false;
    bool checked = false;  // the clicked file carries it
};

// One entry of the "Add to Collection" submenu.
struct ResultMenuCollection {
    QUuid id;
    QString name;
};

// What the menu reads from the stores when it opens.
struct ResultMenuFacts {
    std::optional<QUuid> shownCollection;  // the collection bin the window shows
    bool allPinned = false;                // every pin row is pinned to Home
    bool clickedIsStaged = false;          // the clicked row is on the staging shelf
    bool folderIsCloaked = false;          // the folder the cloak item acts on
    bool canShare = false;                 // a mail program can attach files
    std::vector<ResultMenuTag> tags;
    std::vector<ResultMenuCollection> collections;
};

namespace ResultMenuItems {

std::vector<ResultMenuItem> items(const ContextualFileActionResolver& set, const ResultMenuFacts& facts);

// The standard colours in their order, then the registry's other tags (those
// equal to no standard colour) in the registry's order. `registry` holds
// (name, colour) pairs; `carries` tells whether the clicked file has a tag.
std::vector<ResultMenuTag> tagsFor(const std::vector<std::pair<QString, int>>& registry,
                                   const std::function<bool(const QString&)>& carries);

// The folder the cloak item acts on: a folder itself, else the file's folder.
QString cloakFolder(const ResultRow& row);

// One line per item, "title|shortcut|enabled|role", submenus indented by two
// spaces, separators as "---"; for tests and the debug hooks.
QString dump(const std::vector<ResultMenuItem>& items, int depth = 0);

} // namespace ResultMenuItems
