// The one model of the actions offered on a selection of files: for each
// host that shows them (the browsing window's result menu, the panel's file
// context menu, the preview's "More Actions" menu), the items in their order, each with its command, title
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
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

// Where the actions are shown.
enum class SelectionHost {
    resultMenu,  // the browsing window's right-click menu on a result
    panelMenu,   // the file context menu of the panel's cells (and the bins' columns)
    previewMore, // the "More Actions" menu at the end of the preview's pill
    // The main menu bar's menus: made once, their items enabled (not left
    // out) as the menu opens; see barItems.
    fileMenu,  // the File menu's items on the selection
    itemMenu,  // the Item menu
    quickActions,  // the panel's keyboard quick-action menu: sections of items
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
        // The preview's own.
        tool,  // opens `sheet`
        copyStillFrame,
        copyAnimatedGIF,
        copyImagePixels,
        extractTable,      // submenu
        chooseCollection,  // opens the collection sheet
        moveToVault,
        // The menu bar's own.
        extractPages,
        ocrRename,
        // The quick actions' sections (`name` says which; the items are the submenu).
        section,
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
    QString sheet;                                   // the sheet an item opens (the preview's sheet names)
    QString name;                                    // a quick-action section's name ("open", "intel", ...)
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

// A tool of the preview's pill that the "More Actions" menu repeats.
struct SelectionTool {
    QString title;
    QString symbol;
    QString sheet;  // the sheet it opens
};

// What the preview's "More Actions" menu reads beyond the other hosts.
struct SelectionPreviewFacts {
    bool compact = false;  // shown in the search panel, where sheets stand in for the window's drawers
    // As the resolver answers them for the row alone.
    bool canOpenInEditor = false;
    bool resolvedFolder = false;
    QSet<QString> sheets;              // the sheets someone presents ("collection", "rename", ...)
    std::vector<SelectionTool> tools;  // the pill's tools for the row, in their order
};

// What the quick-action menu reads beyond the other hosts.
struct SelectionQuickFacts {
    bool canSetDesktopPicture = false;  // the panel gave the desktop picture's setter
    bool canCutPdf = false;             // the panel presents the page extraction sheet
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
    SelectionPreviewFacts preview;
    SelectionQuickFacts quick;
};

// What the menu bar's items on the selection depend on, read as a menu opens.
struct SelectionBarFacts {
    bool hasSelection = false;
    bool isPicture = false;  // a screenshot or an image
    bool isPdf = false;
    bool pagesFromPdf = false;  // the row pages are extracted from is a PDF (the panel's own while it is active)
    bool isVideo = false;
    bool canCompare = false;  // the browsing model can compare its two selected rows
    bool canPin = false;      // rows to pin or unpin are at hand
    bool allPinned = false;   // and every one is pinned to Home
    bool canShare = false;    // the desktop has a mail program to hand files to
    bool canSetWallpaper = false;  // the desktop lets a program set its picture
};

namespace SelectionActions {

// The menu bar's items of `host` (fileMenu or itemMenu) in their order, each
// enabled as `facts` say; an item the desktop cannot do (the desktop picture
// where no wallpaper can be set) is left out, as the bar hides it. The bar makes its actions once
// from `barItems(host, everything())` and follows the list as it opens.
std::vector<SelectionAction> barItems(SelectionHost host, const SelectionBarFacts& facts);
// Facts under which every item of the bar is enabled.
SelectionBarFacts everything();

std::vector<SelectionAction> items(SelectionHost host, const ContextualFileActionResolver& set,
                                   const SelectionFacts& facts);
// The result menu's.
std::vector<SelectionAction> items(const ContextualFileActionResolver& set, const SelectionFacts& facts);

// Every key the items and their submenus print, once each, in order: an
// item's own key, or one its title carries in closing parentheses.
QStringList printedKeys(const std::vector<SelectionAction>& items);
// The key a title carries ("Add to Staging Shelf (Alt+D)" gives "Alt+D"), or empty.
QString keyInTitle(const QString& title);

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
