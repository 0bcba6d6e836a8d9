// The settings page's backend in the running application: the login item as
// an XDG autostart entry, the engine's summaries and folders, the model
// download and the stores, all through AppController. Main thread.
#pragma once

#include "settings/SettingsBackend.h"

#include <QObject>
#include <memory>

class AppController;

class AppSettingsBackend : public SettingsBackend {
public:
    explicit AppSettingsBackend(AppController& app);

    using RootSummaries = std::function<void(bool code, std::function<void(std::vector<Engine::RootSummary>)>)>;
    // The engine's summaries (the assembly wires the running engine in).
    void setRootSummaries(RootSummaries source) { m_rootSummaries = std::move(source); }

    // ---- readings ----
    bool launchAtLoginEnabled() override;
    std::optional<QString> setLaunchAtLogin(bool on) override;
    bool hasUpdateFeed() override;
    bool automaticUpdateChecks() override;
    void setAutomaticUpdateChecks(bool on) override;
    bool screenRecordingAccess() override;
    QString indexDirectory() override;
    void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) override;
    // ---- end readings ----

    // ---- folders ----
    void addFolders() override;
    void addCodeFolders() override;
    // ---- end folders ----

    // ---- hot key ----
    std::optional<QString> hotkeySpec() override;
    std::optional<QString> setHotkey(const QString& spec) override;
    void hotkeyRecording(bool recording) override;
    // ---- end hot key ----

    // ---- code ----
    void removeCodeFolder(const QString& path) override;
    void codeEditors(std::function<void(CodeEditors)> reply) override;
    void setCodeEditor(const QString& id) override;
    // ---- end code ----

    // ---- screenshots ----
    // The screenshot watcher's start, stop and state.
    void startScreenshotWatcher(std::function<void(bool monitoring)> reply) override;
    void stopScreenshotWatcher() override;
    bool isMonitoringScreenshots() override;
    // ---- end screenshots ----
    // ---- indexed folders ----
    bool addFolder(const QString& path) override;
    void removeFolder(const QString& path) override;
    void applyFolders(const QStringList& roots, const QStringList& excluded) override;
    void setExcluded(const QStringList& folders) override;
    void setExcludedTypes(const QString& text) override;
    void pickFolders(const QString& prompt, std::function<void(const QStringList&)> then) override;
    void unlockFolder(const QString& path) override;
    void unlockAllUnreadableFolders(std::function<void(int granted)> completion) override;
    bool recheckUnreadableRoots() override;
    void setIndexingPaused(bool paused) override;
    void indexNowOnBattery() override;
    void rescan() override;
    void showPermissionAssistant(PermissionTarget target) override;
    void requestScreenRecordingAccess() override;
    void playSuccessSound() override;
    void toastWithAction(const QString& message, const QString& icon, const QString& actionTitle,
                         std::function<void()> action) override;
    // ---- end indexed folders ----
    // ---- desktop ----
    bool systemTrayAvailable() override;
    // ---- end desktop ----
    // ---- AI engine and storage ----
    void startModelDownload() override;
    void setIndexOnBattery(bool on) override;
    void clearPreviewCaches() override;
    void stopDuplicateScans() override;
    void cancelModelDownloadForReset() override;
    void prepareEngineForDataReset(std::function<void()> done) override;
    void reopenLog() override;
    void refreshModelAfterDeletion() override;
    void vaultItemCount(std::function<void(int)> reply) override;
    void restoreVault(std::function<void(VaultRestore)> reply) override;
    std::shared_ptr<void> observeVault(std::function<void()> changed) override;
    // ---- end AI engine and storage ----

private:
    AppController& m_app;
    RootSummaries m_rootSummaries;
    // Guards replies of work that finishes after the backend is gone.
    std::unique_ptr<QObject> m_lifetime = std::make_unique<QObject>();
    bool m_screenshotsMonitored = false;
};
