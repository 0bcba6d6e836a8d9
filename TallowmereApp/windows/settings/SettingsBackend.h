// What the settings page asks of the rest of the application, behind one
// interface so that the page's tests record the calls instead of touching the
// login item, the engine or the disk. The application's implementation is
// AppSettingsBackend over AppController; tests use a recording fake. Main
// thread; calls that take a reply answer on the main thread.
#pragma once

#include "engine/Engine.h"
#include "files/CodeEditor.h"
#include "appcore/PermissionTarget.h"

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
    // ---- hot key ----
    // The summon combination in force, as its stored text ("shift+cmd+space");
    // none when no combination is registered.
    virtual std::optional<QString> hotkeySpec() = 0;
    // Registers `spec` as the summon combination, stores it under "hotkey" and
    // shows it; none when adopted, else the reason shown to the user (the
    // desktop's own shortcut on it, another application's grab), with nothing
    // changed.
    virtual std::optional<QString> setHotkey(const QString& spec) = 0;
    // The picker started (true) or ended (false) a recording: the registered
    // combination is let go meanwhile, so pressing it is recorded instead of
    // summoning the panel, and put back afterwards unless setHotkey()
    // registered another one in between.
    virtual void hotkeyRecording(bool recording) = 0;
    // ---- end hot key ----

    // ---- code ----
    // The folder leaves the code folders with the exclusions inside it; the
    // new lists are stored and handed to the engine.
    virtual void removeCodeFolder(const QString& path) = 0;
    struct CodeEditors {
        QList<CodeEditor> installed;  // in the known editors' order
        QString current;              // id of the editor code results open in; empty: the default app
    };
    // Looks the editors up off the GUI thread (desktop entries, the process
    // table); `reply` on the main thread.
    virtual void codeEditors(std::function<void(CodeEditors)> reply) = 0;
    // Stores `id` under "codeEditor" (empty: the file's default app) and makes
    // that editor the one code results open in.
    virtual void setCodeEditor(const QString& id) = 0;
    // ---- end code ----

    // ---- screenshots ----
    // Starts watching the screenshot folder; `reply` (main thread) says whether
    // it is watched now: false when the folder is missing or cannot be
    // watched. A stop before the answer cancels the start: `reply` is then
    // never called.
    virtual void startScreenshotWatcher(std::function<void(bool monitoring)> reply) = 0;
    virtual void stopScreenshotWatcher() = 0;
    virtual bool isMonitoringScreenshots() = 0;
    // ---- end screenshots ----

    // ---- indexed folders ----
    // The controller's folder edits (it saves, tells the engine and shows its
    // own toasts). addFolder: false when the folder was already covered.
    virtual bool addFolder(const QString& path) = 0;
    virtual void removeFolder(const QString& path) = 0;
    // Puts back chosen folders and skipped folders as they were (undo).
    virtual void applyFolders(const QStringList& roots, const QStringList& excluded) = 0;
    virtual void setExcluded(const QStringList& folders) = 0;
    // The typed text, parsed by the controller; an equal list changes nothing.
    virtual void setExcludedTypes(const QString& text) = 0;
    // The folder chooser with `prompt` on its button; `then` gets canonical paths
    // (none when cancelled).
    virtual void pickFolders(const QString& prompt, std::function<void(const QStringList&)> then) = 0;
    // Asks for read access to one folder, or to every unreadable one in turn
    // (stopping at the first refusal); `completion` gets the count granted.
    virtual void unlockFolder(const QString& path) = 0;
    virtual void unlockAllUnreadableFolders(std::function<void(int granted)> completion) = 0;
    // True when a blocked or missing folder can be read again.
    virtual bool recheckUnreadableRoots() = 0;
    virtual void setIndexingPaused(bool paused) = 0;
    virtual void indexNowOnBattery() = 0;
    virtual void rescan() = 0;
    virtual void showPermissionAssistant(PermissionTarget target) = 0;
    // Asks the system for screen capture (X11 has nothing to ask).
    virtual void requestScreenRecordingAccess() = 0;
    // The short sound of access restored.
    virtual void playSuccessSound() = 0;
    // A toast with one action button (the undo of a removal).
    virtual void toastWithAction(const QString& message, const QString& icon, const QString& actionTitle,
                                 std::function<void()> action) = 0;
    // ---- end indexed folders ----

    // ---- desktop ----
    // Whether the desktop shows tray icons; without one, hiding the window's
    // task bar icon would leave the application unreachable.
    virtual bool systemTrayAvailable() = 0;
    // ---- end desktop ----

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
};
