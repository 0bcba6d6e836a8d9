// Folders too broad to become an indexed folder: the root of the disk and
// the home folder (also when reached through a symbolic link). Indexing one
// of them takes in system files, caches and every other program's data, so
// adding one is refused with a message that says why; the folder drop on the
// tray item and AppController::addFolder ask here first. Reads the file
// system only to resolve links; any thread.
#pragma once

#include <QString>
#include <optional>

namespace TooBroadFolders {

// The symbol of the refusal toast.
inline const QString refusalIcon = QStringLiteral("info.circle");

// The localised refusal when `path` names the root or `home` (empty: the
// user's home folder), else none.
std::optional<QString> refusal(const QString& path, const QString& home = {});

} // namespace TooBroadFolders
