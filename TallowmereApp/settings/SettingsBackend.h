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

    // >>> general
    // ---- desktop ----
    // Whether the desktop shows tray icons; without one, hiding the window's
    // task bar icon would leave the application unreachable.
    virtual bool systemTrayAvailable() = 0;
    // ---- end desktop ----
    // <<< general
};
