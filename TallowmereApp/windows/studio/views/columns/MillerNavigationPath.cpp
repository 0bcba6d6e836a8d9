// MillerNavigationPath: see MillerNavigationPath.h.
#include "studio/views/columns/MillerNavigationPath.h"

#include "prefs/PrivacyShieldStore.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The names of home's own sub-folders that are bases of their own, in the
// order they are tried.
const QStringList& homeFolderNames()
{
    static const QStringList names{QStringLiteral("Desktop"),  QStringLiteral("Documents"), QStringLiteral("Downloads"),
                                   QStringLiteral("Pictures"), QStringLiteral("Movies"),    QStringLiteral("Music"),
                                   QStringLiteral("Applications")};
    return names;
}

QString joined(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? u'/' + name : folder + u'/' + name;
}

QString parentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return QStringLiteral("/");
    return path.left(slash);
}

QString currentUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
    return user;
}

// The top folder of a mounted volume that holds `target` below `mountPoint`
// ("/Volumes", "/media/<user>", ...): the mount folder's child on the way to
// the target. None when the target is not strictly below a child of it.
std::optional<QString> volumeBelow(const QString& target, const QString& mountPoint)
{
    if (mountPoint.isEmpty() || !target.startsWith(mountPoint + u'/')) return std::nullopt;
    const QString rest = target.mid(mountPoint.size() + 1);
    const QString volume = rest.section(u'/', 0, 0);
    if (volume.isEmpty()) return std::nullopt;
    return MillerNavigationPath::normalized(joined(mountPoint, volume));
}

} // namespace

QString MillerNavigationPath::normalized(const QString& path)
{
    // The shield's folder form is this very rule; one copy of it.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    const QString form = PrivacyShieldStore::canonicalForm(absolute);
    return form.isEmpty() ? QStringLiteral("/") : form;
}

bool MillerNavigationPath::isSameOrInside(const QString& path, const QString& folder)
{
    if (path == folder) return true;
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix);
}

QStringList MillerNavigationPath::userFolders()
{
    const QString home = normalized(AppPaths::home());
    QStringList folders;
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation,
        QStandardPaths::MusicLocation,   QStandardPaths::PicturesLocation,  QStandardPaths::MoviesLocation,
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
        QStandardPaths::TemplatesLocation, QStandardPaths::PublicShareLocation,
#endif
    };
    for (QStandardPaths::StandardLocation location : locations) {
        const QString written = QStandardPaths::writableLocation(location);
        if (written.isEmpty()) continue;
        const QString folder = normalized(written);
        // A user folder switched off points at home; it is no place of its own.
        if (folder == home || folder == QLatin1String("/") || folders.contains(folder)) continue;
        folders << folder;
    }
    return folders;
}

std::optional<MillerNavigationPath> MillerNavigationPath::resolve(const StudioNavSection& section,
                                                                  const QStringList& roots)
{
    const std::optional<QString> folder = section.folderPath();
    if (section.kind() != StudioNavSection::Kind::folder || !folder) return std::nullopt;
    const QString target = normalized(*folder);

    // The deepest chosen folder that holds the target; of equal ones the first.
    std::optional<QString> base;
    for (const QString& root : roots) {
        const QString candidate = normalized(root);
        if (!isSameOrInside(target, candidate)) continue;
        if (!base || candidate.size() > base->size()) base = candidate;
    }

    if (!base) {
        const QString home = normalized(AppPaths::home());
        const QString user = currentUser();
        if (isSameOrInside(target, home)) {
            for (const QString& name : homeFolderNames()) {
                const QString place = normalized(joined(home, name));
                if (isSameOrInside(target, place)) {
                    base = place;
                    break;
                }
            }
            if (!base)
                for (const QString& place : userFolders())
                    if (isSameOrInside(place, home) && isSameOrInside(target, place)) {
                        base = place;
                        break;
                    }
            if (!base) base = home;
        }
        // A user folder kept outside home is a place of its own too.
        if (!base)
            for (const QString& place : userFolders())
                if (isSameOrInside(target, place)) {
                    base = place;
                    break;
                }
        const QStringList mountPoints{QStringLiteral("/Volumes"),
                                      user.isEmpty() ? QString() : QStringLiteral("/media/") + user,
                                      user.isEmpty() ? QString() : QStringLiteral("/run/media/") + user,
                                      QStringLiteral("/mnt")};
        for (const QString& mountPoint : mountPoints) {
            if (base) break;
            base = volumeBelow(target, mountPoint);
        }
        for (const QString& applications : {QStringLiteral("/Applications"), QStringLiteral("/System/Applications")}) {
            if (base) break;
            if (isSameOrInside(target, applications)) base = normalized(applications);
        }
        if (!base) base = target;
    }

    MillerNavigationPath result{*base, {}};
    if (target == *base) return result;
    // Walk up from the target to the base; a base that does not hold the
    // target stops the walk at "/".
    QString current = target;
    while (current != *base && current != QLatin1String("/")) {
        const QString parent = parentPath(current);
        if (parent == current) break;
        result.columnPath.prepend(current);
        current = normalized(parent);
    }
    return result;
}
