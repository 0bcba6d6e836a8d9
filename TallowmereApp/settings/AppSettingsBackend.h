// The settings page's backend in the running application: the login item as
// an XDG autostart entry, the engine's summaries and folders, the model
// download and the stores, all through AppController. Main thread.
#pragma once

#include "settings/SettingsBackend.h"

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

    // >>> storage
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
    // <<< storage

private:
    AppController& m_app;
    RootSummaries m_rootSummaries;
};
