// The application's menu bar, built once in code: the eight menus in bar
// order, one closure per command item, and the handful of items whose look
// follows the selection. As each menu is about to open the builder works out
// the selection facts, updates that menu's identified items and refills its
// dynamic submenus; the other menus are left alone until they open.
//
// The builder never holds the windows: every command finds the application
// controller, the browsing window and the search panel through `Surfaces`
// when it runs, and does nothing when what it needs is gone. The menu makers
// themselves live beside it (AppMenu, FileMenu, EditMenu, ViewMenu,
// ItemMenu, ToolsMenu, WindowMenu, HelpMenu). GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "files/SelectionActions.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class AppController;
class PageUndoHistory;
class PrivacyShieldStore;
class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;
class SearchModel;
class SearchPanelController;
class SearchWindowController;
class RecentlyOpenedStore;
class StudioAppLink;

// What many items of the opening menu share.
struct MenuSelectionFacts {
    bool hasSelection = false;
    bool isPicture = false;  // a screenshot or an image
    bool isPdf = false;
    bool isVideo = false;
    bool canCompare = false;  // the browsing model can compare its two selected rows
    bool operator==(const MenuSelectionFacts&) const = default;
};

class MainMenuBuilder : public QObject {
    Q_OBJECT
public:
    // How the commands reach what they act on. Any function may be empty or
    // give null; tests hand in fakes.
    struct Surfaces {
        std::function<AppController*()> app;
        // The browsing window's controller, once made.
        std::function<SearchWindowController*()> searchWindow;
        // Its model; there whenever the controller is, shown or hidden.
        std::function<SearchModel*()> searchModel;
        // The search panel's controller, once the panel is made.
        std::function<SearchPanelController*()> panel;
        // Whether the panel is the active surface (visible, key, no sheet);
        // empty: asks the panel controller.
        std::function<bool()> panelIsActive;
        // The panel's selected row; empty: asks the panel controller.
        std::function<std::optional<ResultRow>()> panelSelectedRow;
        // What the browsing window asks of the application (folder
        // chooser, settings, updates, the contact sheet export).
        std::function<StudioAppLink*()> studioLink;
        // The recently opened files and the privacy shield; null: the
        // shared ones.
        RecentlyOpenedStore* recents = nullptr;
        PrivacyShieldStore* shield = nullptr;
    };

    static MainMenuBuilder& shared();
    explicit MainMenuBuilder(QObject* parent = nullptr);
    ~MainMenuBuilder() override;

    void setSurfaces(Surfaces surfaces);
    const Surfaces& surfaces() const { return m_surfaces; }

    // Builds the eight menus into a new bar (owned by `parent`) in bar order:
    // "Tallow", "File", "Edit", "View", "Item", "Tools", "Window", "Help".
    QMenuBar* constructMainMenu(QWidget* parent = nullptr);
    // Runs as `menu` is about to open (connected to aboutToShow of the File,
    // Edit, View, Item, Tools and Window menus and of Open Recent).
    void menuNeedsUpdate(QMenu* menu);

    // --- what the commands act on, looked up anew on every call
    AppController* app() const;
    SearchWindowController* searchWindow() const;
    // The browsing window's model whenever its controller exists.
    SearchModel* activeSearchModel() const;
    // The panel's controller while the panel is the active surface.
    SearchPanelController* activePanelController() const;
    // The panel's selected row while the panel is the active surface.
    std::optional<ResultRow> activePanelRow() const;
    // The undo history of the page the user sees: the panel's while it is
    // the active surface, the full page's while one is on screen in the
    // browsing window (null for a page that keeps no history), the active
    // window's (null for a window without pages), and with no window
    // active the browsing window's views'. Edit ▸ Undo and Ctrl+Z
    // undo its newest entry and nothing else.
    PageUndoHistory* undoHistoryOnScreen() const;
    StudioAppLink* studioLink() const;
    RecentlyOpenedStore& recents() const;
    PrivacyShieldStore& shield() const;
    // The panel's selected row while it is active and has one, else the
    // browsing model's selectedRow (its first visible row when nothing is
    // chosen).
    std::optional<ResultRow> selectedRow() const;
    // The selected row for an item that changes the file: none while the
    // window's selection is only the focus it set by itself.
    std::optional<ResultRow> userSelectedRow() const;
    // Every selected row, for an item that changes the files: none while the
    // window's selection is only the focus it set by itself.
    std::vector<ResultRow> userSelectedRows() const;
    // While the browsing window shows a full page (and the search panel is
    // not the active window), the menu item `identifier` is that page's
    // alone: it is handed to the page (which may have no such command) and
    // true is returned; the browsing list behind the page is never touched.
    bool handToFullPage(const QString& identifier) const;
    // Hands `identifier` to the full page on screen; false when none is, or
    // the page has no such command.
    bool performOnFullPage(const QString& identifier) const;
    // Whether a full page with commands of its own is on screen in the
    // browsing window (the origins page lists rows as any listing does).
    bool showsFullPage() const;
    std::vector<ResultRow> selectedRows() const;
    std::vector<ResultRow> resolvedSelectedRows() const;
    MenuSelectionFacts selectionFacts() const;

    // --- item makers shared by the menu makers
    // A command item: the title through the string table, the key (empty:
    // none), the closure, and the identifier as its objectName when given.
    // The action carries Qt::ApplicationShortcut so its key works from every
    // window the bar's actions are added to.
    QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& key,
                        std::function<void()> handler, const QString& identifier = {});
    // A submenu item whose menu has the same title.
    QMenu* addSubmenu(QMenu* menu, const QString& title);
    // A command item made from the selection model's `item` (SelectionActions::barItems):
    // its title and key, and its command kept on it for followItems.
    QAction* addItem(QMenu* menu, const SelectionAction& item, std::function<void()> handler,
                     const QString& identifier = {});
    // As the menu opens: each of `menu`'s items made by addItem takes the
    // enabled state and title of its command's item in `items`; one the list
    // leaves out is hidden.
    static void followItems(QMenu* menu, const std::vector<SelectionAction>& items);
    // The item of `command` in `items` or their submenus; null when none.
    static const SelectionAction* itemOf(const std::vector<SelectionAction>& items, SelectionAction::Command command);
    // The first of the menu's own items (not its submenus') whose identifier
    // is exactly `identifier`; null when there is none.
    static QAction* findItem(QMenu* menu, const QString& identifier);
    // Every action of the bar with a key, for adding to other windows (Qt
    // ignores the shortcuts of actions whose widgets are hidden).
    QList<QAction*> shortcutActions() const;
    static QList<QAction*> shortcutActionsOf(QMenuBar* bar);
    // A key found twice in the bar stays with the first item in bar order;
    // the later item keeps its title and is reached by clicking. Run by
    // constructMainMenu.
    static void dropDoubledKeys(QMenuBar* bar);
    // The bar itself; null before constructMainMenu and after it is gone.
    QMenuBar* bar() const;

    // --- keys
    // The bar's action whose key the press stands for, enabled or not;
    // null when none. Matched as the shortcut map does: the key with its modifiers,
    // and for a shifted symbol also without Shift ("+" is Shift+=).
    QAction* actionForKey(const QKeyEvent& event) const;
    static bool keyMatches(const QKeyEvent& event, const QKeySequence& key);
    // Sets the enabled states of the identified items of the File and Item
    // menus, as those menus do when they open; runs before a key press is
    // matched against the bar, so a key never runs a command its item
    // would show disabled.
    void refreshIdentifiedItems();
    // Hands an edit command to the focused widget when it has the slot
    // ("undo", "copy", "selectAll", ...), as text fields take them.
    static void sendToFocus(const char* slot);

    // The menus and submenus that are updated or refilled again; null before
    // they are made and after the bar is gone.
    QPointer<QMenu> fileMenu, editMenu, viewMenu, itemMenu, toolsMenu, windowMenu;
    QPointer<QMenu> openWithSubmenu, openRecentSubmenu, exportSubmenu;
    QPointer<QMenu> copySpecialSubmenu;
    QPointer<QMenu> sortSubmenu, groupSubmenu, gridPresSubmenu, subtitleSubmenu;
    QPointer<QMenu> projectBinsSubmenu, tagsSubmenu;
    QPointer<QMenu> libraryScopeSubmenu, timelineSubmenu, privacyShieldSubmenu, indexMaintenanceSubmenu;

private:
    // The items of `menu` (and its submenus) whose keys the full page on
    // screen keeps for itself are disabled there: first the items disabled
    // for an earlier page are given back, then the menu's own update runs,
    // then the page's keys are yielded.
    static void restoreYieldedItems(QMenu* menu);
    void yieldPageKeys(QMenu* menu) const;
    // With -debugStudioLog: where the titles and items are on screen.
    static void logPlaces(QMenuBar* bar);

    Surfaces m_surfaces;
    QPointer<QMenuBar> m_bar;
    QPointer<QObject> m_undoKeys;
};

// What the menu makers write their items with.
namespace MenuItems {

// The builder is long-lived, but a closure made for a menu must never reach
// one that is gone.
using Weak = QPointer<MainMenuBuilder>;

// `text` looked up and written the way a menu item shows it (an "&" as itself).
QString title(const char* text);
QKeySequence key(QKeyCombination combination);
// A screenshot or an image: what the picture commands take.
bool isPicture(const ResultRow& row);

} // namespace MenuItems
