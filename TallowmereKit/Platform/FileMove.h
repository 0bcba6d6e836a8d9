// Moves that never replace: a file goes to a path only when nothing is there
// yet. Within one file system the move is a single rename that refuses an
// existing target; across file systems the file is copied to a target opened
// exclusively, flushed to disk, and only then is the source removed, so a
// crash leaves the source or both copies, never neither. Used by the private
// collection for moves into and out of it. Any thread.
#pragma once

#include <QString>

namespace FileMove {

// Throws SystemError (EEXIST when something is at `to`, ENOENT when `from`
// is gone, ...). Across file systems only regular files are moved; mode and
// modification time are kept, and a partial copy is removed on failure.
void moveNoReplace(const QString& from, const QString& to);

} // namespace FileMove
