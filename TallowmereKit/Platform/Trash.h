// Moving files to the desktop's Trash and back, by the freedesktop.org Trash
// convention: the item goes to "files/<name>" of the trash folder and a
// "info/<name>.trashinfo" beside it records the original path and the moment.
// Files on the home volume use the home trash ($XDG_DATA_HOME/Trash); files on
// other volumes use "<volume top>/.Trash/<uid>" (below a sticky shared
// folder) or "<volume top>/.Trash-<uid>", each only when it is a real folder
// of this user with mode 0700 (a link or someone else's folder is never
// followed); failing that a file goes to the home trash. A name too long to
// carry its ".trashinfo" beside it is shortened in the trash; the record
// keeps the original path. The folders are made before any move. Only
// regular files, folders and symbolic links go to the trash, and nothing on a
// system-internal mount (/dev, /proc, /sys, /run, devtmpfs, proc, sysfs...),
// where a trash folder would hold the system's own entries. Used by the
// cleanup operations; any thread.
#pragma once

#include <QString>

namespace Trash {

struct TrashedItem {
    QString trashedPath;  // where the item now lies
    QString infoPath;     // its ".trashinfo" record
};

// Moves `path` (a file; a folder too with `folders`) into the trash.
// `homeTrash` is the home trash folder; empty means $XDG_DATA_HOME/Trash.
// Throws TallowmereError (SystemError for the file system's own errors); on
// failure nothing moved and no info record is left behind. A folder only
// ever moves by one rename on its own file system.
TrashedItem moveToTrash(const QString& path, const QString& homeTrash = {}, bool folders = false);

// Moves a trashed item to `destination` (never over an existing item) and
// then removes its info record. Throws SystemError when the item is gone.
void restore(const QString& trashedPath, const QString& destination);

// The original path recorded in a trashed item's info record; empty when
// the record is missing or has no path.
QString originalPath(const QString& trashedPath);

// True for a mount the trash never takes items from: one of the kernel's own
// file systems, or a mount at or below /dev, /proc or /sys, or the system's
// run-time folders (/run, /run/lock, /dev/shm). Pure.
bool isSystemInternalMount(const QString& mountPoint, const QString& fileSystemType);

// The home trash folder for this process.
QString homeTrashFolder();

} // namespace Trash
