// The one model of the actions offered on a selection of files: for each
// host that shows them (the browsing window's result menu, the panel's file
// context menu), the items in their order, each with its command, title
// (through the string table), key, enabled state, role, symbol and submenu.
// Built from the acted-on set (ContextualFileActionResolver) and a few facts
// read when the menu opens (pins, the shelf, the cloaked folder, the shown
// collection, the tags, collections and applications), so every host's menu
// can be checked without a window; SelectionActionMenu draws it.
//
// A command's title, key and symbol are said once here for every host; a
// host's list differs only in which commands it offers and where. Keys are
// printed only: they belong to each window's key table. Items that do not
// apply are left out, never disabled.
#pragma once

#include "files/ContextualFileActionResolver.h"
#include "files/PathFormatter.h"
#include "Platform/MimeApplications.h"

#include <QColor>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

// Where the actions are shown.
enum class SelectionHost {
    resultMenu,  // the browsing window's right-click menu on a result
    panelMenu,   // the file context menu of the panel's cells (and the bins' columns)
};

struct SelectionAction {
    enum class Command {
        separator,
        removeFromCollection,
        open,
        openWith,  // submenu: the window's OpenWithMenu, or the facts' applications
        openWithApplication,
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
    std::vector<SelectionAction> submenu;

    // What some commands carry.
    PathFormatStyle style = PathFormatStyle::posix;  // formattedPathStyle
    QString tagName;                                 // tag
    int tagColorIndex = 0;                           // tag
    bool checked = false;                            // tag: the clicked file carries it
    QUuid collectionID;                              // addToCollection
    std::optional<MimeApplications::Application> application;  // openWithApplication

    bool isSeparator() const { return command == Command::separator; }
    bool operator==(const SelectionAction&) const = default;
};

// One tag of the "Tags" submenu.
struct SelectionTag {
    QString name;       // as written to files
    QString title;      // as shown (standard colours localised)
    int colorIndex = 0;
    bool standard = false;
    bool checked = false;  // the clicked file carries it
};

// One entry of the "Add to Collection" submenu.
struct SelectionCollection {
    QUuid id;
    QString name;
};

// What the menu reads from the stores and the desktop when it opens.
struct SelectionFacts {
    QString openTitle;  // the host's own title of its open item; empty: the resolver's
    std::optional<QUuid> shownCollection;  // the collection bin the window shows
    bool allPinned = false;                // every pin row is pinned to Home
    bool clickedIsStaged = false;          // the clicked row is on the staging shelf
    bool folderIsCloaked = false;          // the folder the cloak item acts on
    // The applications that open the clicked file (the panel's "Open With").
    QList<MimeApplications::Application> applications;
    std::optional<MimeApplications::Application> defaultApplication;
    std::vector<SelectionTag> tags;
    std::vector<SelectionCollection> collections;
};

namespace SelectionActions {

std::vector<SelectionAction> items(SelectionHost host, const ContextualFileActionResolver& set,
                                   const SelectionFacts& facts);
// The result menu's.
std::vector<SelectionAction> items(const ContextualFileActionResolver& set, const SelectionFacts& facts);

// Every key the items and their submenus print, once each, in order.
QStringList printedKeys(const std::vector<SelectionAction>& items);

// The standard colours in their order, then the registry's other tags (those
// equal to no standard colour) in the registry's order. `registry` holds
// (name, colour) pairs; `carries` tells whether the clicked file has a tag.
std::vector<SelectionTag> tagsFor(const std::vector<std::pair<QString, int>>& registry,
                                   const std::function<bool(const QString&)>& carries);

// The folder the cloak item acts on: a folder itself, else the file's folder.
QString cloakFolder(const ResultRow& row);

// One line per item, "title|shortcut|enabled|role", submenus indented by two
// spaces, separators as "---"; for tests and the debug hooks.
QString dump(const std::vector<SelectionAction>& items, int depth = 0);

} // namespace SelectionActions
