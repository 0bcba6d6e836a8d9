// The application's tray item: the drawn status icon, its menu (rebuilt on
// every opening) and the popup with the companion panel. Made once by the
// application controller at start and kept for the run. Main thread.
//
// One list of entries (menuItems()) feeds everything: the popup a left click
// opens (the companion panel on top, the plain items below), the context
// menu of a right click (the plain items), describeMenu() and performItem().
// The list is made anew for every opening from the model of that moment.
//
// Where the desktop shows no system tray (and in offscreen runs) the
// controller works the same without showing anything, and says so once in
// the log.
#pragma once

#include "companion/MenuBarCompanionView.h"
#include "companion/StatusMenuItem.h"
#include "companion/StatusMenuPopup.h"
#include "companion/StatusTray.h"

#include "Platform/NotificationCenter.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class AppModel;
class ClipboardHistoryStore;
class MenuBarDropHandler;
class QAction;
class QMenu;

class StatusMenuController : public QObject {
    Q_OBJECT
public:
    // What the controller reaches outside itself; null or empty members mean
    // the application's own.
    struct Services {
        // The tray item; none: the desktop's tray when it has one (and the
        // run is not offscreen), else a tray that shows nothing.
        std::unique_ptr<StatusTray> tray;
        ClipboardHistoryStore* clipboard = nullptr;
        // What the companion panel of the popup reaches (tests: fakes).
        MenuBarCompanionView::Environment companion;
        // Ends the application (the "Quit Tallow" item).
        std::function<void()> quit;
        // Starts the screen text snip.
        std::function<void()> snip;
    };

    explicit StatusMenuController(AppModel& model, QObject* parent = nullptr);
    StatusMenuController(AppModel& model, Services services, QObject* parent = nullptr);
    ~StatusMenuController() override;

    // Set by the owner right after construction; each does nothing until then.
    std::function<void()> onSearch = [] {};
    std::function<void()> onOpenWindow = [] {};
    std::function<void()> onSettings = [] {};
    std::function<void(bool)> onPauseChanged = [](bool) {};
    std::function<void()> onIndexNow = [] {};
    std::function<void()> onCheckForUpdates = [] {};

    // The menu's entries for the model as it is now: the panel, a separator,
    // "Open Tallow Bar…" (with the hot key when it has a menu equivalent),
    // "Open Tallow", a separator, the update item and a separator when an
    // update waits, "Settings…" and "Quit Tallow". The actions hold the
    // controller weakly and do nothing once it is gone (quitting holds nothing).
    QList<StatusMenuItem> menuItems();
    // The entries in one line for automated runs: " | " between them, "—"
    // for a separator, the status line in brackets for the panel, " (disabled)"
    // after a disabled item, and last "Pause Indexing" or "Resume Indexing".
    QString describeMenu();
    static QString describe(const QList<StatusMenuItem>& items, const QString& statusLine, bool paused);
    // The tray item's picture for a state: pixmaps of 18 and 36 pixels, and
    // the application's theme icon name while the state is plain.
    static QIcon iconFor(std::optional<double> progress, bool paused, bool update);
    // Runs the item with this title (English or shown): "Pause Indexing",
    // "Resume Indexing" and "Index Now" directly, any other through a fresh
    // list. A title that matches nothing does nothing.
    void performItem(const QString& title);

    // Brings the icon and the tooltip up to date; a new picture only when the
    // rounded state differs from the one drawn last, or the tray lost it;
    // none while this controller's own item has no system tray to show in.
    void refreshButton();
    // Progress in steps of 0.02, halves away from zero.
    static std::optional<double> roundedProgress(std::optional<double> progress);
    // The hot key's menu equivalent for the model's display text
    // ("Ctrl+Shift+Space"); none without a hot key or when its key has none.
    static std::optional<QKeySequence> hotkeyShortcut(const std::optional<QString>& display);

    // What a drop on the tray item (the popup, `--drop`) does.
    void handleDroppedUrls(const QList<QUrl>& urls);
    // Set by the owner: where drops go. None: drops are logged and ignored.
    void setDropHandler(std::unique_ptr<MenuBarDropHandler> handler);

    // Opens the popup by `anchor` (the tray item's place; empty: by the
    // pointer). An open popup is closed first. Returns it.
    StatusMenuPopup* openPopup(const QRect& anchor = {});
    StatusMenuPopup* popup() const { return m_popup; }
    // The context menu of the tray item, refilled each time it opens.
    QMenu* contextMenu() const { return m_menu.get(); }
    // Refills the context menu now (as an opening does).
    void rebuildContextMenu();

    StatusTray& tray() { return *m_tray; }
    const StatusTray& tray() const { return *m_tray; }
    // The state the icon was last drawn with.
    std::optional<double> shownProgress() const { return m_shownProgress; }
    bool shownPaused() const { return m_shownPaused; }
    bool shownUpdate() const { return m_shownUpdate; }

    // True once the companion panel's fonts were loaded on the pool (started
    // from the event loop after start-up, so that the first opening of the
    // panel reads no font files on the GUI thread).
    bool companionWarmedUp() const { return m_companionWarmedUp; }

    // The screen text snip of the application (one for the run).
    static void performScreenTextSnip();

private:
    void setVisibility(bool visible);
    // Moves the item, with its picture, tooltip, menu and visibility, to `tray`.
    void takeTray(std::unique_ptr<StatusTray> tray);
    void observeNotifications();
    ClipboardHistoryStore& clipboard() const;

    AppModel& m_model;
    std::unique_ptr<StatusTray> m_tray;
    // The tray item is this controller's own (none was handed in).
    bool m_ownTray = false;
    std::unique_ptr<QMenu> m_menu;
    // The context menu's first row, the status line.
    QPointer<QAction> m_statusRow;
    Services m_services;
    std::optional<double> m_shownProgress;
    bool m_shownPaused = false;
    bool m_shownUpdate = false;
    ObserverToken m_visibilityObserver;
    ObserverToken m_menuBarPrefsObserver;
    std::unique_ptr<MenuBarDropHandler> m_dropHandler;
    QPointer<StatusMenuPopup> m_popup;
    bool m_companionWarmedUp = false;
};
