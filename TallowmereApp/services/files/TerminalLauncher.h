// Opens a folder in a terminal and says which terminal that was. Six
// terminals are known by bundle identifier; the preferred one is the first
// known terminal already running, else the first installed, else the
// session's own (x-terminal-emulator, $TERMINAL, the common ones). Without
// any, the failure is told by ProgramLaunch's toast and the name is empty.
//
// Lookups read desktop entries and the process table, and opening starts a
// process: call it off the GUI thread.
#pragma once

#include <QList>
#include <QString>

class AppWorkspace;

struct KnownTerminal {
    QString id;    // bundle identifier
    QString name;  // display name
    bool operator==(const KnownTerminal&) const = default;
};

namespace TerminalLauncher {

const QList<KnownTerminal>& known();
QList<KnownTerminal> installed(AppWorkspace& workspace);
KnownTerminal preferred(AppWorkspace& workspace);
// The session's terminal program; empty when there is none.
QString sessionTerminal();

// Opens `folder` in the preferred terminal; gives the name for the toast
// "Opened in …", empty when none could be started.
QString open(const QString& folder, AppWorkspace& workspace);
QString open(const QString& folder);

} // namespace TerminalLauncher
