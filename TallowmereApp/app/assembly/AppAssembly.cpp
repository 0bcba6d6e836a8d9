// AppAssembly: the order in which the long-lived objects are made and wired.
#include "assembly/AppAssembly.h"

#include "capture/ScreenshotCaptureRequests.h"
#include "studio/window/StudioKeyServices.h"
#include "components/SubmenuPlacement.h"
#include "components/ToastManager.h"

#include "appcore/DebugLogSwitches.h"
#include "debug/DebugHooks.h"
#include "engine/Estimates.h"
#include "files/ClipboardHistoryStore.h"
#include "panel/EnginePanelAdapter.h"
#include "searchstate/PanelClock.h"
#include "assembly/PanelSheetRegistry.h"
#include "panel/PanelSheetPresenter.h"
#include "shell/SearchPanel.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "previewrender/Previews.h"
#include "appcore/AppLog.h"
#include "enginelink/EngineAdapter.h"
#include "shell/HelperPath.h"
#include "appcore/LogText.h"
#include "shell/ShellUiRouter.h"
#include "folders/MountWatcher.h"
#include "shell/StudioBrowsingLink.h"
#include "shell/AppSettingsBackend.h"
#include "settings/SettingsState.h"
#include "shell/AddFoldersController.h"
#include "shell/Updates.h"
#include "searchstate/SearchModel.h"
#include "shell/AppControllerStudioLink.h"
#include "studio/window/SearchWindowController.h"
#include "menus/MainMenuBuilder.h"
#include "menus/MenuKeyGuard.h"
#include "studio/window/SearchWindow.h"
#include "workflows/duplicates/DuplicateScanScheduler.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>

#include "Platform/UserDefaults.h"

AppAssembly::AppAssembly(const AppSettings& settings, Options options) {
    // The index engine, with the helper found beside the application; the
    // folder estimates use the same helper and index folder. The engine
    // starts nothing here: its helper runs once start() has opened the index.
    const QString helper = options.helper.isEmpty() ? HelperPath::furrow() : options.helper;
    AppLog::shared().write(QStringLiteral("launch: helper ")
                           + (helper.isEmpty() ? QStringLiteral("missing") : LogText::abbreviated(helper)));
    Estimates::helperExecutable() = helper;
    Estimates::indexDirectory() = settings.indexDirectory;
    Estimates::logSink() = [](const QString& line) { AppLog::shared().write(line); };
    m_engine = std::make_unique<EngineAdapter>(settings, helper);
    // The previews read the full text of a matched segment from the engine.
    Previews::shared().setPassageHook([engine = &m_engine->engine()](qint64 segment, bool code, Previews::PassageReply reply) {
        engine->textOfSegment(segment, code, std::move(reply));
    });
    // The controller, over the engine, the panel, the browsing window and the
    // router of the shell's toasts, questions and captures.
    m_ui = std::make_unique<ShellUiRouter>();
    m_ui->confirmer = std::move(options.confirmer);
    m_windowLink = std::make_unique<StudioBrowsingLink>();
    m_panel = std::make_unique<SearchPanel>(m_engine->engine());
    ShellServices services{m_engine.get(), m_panel.get(), m_windowLink.get(), m_ui.get()};
    // One hot-key centre: the panel's, which its picker re-registers through.
    if (!options.parts.hotkeys) {
        m_panel->setHotkeyCenter(
            std::make_unique<HotkeyCenter>(options.parts.hotkeyRegistrar, options.parts.hotkeyAvailability));
        // The panel hands out its centre read-only; the controller registers
        // the stored combination and sets the press action through it.
        options.parts.hotkeys = m_panel->hotkeyCenter();
    }
    m_app = std::make_unique<AppController>(settings, services, options.store ? *options.store : AppSettings::defaults(),
                                            std::move(options.environment), options.watchSystem,
                                            std::move(options.parts));
    // The browsing model reads its view options from the application's defaults;
    // it lives as long as the application, the window shows it.
    UserDefaults& store = options.store ? *options.store : AppSettings::defaults();
    m_studioEngine = std::make_unique<EnginePanelAdapter>(m_engine->engine());
    m_app->setSearchEngine(m_studioEngine.get());
    m_studio = std::make_unique<SearchModel>(*m_studioEngine, PanelClock::live(), store);
    m_studioLink = std::make_unique<AppControllerStudioLink>(*m_app);
    m_studioLink->setRootSummaries([engine = &m_engine->engine()](bool code, auto reply) {
        engine->rootSummaries(code, std::move(reply));
    });
    // The duplicate cleaner and the background duplicate scans read the
    // engine's candidates; the scheduler is armed once per launch.
    m_studioLink->setDuplicateItems(DuplicateScanStore::engineSource(m_engine->engine()));
    DuplicateScanScheduler::shared().setEngine(DuplicateScanStore::engineSource(m_engine->engine()), [] { return true; });
    DuplicateScanStore::shared().setStoredPictures(DuplicateScanStore::engineStoredPictures(m_engine->engine()));
    DuplicateScanScheduler::shared().configureScheduler();
    // The stale cleaner's screenshot tab asks the engine's maintenance queue.
    m_studioLink->setStaleScreenshots([engine = &m_engine->engine()](double cutoff, auto reply) {
        engine->staleScreenshots(cutoff, [reply = std::move(reply)](auto result) {
            if (auto* list = std::get_if<std::vector<StaleScreenshotItem>>(&result)) reply(std::move(*list));
            else reply(std::nullopt);
        });
    });
    // The settings page's one model over the running controller and engine.
    m_settingsBackend = std::make_unique<AppSettingsBackend>(*m_app);
    m_settingsBackend->setRootSummaries([engine = &m_engine->engine()](bool code, auto reply) {
        engine->rootSummaries(code, std::move(reply));
    });
    m_settingsState = std::make_unique<SettingsState>(*m_settingsBackend);
    {
        QPointer<AppController> app = m_app.get();
        m_settingsState->addFolders = [app] {
            if (app) app->addFoldersSheet().begin(app->sheetWindow());
        };
        m_settingsState->addCodeFolders = [app] {
            if (app) app->addCodeFoldersSheet().begin(app->sheetWindow());
        };
    }
    m_app->setSettingsState(m_settingsState.get(), m_settingsBackend.get());
    m_ui->onRefreshSettings = [state = m_settingsState.get()] { state->refresh(); };
    m_ui->onCaptureScreenshot = &ScreenshotCaptureRequests::take;
    // The shell's toasts go to the one presenter, which the panel and the
    // browsing window draw and which speaks every message.
    m_ui->onToast = [](const QString& message, const QString& ruleText, const QString& icon) {
        if (ruleText == message) ToastManager::shared().show(message, icon);
        else ToastManager::shared().showQuoting(message, ruleText, icon);
    };
    StudioKeyServices::screenCapture() = &ScreenshotCaptureRequests::take;
    QObject::connect(m_app.get(), &AppController::onboardingWindowClosed, m_app.get(),
                     [link = m_studioLink.get()] { link->windowClosed(); });
    m_window = std::make_unique<SearchWindowController>(*m_studio, m_app->model(), *m_studioLink, store);
    // A defaults-suite run neither restores nor saves the window's frame.
    m_window->setSavesFrame(!AppSettings::activeSuite());
    m_windowLink->attach(*m_window);
    if (DebugLogSwitches::studioRows()) DebugHooks::logStudioRows(*m_studio);
    if (DebugLogSwitches::studioRows()) DebugHooks::logClipboardHistory(ClipboardHistoryStore::shared());
    if (DebugLogSwitches::studioRows()) DebugHooks::logToasts(ToastManager::shared());
    if (DebugLogSwitches::studioRows()) DebugHooks::logMenus();
    // While the window is up, the model re-runs its search after the index
    // changed (it waits for the indexer to pause).
    m_lastStatus = m_app->model().status();
    QObject::connect(&m_app->model(), &AppModel::statusChanged, m_window.get(), [this] {
        const IndexStatus status = m_app->model().status();
        const SearchPanel::IndexChange change = SearchPanel::indexChange(m_lastStatus, status);
        m_lastStatus = status;
        if (m_window->isWindowVisible())
            m_studio->handleIndexUpdated(change.mainChanged, change.codeChanged, change.finished);
    });
    registerPanelSheets();
    // The menu bar, built once: it sits at the top of the browsing window
    // while that window is open (the window is made anew after each close),
    // and its keys work in the search panel too.
    m_menus = std::make_unique<MainMenuBuilder>();
    MainMenuBuilder::Surfaces surfaces;
    surfaces.app = [this] { return m_app.get(); };
    surfaces.searchWindow = [this] { return m_window.get(); };
    surfaces.searchModel = [this] { return m_studio.get(); };
    surfaces.panel = [this] { return m_panel ? m_panel->controller() : nullptr; };
    surfaces.studioLink = [this]() -> StudioAppLink* { return m_studioLink.get(); };
    m_menus->setSurfaces(std::move(surfaces));
    m_menuBar = m_menus->constructMainMenu(nullptr);
    m_menuGuard = std::make_unique<MenuKeyGuard>(*m_menus);
    qApp->installEventFilter(m_menuGuard.get());
    m_submenuPlacement = std::make_unique<SubmenuPlacement>();
    qApp->installEventFilter(m_submenuPlacement.get());
    QObject::connect(m_window.get(), &SearchWindowController::windowCreated, m_window.get(), [this](SearchWindow* window) {
        if (!m_menuBar || !window->layout()) return;
        window->layout()->setMenuBar(m_menuBar);
        m_menuBar->show();
        QObject::connect(window, &SearchWindow::closing, m_menuBar, [this, window] {
            // The window is deleted after closing; the bar outlives it.
            if (!m_menuBar) return;
            if (window->layout() && window->layout()->menuBar() == m_menuBar) window->layout()->setMenuBar(nullptr);
            m_menuBar->setParent(nullptr);
        });
    });
    m_panel->setRootViewFactory([app = m_app.get(), menus = m_menus.get()](SearchPanelController& controller) -> QWidget* {
        QWidget* root = SearchPanelRoot::make(controller, app);
        // Qt ignores the keys of a hidden window's actions: the panel
        // carries the bar's keys for when the browsing window is closed.
        if (root) root->addActions(menus->shortcutActions());
        return root;
    });
    m_panel->attach(*m_app);
    m_mounts = std::make_unique<MountWatcher>();
    QObject::connect(m_mounts.get(), &MountWatcher::volumeChanged, m_app.get(),
                     [app = m_app.get()](const QString& point) { app->volumeChanged(point); });
    m_updates = std::make_unique<Updates>(m_app->model());
    m_studioLink->setUpdateChecker([updates = m_updates.get()](QWidget* window) { updates->checkNow(window); });
    // The tray item (made by start()) reaches the browsing window's model and
    // the update check through these.
    AppController::CompanionLinks companion;
    companion.searchByPicture = [this](const QString& path) { m_studio->setQueryImage(path); };
    companion.setBrowsingQuery = [this](const QString& query) { m_studio->setQuery(query); };
    companion.checkForUpdates = [this] { m_updates->checkNow(); };
    m_app->setCompanionLinks(std::move(companion));
}

AppAssembly::~AppAssembly() {
    // The engine goes last; nothing may reach it after.
    Previews::shared().setPassageHook({});
    m_app->setCompanionLinks({});
    // The quit order ends the application object after the assembly; a
    // test may end it first.
    if (m_menuGuard && qApp) qApp->removeEventFilter(m_menuGuard.get());
    if (m_submenuPlacement && qApp) qApp->removeEventFilter(m_submenuPlacement.get());
    delete m_menuBar.data();
    m_mounts.reset();
    m_updates.reset();
    m_window.reset();
    m_ui->onRefreshSettings = nullptr;
    m_ui->onCaptureScreenshot = nullptr;
    m_app->setSettingsState(nullptr, nullptr);
    m_settingsState.reset();
    m_settingsBackend.reset();
    m_studioLink.reset();
    m_app->setSearchEngine(nullptr);
    m_app.reset();
    m_windowLink.reset();
    m_studio.reset();
    m_studioEngine.reset();
    m_ui.reset();
    m_panel.reset();
    DuplicateScanScheduler::shared().clearEngine();
    m_engine.reset();
}
