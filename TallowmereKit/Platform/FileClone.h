// Copy-on-write clones and atomic swaps of two names, for the duplicate
// consolidation and safety snapshots. A clone shares the source's data blocks
// (FICLONE); only file systems that support reflinks (btrfs, XFS) can make
// one. Any thread; each call blocks briefly on the file system.
#pragma once

#include <QString>

namespace FileClone {

// Creates `destination` (which must not exist) as a clone of the regular file
// `source`. Returns 0 or the system error number (EOPNOTSUPP or EXDEV where
// the file system cannot clone, EEXIST when the destination exists); on
// failure no destination is left behind.
int clone(const QString& source, const QString& destination);

// Swaps the items at the two paths in one step. Returns 0 or the system error number.
int exchange(const QString& first, const QString& second);

} // namespace FileClone
