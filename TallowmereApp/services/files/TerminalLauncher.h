// Opens a folder in a terminal and says which terminal that was. Six
// terminals are known by bundle identifier; the preferred one is the first
// known terminal already running, else the first installed, else the
// desktop's own ("Terminal", x-terminal-emulator here). Without any, the
// desktop opens the folder itself and the name is still "Terminal".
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

// Opens `folder` in the preferred terminal; gives the name for the toast
// "Opened in …".
QString open(const QString& folder, AppWorkspace& workspace);
QString open(const QString& folder);

} // namespace TerminalLauncher
