// Opens a file or folder the way the desktop would, never through a shell.
// Only a desktop entry that is installed (it lies inside one of the XDG
// applications folders) counts as an application and is started with
// `gio launch`; every other path, a ".desktop" file that arrived in the
// Downloads folder included, goes to `xdg-open`, which hands it to the
// application registered for its type and never runs its Exec line.
// Any thread; reads the file system, so not on the GUI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace DesktopOpen {

// True when `path` names a ".desktop" file inside one of `applicationFolders`
// (as written, or once symbolic links are resolved).
bool isInstalledEntry(const QString& path, const QStringList& applicationFolders);
bool isInstalledEntry(const QString& path);

// The argument list that opens `path`.
QStringList command(const QString& path, const QStringList& applicationFolders);

// Starts `command(path, …)` detached; false when it could not be started.
bool open(const QString& path);

} // namespace DesktopOpen
