// The user's folders of a test program (settings, data, cache, state) moved
// into one scratch folder for the whole run, so no test reads or writes the
// real ones. The folder is made before any store of the program exists, so it
// is removed only after the last store has written at exit (the shared stores
// save when they are destroyed). The program's own folders are fixed when it
// is made: a test that points the variables elsewhere for a while (to stage
// desktop files, say) does not move where the stores write.
#pragma once

#include <QString>

namespace ScratchUserFolders {

// Makes the folder once per program (`stem`-XXXXXX in the temporary folder,
// numbered while pictures are taken), points HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and XDG_RUNTIME_DIR at
// folders in it, and
// returns its path. At exit, before the folder is removed, every other
// process that carries it in its environment (the services a test's private
// bus started) is ended. Call it first thing in main.
const QString& enter(const QString& stem);

} // namespace ScratchUserFolders
