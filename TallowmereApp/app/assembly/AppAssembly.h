// The application's long-lived objects, made and wired in one place: the
// engine (with the indexing helper found beside the application), the
// router of the shell's toasts and questions, the browsing window's model and
// controller, the search panel, the application controller, the mount
// watcher and the update controller. The delegate makes one for the run; the
// tests make one the same way and drive what the running application drives.
// Process-wide things (the single-instance lock, signals, the crash handler,
// the session bus) stay with the delegate. Main thread.
#pragma once

#include "shell/AppController.h"
#include "appcore/AppSettings.h"

#include <QPointer>
#include <memory>

class EngineAdapter;
class EnginePanelAdapter;
class SearchModel;
class ShellUiRouter;
class MainMenuBuilder;
class MenuKeyGuard;
class SubmenuPlacement;
class QMenuBar;
class MountWatcher;
class SearchPanel;
class AppControllerStudioLink;
class SearchWindowController;
class StudioBrowsingLink;
class Updates;
class UserDefaults;
class AppSettingsBackend;
class SettingsState;

class AppAssembly {
public:
    struct Options {
        // The furrow executable; empty: HelperPath::furrow().
        QString helper;
        // Where folder settings are written; null: AppSettings::defaults().
        UserDefaults* store = nullptr;
        PowerPolicy::Environment environment = PowerPolicy::Environment::live();
        bool watchSystem = true;
        AppController::Parts parts;
        // Asks the user to confirm what an outside link asked for.
        std::function<bool(const QString&, const QString&)> confirmer;
    };

    AppAssembly(const AppSettings& settings, Options options);
    ~AppAssembly();

    AppController& app() { return *m_app; }
    EngineAdapter& engine() { return *m_engine; }
    SearchPanel& panel() { return *m_panel; }
    // The browsing window's controller; its window exists while it is open.
    SearchWindowController& window() { return *m_window; }
    // What the browsing window asks of the application controller.
    AppControllerStudioLink& studioLink() { return *m_studioLink; }
    // The browsing window's model, over the same engine as the panel.
    SearchModel& studio() { return *m_studio; }
    Updates& updates() { return *m_updates; }
    // The menu bar's builder; the bar sits in the browsing window while it
    // is open.
    MainMenuBuilder& menus() { return *m_menus; }
    // The settings page's one model (also AppController::settingsState()).
    SettingsState& settingsState() { return *m_settingsState; }

private:
    std::unique_ptr<EngineAdapter> m_engine;
    std::unique_ptr<SearchPanel> m_panel;
    std::unique_ptr<ShellUiRouter> m_ui;
    std::unique_ptr<EnginePanelAdapter> m_studioEngine;
    std::unique_ptr<SearchModel> m_studio;
    // The window link exists before the controller it serves; it reaches
    // the window's controller once that is made.
    std::unique_ptr<StudioBrowsingLink> m_windowLink;
    std::unique_ptr<AppController> m_app;
    std::unique_ptr<AppControllerStudioLink> m_studioLink;
    std::unique_ptr<AppSettingsBackend> m_settingsBackend;
    std::unique_ptr<SettingsState> m_settingsState;
    std::unique_ptr<SearchWindowController> m_window;
    IndexStatus m_lastStatus;
    std::unique_ptr<Updates> m_updates;
    std::unique_ptr<MountWatcher> m_mounts;
    std::unique_ptr<MainMenuBuilder> m_menus;
    std::unique_ptr<MenuKeyGuard> m_menuGuard;
    std::unique_ptr<SubmenuPlacement> m_submenuPlacement;
    QPointer<QMenuBar> m_menuBar;
};
