// A settings backend for tests: answers from fields the test sets and records
// every call by name ("setLaunchAtLogin true", "addFolders"), so tables of
// cases can check which control reached which store or controller call.
// Summaries are answered at once unless `holdSummaries` is set, in which case
// the replies wait in `pendingSummaries` until the test runs them.
#pragma once

#include "settings/SettingsBackend.h"

#include <QStringList>
#include <algorithm>
#include <memory>

class RecordingSettingsBackend : public SettingsBackend {
public:
    QStringList calls;

    // ---- readings ----
    bool loginEnabled = false;
    std::optional<QString> loginFailure;
    bool feed = false;
    bool automaticChecks = false;
    bool screenAccess = true;
    QString indexDir;
    std::vector<Engine::RootSummary> mainSummaries;
    std::vector<Engine::RootSummary> codeSummaries;
    bool holdSummaries = false;
    std::vector<std::function<void()>> pendingSummaries;

    bool launchAtLoginEnabled() override { return loginEnabled; }
    std::optional<QString> setLaunchAtLogin(bool on) override
    {
        calls << QStringLiteral("setLaunchAtLogin %1").arg(on ? u"true" : u"false");
        if (!loginFailure) loginEnabled = on;
        return loginFailure;
    }
    bool hasUpdateFeed() override { return feed; }
    bool automaticUpdateChecks() override { return automaticChecks; }
    void setAutomaticUpdateChecks(bool on) override
    {
        calls << QStringLiteral("setAutomaticUpdateChecks %1").arg(on ? u"true" : u"false");
        automaticChecks = on;
    }
    bool screenRecordingAccess() override { return screenAccess; }
    QString indexDirectory() override { return indexDir; }
    void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) override
    {
        calls << QStringLiteral("rootSummaries %1").arg(code ? u"code" : u"main");
        auto answer = [this, code, reply = std::move(reply)] { reply(code ? codeSummaries : mainSummaries); };
        if (holdSummaries)
            pendingSummaries.push_back(std::move(answer));
        else
            answer();
    }
    // ---- end readings ----

    // ---- folders ----
    void addFolders() override { calls << QStringLiteral("addFolders"); }
    void addCodeFolders() override { calls << QStringLiteral("addCodeFolders"); }
    // ---- end folders ----

    // >>> storage
    // ---- AI engine and storage ----
    // The engine's preparation waits in `pendingPrepare` while `holdPrepare`
    // is set; the vault answers from `vaultCount` and `vaultRestore`.
    bool holdPrepare = false;
    std::function<void()> pendingPrepare;
    int vaultCount = 0;
    VaultRestore vaultRestore;
    std::function<void()> vaultChanged;

    void startModelDownload() override { calls << QStringLiteral("startModelDownload"); }
    void setIndexOnBattery(bool on) override
    {
        calls << QStringLiteral("setIndexOnBattery %1").arg(on ? u"true" : u"false");
    }
    void clearPreviewCaches() override { calls << QStringLiteral("clearPreviewCaches"); }
    void stopDuplicateScans() override { calls << QStringLiteral("stopDuplicateScans"); }
    void cancelModelDownloadForReset() override { calls << QStringLiteral("cancelModelDownloadForReset"); }
    void prepareEngineForDataReset(std::function<void()> done) override
    {
        calls << QStringLiteral("prepareEngineForDataReset");
        if (holdPrepare)
            pendingPrepare = std::move(done);
        else
            done();
    }
    void reopenLog() override { calls << QStringLiteral("reopenLog"); }
    void refreshModelAfterDeletion() override { calls << QStringLiteral("refreshModelAfterDeletion"); }
    void vaultItemCount(std::function<void(int)> reply) override
    {
        calls << QStringLiteral("vaultItemCount");
        reply(vaultCount);
    }
    void restoreVault(std::function<void(VaultRestore)> reply) override
    {
        calls << QStringLiteral("restoreVault");
        if (vaultRestore.restored > 0) vaultCount = std::max(0, vaultCount - vaultRestore.restored);
        reply(vaultRestore);
    }
    std::shared_ptr<void> observeVault(std::function<void()> changed) override
    {
        vaultChanged = std::move(changed);
        return std::make_shared<int>(0);
    }
    // ---- end AI engine and storage ----
    // <<< storage
};
