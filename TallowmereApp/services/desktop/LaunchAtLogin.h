// Launch at login as an XDG autostart entry: $XDG_CONFIG_HOME/autostart/
// tallowmere.desktop, whose Exec line starts the application with
// "--at-login" so that the launch can tell it came at login. Main thread.
#pragma once

#include <QString>
#include <optional>

namespace LaunchAtLogin {

QString entryPath();
// Enabled: the entry exists and is not marked Hidden (nor switched off with
// X-GNOME-Autostart-enabled=false).
bool isEnabled(const QString& path = entryPath());
// Writes or removes the entry; the error text on failure.
std::optional<QString> setEnabled(bool on, const QString& executable, const QString& path = entryPath());

} // namespace LaunchAtLogin
