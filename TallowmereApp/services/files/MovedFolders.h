// The folders behind the file moves the index's sync found: it follows files
// by their identity, so a folder renamed or moved outside the application
// arrives as one move per file inside it, and nothing names the folder. A
// folder on screen (browsed, a column, a pin or collection entry) follows it
// only through the pair of the folder itself, made here. Called on the GUI
// thread once per "moved" batch; a few stat calls per distinct folder.
#pragma once

#include "files/PathKeepingStores.h"

#include <functional>
#include <optional>

namespace MovedFolders {

using MovedPaths = PathKeepingStores::MovedPaths;
// Whether a folder stands at the path now.
using IsFolder = std::function<bool(const QString& path)>;

// The outermost folders that moved with the files: for a file that kept the
// last n components of its path, the folder above those n that is gone from
// its old place while the folder of the same tail stands at the new one. The
// pairs are distinct, in the order first met; a file renamed in its own
// folder, or moved out of a folder that is still there, adds none.
MovedPaths inferred(const MovedPaths& fileMoves, const IsFolder& isFolder);

// The file moves with the folder pairs after them.
MovedPaths withFolders(const MovedPaths& fileMoves, const IsFolder& isFolder);
MovedPaths withFolders(const MovedPaths& fileMoves);

} // namespace MovedFolders
