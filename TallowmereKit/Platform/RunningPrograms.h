// The programs running on this machine, by name: what the code-editor and
// terminal choices read to prefer an application the user already has open.
// Reads the process table each call (a few hundred small reads), so callers
// ask once per choice and not on the GUI thread.
#pragma once

#include <QSet>
#include <QString>

namespace RunningPrograms {

// The file names of the running programs' executables ("code", "kitty")
// and their short process names, for every process this user may inspect.
QSet<QString> names();

} // namespace RunningPrograms
