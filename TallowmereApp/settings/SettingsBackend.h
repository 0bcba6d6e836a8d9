// What the settings page asks of the rest of the application, behind one
// interface so that the page's tests record the calls instead of touching the
// login item, the engine or the disk. The application's implementation is
// AppSettingsBackend over AppController; tests use a recording fake. Main
// thread; calls that take a reply answer on the main thread.
#pragma once

#include "engine/Engine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    // ---- readings (SettingsState::refresh) ----
    // The XDG autostart entry exists and is not hidden.
    virtual bool launchAtLoginEnabled() = 0;
    // Writes or removes the autostart entry; the failure text, none on success.
    virtual std::optional<QString> setLaunchAtLogin(bool on) = 0;
    // Whether this build reads an update feed (never on Debian: apt updates it).
    virtual bool hasUpdateFeed() = 0;
    virtual bool automaticUpdateChecks() = 0;
    virtual void setAutomaticUpdateChecks(bool on) = 0;
    // Screen capture is allowed without asking (X11: yes).
    virtual bool screenRecordingAccess() = 0;
    // The folder holding "index.sqlite" and "code.sqlite".
    virtual QString indexDirectory() = 0;
    // Per-folder summaries, counted off the GUI thread; `reply` on the main thread.
    virtual void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) = 0;
    // ---- end readings ----

    // ---- folders ----
    // Opens the add-folders sheet for main folders, or for code folders.
    virtual void addFolders() = 0;
    virtual void addCodeFolders() = 0;
    // ---- end folders ----

    // >>> storage
    // ---- AI engine and storage ----
    // Starts fetching the model files (the download ignores it while it runs
    // or when the model is ready). Its phase and text are AppModel::download().
    virtual void startModelDownload() = 0;
    // Stores "indexOnBattery" and has the power policy decide again at once.
    virtual void setIndexOnBattery(bool on) = 0;
    // Empties the thumbnails in memory, then on disk (off the GUI thread),
    // then the preview images.
    virtual void clearPreviewCaches() = 0;
    // The data reset's steps, called in this order around the removal.
    virtual void stopDuplicateScans() = 0;
    virtual void cancelModelDownloadForReset() = 0;
    // Pauses the engine, stops its helper and closes every index file; `done`
    // runs on the main thread when nothing holds the index open any more.
    virtual void prepareEngineForDataReset(std::function<void()> done) = 0;
    // The log's file was removed with the index folder's logs: it opens a
    // fresh "app.log" instead of writing into the unlinked one.
    virtual void reopenLog() = 0;
    virtual void refreshModelAfterDeletion() = 0;
    // The private collection. Its count and its restore read the disk, so
    // they run off the GUI thread and `reply` comes back on it.
    virtual void vaultItemCount(std::function<void(int)> reply) = 0;
    struct VaultRestore {
        int restored = 0;
        std::optional<QString> error;  // set only when nothing came back
    };
    // Asks the owner when the collection is locked, then puts every item
    // back where it came from.
    virtual void restoreVault(std::function<void(VaultRestore)> reply) = 0;
    // `changed` runs on the main thread after a file went into the collection;
    // the observation ends when the returned handle goes.
    virtual std::shared_ptr<void> observeVault(std::function<void()> changed) = 0;
    // ---- end AI engine and storage ----
    // <<< storage
};
