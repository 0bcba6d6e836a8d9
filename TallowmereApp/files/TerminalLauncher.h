// Opens a folder in the session's terminal (the one the file menu uses) and
// says which terminal that was; without a terminal the desktop opens the
// folder itself and the name is "Terminal". Starts a process: call it off the
// GUI thread.
#pragma once

#include <QString>

namespace TerminalLauncher {

QString open(const QString& folder);
// The name shown for a terminal program ("gnome-terminal" for
// "/usr/bin/gnome-terminal.wrapper").
QString displayName(const QString& program);

} // namespace TerminalLauncher
