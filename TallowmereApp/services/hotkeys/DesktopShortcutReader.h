// Where the desktop keeps its own keyboard shortcuts, read as raw text for
// DesktopShortcuts to parse: which desktops run ($XDG_CURRENT_DESKTOP), the
// output of `gsettings list-recursively` for one schema (GNOME, Cinnamon,
// MATE) and KDE's kglobalshortcutsrc. Tests subclass it with fixture texts,
// so no test reads the real desktop. Each read runs a short child process or
// reads one small file; DesktopShortcuts calls it off the GUI thread and
// keeps what it got. Any thread, one read at a time.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class DesktopShortcutReader {
public:
    virtual ~DesktopShortcutReader() = default;

    // The running desktops in lower case ("ubuntu", "gnome"); empty when unknown.
    virtual QStringList currentDesktops();
    // `gsettings list-recursively <schema>` ("schema" or "schema:/path/" for
    // a relocatable one): lines "schema key value". None when the schema is
    // not installed or gsettings is missing or fails.
    virtual std::optional<QString> gsettings(const QString& schema);
    // The text of $XDG_CONFIG_HOME/kglobalshortcutsrc; none when absent.
    virtual std::optional<QString> kdeGlobalShortcuts();
};
