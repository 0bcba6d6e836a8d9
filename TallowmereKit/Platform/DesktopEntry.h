// Reading freedesktop desktop entries (the ".desktop" files that stand for
// installed applications on Linux) and turning their Exec line into an
// argument list. Nothing here goes through a shell: the Exec line is split by
// the desktop-entry quoting rules and field codes are filled in or dropped.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace DesktopEntry {

// The keys of the [Desktop Entry] group (unlocalised keys only); none when
// the file cannot be read or has no such group.
std::optional<QMap<QString, QString>> read(const QString& path);

// The Exec line as arguments; none for an empty line or broken quoting.
// `path` fills %k, `name` %c, `icon` %i; file and URL codes are dropped.
std::optional<QStringList> execArguments(const QString& exec, const QString& path, const QString& name,
                                         const QString& icon);

// The Exec line expanded to open `files` (absolute paths): one argument
// list per launch. "%F" takes every file and "%U" every file as a file URI,
// each as an argument of its own; with "%f" or "%u" the application is
// launched once per file. A line without a file code opens no file. `path`
// fills %k, `name` %c, `icon` %i (as "--icon" and the icon). The value's
// own escapes (\s, \n, \t, \\) are read first; nothing inside double
// quotes is expanded. None for an empty line or broken quoting.
std::optional<QList<QStringList>> launchArguments(const QString& exec, const QStringList& files,
                                                  const QString& path, const QString& name, const QString& icon);

// The folders that hold desktop entries, most important first:
// $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry.
QStringList applicationFolders();

} // namespace DesktopEntry
