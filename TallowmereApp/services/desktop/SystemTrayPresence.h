// Whether the desktop offers a system tray now: a StatusNotifierWatcher on
// the session bus or an XEmbed tray manager on the X server. For texts and
// settings that depend on the tray item being visible (the onboarding's
// last step, the settings' Dock option). It never asks QSystemTrayIcon:
// Qt settles on its kind of tray at its first question, and asked while a
// watcher is there it would never dock in an XEmbed tray later. Main thread.
#pragma once

class SystemTrayPresence {
public:
    static bool statusNotifierWatcher();
    static bool xembedTray();
    static bool any() { return statusNotifierWatcher() || xembedTray(); }
};
