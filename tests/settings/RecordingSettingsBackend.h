// A settings backend for tests: answers from fields the test sets and records
// every call by name ("setLaunchAtLogin true", "addFolders"), so tables of
// cases can check which control reached which store or controller call.
// Summaries are answered at once unless `holdSummaries` is set, in which case
// the replies wait in `pendingSummaries` until the test runs them.
#pragma once

#include "settings/SettingsBackend.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>

// Stands in for the real backend by keeping its whole state in public fields. Commands append a
// line to `calls` first and then update the matching field, so a later getter reports the change.
// Plain getters such as `hotkeySpec()`, and also `codeEditors()` and `observeVault()`, leave no
// trace in `calls`. Replies run inside the call itself unless a hold flag is set; then the closure
// is parked in a pending field for the test to run. The parked summary and watcher closures
// capture `this`, so they must not be run after the backend is gone.
class RecordingSettingsBackend : public SettingsBackend {
public:
    // In call order, and compared as exact text, so changing the wording of an entry breaks the
    // tables that expect it. Tests that reuse one backend clear it between cases.
    QStringList calls;

    // ---- readings ----
    bool loginEnabled = false;
    // When set, it is the error that `setLaunchAtLogin` returns, and `loginEnabled` keeps its old
    // value.
    std::optional<QString> loginFailure;
    bool feed = false;
    bool automaticChecks = false;
    bool screenAccess = true;
    QString indexDir;
    std::vector<Engine::RootSummary> mainSummaries;
    std::vector<Engine::RootSummary> codeSummaries;
    bool holdSummaries = false;
    // Running an entry does not remove it, so a test that runs the replies twice answers twice.
    std::vector<std::function<void()>> pendingSummaries;

    bool launchAtLoginEnabled() override { return loginEnabled; }
    std::optional<QString> setLaunchAtLogin(bool on) override
    {
        calls << QStringLiteral("setLaunchAtLogin %1").arg(on ? u"true" : u"false");
        // A refused change must leave the reading alone. With `loginFailure` set and the login
        // item off, asking for true returns the failure and `launchAtLoginEnabled()` still says
        // false.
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
        // The lists are read when the closure runs, not when it is made. A held reply therefore
        // delivers whatever the test has put in the summaries by then, while `code` stays as it
        // was asked.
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

    // ---- hot key ----
    std::optional<QString> hotkey = QStringLiteral("shift+cmd+space");
    // Combinations refused with their reason ("cmd+space" -> "The desktop's search uses ...").
    QHash<QString, QString> refusedHotkeys;
    // Mirrors the last `hotkeyRecording` call: true while a recording is open, false once it is
    // reported closed.
    bool hotkeySuspended = false;

    std::optional<QString> hotkeySpec() override { return hotkey; }
    std::optional<QString> setHotkey(const QString& spec) override
    {
        calls << QStringLiteral("setHotkey %1").arg(spec);
        // The attempt is already recorded at this point, but `hotkey` keeps the previous
        // combination, so a test can check that a refusal changes nothing.
        if (refusedHotkeys.contains(spec)) return refusedHotkeys.value(spec);
        hotkey = spec;
        return std::nullopt;
    }
    void hotkeyRecording(bool recording) override
    {
        calls << QStringLiteral("hotkeyRecording %1").arg(recording ? u"true" : u"false");
        hotkeySuspended = recording;
    }
    // ---- end hot key ----

    // ---- code ----
    CodeEditors editors;
    void removeCodeFolder(const QString& path) override { calls << QStringLiteral("removeCodeFolder %1").arg(path); }
    // Answers before returning and is not recorded, so a test sees this query only through its
    // reply.
    void codeEditors(std::function<void(CodeEditors)> reply) override { reply(editors); }
    void setCodeEditor(const QString& id) override
    {
        calls << QStringLiteral("setCodeEditor %1").arg(id);
        // The id is taken as it comes, without a check against the editors on offer. The next
        // `codeEditors` reply carries it as the current one.
        editors.current = id;
    }
    // ---- end code ----

    // ---- screenshots ----
    // Whether a start finds a folder to watch; with `holdWatcher` the answer
    // waits in `pendingWatcher` (a stop drops it).
    bool screenshotFolderExists = true;
    // Both a result and an input: a test may set it to true beforehand to play a watcher that is
    // already running.
    bool monitoring = false;
    bool holdWatcher = false;
    // One slot, not a queue: a second held start replaces the first, whose reply is then never
    // made.
    std::function<void()> pendingWatcher;

    void startScreenshotWatcher(std::function<void(bool monitoring)> reply) override
    {
        calls << QStringLiteral("startScreenshotWatcher");
        auto answer = [this, reply = std::move(reply)] {
            // A running watcher stays running even when the folder is gone: true || false reports
            // true, whereas a stopped one with no folder gives false || false and reports false.
            monitoring = monitoring || screenshotFolderExists;
            reply(monitoring);
        };
        if (holdWatcher)
            pendingWatcher = std::move(answer);
        else
            answer();
    }
    void stopScreenshotWatcher() override
    {
        calls << QStringLiteral("stopScreenshotWatcher");
        monitoring = false;
        // Without this, a test running the held answer after a stop could set `monitoring` back to
        // true.
        pendingWatcher = nullptr;
    }
    bool isMonitoringScreenshots() override { return monitoring; }
    // ---- end screenshots ----
    // ---- indexed folders ----
    bool addAnswer = true;
    // Returned by `recheckUnreadableRoots()` whatever the folders are; no folder state is kept
    // here.
    bool recheckAnswer = false;
    // What the folder chooser hands back (empty: cancelled).
    QStringList picked;
    // The unlock walk's count; held back while `holdUnlock` so a test can run it.
    int unlockGranted = 0;
    bool holdUnlock = false;
    // Takes the count as an argument, so the test that runs it chooses the number; `unlockGranted`
    // is used just for the immediate answer.
    std::function<void(int)> pendingUnlock;
    // The last toast's action (the undo of a removal).
    std::function<void()> toastAction;

    bool addFolder(const QString& path) override
    {
        calls << QStringLiteral("addFolder ") + path;
        // The answer is the same for any path, and the path is kept nowhere but in `calls`.
        return addAnswer;
    }
    void removeFolder(const QString& path) override { calls << QStringLiteral("removeFolder ") + path; }
    void applyFolders(const QStringList& roots, const QStringList& excluded) override
    {
        // Both lists go into one `arg` call, so a folder name containing "%2" is not mistaken for
        // a placeholder. Roots /a and /b with /a/c excluded give "applyFolders [/a,/b] [/a/c]";
        // empty lists give "applyFolders [] []".
        calls << QStringLiteral("applyFolders [%1] [%2]").arg(roots.join(u','), excluded.join(u','));
    }
    void setExcluded(const QStringList& folders) override
    {
        calls << QStringLiteral("setExcluded [%1]").arg(folders.join(u','));
    }
    void setExcludedTypes(const QString& text) override { calls << QStringLiteral("setExcludedTypes ") + text; }
    void pickFolders(const QString& prompt, std::function<void(const QStringList&)> then) override
    {
        calls << QStringLiteral("pickFolders ") + prompt;
        // Runs before `pickFolders` returns, and also for a cancelled choice, which the callback
        // sees as an empty list.
        then(picked);
    }
    void unlockFolder(const QString& path) override { calls << QStringLiteral("unlockFolder ") + path; }
    void unlockAllUnreadableFolders(std::function<void(int granted)> completion) override
    {
        calls << QStringLiteral("unlockAllUnreadableFolders");
        if (holdUnlock)
            pendingUnlock = std::move(completion);
        else
            completion(unlockGranted);
    }
    bool recheckUnreadableRoots() override
    {
        calls << QStringLiteral("recheckUnreadableRoots");
        return recheckAnswer;
    }
    void setIndexingPaused(bool paused) override
    {
        calls << QStringLiteral("setIndexingPaused %1").arg(paused ? u"true" : u"false");
    }
    void indexNowOnBattery() override { calls << QStringLiteral("indexNowOnBattery"); }
    void rescan() override { calls << QStringLiteral("rescan"); }
    void showPermissionAssistant(PermissionTarget target) override
    {
        // Indexed by the enumerator's number, so the names must stand in the order of
        // `PermissionTarget`, and a new target needs its name here too.
        static const char* names[] = {"folders", "fullDisk", "screenRecording"};
        calls << QStringLiteral("showPermissionAssistant ") + QLatin1String(names[int(target)]);
    }
    void requestScreenRecordingAccess() override { calls << QStringLiteral("requestScreenRecordingAccess"); }
    void playSuccessSound() override { calls << QStringLiteral("playSuccessSound"); }
    // The unnamed second text is left out of the record. A message "Removed" with the action title
    // "Undo" is recorded as "toast Removed [Undo]".
    void toastWithAction(const QString& message, const QString&, const QString& actionTitle,
                         std::function<void()> action) override
    {
        calls << QStringLiteral("toast %1 [%2]").arg(message, actionTitle);
        // Kept, not run: the test calls it to play the user's click. A later toast replaces it.
        toastAction = std::move(action);
    }
    // ---- end indexed folders ----
    // ---- desktop ----
    bool trayAvailable = true;
    bool systemTrayAvailable() override { return trayAvailable; }
    // ---- end desktop ----
    // ---- AI engine and storage ----
    // The engine's preparation waits in `pendingPrepare` while `holdPrepare`
    // is set; the vault answers from `vaultCount` and `vaultRestore`.
    bool holdPrepare = false;
    // Holds the caller's `done`, so a test can look at the state between the start of a reset and
    // the end of the preparation.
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
        // The count falls by what was restored and stops at zero: 3 items with 2 restored leave 1,
        // and 1 item with 2 restored leaves 0. `vaultRestore` is not used up, so a second call
        // subtracts again. The observer is not told; a test that needs this calls `vaultChanged`
        // itself.
        if (vaultRestore.restored > 0) vaultCount = std::max(0, vaultCount - vaultRestore.restored);
        reply(vaultRestore);
    }
    std::shared_ptr<void> observeVault(std::function<void()> changed) override
    {
        // A new observer replaces the previous one.
        vaultChanged = std::move(changed);
        // The token is merely non-null. Releasing it does not clear `vaultChanged`, so a test must
        // not call that after the observer's captures have died.
        return std::make_shared<int>(0);
    }
    // ---- end AI engine and storage ----
};
