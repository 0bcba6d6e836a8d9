// `furrow desktop-picture PICTURE [--dry-run]`: makes the picture the desktop
// picture of this session's desktop (GNOME through gsettings, KDE Plasma
// through plasmashell's script call). With --dry-run nothing is rendered or
// set: it prints the desktop it found and each command it would run.
#include "Verb.h"

#include "Platform/DesktopBackground.h"
#include "Platform/TerminalText.h"
#include "documents/DesktopPictureManager.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Checks the arguments, then either describes the change or makes it. Both ways share one handler,
// so a missing picture found by the dry run is reported with status 1 like a failure to set it.
int run(const QStringList& args) {
    QString picture;
    bool dryRun = false;
    bool bad = false;
    for (const QString& arg : args) {
        // The first plain argument is the picture; a second one or an unknown option marks the
        // call as bad.
        if (arg == QLatin1String("--dry-run")) dryRun = true;
        else if (picture.isEmpty() && !arg.startsWith(QLatin1String("--"))) picture = arg;
        else bad = true;
    }
    if (picture.isEmpty() || bad) {
        QTextStream(stderr) << "usage: furrow desktop-picture PICTURE [--dry-run]\n";
        return 2;
    }
    // Made absolute because the desktop's own processes don't share this command's working folder.
    const QString path = QFileInfo(picture).absoluteFilePath();
    QTextStream out(stdout);
    try {
        if (dryRun) {
            // The dry run never calls setDesktopPicture(), so it has to check for the file itself.
            if (!QFileInfo::exists(path)) throw DesktopPictureError::fileNotFound(path);
            const bool direct = DesktopPictureManager::isDirectlyUsable(path);
            // A picture the desktop can't take directly is handed over as a rendered file. Only
            // that file's path is worked out here, so the commands below can name it.
            const QString handed = direct ? path : DesktopPictureManager::renderedPath(path);
            out << "desktop: " << TerminalText::printable(DesktopBackground::currentName()) << '\n';
            if (!direct) out << "would render: " << TerminalText::printable(handed) << '\n';
            // Built from the handed path, not the typed one, so that the listed commands name the
            // rendered file where there would be one.
            const auto calls = DesktopBackground::callsFor(DesktopBackground::current(), handed);
            if (calls.isEmpty()) out << "would run: nothing (no wallpaper setting known for this desktop)\n";
            for (const auto& call : calls)
                out << "would run: " << TerminalText::printable(DesktopBackground::displayed(call), true) << '\n';
            return 0;
        }
        const int screens = DesktopPictureManager::setDesktopPicture(path);
        out << "set on " << screens << (screens == 1 ? " screen\n" : " screens\n");
        return 0;
    } catch (const TallowmereError& e) {
        QTextStream(stderr) << "furrow desktop-picture: " << TerminalText::printable(e.message()) << '\n';
        return 1;
    }
}

} // namespace

static VerbRegistration desktopPictureVerb({QStringLiteral("desktop-picture"), QStringLiteral("PICTURE [--dry-run]"),
                                            QStringLiteral("make a picture the desktop picture (GNOME, KDE Plasma)"), run});
