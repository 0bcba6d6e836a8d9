// Duplicate candidates read straight from folders rather than the index, for
// the helper's scan verbs: every regular file of more than 0 bytes below the
// given folders, numbered in walk order. Symbolic links are not followed,
// the private collection is never entered and the application's own hidden
// temporary files (".tallowmere-clone-..." and the like) are never listed. Blocks on the disk.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <QStringList>
#include <vector>

namespace FolderCandidates {

// `privateCollection` is the folder to leave out (the application's own one
// unless a test names another).
std::vector<DuplicateItem> collect(const QStringList& folders, const QString& privateCollection);

// Whether `path` is the private collection or lies inside it, by its own
// name or after links are resolved: the file-care scans never enter it.
bool isInPrivateCollection(const QString& path, const QString& privateCollection);

} // namespace FolderCandidates
