// AppController: construction, start, the folder operations and the router.
#include "shell/AppController.h"

#include "appcore/FirstPicture.h"
#include "appcore/GuiThread.h"
#include "collections/FilePicker.h"
#include "files/CodeEditor.h"
#include "files/MovedFolders.h"
#include "files/PathKeepingStores.h"
#include "searchstate/StudioEnums.h"

#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "companion/MenuBarDropHandler.h"
#include "companion/StatusMenuController.h"
#include "playback/VideoScrubCache.h"
#include "previewrender/Previews.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "appcore/StudioNotifications.h"

#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "index/Model.h"
#include "onboarding/OnboardingController.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/PermissionAssistantController.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "origins/OriginsStore.h"
#include "shell/AddFoldersController.h"
#include "appcore/AppLog.h"
#include "enginelink/EngineAdapter.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/FolderHealth.h"
#include "desktop/AppIconManager.h"
#include "desktop/LaunchAtLogin.h"
#include "appcore/LogText.h"
#include "folders/TooBroadFolders.h"

#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <QGuiApplication>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

QPointer<AppController> sharedController;

QString name(const QString& path) {
    return LogText::lastComponent(path);
}

QStringList canonical(const QStringList& paths) {
    QStringList result;
    for (const QString& path : paths) result << FolderSelection::canonicalURL(path);
    return result;
}

bool isDirectory(const QString& path) {
    return QFileInfo(path).isDir();
}

} // namespace

AppController::AppController(const AppSettings& settings, ShellServices services, UserDefaults& store,
                             PowerPolicy::Environment environment, bool watchSystem, QObject* parent)
    : AppController(settings, services, store, std::move(environment), watchSystem, Parts{}, parent) {}

ModelDownload::Config AppController::downloadConfig(const AppSettings& settings) {
    ModelDownload::Config config;
    config.folder = settings.modelsDirectory;
    // The same answer the engine is built with: a sentence encoder that came
    // with the installation needs no download, and meaning search runs on it.
    config.builtInEmbedder = EngineAdapter::engineSettings(settings, QString()).builtInEmbedder;
    config.log = [](const QString& line) { AppLog::shared().write(line); };
    return config;
}

// In the order the services depend on each other: the hot-key centre, the
// model download, the model (which shows the download's state), the power
// policy, then the links to the engine, which never starts its helper before
// start() has opened the index.
AppController::AppController(const AppSettings& settings, ShellServices services, UserDefaults& store,
                             PowerPolicy::Environment environment, bool watchSystem, Parts parts, QObject* parent)
    : QObject(parent), m_services(services), m_store(store) {
    if (parts.hotkeys) {
        m_hotkeyCenter = parts.hotkeys;
    } else {
        m_hotkeys = std::make_unique<HotkeyCenter>(std::move(parts.hotkeyRegistrar), std::move(parts.hotkeyAvailability));
        m_hotkeyCenter = m_hotkeys.get();
    }
    m_download = std::make_unique<ModelDownload>(parts.download ? std::move(*parts.download) : downloadConfig(settings));
    m_model = std::make_unique<AppModel>(settings);
    m_model->setDownload(EngineAdapter::downloadState(*m_download));
    connect(m_download.get(), &ModelDownload::changed, this,
            [this] { m_model->setDownload(EngineAdapter::downloadState(*m_download)); });
    m_power = std::make_unique<PowerPolicy>(
        settings.indexOnBattery, std::move(environment),
        [this](const std::optional<QString>& blocker) {
            if (m_services.engine) m_services.engine->setBackfillBlocker(blocker);
        },
        watchSystem);
    AppLog::shared().write(QStringLiteral("power: %1, backfill %2")
                               .arg(m_power->onAC() ? QStringLiteral("AC") : QStringLiteral("battery"),
                                    m_power->blocker() ? QStringLiteral("waits (") + *m_power->blocker() + QLatin1Char(')')
                                                       : QStringLiteral("may run")));
    if (m_services.engine) {
        // Only the state: the engine runs no helper before start().
        m_services.engine->setBackfillBlocker(m_power->blocker());
        m_services.engine->onStatus = [this](const IndexStatus& status) { statusArrived(status); };
    }
    sharedController = this;
    becomeShared();
    setupObservers();
    // Becoming active re-tests the folders the engine could not read or find;
    // the answers come back through FolderHealth.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) return;
            const IndexStatus& status = m_model->status();
            FolderHealth::shared().refresh(status.unreadableRoots + status.code.unreadableRoots + status.missingRoots
                                           + m_model->settings().roots);
        });
    connect(&FolderHealth::shared(), &FolderHealth::changed, this, [this] { recheckUnreadableRoots(); });
}

AppController::~AppController() {
    m_statusMenu.reset();
    if (m_services.engine) m_services.engine->onStatus = nullptr;
    m_onboarding.reset();
}

AppController* AppController::shared() {
    return sharedController.data();
}

void AppController::toast(const QString& message, const QString& icon) {
    if (m_services.ui) m_services.ui->toast(message, icon);
}

void AppController::toast(const QString& message, const QString& icon, const QString& ruleText) {
    if (m_services.ui) m_services.ui->quotingToast(message, ruleText, icon);
}

void AppController::start(bool showWindow) {
    // Before any window shows, so that its first paint is seen.
    FirstPicture::arm();
    m_hotkeyCenter->onPress = [this] {
        if (hotkeyTester) hotkeyTester();
        else if (m_services.panel) m_services.panel->toggle();
    };
    QPointer<AppController> self(this);
    m_download->onReady = [self] {
        if (self && self->m_services.engine) self->m_services.engine->modelArrived();
    };
    makeStatusMenu();
    completeStartup(showWindow);
}

// The one tray item, after the search panel and the browsing window; its
// actions hold this controller weakly.
void AppController::makeStatusMenu() {
    if (m_statusMenu) return;
    m_statusMenu = std::make_unique<StatusMenuController>(*m_model);
    QPointer<AppController> self(this);
    m_statusMenu->onSearch = [self] {
        if (self && self->m_services.panel) self->m_services.panel->show(false);
    };
    m_statusMenu->onOpenWindow = [self] {
        if (self) self->showBrowsingWindow();
    };
    m_statusMenu->onSettings = [self] {
        if (self) self->showSettings(QStringLiteral("general"));
    };
    m_statusMenu->onPauseChanged = [self](bool paused) {
        if (self && self->m_services.engine) self->m_services.engine->setPaused(paused);
    };
    m_statusMenu->onIndexNow = [self] {
        if (self) self->indexNowOnBattery();
    };
    m_statusMenu->onCheckForUpdates = [self] {
        if (self && self->m_companionLinks.checkForUpdates) self->m_companionLinks.checkForUpdates();
    };
    MenuBarDropHandler::Links links;
    links.indexedFolders = [self] { return self ? self->m_model->settings().roots : QStringList(); };
    links.openBrowsingWindow = [self] {
        if (self) self->showBrowsingWindow();
    };
    links.searchByPicture = [self](const QString& path) {
        if (self && self->m_companionLinks.searchByPicture) self->m_companionLinks.searchByPicture(path);
    };
    links.showFileInfo = [](const ResultRow& row) {
        NotificationCenter::defaultCenter().post(StudioNotifications::toggleFileInfo,
                                                 {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
    };
    links.setBrowsingQuery = [self](const QString& query) {
        if (self && self->m_companionLinks.setBrowsingQuery) self->m_companionLinks.setBrowsingQuery(query);
    };
    links.addFolder = [self](const QString& path) {
        if (self) self->addFolder(path, nullptr);
    };
    links.stage = [](const QString& path) { StagingShelfStore::shared().stage(path); };
    links.showStagingShelf = [](double seconds) {
        FloatingStagingHUDController& hud = FloatingStagingHUDController::shared();
        hud.show();
        hud.scheduleDismiss(seconds);
    };
    links.toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    links.quotingToast = [](const QString& message, const QString& ruleText, const QString& icon) {
        ToastManager::shared().showQuoting(message, ruleText, icon);
    };
    m_statusMenu->setDropHandler(std::make_unique<MenuBarDropHandler>(std::move(links)));
}

void AppController::handleDroppedPaths(const QStringList& paths) {
    if (!m_statusMenu) return;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    m_statusMenu->handleDroppedUrls(urls);
}

void AppController::completeStartup(bool showWindow) {
    if (m_isStarted) return;
    m_isStarted = true;
    const QString hotkey = m_model->settings().hotkey;
    const HotkeyCenter::Outcome outcome = m_hotkeyCenter->registerStored(hotkey);
    if (outcome.registered && m_hotkeyCenter->combo()) m_model->setHotkey(m_hotkeyCenter->combo()->display());
    else if (KeyCombo::parse(hotkey)) m_model->setHotkey(std::nullopt);
    AppLog::shared().write(outcome.logLine);
    // Code results are titled and opened with the saved editor from the first
    // window on, not only once the setting is changed; it is looked up when
    // the first code result asks.
    CodeEditor::setCurrentChoice(m_model->settings().codeEditor);
    // The indexer, the model download and the folder checks would take the
    // processor and the disk from the first window: they start once it is
    // on screen (at the first turn of the event loop when none shows).
    // Indexing is resumed now, so that a pause asked for before then holds.
    if (!m_engineStarted && m_services.engine) m_services.engine->setPaused(false);
    // The application's icon, drawn from its SVG at seven sizes, too: the
    // windows and the dock take it when it is set.
    QPointer<AppController> self(this);
    FirstPicture::then([self] {
        if (!self) return;
        AppIconManager::shared().applyTheme(self->m_model->settings().appIconTheme);
        self->startBackgroundServicesIfNeeded();
        FolderHealth::shared().refresh(self->m_model->settings().roots);
    });
    if (!m_model->settings().onboarded) showOnboarding();
    else if (showWindow) showBrowsingWindow();
}

void AppController::startBackgroundServicesIfNeeded() {
    if (!m_engineStarted && m_services.engine) {
        m_engineStarted = true;
        m_services.engine->start();
    }
    if (m_model->settings().onboarded && m_download->phase().kind != ModelDownload::Phase::Case::ready)
        m_download->start();
}

void AppController::setupObservers() {
    if (!m_observers.empty()) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Posted on any thread: the index is told at once (the engine's calls are
    // safe from any thread); nothing else of the controller is touched there.
    QPointer<AppController> self(this);
    m_observers.push_back(center.addObserver(CoreNotifications::didMoveOrRenameFile,
                                             [self](const QString&, const NotificationCenter::Payload& payload) {
                                                 if (self) self->fileMoved(payload);
                                             }));
    m_observers.push_back(center.addObserver(CoreNotifications::didVaultFile,
                                             [self](const QString&, const NotificationCenter::Payload& payload) {
                                                 if (self) self->fileVaulted(payload);
                                             }));
    // The origins follow changed files between scans; scans add the index's
    // newest files.
    if (EngineLink* engine = m_services.engine) {
        engine->watchChangedFiles([](const QStringList& paths) {
            GuiThread::post([paths] {
                OriginsStore::shared().enqueueChangedPaths(paths, PrivacyShieldStore::shared().isActive());
                // A folder on screen that moved holds no file the index could
                // report moved when it is empty or unread: the screens look.
                NotificationCenter::defaultCenter().post(CoreNotifications::watchedPathsChanged,
                                                         {{CoreNotifications::objectKey, paths}});
            });
        });
        // Files moved outside the application, as the index's sync found them
        // by their identity: the collections, pins, recently opened files and
        // the shelf follow them as they do the application's own moves, so
        // an entry says "missing" only for a file that is really gone. A
        // folder moved with its files comes along as a pair of its own, so
        // that a folder on screen, pinned or collected follows it too.
        engine->watchIndexMoves([](const EngineLink::MovedPaths& fileMoves) {
            GuiThread::post([fileMoves] {
                PathKeepingStores::followOutside(MovedFolders::withFolders(fileMoves));
            });
        });
        // The store outlives any one controller: it asks through the controller
        // that is still there, and gets no files when none is.
        OriginsStore::shared().setRecentFilesSource([self](int limit, std::function<void(QStringList)> reply) {
            if (self && self->m_services.engine) self->m_services.engine->recentFilePaths(limit, std::move(reply));
            else reply({});
        });
    }
    // The floating staging panel: made here so that it hears the shelf's
    // requests from the start; the menus and the tray's shelf row toggle it.
    FloatingStagingHUDController::shared();
    // A page asks for a settings tab (the duplicate cleaner for the privacy
    // one): the tab named by the object, the general tab for anything else.
    m_observers.push_back(center.addObserver(StudioNotifications::showSettingsTab,
                                             [self](const QString&, const NotificationCenter::Payload& payload) {
                                                 const QString named = payload.value(CoreNotifications::objectKey).toString();
                                                 const QString tab = SettingsTabs::fromRaw(named)
                                                                         ? named
                                                                         : SettingsTabs::rawValue(SettingsTab::general);
                                                 GuiThread::post([self, tab] {
                                                     if (self) self->showSettings(tab);
                                                 });
                                             }));
    m_observers.push_back(center.addObserver(StudioNotifications::toggleStagingHUD,
                                             [](const QString&, const NotificationCenter::Payload&) {
                                                 FloatingStagingHUDController::shared().toggle();
                                             }));
}

namespace {

// A path from a notification's value: a text, or a file URL.
std::optional<QString> pathOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.startsWith(QLatin1Char('/'))) return text;
        const QUrl url(text);
        if (url.isLocalFile()) return url.toLocalFile();
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QUrl && value.toUrl().isLocalFile()) return value.toUrl().toLocalFile();
    return std::nullopt;
}

} // namespace

// The old and the new path: under their own keys, or as a pair of texts or
// file URLs in the object. Anything else is ignored.
void AppController::fileMoved(const NotificationCenter::Payload& payload) {
    std::optional<QString> from, to;
    if (payload.contains(CoreNotifications::oldPathKey) && payload.contains(CoreNotifications::newPathKey)) {
        from = pathOf(payload.value(CoreNotifications::oldPathKey));
        to = pathOf(payload.value(CoreNotifications::newPathKey));
    } else {
        const QVariantList pair = payload.value(CoreNotifications::objectKey).toList();
        if (pair.size() == 2) {
            from = pathOf(pair[0]);
            to = pathOf(pair[1]);
        }
    }
    if (!from || !to || *from == *to) return;
    if (m_services.engine) m_services.engine->moveFileInIndex(*from, *to);
    GuiThread::run([paths = QStringList{*from, *to}] {
        OriginsStore::shared().enqueueChangedPaths(paths, PrivacyShieldStore::shared().isActive());
    });
}

void AppController::fileVaulted(const NotificationCenter::Payload& payload) {
    const auto path = pathOf(payload.value(CoreNotifications::objectKey));
    if (!path) return;
    if (m_services.engine) m_services.engine->deleteFileFromIndex(*path);
    const QString vaulted = payload.value(CoreNotifications::newPathKey).toString();
    // The file now lives in the private collection: everything that lists it
    // or keeps its content or picture forgets it, on the GUI thread where
    // they live.
    GuiThread::run([gone = *path, vaulted] {
        PinnedFilesStore::shared().removePath(gone);
        RecentlyOpenedStore::shared().removePath(gone);
        OriginsStore::shared().removePaths({gone});
        StagingShelfStore::shared().unstage(gone);
        Thumbnails::shared().forget(gone, vaulted);
        Previews::shared().forget(gone);
        VideoScrubCache::shared().forget(gone);
        DuplicatePreviewLoader::forget(gone);
    });
}

void AppController::statusArrived(const IndexStatus& status) {
    const IndexStatus before = m_model->status();
    const QString lineBefore = m_model->statusLine();
    m_model->setStatus(status);
    const QString line = m_model->statusLine();
    if (line != lineBefore) AppLog::shared().write(QStringLiteral("status: ") + line);
    const bool idleAndDone = status.activity.kind == IndexActivity::Kind::idle && status.pending == 0
                             && status.unfinished == 0 && status.code.pending == 0 && !status.code.indexing;
    if ((status.paused || idleAndDone) && m_power->allowBatteryOnce) {
        m_power->allowBatteryOnce = false;
        m_power->reevaluate();
    }
    // A chosen folder the indexer has just found gone or unreadable, or no
    // longer names so, is checked again: the answer kept from before still
    // describes the folder as it was, so the window would keep silent about
    // a folder that went (or keep its notice for one that came back) until
    // the application was next activated. The new answer reaches the
    // windows through the model.
    const auto unavailable = [](const IndexStatus& s) {
        return s.missingRoots + s.unreadableRoots + s.code.missingRoots + s.code.unreadableRoots;
    };
    const QStringList was = unavailable(before), is = unavailable(status);
    QStringList recheck;
    for (const QString& path : is)
        if (!was.contains(path)) recheck << path;
    for (const QString& path : was)
        if (!is.contains(path)) recheck << path;
    if (!recheck.isEmpty()) FolderHealth::shared().refresh(recheck);
}

void AppController::applyFolders(const QStringList& given, const std::optional<QStringList>& excluded,
                                 const std::optional<QStringList>& types) {
    const AppSettings& settings = m_model->settings();
    const QStringList chosen = canonical(given);
    const QStringList skipped = excluded ? canonical(*excluded) : canonical(settings.excludedFolders);
    const FolderSelection selection(chosen, skipped);
    const QStringList folders = canonical(selection.folders());
    const QStringList skips = canonical(selection.effectiveSkips());
    const QStringList newTypes = types ? *types : settings.excludedTypes;
    if (folders.size() < selection.chosen.size())
        AppLog::shared().write(QStringLiteral("folders: %1 inside another chosen folder, already covered")
                                   .arg(selection.chosen.size() - folders.size()));
    if (folders == settings.roots && skips == settings.excludedFolders && newTypes == settings.excludedTypes) return;
    AppSettings::save(m_store, QStringLiteral("roots"), folders);
    AppSettings::save(m_store, QStringLiteral("excludedFolders"), skips);
    m_store.setStringArray(QStringLiteral("excludedTypes"), newTypes);
    m_model->editSettings([&](AppSettings& s) { s.roots = folders; });
    m_model->editSettings([&](AppSettings& s) { s.excludedFolders = skips; });
    m_model->editSettings([&](AppSettings& s) { s.excludedTypes = newTypes; });
    FolderHealth::shared().refresh(folders);
    OriginsStore::shared().markDeferredChanges();
    if (m_services.engine) m_services.engine->setFolders(folders, skips, newTypes);
}

void AppController::applyCodeFolders(const QStringList& given, const QStringList& excluded) {
    const FolderSelection selection(canonical(given), canonical(excluded));
    const QStringList folders = canonical(selection.folders());
    const QStringList skips = canonical(selection.effectiveSkips());
    const AppSettings& settings = m_model->settings();
    if (folders == settings.codeRoots && skips == settings.codeExcluded) return;
    AppSettings::save(m_store, QStringLiteral("codeRoots"), folders);
    AppSettings::save(m_store, QStringLiteral("codeExcludedFolders"), skips);
    m_model->editSettings([&](AppSettings& s) { s.codeRoots = folders; });
    m_model->editSettings([&](AppSettings& s) { s.codeExcluded = skips; });
    if (m_services.engine) m_services.engine->setCodeFolders(folders, skips);
}

bool AppController::addFolder(const QString& path, QWidget* window) {
    // The whole disk or the home folder would index everything the user owns.
    if (const auto refusal = TooBroadFolders::refusal(path)) {
        toast(*refusal, TooBroadFolders::refusalIcon);
        return false;
    }
    const QString candidate = FolderSelection::canonicalURL(path);
    const QStringList existing = canonical(m_model->settings().roots);
    if (existing.contains(candidate)) {
        const QString key = QStringLiteral("'%1' is already indexed");
        toast(key.arg(name(path)), QStringLiteral("checkmark.circle"), key.arg(QString()));
        return false;
    }
    for (const QString& root : existing) {
        if (FolderSelection::isInside(candidate, root)) {
            const QString key = QStringLiteral("'%1' is already covered by '%2'");
            toast(key.arg(name(path), name(root)), QStringLiteral("info.circle"), key.arg(QString(), QString()));
            return false;
        }
    }
    applyFolders(m_model->settings().roots + QStringList{path}, std::nullopt, std::nullopt);
    if (FolderDiagnostic::hasAccess(path)) {
        const QString key = QStringLiteral("Added '%1' \u2014 indexing started");
        toast(key.arg(name(path)), QStringLiteral("folder.badge.plus"), key.arg(QString()));
    } else
        unlockFolder(path, window, nullptr);
    return true;
}

void AppController::chooseAndAddFolder(QWidget* window) {
    QPointer<AppController> self(this);
    pickFolders(window, tr("Add to Tallow"), [self, window](const QStringList& folders) {
        if (!self) return;
        for (const QString& folder : folders) self->addFolder(folder, window);
    });
}

void AppController::removeFolder(const QString& path) {
    QStringList kept;
    for (const QString& root : m_model->settings().roots)
        if (root != path) kept << root;
    applyFolders(kept, std::nullopt, std::nullopt);
}

void AppController::addQuickstartFolders() {
    const QString home = AppPaths::home();
    int added = 0;
    for (const QString& folder : {home + QStringLiteral("/Downloads"), home + QStringLiteral("/Desktop")}) {
        const QString path = FolderSelection::canonicalURL(folder);
        if (!isDirectory(path)) continue;
        if (addFolder(path, nullptr)) ++added;
    }
    if (added > 0) toast(QStringLiteral("Added Desktop & Downloads \u2014 indexing started"), QStringLiteral("folder.badge.plus"));
}

// Only folders that are gone or on a disconnected drive go; one that can't
// be listed (no permission, or a file where the folder was) stays, as the
// user may still fix it.
void AppController::removeAllUnavailableFolders() {
    // The answers FolderHealth found off the main thread; a folder not
    // checked yet stays.
    const QStringList unavailable = m_model->unavailableRoots();
    QSet<QString> remove;
    for (const QString& root : unavailable) {
        const auto answer = FolderHealth::shared().answer(root);
        if (answer && answer->problem
            && (answer->problem->issue == FolderAccessIssue::pathMissing
                || answer->problem->issue == FolderAccessIssue::volumeUnmounted))
            remove.insert(root);
    }
    if (!remove.isEmpty()) {
        QStringList kept;
        for (const QString& root : m_model->settings().roots)
            if (!remove.contains(root)) kept << root;
        applyFolders(kept, std::nullopt, std::nullopt);
        toast(QStringLiteral("Cleaned missing folders from search"), QStringLiteral("trash"));
    } else if (!unavailable.isEmpty()) {
        toast(StringTable::localized(QStringLiteral("Unavailable folders require macOS permissions to search")),
              QStringLiteral("lock.triangle.fill"));
    }
}

void AppController::locateAndReplaceFolder(const QString& oldPath, QWidget* window) {
    QPointer<AppController> self(this);
    pickFolders(window, tr("Locate Folder"), [self, oldPath](const QStringList& picked) {
        if (!self || picked.isEmpty()) return;
        const QString replacement = picked.first();
        QStringList kept;
        for (const QString& root : self->m_model->settings().roots)
            if (root != oldPath) kept << root;
        if (!kept.contains(replacement)) kept << replacement;
        self->applyFolders(kept, std::nullopt, std::nullopt);
        const QString key = QStringLiteral("Updated '%1' to '%2'");
        self->toast(key.arg(name(oldPath), name(replacement)), QStringLiteral("folder.badge.gearshape"),
                    key.arg(QString(), QString()));
    });
}

void AppController::setExcluded(const QStringList& folders) {
    const QStringList before = m_model->settings().excludedFolders;
    applyFolders(m_model->settings().roots, folders, m_model->settings().excludedTypes);
    if (folders.size() > before.size() && m_model->settings().excludedFolders == before)
        toast(QStringLiteral("Only subfolders inside your indexed folders can be skipped"), QStringLiteral("info.circle"));
}

void AppController::removeCodeFolder(const QString& path) {
    QStringList roots, excluded;
    for (const QString& root : m_model->settings().codeRoots)
        if (root != path) roots << root;
    for (const QString& skip : m_model->settings().codeExcluded)
        if (!FolderSelection::isInside(skip, path)) excluded << skip;
    applyCodeFolders(roots, excluded);
}

// Linux has no per-folder grant panel: the user fixes permissions outside the
// application (chmod, a mount), then confirms; the folder is tested again.
void AppController::unlockFolder(const QString& path, QWidget* window, std::function<void(bool)> completion) {
    QPointer<AppController> self(this);
    pickFolders(window, tr("Grant Access"), [self, path, completion](const QStringList& picked) {
        if (!self || picked.isEmpty() || !FolderDiagnostic::hasAccess(path)) {
            if (completion) completion(false);
            return;
        }
        const QString canonicalPath = FolderSelection::canonicalURL(path);
        self->m_model->editStatus([&](IndexStatus& status) {
            auto drop = [&](QStringList& list) {
                list.erase(std::remove_if(list.begin(), list.end(),
                                          [&](const QString& p) { return p == path || p == canonicalPath; }),
                           list.end());
            };
            drop(status.unreadableRoots);
            drop(status.code.unreadableRoots);
        });
        if (self->m_services.engine) self->m_services.engine->volumesChanged();
        const QString key = QStringLiteral("Access granted to '%1' \u2014 indexing started");
        self->toast(key.arg(name(path)), QStringLiteral("checkmark.circle.fill"), key.arg(QString()));
        if (completion) completion(true);
    });
}

// Uses FolderHealth's answers (checked off the main thread when the
// application becomes active); a folder not checked yet counts as unchanged.
bool AppController::recheckUnreadableRoots() {
    const IndexStatus& status = m_model->status();
    FolderHealth& health = FolderHealth::shared();
    auto listable = [&](const QString& path) {
        const auto answer = health.answer(path);
        return answer && answer->isDirectory && !answer->problem;
    };
    auto directory = [&](const QString& path) {
        const auto answer = health.answer(path);
        return answer && answer->isDirectory;
    };
    QStringList restored, stillUnreadable, codeStillUnreadable, reappeared, stillMissing;
    for (const QString& path : status.unreadableRoots) (listable(path) ? restored : stillUnreadable) << path;
    for (const QString& path : status.code.unreadableRoots) (listable(path) ? restored : codeStillUnreadable) << path;
    for (const QString& path : status.missingRoots) (directory(path) ? reappeared : stillMissing) << path;
    if (restored.isEmpty() && reappeared.isEmpty()) return false;
    m_model->editStatus([&](IndexStatus& edited) {
        edited.unreadableRoots = stillUnreadable;
        edited.code.unreadableRoots = codeStillUnreadable;
        edited.missingRoots = stillMissing;
    });
    if (m_services.engine) m_services.engine->volumesChanged();
    const QStringList back = restored + reappeared;
    QStringList names;
    for (const QString& path : back) names << name(path);
    const QString key = QStringLiteral("Access restored for %1 \u2014 indexing resumed");
    toast(key.arg(names.join(QStringLiteral(", "))), QStringLiteral("lock.open.fill"), key.arg(QString()));
    AppLog::shared().write(QStringLiteral("permissions: auto-detected restored access to ") + LogText::list(back, false));
    return true;
}

void AppController::volumeChanged(const std::optional<QString>& path) {
    if (!path) return;
    const QString prefix = path->endsWith(QLatin1Char('/')) ? *path : *path + QLatin1Char('/');
    auto concerns = [&](const QStringList& roots) {
        return std::any_of(roots.begin(), roots.end(),
                           [&](const QString& root) { return root == *path || root.startsWith(prefix); });
    };
    const AppSettings& settings = m_model->settings();
    const IndexStatus& status = m_model->status();
    if (!concerns(settings.roots) && !concerns(settings.codeRoots) && status.missingRoots.isEmpty()
        && status.code.missingRoots.isEmpty())
        return;
    AppLog::shared().write(QStringLiteral("volume: %1 came or went").arg(*path));
    FolderHealth::shared().refresh(settings.roots);
    OriginsStore::shared().markDeferredChanges();
    if (m_services.engine) m_services.engine->volumesChanged();
    if (m_services.window && m_services.window->isWindowVisible() && m_services.ui) m_services.ui->refreshSettings();
}

void AppController::setExcludedTypes(const QString& text) {
    const QSet<QString> set = IndexOptions::extensions(text);
    QStringList types(set.begin(), set.end());
    std::sort(types.begin(), types.end());
    if (types == m_model->settings().excludedTypes) return;
    m_store.setStringArray(QStringLiteral("excludedTypes"), types);
    m_model->editSettings([&](AppSettings& s) { s.excludedTypes = types; });
    if (m_services.engine)
        m_services.engine->setFolders(m_model->settings().roots, m_model->settings().excludedFolders, types);
}

void AppController::setIndexOnBattery(bool on) {
    m_store.setBool(QStringLiteral("indexOnBattery"), on);
    m_model->editSettings([&](AppSettings& s) { s.indexOnBattery = on; });
    m_power->indexOnBattery = on;
    if (!on) m_power->allowBatteryOnce = false;
    m_power->reevaluate();
}

std::optional<QString> AppController::setLaunchAtLogin(bool on) {
    if (LaunchAtLogin::isEnabled() == on) return std::nullopt;
    const auto error = LaunchAtLogin::setEnabled(on, QCoreApplication::applicationFilePath());
    AppLog::shared().write(QStringLiteral("login item: ") + (error ? *error : (on ? QStringLiteral("on") : QStringLiteral("off"))));
    return error;
}

void AppController::rebuildDamagedIndex() {
    if (!m_services.engine || !m_model->status().indexDamaged) return;
    QPointer<AppController> self(this);
    m_services.engine->rebuildDamagedIndex([self](const QString& keptAs, const std::optional<QString>& error) {
        if (!self) return;
        if (error && keptAs.isEmpty())
            self->toast(StringTable::formatted(QStringLiteral("Couldn't rebuild the index: %@"), {*error}),
                        QStringLiteral("exclamationmark.triangle"));
        else if (error)
            self->toast(StringTable::formatted(QStringLiteral("The damaged index was kept as “%@”, but a new one couldn't be made: %@"),
                                               {keptAs, *error}),
                        QStringLiteral("exclamationmark.triangle"));
        else
            self->toast(StringTable::formatted(QStringLiteral("Rebuilding the index; the damaged one was kept as “%@”"), {keptAs}),
                        QStringLiteral("arrow.clockwise"));
    });
}

void AppController::indexNowOnBattery() {
    using Case = ModelDownload::Phase::Case;
    if (m_download->phase().kind == Case::failed || m_download->phase().kind == Case::needed) m_download->start();
    if (m_services.engine && m_model->status().paused) m_services.engine->setPaused(false);
    m_power->allowBatteryOnce = true;
    // Fresh readings (off the main thread), then the toast for what they say.
    QPointer<AppController> self(this);
    m_power->refresh([self] {
        if (!self) return;
        const auto blocker = self->m_power->blocker();
        using StringTable::localized;
        if (!blocker) self->toast(localized(QStringLiteral("Indexing this pass on battery")), QStringLiteral("bolt.fill"));
        else if (*blocker == u"Low Power Mode")
            self->toast(localized(QStringLiteral("Turn off Low Power Mode to index on battery")), QStringLiteral("bolt.slash"));
        else if (*blocker == u"Mac is warm")
            self->toast(localized(QStringLiteral("Waiting for your Mac to cool down first")),
                        QStringLiteral("thermometer.medium"));
        else
            self->toast(StringTable::formatted(QStringLiteral("Indexing waiting (%@)"), {localized(*blocker)}),
                        QStringLiteral("exclamationmark.triangle"));
    });
}

// One first-run window at a time: showing it again while it exists brings
// the same window forward. Offscreen runs make it and lay it out, never show it.
void AppController::showOnboarding() {
    if (!m_onboarding) {
        m_onboarding = std::make_unique<OnboardingController>(*this, std::make_unique<OnboardingState>(*this));
        AppLog::shared().write(QStringLiteral("first launch: opening the first-run window"));
    }
    QWidget* window = m_onboarding->window() ? m_onboarding->window() : m_onboarding->makeWindow();
    presentWindow(window);
    if (!offscreen()) Q_EMIT activationRequested();
}

void AppController::presentWindow(QWidget* window) {
    if (!window) return;
    if (offscreen()) {
        // Made and laid out, never shown.
        window->ensurePolished();
        return;
    }
    if (window->isMinimized()) window->showNormal();
    else window->show();
    window->raise();
    window->activateWindow();
}

void AppController::showBrowsingWindow() {
    if (!m_services.window) return;
    m_services.window->show(std::nullopt, std::nullopt);
    Q_EMIT activationRequested();
}

void AppController::searchByPicture(const QString& path) {
    if (!m_services.window) return;
    showBrowsingWindow();
    if (m_companionLinks.searchByPicture) m_companionLinks.searchByPicture(path);
}

bool AppController::searchByPictureFromOutside(const QString& path) {
    if (!m_companionLinks.searchByPicture) return false;
    showBrowsingWindow();
    m_companionLinks.searchByPicture(path);
    return true;
}

void AppController::showFeatureGuide() {
    if (!m_services.window) return;
    showBrowsingWindow();
    m_services.window->browse(QStringLiteral("featureGuide"));
}

void AppController::showPermissionAssistant(PermissionTarget target) {
    PermissionAssistantController::shared().show(target);
}

void AppController::openMomentStudio(const std::vector<ResultRow>& rows) {
    if (!m_services.window) return;
    showBrowsingWindow();
    m_services.window->openMomentStudio(rows);
}

void AppController::showPanel() {
    if (m_services.panel) m_services.panel->show(false);
    Q_EMIT activationRequested();
}

void AppController::showSettings(const QString& tab) {
    if (!m_services.window) return;
    showBrowsingWindow();
    m_services.window->browse(QStringLiteral("settings:") + tab);
    if (m_services.ui) m_services.ui->refreshSettings();
}

void AppController::findRelated(const QString& path) {
    if (m_services.window) {
        showBrowsingWindow();
        m_services.window->findRelated(path);
    }
    Q_EMIT activationRequested();
}

// The first run ends with the first-run window, whichever way it closed; it
// counts as done once folders are chosen. The model download (when the
// sentence encoder did not come with the installation) waits for that moment.
void AppController::onboardingClosed() {
    hotkeyTester = nullptr;
    if (!m_model->settings().roots.isEmpty() && !m_model->settings().onboarded) {
        m_store.setBool(QStringLiteral("onboarded"), true);
        m_model->editSettings([](AppSettings& s) { s.onboarded = true; });
        AppLog::shared().write(QStringLiteral("first launch: done"));
        if (m_isStarted) startBackgroundServicesIfNeeded();
    }
    // Called from the window's own closing: the controller goes once that
    // has run to its end.
    if (m_onboarding) m_onboarding.release()->deleteLater();
    Q_EMIT onboardingWindowClosed();
}

QWidget* AppController::sheetWindow() const {
    if (offscreen()) return nullptr;
    if (m_services.window && m_services.window->window()) return m_services.window->window();
    return nullptr;
}

void AppController::chooseFolders() {
    if (!m_model->settings().onboarded) {
        showOnboarding();
        return;
    }
    showSettings(QStringLiteral("folders"));
    addFoldersSheet().begin(sheetWindow());
}

void AppController::chooseCodeFolders() {
    showSettings(QStringLiteral("code"));
    addCodeFoldersSheet().begin(sheetWindow());
}

AddFoldersController& AppController::addFoldersSheet() {
    if (!m_addFolders) {
        m_addFolders = std::make_unique<AddFoldersController>(*this, false);
        m_addFolders->onAdded = [this] {
            if (m_services.ui) m_services.ui->refreshSettings();
        };
    }
    return *m_addFolders;
}

AddFoldersController& AppController::addCodeFoldersSheet() {
    if (!m_addCodeFolders) m_addCodeFolders = std::make_unique<AddFoldersController>(*this, true);
    return *m_addCodeFolders;
}

void AppController::pickFolders(QWidget* window, const QString& prompt, std::function<void(const QStringList&)> then) {
    if (m_picker) {
        m_picker(window, prompt, [then](const QStringList& picked) { then(canonical(picked)); });
        return;
    }
    if (offscreen()) {
        then({});
        return;
    }
    // The picker sits window-modal over the active window, the one asking.
    Q_UNUSED(window);
    FilePickerRequest request;
    request.title = tr("Choose folders for Tallow to search.");
    request.prompt = prompt;
    then(canonical(FilePicker::system().chooseFolders(request).value_or(QStringList())));
}

void AppController::handleURL(const QString& url) {
    if (const auto route = UrlRoute::parse(url)) perform(*route);
}

void AppController::perform(const UrlRoute& route) {
    using A = UrlRoute::Action;
    if (route.needsConfirmation) {
        const QString what = route.action == A::screenshot ? tr("Take a screenshot?")
                                                           : tr("Open \u201C%1\u201D?").arg(name(route.path));
        const QString detail = route.action == A::screenshot
                                   ? tr("A link asked Tallow to capture the screen.")
                                   : tr("A link asked Tallow to open a program or launcher: %1").arg(route.path);
        if (!m_services.ui || !m_services.ui->confirm(what, detail)) {
            AppLog::shared().write(QStringLiteral("url: refused ") + (route.action == A::screenshot ? QStringLiteral("a screenshot") : route.path));
            return;
        }
    }
    switch (route.action) {
    case A::onboarding: showOnboarding(); break;
    case A::panel:
        if (m_services.panel) {
            m_services.panel->show(false);
            if (route.query && *route.query != m_services.panel->query()) m_services.panel->setQuery(*route.query);
        }
        break;
    case A::window: showBrowsingWindow(); break;
    case A::screenshot:
        if (m_services.ui) m_services.ui->captureScreenshot(route.screenshotPrefix, route.screenshotFlags);
        break;
    case A::browse:
        showBrowsingWindow();
        if (m_services.window) m_services.window->browse(route.section);
        break;
    case A::settings: showSettings(route.tab); break;
    case A::stage: {
        // Onto the shelf, then the floating staging panel for 4 seconds
        // (when the setting allows it).
        StagingShelfStore::shared().stage(route.path);
        FloatingStagingHUDController& hud = FloatingStagingHUDController::shared();
        hud.show();
        hud.scheduleDismiss(4);
        const QString key = tr("Staged %1");
        toast(key.arg(name(route.path)), QStringLiteral("tray.and.arrow.down.fill"), key.arg(QString()));
        break;
    }
    case A::inspect:
        showBrowsingWindow();
        if (m_services.window) m_services.window->inspect(route.path, route.kind.value_or(QString()));
        break;
    case A::findRelated: findRelated(route.path); break;
    case A::open:
        if (m_services.engine)
            m_services.engine->open(route.path, route.kind.value_or(QString()), route.location, route.excerpt);
        break;
    case A::library:
        if (m_services.window) {
            m_services.window->show(route.query.value_or(QString()), route.kind);
            Q_EMIT activationRequested();
        }
        break;
    }
    if (route.bringToFront) Q_EMIT activationRequested();
}
