// Launching installed desktop entries and opening everything else.
#include "Platform/DesktopOpen.h"

#include "Platform/ChildProcess.h"
#include "Platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The added slash keeps /usr/share/apple/x from counting as inside /usr/share/app. An empty folder
// must be refused, since its prefix would be "/" and match every absolute path; canonicalFilePath
// gives an empty string for a folder that does not exist.
bool inside(const QString& path, const QString& folder) {
    if (folder.isEmpty() || path.isEmpty()) return false;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix);
}

} // namespace

namespace DesktopOpen {

// Either view of the path is enough: as written, which accepts a link placed in an application
// folder, or with links resolved, which accepts a path that reaches the folder by another route.
bool isInstalledEntry(const QString& path, const QStringList& applicationFolders) {
    if (!path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) return false;
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QString written = QDir::cleanPath(info.absoluteFilePath());
    const QString resolved = info.canonicalFilePath();
    for (const QString& folder : applicationFolders) {
        if (inside(written, QDir::cleanPath(folder))) return true;
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        if (!resolved.isEmpty() && inside(resolved, realFolder)) return true;
    }
    return false;
}

bool isInstalledEntry(const QString& path) {
    return isInstalledEntry(path, DesktopEntry::applicationFolders());
}

// A .desktop file outside the given folders is not launched as an entry but goes to xdg-open like
// any document.
QStringList command(const QString& path, const QStringList& applicationFolders) {
    if (isInstalledEntry(path, applicationFolders))
        return {QStringLiteral("gio"), QStringLiteral("launch"), path};
    // "--" is not understood by xdg-open; an absolute path never starts with "-".
    return {QStringLiteral("xdg-open"), QFileInfo(path).absoluteFilePath()};
}

bool open(const QString& path) {
    return ChildProcess::startDetached(command(path, DesktopEntry::applicationFolders()));
}

} // namespace DesktopOpen
