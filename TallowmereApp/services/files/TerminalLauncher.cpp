// The known terminals and opening a folder in one.
#include "files/TerminalLauncher.h"

#include "components/StringTable.h"
#include "files/AppWorkspace.h"

#include "Platform/ChildProcess.h"
#include "components/ProgramLaunch.h"

namespace TerminalLauncher {

namespace {

KnownTerminal desktopTerminal() { return {QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal")}; }

} // namespace

const QList<KnownTerminal>& known() {
    static const QList<KnownTerminal> list{
        {QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("Ghostty")},
        {QStringLiteral("com.googlecode.iterm2"), QStringLiteral("iTerm2")},
        {QStringLiteral("dev.warp.Warp-Stable"), QStringLiteral("Warp")},
        {QStringLiteral("net.kovidgoyal.kitty"), QStringLiteral("kitty")},
        {QStringLiteral("io.alacritty"), QStringLiteral("Alacritty")},
        desktopTerminal(),
    };
    return list;
}

QList<KnownTerminal> installed(AppWorkspace& workspace) {
    QList<KnownTerminal> found;
    for (const KnownTerminal& terminal : known())
        if (workspace.applicationFor(terminal.id)) found << terminal;
    return found;
}

KnownTerminal preferred(AppWorkspace& workspace) {
    const QList<KnownTerminal> present = installed(workspace);
    if (present.isEmpty()) return desktopTerminal();
    const QSet<QString> running = workspace.runningBundleIDs();
    for (const KnownTerminal& terminal : present)
        if (running.contains(terminal.id)) return terminal;
    return present.front();
}

QString sessionTerminal() {
    QStringList candidates{QStringLiteral("x-terminal-emulator")};
    if (const QString chosen = qEnvironmentVariable("TERMINAL"); !chosen.isEmpty()) candidates << chosen;
    candidates << QStringLiteral("gnome-terminal") << QStringLiteral("konsole") << QStringLiteral("xfce4-terminal")
               << QStringLiteral("xterm");
    for (const QString& candidate : candidates)
        if (const QString found = ChildProcess::findExecutable(candidate); !found.isEmpty()) return found;
    return {};
}

QString open(const QString& folder, AppWorkspace& workspace) {
    const KnownTerminal terminal = preferred(workspace);
    if (const auto app = workspace.applicationFor(terminal.id)) {
        const QString program = app->launcher.isEmpty() ? app->mainProgram : app->launcher;
        QStringList arguments;
        for (const QString& argument : app->folderArguments)
            arguments << QString(argument).replace(QStringLiteral("%f"), folder);
        // Every terminal starts its shell in its own working folder; the
        // arguments only say so again to those that would restore a session.
        if (!program.isEmpty() && !workspace.start(program, arguments, folder)) return terminal.name;
    }
    // The session's own terminal, started in the folder.
    if (const QString program = sessionTerminal(); !program.isEmpty() && !workspace.start(program, {}, folder))
        return StringTable::localized(QStringLiteral("Terminal"));
    ProgramLaunch::report(ProgramLaunch::Purpose::terminal, folder, QString());
    return {};
}

QString open(const QString& folder) { return open(folder, AppWorkspace::system()); }

} // namespace TerminalLauncher
