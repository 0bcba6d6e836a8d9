// The one object that creates, owns and wires the application's long-lived
// services: the hot-key centre, the model download, the model, the power
// policy, and the add-folders sheets; the engine and the windows are reached
// through ShellServices. It observes the files the application itself moves,
// renames or puts in the private collection and rewrites their paths in the
// index at once. Every edit of the chosen folders goes through applyFolders()
// or applyCodeFolders(), which alone save folder settings and tell the
// engine. Main thread; lives for the whole run.
#pragma once

#include "Platform/NotificationCenter.h"
#include "engine/ModelDownload.h"
#include "hotkeys/HotkeyCenter.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "onboarding/OnboardingLink.h"
#include "appcore/FolderRecoveryLink.h"
#include "shell/PowerPolicy.h"
#include "appcore/ShellLinks.h"
#include "shell/UrlRoute.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AddFoldersController;
class OnboardingController;
class PanelEngine;
class QWidget;
class UserDefaults;
class SettingsBackend;
class SettingsState;
class StatusMenuController;

class AppController : public QObject, public AppLink, public OnboardingLink, public FolderRecoveryLink {
    Q_OBJECT
public:
    using FolderPicker = std::function<void(QWidget* window, const QString& prompt,
                                             std::function<void(const QStringList&)> then)>;

    // `store` is where folder settings are written (AppSettings::defaults()
    // in the application); `environment` the power readings.
    AppController(const AppSettings& settings, ShellServices services, UserDefaults& store,
                  PowerPolicy::Environment environment = PowerPolicy::Environment::live(), bool watchSystem = true,
                  QObject* parent = nullptr);
    // What tests replace: the download's configuration and the hot key's
    // registrar (the defaults are the real ones).
    struct Parts {
        std::optional<ModelDownload::Config> download;
        HotkeyCenter::Registrar hotkeyRegistrar;
        HotkeyCenter::Availability hotkeyAvailability;
        // A centre owned elsewhere (the search panel's, whose hot-key picker
        // re-registers through it); none: the controller makes its own.
        HotkeyCenter* hotkeys = nullptr;
    };
    AppController(const AppSettings& settings, ShellServices services, UserDefaults& store,
                  PowerPolicy::Environment environment, bool watchSystem, Parts parts, QObject* parent = nullptr);
    // The model download's configuration for these settings: the models
    // folder, and whether the helper embeds with its built-in models.
    static ModelDownload::Config downloadConfig(const AppSettings& settings);
    ~AppController() override;

    // The controller of this run (AppLink::shared() as this class); offscreen()
    // and setOffscreenForTesting() are AppLink's.
    static AppController* shared();
    // Brings a window forward (restored when minimized); offscreen runs only
    // lay it out.
    static void presentWindow(QWidget* window);

    QObject& context() override { return *this; }
    AppModel& model() override { return *m_model; }
    PowerPolicy& power() { return *m_power; }
    bool onACPower() override { return m_power->onAC(); }
    void refreshPower(std::function<void()> then) override { m_power->refresh(std::move(then)); }
    void showPermissionAssistant(PermissionTarget target) override;
    ModelDownload& download() override { return *m_download; }
    // The summon hot key's one registration; the hot-key picker re-registers
    // through it.
    HotkeyCenter& hotkeys() { return *m_hotkeyCenter; }
    // While set, a press of the hot key calls it instead of toggling the panel.
    std::function<void()> hotkeyTester;
    void setHotkeyTester(std::function<void()> tester) override { hotkeyTester = std::move(tester); }
    const ShellServices& services() const override { return m_services; }
    // The searches that outside requests run (the find intent): the browsing
    // window's engine link, set by the assembly; null before.
    PanelEngine* searchEngine() const { return m_searchEngine; }
    void setSearchEngine(PanelEngine* engine) { m_searchEngine = engine; }
    bool isStarted() const { return m_isStarted; }

    void start(bool showWindow);

    // What the tray item reaches beyond this controller: the browsing
    // window's model and the update check. Set by the assembly before start().
    struct CompanionLinks {
        std::function<void(const QString& path)> searchByPicture;
        std::function<void(const QString& query)> setBrowsingQuery;
        std::function<void()> checkForUpdates;
    };
    void setCompanionLinks(CompanionLinks links) { m_companionLinks = std::move(links); }
    const CompanionLinks& companionLinks() const { return m_companionLinks; }
    // The tray item and its menu, made by start(); null before.
    StatusMenuController* statusMenu() const { return m_statusMenu.get(); }
    // Files dropped on the tray item, or given with `--drop`: absolute paths.
    void handleDroppedPaths(const QStringList& paths);

    // Folder application.
    void applyFolders(const QStringList& folders, const std::optional<QStringList>& excluded,
                      const std::optional<QStringList>& types) override;
    void applyCodeFolders(const QStringList& folders, const QStringList& excluded);
    // Searched folder edits.
    bool addFolder(const QString& path, QWidget* window = nullptr);
    void chooseAndAddFolder(QWidget* window = nullptr) override;
    void removeFolder(const QString& path) override;
    void addQuickstartFolders() override;
    void removeAllUnavailableFolders() override;
    void locateAndReplaceFolder(const QString& oldPath, QWidget* window = nullptr) override;
    void setExcluded(const QStringList& folders);
    void removeCodeFolder(const QString& path);
    // Access.
    void unlockFolder(const QString& path, QWidget* window, std::function<void(bool)> completion) override;
    void unlockFolder(const QString& path) override { unlockFolder(path, nullptr, nullptr); }
    bool recheckUnreadableRoots() override;
    void volumeChanged(const std::optional<QString>& path);
    // Settings through the controller.
    void setExcludedTypes(const QString& text);
    void setIndexOnBattery(bool on);
    std::optional<QString> setLaunchAtLogin(bool on);
    void indexNowOnBattery();
    // Sets a damaged index aside (kept in the index folder under a new name)
    // and builds a new one; a toast says where the old file went or why
    // nothing changed.
    void rebuildDamagedIndex();
    // Windows.
    void showOnboarding();
    void showSettings(const QString& tab);
    void showBrowsingWindow() override;
    // The browsing window, presented, searching for files that look like
    // the file at `path`; nothing without a browsing window.
    void searchByPicture(const QString& path) override;
    bool searchByPictureFromOutside(const QString& path) override;
    // The browsing window on the feature guide, recorded in its history.
    void showFeatureGuide();
    // The browsing window on the moment studio with `rows` staged; nothing without a browsing window.
    void openMomentStudio(const std::vector<ResultRow>& rows) override;
    void showPanel();
    void findRelated(const QString& path);
    void onboardingClosed() override;
    void requestActivation() override { Q_EMIT activationRequested(); }
    // The first-run window's controller while the first run is on screen.
    OnboardingController* onboarding() const { return m_onboarding.get(); }
    void chooseFolders();
    void chooseCodeFolders();
    void pickFolders(QWidget* window, const QString& prompt, std::function<void(const QStringList&)> then) override;
    void setFolderPicker(FolderPicker picker) { m_picker = std::move(picker); }
    QWidget* sheetWindow() const;
    AddFoldersController& addFoldersSheet();
    AddFoldersController& addCodeFoldersSheet();

    // The settings page's one model and its backend, made by the assembly
    // at start-up and kept for the run; null in runs without them.
    SettingsState* settingsState() const { return m_settingsState; }
    SettingsBackend* settingsBackend() const { return m_settingsBackend; }
    void setSettingsState(SettingsState* state, SettingsBackend* backend)
    {
        m_settingsState = state;
        m_settingsBackend = backend;
    }

    // The URL router: carries out one URL of the "tallowmere:" scheme.
    void handleURL(const QString& url);
    void perform(const UrlRoute& route);

    // The engine's status report, on the main thread.
    void statusArrived(const IndexStatus& status);

Q_SIGNALS:
    // Brought to the front (the delegate raises the application's window).
    void activationRequested();
    // The first-run window closed: the window-closed handling runs (memory
    // caches go when no window of the application is left on screen).
    void onboardingWindowClosed();

private:
    void toast(const QString& message, const QString& icon);
    // A message that names folders or files: shown or only spoken, and
    // styled, by `ruleText`, the message with the names left out.
    void toast(const QString& message, const QString& icon, const QString& ruleText);
    void completeStartup(bool showWindow);
    void startBackgroundServicesIfNeeded();
    void makeStatusMenu();
    void setupObservers();
    void fileMoved(const NotificationCenter::Payload& payload);
    void fileVaulted(const NotificationCenter::Payload& payload);

    ShellServices m_services;
    UserDefaults& m_store;
    std::unique_ptr<HotkeyCenter> m_hotkeys;
    HotkeyCenter* m_hotkeyCenter = nullptr;
    std::unique_ptr<ModelDownload> m_download;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<PowerPolicy> m_power;
    std::unique_ptr<AddFoldersController> m_addFolders;
    std::unique_ptr<AddFoldersController> m_addCodeFolders;
    std::unique_ptr<OnboardingController> m_onboarding;
    FolderPicker m_picker;
    bool m_isStarted = false;
    bool m_engineStarted = false;
    std::vector<ObserverToken> m_observers;
    SettingsState* m_settingsState = nullptr;
    SettingsBackend* m_settingsBackend = nullptr;
    CompanionLinks m_companionLinks;
    std::unique_ptr<StatusMenuController> m_statusMenu;
    PanelEngine* m_searchEngine = nullptr;
};
