// FolderDiagnostic: stat(2) and opendir(3), nothing cached.
#include "appcore/FolderDiagnostic.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// stat follows symbolic links, so a link whose target is gone counts as absent.
bool existsAt(const QString& path, struct stat* status) {
    return ::stat(QFile::encodeName(path).constData(), status) == 0;
}

bool canList(const QString& path) {
    DIR* dir = opendir(QFile::encodeName(path).constData());
    if (!dir) return false;
    // readdir returns null both at the end of a folder and on an error, so only errno tells them
    // apart; it is cleared first, and read before closedir, which may set it again.
    errno = 0;
    readdir(dir);
    const bool ok = errno == 0;
    closedir(dir);
    return ok;
}

QString userName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QString badgeText(FolderAccessIssue issue) {
    switch (issue) {
    case FolderAccessIssue::permissionDenied: return QCoreApplication::translate("FolderDiagnostic", "Permission Needed");
    case FolderAccessIssue::volumeUnmounted: return QCoreApplication::translate("FolderDiagnostic", "Drive Disconnected");
    case FolderAccessIssue::pathMissing: return QCoreApplication::translate("FolderDiagnostic", "Folder Not Found");
    }
    return {};
}

QStringList FolderDiagnostic::mountRoots() {
    const QString user = userName();
    QStringList roots;
    // Without a user name the per-user roots are left out, and only /mnt/ remains.
    if (!user.isEmpty()) roots << QStringLiteral("/media/%1/").arg(user) << QStringLiteral("/run/media/%1/").arg(user);
    roots << QStringLiteral("/mnt/");
    return roots;
}

// Takes the first component below the first root that matches: "/mnt/disk/photos" under "/mnt/"
// leaves "disk/photos" and gives "/mnt/disk". The roots must end in "/", since the name is
// appended directly.
QString FolderDiagnostic::volumeFolder(const QString& path, const QStringList& mountRoots) {
    for (const QString& root : mountRoots) {
        if (!path.startsWith(root)) continue;
        const QString rest = path.mid(root.size());
        const QString first = rest.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
        // The path is the mount root itself, which belongs to no single volume.
        if (first.isEmpty()) return {};
        return root + first;
    }
    return {};
}

std::optional<FolderDiagnostic> FolderDiagnostic::diagnose(const QString& path) {
    struct stat status {};
    if (existsAt(path, &status)) {
        if (S_ISDIR(status.st_mode) && canList(path)) return std::nullopt;
        return FolderDiagnostic{path, FolderAccessIssue::permissionDenied};
    }
    const QString volume = volumeFolder(path, mountRoots());
    struct stat volumeStatus {};
    // Reached only when the path itself is absent. With "/mnt/disk" present, a lost
    // "/mnt/disk/photos" is pathMissing; with "/mnt/disk" absent too, it is volumeUnmounted.
    if (!volume.isEmpty() && !existsAt(volume, &volumeStatus))
        return FolderDiagnostic{path, FolderAccessIssue::volumeUnmounted};
    return FolderDiagnostic{path, FolderAccessIssue::pathMissing};
}

QList<FolderDiagnostic> FolderDiagnostic::diagnoseAll(const QStringList& roots, const QStringList& unavailableRoots) {
    const QSet<QString> unavailable(unavailableRoots.begin(), unavailableRoots.end());
    QList<FolderDiagnostic> result;
    for (const QString& root : roots) {
        struct stat status {};
        // A folder that exists and that the caller did not name as unavailable is passed over on
        // stat alone, without being opened.
        if (!unavailable.contains(root) && existsAt(root, &status) && S_ISDIR(status.st_mode)) continue;
        const auto found = diagnose(root);
        // An empty diagnosis can also mean that the folder came back after the check above.
        result << (found ? *found : FolderDiagnostic{root, FolderAccessIssue::permissionDenied});
    }
    return result;
}
