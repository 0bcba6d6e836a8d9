// A terminal in a folder.
#include "files/TerminalLauncher.h"

#include "Platform/DesktopOpen.h"
#include "components/StringTable.h"
#include "panel/FileMenuActions.h"

#include <QFileInfo>
#include <QProcess>

namespace TerminalLauncher {

// Links are resolved first, so a generic link is shown under the name of the program it leads to;
// a path that doesn't resolve is used as given.
QString displayName(const QString& program) {
    const QFileInfo info(program);
    const QString real = info.canonicalFilePath();
    QString name = QFileInfo(real.isEmpty() ? program : real).fileName();
    // Each suffix is tried once, in this order: "x.real.wrapper" becomes "x".
    for (const QString& suffix : {QStringLiteral(".wrapper"), QStringLiteral(".real")})
        if (name.endsWith(suffix)) name.chop(suffix.size());
    return name;
}

QString open(const QString& folder) {
    const QString program = FileMenuActions::sessionTerminal();
    // A terminal that fails to start falls through to the desktop, like having none.
    if (!program.isEmpty() && QProcess::startDetached(program, {}, folder)) return displayName(program);
    DesktopOpen::open(folder);
    return StringTable::localized(QStringLiteral("Terminal"));
}

} // namespace TerminalLauncher
