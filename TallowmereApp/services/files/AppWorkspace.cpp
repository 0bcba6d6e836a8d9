// The desktop's side of the developer tools: the table from bundle
// identifier to desktop entries and launcher programs, and the opens.
#include "files/AppWorkspace.h"

#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"
#include "Platform/DesktopOpen.h"
#include "Platform/RunningPrograms.h"
#include "files/ApplicationLauncher.h"
#include "files/OpeningDryRun.h"
#include "appcore/AppLog.h"
#include "components/ProgramLaunch.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// How one application shows itself here. Applications that have no Linux
// build (Xcode, BBEdit, TextMate, iTerm2) are absent and so never installed.
struct LinuxApp {
    const char* bundleID;
    QStringList desktopIDs;
    QStringList launchers;        // looked up in PATH, first found wins
    QStringList processNames;     // besides the launchers' own names
    QStringList folderArguments;  // terminals only
};

const QList<LinuxApp>& linuxApps() {
    static const QList<LinuxApp> table{
        // Editors.
        {"dev.zed.Zed", {"dev.zed.Zed.desktop", "zed.desktop"}, {"zed", "zeditor", "zedit"}, {"zed-editor"}, {}},
        {"dev.zed.Zed-Preview", {"dev.zed.Zed-Preview.desktop"}, {}, {}, {}},
        {"com.todesktop.230313mzl4w4u92", {"cursor.desktop"}, {"cursor"}, {}, {}},
        {"com.microsoft.VSCode", {"code.desktop"}, {"code"}, {}, {}},
        {"com.microsoft.VSCodeInsiders", {"code-insiders.desktop"}, {"code-insiders"}, {}, {}},
        {"com.exafunction.windsurf", {"windsurf.desktop"}, {"windsurf"}, {}, {}},
        {"com.vscodium", {"codium.desktop", "com.vscodium.codium.desktop"}, {"codium"}, {}, {}},
        {"com.sublimetext.4", {"sublime_text.desktop"}, {"subl"}, {"sublime_text"}, {}},
        {"com.sublimetext.3", {"sublime-text-3.desktop"}, {"subl3"}, {}, {}},
        {"com.jetbrains.pycharm", {"jetbrains-pycharm.desktop", "pycharm-professional_pycharm-professional.desktop"},
         {"pycharm", "pycharm-professional", "pycharm.sh"}, {}, {}},
        {"com.jetbrains.pycharm.ce", {"jetbrains-pycharm-ce.desktop", "pycharm-community_pycharm-community.desktop"},
         {"pycharm-community"}, {}, {}},
        {"com.jetbrains.intellij", {"jetbrains-idea.desktop", "intellij-idea-ultimate_intellij-idea-ultimate.desktop"},
         {"idea", "intellij-idea-ultimate", "idea.sh"}, {}, {}},
        {"com.jetbrains.intellij.ce", {"jetbrains-idea-ce.desktop", "intellij-idea-community_intellij-idea-community.desktop"},
         {"intellij-idea-community"}, {}, {}},
        {"com.jetbrains.WebStorm", {"jetbrains-webstorm.desktop"}, {"webstorm", "webstorm.sh"}, {}, {}},
        {"com.jetbrains.CLion", {"jetbrains-clion.desktop"}, {"clion", "clion.sh"}, {}, {}},
        {"com.jetbrains.goland", {"jetbrains-goland.desktop"}, {"goland", "goland.sh"}, {}, {}},
        {"com.jetbrains.rustrover", {"jetbrains-rustrover.desktop"}, {"rustrover", "rustrover.sh"}, {}, {}},
        {"com.jetbrains.PhpStorm", {"jetbrains-phpstorm.desktop"}, {"phpstorm", "phpstorm.sh"}, {}, {}},
        {"com.jetbrains.rubymine", {"jetbrains-rubymine.desktop"}, {"rubymine", "rubymine.sh"}, {}, {}},
        {"com.google.android.studio", {"jetbrains-studio.desktop", "android-studio.desktop"},
         {"android-studio", "studio.sh"}, {"studio"}, {}},
        // Terminals.
        {"com.mitchellh.ghostty", {"com.mitchellh.ghostty.desktop"}, {"ghostty"}, {}, {"--working-directory=%f"}},
        {"dev.warp.Warp-Stable", {"dev.warp.Warp.desktop"}, {"warp-terminal"}, {"warp"}, {}},
        {"net.kovidgoyal.kitty", {"kitty.desktop"}, {"kitty"}, {}, {"--directory", "%f"}},
        {"io.alacritty", {"Alacritty.desktop"}, {"alacritty"}, {}, {"--working-directory", "%f"}},
        // The desktop's own terminal: Debian's chosen one first.
        {"com.apple.Terminal", {}, {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm"}, {}, {}},
    };
    return table;
}

const LinuxApp* linuxApp(const QString& bundleID) {
    for (const LinuxApp& app : linuxApps())
        if (QLatin1String(app.bundleID) == bundleID) return &app;
    return nullptr;
}

// The program an Exec line starts: its first word, without quotes.
QString execProgram(const QString& exec) {
    QString first = exec.trimmed().section(u' ', 0, 0);
    if (first.size() >= 2 && first.startsWith(u'"') && first.endsWith(u'"')) first = first.mid(1, first.size() - 2);
    return first.isEmpty() ? QString() : ChildProcess::findExecutable(first);
}

class SystemWorkspace final : public AppWorkspace {
public:
    std::optional<InstalledApp> applicationFor(const QString& bundleID) const override {
        const LinuxApp* known = linuxApp(bundleID);
        if (!known) return std::nullopt;
        InstalledApp app;
        app.bundleID = bundleID;
        app.folderArguments = known->folderArguments;
        const auto folders = MimeApplications::Folders::fromEnvironment();
        for (const QString& id : known->desktopIDs)
            if ((app.entry = MimeApplications::byID(id, folders))) break;
        for (const QString& launcher : known->launchers)
            if (!(app.launcher = ChildProcess::findExecutable(launcher)).isEmpty()) break;
        if (app.entry) app.mainProgram = execProgram(app.entry->exec);
        if (!app.entry && app.launcher.isEmpty()) return std::nullopt;
        return app;
    }

    QSet<QString> runningBundleIDs() const override {
        const QSet<QString> running = RunningPrograms::names();
        QSet<QString> ids;
        for (const LinuxApp& app : linuxApps())
            for (const QString& name : app.launchers + app.processNames)
                if (running.contains(name)) ids.insert(QLatin1String(app.bundleID));
        return ids;
    }

    bool isExecutable(const QString& path) const override {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    }

    std::optional<QString> start(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) override {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (process.startDetached()) return std::nullopt;
        return process.errorString();
    }

    void openURL(const QString& url) override {
        // What the desktop services do with a URL here, without blocking the caller.
        ChildProcess::startDetached({QStringLiteral("xdg-open"), url});
    }

    // The desktop's opener tells only by its exit that nothing opens the
    // path; either way of failing reaches the window.
    bool openPlainly(const QString& path) override {
        const QStringList command = DesktopOpen::command(path, DesktopEntry::applicationFolders());
        const QString name = QFileInfo(path).fileName();
        if (ProgramLaunch::start(command, ProgramLaunch::Purpose::open, name)) return true;
        ProgramLaunch::report(ProgramLaunch::Purpose::open, name, command.value(0));
        return false;
    }

    bool openWith(const InstalledApp& app, const QString& path) override {
        if (app.entry && ApplicationLauncher::open(*app.entry, {path})) return true;
        const QString program = app.launcher.isEmpty() ? app.mainProgram : app.launcher;
        if (!program.isEmpty() && !start(program, {path}, {})) return true;
        return openPlainly(path);
    }

    void log(const QString& line) override { AppLog::shared().write(line); }

    bool dryRun() const override { return OpeningDryRun::isOn(); }
};

} // namespace

AppWorkspace& AppWorkspace::system() {
    static SystemWorkspace workspace;
    return workspace;
}
