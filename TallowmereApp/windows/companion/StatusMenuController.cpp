// StatusMenuController: the menu's entries, the popup, the context menu, the
// icon refresh and the preference observers.
#include "companion/StatusMenuController.h"
#include "appcore/FirstPicture.h"

#include "appcore/GuiThread.h"
#include "companion/MenuBarDropHandler.h"
#include "companion/NotifierStatusTray.h"
#include "companion/ScreenTextSnip.h"
#include "companion/StatusMenuPopup.h"
#include "companion/StatusTrayIconEngine.h"
#include "companion/SystemStatusTray.h"
#include "companion/TrayHostWatcher.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "hotkeys/KeyCombo.h"
#include "components/StatusIcon.h"
#include "files/ClipboardHistoryStore.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "appcore/AppLink.h"
#include "appcore/AppQuit.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <cmath>

namespace {

const QString pauseKey = QStringLiteral("Pause Indexing");
const QString resumeKey = QStringLiteral("Resume Indexing");
const QString indexNowKey = QStringLiteral("Index Now");

bool sameProgress(std::optional<double> a, std::optional<double> b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return *a == *b;
}

std::unique_ptr<StatusTray> trayOf(StatusTray::Kind kind) {
    switch (kind) {
    case StatusTray::Kind::statusNotifier: return std::make_unique<NotifierStatusTray>();
    case StatusTray::Kind::xembed: return std::make_unique<SystemStatusTray>();
    case StatusTray::Kind::none: break;
    }
    return std::make_unique<StatusTray>();
}

// The desktop's tray when there is one and the run shows windows; else a
// tray that shows nothing (said once in the log).
std::unique_ptr<StatusTray> defaultTray(const TrayHostWatcher* hosts) {
    const StatusTray::Kind kind = hosts ? hosts->kind() : StatusTray::Kind::none;
    if (kind != StatusTray::Kind::none) return trayOf(kind);
    static bool told = false;
    if (!told && !AppLink::offscreen()) {
        told = true;
        AppLog::shared().write(QStringLiteral("tray: the desktop shows no system tray; the tray item stays hidden"));
    }
    return std::make_unique<StatusTray>();
}

} // namespace

QIcon StatusMenuController::iconFor(std::optional<double> progress, bool paused, bool update) {
    QIcon pixmaps;
    // Pixmaps need the GUI application; a console run keeps an empty icon.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return pixmaps;
    // 18 pixels, and 36 for dense screens; the 36 once more as a plain
    // 36-pixel picture, which a tray host asking for 36 pixels gets (the
    // dense one counts as 18 to it).
    for (const double ratio : {1.0, 2.0})
        pixmaps.addPixmap(QPixmap::fromImage(StatusIcon::image(progress, paused, update, ratio)));
    QImage large = StatusIcon::image(progress, paused, update, 2.0);
    large.setDevicePixelRatio(1.0);
    pixmaps.addPixmap(QPixmap::fromImage(large));
    const bool plain = !progress && !paused && !update;
    return QIcon(new StatusTrayIconEngine(pixmaps, plain ? QStringLiteral("tallowmere") : QString()));
}

StatusMenuController::StatusMenuController(AppModel& model, QObject* parent)
    : StatusMenuController(model, Services{}, parent) {}

StatusMenuController::StatusMenuController(AppModel& model, Services services, QObject* parent)
    : QObject(parent), m_model(model), m_services(std::move(services)) {
    const bool ownTray = !m_services.tray;
    // What the desktop offers now, and from then on: a panel that starts
    // later (at login, on Wayland), restarts, or an applet added.
    TrayHostWatcher* hosts = ownTray && !AppLink::offscreen() ? new TrayHostWatcher(this) : nullptr;
    m_ownTray = ownTray;
    m_tray = ownTray ? defaultTray(hosts) : std::move(m_services.tray);
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusMenuController::rebuildContextMenu);
    m_tray->setContextMenu(m_menu.get());
    QPointer<StatusMenuController> self(this);
    // A click on the item opens the popup, a second one closes it.
    m_tray->onTrigger = [self](const QRect& place) {
        if (!self) return;
        if (self->m_popup && self->m_popup->isVisible()) self->m_popup->close();
        else self->openPopup(place);
    };
    setVisibility(GeneralPreferences::showMenuBarIcon());
    refreshButton();
    // The item moves to the tray the desktop offers now; the one it leaves
    // is gone before the new one shows, so the desktop never shows two. A
    // StatusNotifier item stays through a watcher's restart (it registers
    // again by itself) unless an XEmbed tray is there meanwhile.
    if (hosts) {
        connect(hosts, &TrayHostWatcher::changed, this, [this, hosts] {
            const StatusTray::Kind kind = hosts->kind();
            AppLog::shared().write(kind != StatusTray::Kind::none
                                       ? QStringLiteral("tray: the desktop's system tray is there")
                                       : QStringLiteral("tray: the desktop's system tray went away"));
            if (kind != StatusTray::Kind::none && kind != m_tray->kind()) takeTray(trayOf(kind));
        });
    }
    // The model's status, progress, update and status line.
    connect(&m_model, &AppModel::statusChanged, this, &StatusMenuController::refreshButton);
    connect(&m_model, &AppModel::downloadChanged, this, &StatusMenuController::refreshButton);
    connect(&m_model, &AppModel::updateAvailableChanged, this, &StatusMenuController::refreshButton);
    connect(&m_model, &AppModel::settingsChanged, this, &StatusMenuController::refreshButton);
    clipboard().updateMonitoring();
    observeNotifications();
    // Some tray hosts show the exported menu without announcing the opening:
    // it is filled now, and again when its items change.
    rebuildContextMenu();
    connect(&m_model, &AppModel::updateAvailableChanged, this, &StatusMenuController::rebuildContextMenu);
    connect(&m_model, &AppModel::hotkeyChanged, this, &StatusMenuController::rebuildContextMenu);
    // Once the first window is on screen, the panel's fonts are loaded on
    // the pool (before it, they would take the processor from that window);
    // the first opening then finds them in memory.
    FirstPicture::then([self] {
        if (!self) return;
        const QList<QFont> fonts = MenuBarCompanionView::warmUpFonts();
        OffGuiThread::run<qint64>(
            self.data(),
            [fonts] {
                QElapsedTimer timer;
                timer.start();
                MenuBarCompanionView::warmUp(fonts);
                return timer.elapsed();
            },
            [self](qint64 ms) {
                if (!self) return;
                self->m_companionWarmedUp = true;
                AppLog::shared().write(QStringLiteral("tray: companion fonts loaded in %1 ms").arg(ms));
            });
    });
}

StatusMenuController::~StatusMenuController() {
    m_visibilityObserver.reset();
    m_menuBarPrefsObserver.reset();
    delete m_popup.data();
    m_tray->setContextMenu(nullptr);
}

ClipboardHistoryStore& StatusMenuController::clipboard() const {
    return m_services.clipboard ? *m_services.clipboard : ClipboardHistoryStore::shared();
}

// Posted on any thread: the work is handed to the main thread, and done
// only while the controller exists.
void StatusMenuController::observeNotifications() {
    NotificationCenter& center = PreferenceStorage::center();
    QPointer<StatusMenuController> self(this);
    m_visibilityObserver = center.addObserver(
        CoreNotifications::menuBarVisibilityChanged, [self](const QString&, const NotificationCenter::Payload& payload) {
            const QVariant object = payload.value(CoreNotifications::objectKey);
            const std::optional<bool> given =
                object.typeId() == QMetaType::Bool ? std::optional<bool>(object.toBool()) : std::nullopt;
            GuiThread::post(
                [self, given] {
                    if (self) self->setVisibility(given.value_or(GeneralPreferences::showMenuBarIcon()));
                });
        });
    m_menuBarPrefsObserver = center.addObserver(
        CoreNotifications::menuBarPreferencesChanged, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post(
                [self] {
                    if (!self) return;
                    self->refreshButton();
                    self->clipboard().updateMonitoring();
                });
        });
}

void StatusMenuController::takeTray(std::unique_ptr<StatusTray> tray) {
    tray->onTrigger = std::move(m_tray->onTrigger);
    tray->setContextMenu(m_tray->contextMenu());
    tray->setToolTip(m_tray->toolTip());
    tray->setIcon(m_tray->icon());
    m_tray->setContextMenu(nullptr);
    const bool visible = m_tray->isVisible();
    // The old item leaves the desktop here, before the new one shows.
    m_tray = std::move(tray);
    // The picture, when none was drawn while no tray was there.
    refreshButton();
    m_tray->setVisible(visible);
    AppLog::shared().write(m_tray->kind() == StatusTray::Kind::statusNotifier
                               ? QStringLiteral("tray: the tray item moved to the desktop's system tray (StatusNotifierItem)")
                               : QStringLiteral("tray: the tray item moved to the desktop's system tray (XEmbed)"));
}

void StatusMenuController::setVisibility(bool visible) {
    m_tray->setVisible(visible);
}

std::optional<QKeySequence> StatusMenuController::hotkeyShortcut(const std::optional<QString>& display) {
    if (!display || display->isEmpty()) return std::nullopt;
    // The display names the modifiers in their Linux form; the stored words
    // keep the other platform's meaning (KeyCombo).
    QStringList words;
    for (const QString& cap : display->split(QLatin1Char('+'))) {
        if (cap == u"Ctrl") words << QStringLiteral("cmd");
        else if (cap == u"Alt") words << QStringLiteral("opt");
        else if (cap == u"Super" || cap == u"Meta") words << QStringLiteral("ctrl");
        else if (cap == u"Shift") words << QStringLiteral("shift");
        else words << cap.toLower();
    }
    const std::optional<KeyCombo> combo = KeyCombo::parse(words.join(QLatin1Char('+')));
    if (!combo || combo->display() != *display) return std::nullopt;
    const std::optional<QString> equivalent = combo->menuEquivalent();
    if (!equivalent) return std::nullopt;
    const QKeySequence sequence = QKeySequence::fromString(*equivalent, QKeySequence::PortableText);
    if (sequence.isEmpty()) return std::nullopt;
    return sequence;
}

QList<StatusMenuItem> StatusMenuController::menuItems() {
    QPointer<StatusMenuController> self(this);
    auto item = [self](const QString& key, const QString& title, const QKeySequence& shortcut,
                       void (*run)(StatusMenuController&)) {
        StatusMenuItem made;
        made.key = key;
        made.title = title;
        made.shortcut = shortcut;
        made.action = [self, run] {
            if (self) run(*self);
        };
        return made;
    };
    QList<StatusMenuItem> items{StatusMenuItem::panel(), StatusMenuItem::separator()};
    const QString openBar = QStringLiteral("Open Tallow Bar\u2026");
    items << item(openBar, say(openBar), hotkeyShortcut(m_model.hotkey()).value_or(QKeySequence()),
                  [](StatusMenuController& c) { c.onSearch(); });
    const QString openWindow = QStringLiteral("Open Tallow");
    items << item(openWindow, say(openWindow), {}, [](StatusMenuController& c) { c.onOpenWindow(); });
    items << StatusMenuItem::separator();
    if (const std::optional<QString>& version = m_model.updateAvailable()) {
        const QString update = QStringLiteral("Update to Tallow %@\u2026");
        items << item(update, StringTable::formatted(update, {*version}), {},
                      [](StatusMenuController& c) { c.onCheckForUpdates(); });
        items << StatusMenuItem::separator();
    }
    const QString settings = QStringLiteral("Settings\u2026");
    items << item(settings, say(settings), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                  [](StatusMenuController& c) { c.onSettings(); });
    // Quitting holds nothing: it ends the run whoever asks.
    const QString quit = QStringLiteral("Quit Tallow");
    StatusMenuItem quitItem;
    quitItem.key = quit;
    quitItem.title = say(quit);
    quitItem.shortcut = QKeySequence(Qt::CTRL | Qt::Key_Q);
    quitItem.action = m_services.quit ? m_services.quit : std::function<void()>(&AppQuit::quit);
    items << quitItem;
    return items;
}

QString StatusMenuController::describe(const QList<StatusMenuItem>& items, const QString& statusLine, bool paused) {
    QStringList parts;
    for (const StatusMenuItem& item : items) {
        switch (item.kind) {
        case StatusMenuItem::Kind::separator: parts << QStringLiteral("\u2014"); break;
        case StatusMenuItem::Kind::panel: parts << QLatin1Char('[') + statusLine + QLatin1Char(']'); break;
        case StatusMenuItem::Kind::action:
            parts << item.title + (item.enabled ? QString() : QStringLiteral(" (disabled)"));
            break;
        }
    }
    parts << say(paused ? resumeKey : pauseKey);
    return parts.join(QStringLiteral(" | "));
}

QString StatusMenuController::describeMenu() {
    return describe(menuItems(), m_model.statusLine(), m_model.status().paused);
}

void StatusMenuController::performItem(const QString& title) {
    auto is = [&title](const QString& key) { return title == key || title == say(key); };
    if (is(pauseKey)) {
        onPauseChanged(true);
        return;
    }
    if (is(resumeKey)) {
        onPauseChanged(false);
        return;
    }
    if (is(indexNowKey)) {
        onIndexNow();
        return;
    }
    const QString shown = say(title);
    for (const StatusMenuItem& item : menuItems()) {
        if (item.kind != StatusMenuItem::Kind::action) continue;
        if (item.title != title && item.title != shown && item.key != title) continue;
        if (item.action) item.action();
        return;
    }
}

std::optional<double> StatusMenuController::roundedProgress(std::optional<double> progress) {
    if (!progress) return std::nullopt;
    // std::round takes halves away from zero.
    return std::round(*progress * 50) / 50;
}

void StatusMenuController::refreshButton() {
    const std::optional<double> progress = roundedProgress(m_model.progress());
    const bool paused = m_model.status().paused;
    const bool update = m_model.updateAvailable().has_value();
    // The item of a desktop without a system tray is nowhere to be seen: its
    // picture is drawn when a tray comes (takeTray).
    const bool unseen = m_ownTray && !m_tray->isSystemTray();
    if (!unseen && (!sameProgress(progress, m_shownProgress) || paused != m_shownPaused || update != m_shownUpdate
                    || !m_tray->hasIcon())) {
        m_tray->setIcon(iconFor(progress, paused, update));
        m_shownProgress = progress;
        m_shownPaused = paused;
        m_shownUpdate = update;
    }
    m_tray->setToolTip(say(QStringLiteral("Tallow \u2014 ")) + m_model.statusLine());
    // Hosts that show the exported menu without announcing the opening never
    // have it rebuilt: its status row follows the status as it changes.
    if (m_statusRow && m_statusRow->text() != m_model.statusLine()) m_statusRow->setText(m_model.statusLine());
}

void StatusMenuController::rebuildContextMenu() {
    m_menu->clear();
    clipboard().checkPasteboard();
    for (const StatusMenuItem& item : menuItems()) {
        switch (item.kind) {
        case StatusMenuItem::Kind::panel: {
            // The companion panel lives in the popup (tray hosts drop widgets
            // in menus); the menu shows the status line in its place.
            QAction* status = m_menu->addAction(m_model.statusLine());
            status->setEnabled(false);
            m_statusRow = status;
            break;
        }
        case StatusMenuItem::Kind::separator: m_menu->addSeparator(); break;
        case StatusMenuItem::Kind::action: {
            QAction* action = m_menu->addAction(item.title);
            action->setShortcut(item.shortcut);
            // Shown as the item's key; never grabbed from the application's windows.
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setEnabled(item.enabled);
            connect(action, &QAction::triggered, this, [run = item.action] {
                if (run) run();
            });
            break;
        }
        }
    }
}

StatusMenuPopup* StatusMenuController::openPopup(const QRect& anchor) {
    if (m_popup) m_popup->close();
    clipboard().checkPasteboard();
    QPointer<StatusMenuController> self(this);
    auto popup = std::make_shared<QPointer<StatusMenuPopup>>();
    CompanionActions actions;
    actions.onPauseChanged = [self](bool paused) {
        if (self) self->onPauseChanged(paused);
    };
    actions.onIndexNow = [self] {
        if (self) self->onIndexNow();
    };
    // The popup goes first, so the snip's capture does not show it; the snip
    // starts even when the controller is gone by then.
    actions.onSnipText = [popup, snip = m_services.snip] {
        if (*popup) (*popup)->close();
        QTimer::singleShot(0, QCoreApplication::instance(), snip ? snip : std::function<void()>(&performScreenTextSnip));
    };
    actions.onDismissMenu = [popup] {
        if (*popup) (*popup)->close();
    };
    auto* panel = new MenuBarCompanionView(m_model, MenuBarPreferences::activeCategory(), actions, m_services.companion);
    auto* made = new StatusMenuPopup(panel, menuItems());
    made->onDropUrls = [self](const QList<QUrl>& urls) {
        if (self) self->handleDroppedUrls(urls);
    };
    *popup = made;
    m_popup = made;
    if (AppLink::offscreen()) {
        // Made and laid out, never shown.
        made->ensurePolished();
        made->adjustSize();
        return made;
    }
    made->popUp(anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor);
    return made;
}

void StatusMenuController::setDropHandler(std::unique_ptr<MenuBarDropHandler> handler) {
    m_dropHandler = std::move(handler);
}

void StatusMenuController::handleDroppedUrls(const QList<QUrl>& urls) {
    if (!m_dropHandler) {
        AppLog::shared().write(QStringLiteral("drop: %1 items ignored, nothing takes drops").arg(urls.size()));
        return;
    }
    AppLog::shared().write(QStringLiteral("drop: %1 items").arg(urls.size()));
    m_dropHandler->handleDroppedUrls(urls);
}

void StatusMenuController::performScreenTextSnip() {
    static QPointer<ScreenTextSnip> snip;
    if (!snip) {
        snip = new ScreenTextSnip(QCoreApplication::instance());
        snip->toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    }
    snip->start();
}
