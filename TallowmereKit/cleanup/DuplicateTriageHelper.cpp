// Folder names of duplicate copies, from their standardized paths.
#include "cleanup/DuplicateTriageHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Skipping empty parts means a leading or doubled slash yields no component, and "/" gives an
// empty list, which callers must handle.
QStringList components(const QString& path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// Four parts a, b, c, d become "a / ... / c / d"; three or fewer are shown in full.
QString joined(const QStringList& parts) {
    if (parts.size() > 3)
        return parts.first() + QStringLiteral(" / ... / ") + parts[parts.size() - 2] + QStringLiteral(" / ") + parts.last();
    return parts.join(QStringLiteral(" / "));
}

// Works on the path text alone. Cleaning drops a trailing slash, so folders can be compared as
// plain strings.
QString folderOf(const QString& filePath) { return QDir::cleanPath(QFileInfo(filePath).absolutePath()); }

// The components below the home folder, a volume's mount folder or the root.
QStringList relativeParts(const QString& folder, const QString& home) {
    // The added slash keeps "/home/annabel" from counting as inside "/home/ann".
    if (!home.isEmpty() && folder.startsWith(home + QLatin1Char('/'))) return components(folder.mid(home.size()));
    // 9 is the length of "/Volumes/", so "/Volumes/Disk/Trip" gives Disk, Trip.
    if (folder.startsWith(QStringLiteral("/Volumes/"))) return components(folder.mid(9));
    // Removable volumes are mounted in a folder per user.
    for (const QString& mounts : {QStringLiteral("/media/"), QStringLiteral("/run/media/")})
        if (folder.startsWith(mounts)) {
            const QStringList parts = components(folder.mid(mounts.size()));
            // Drops the user's folder: "/media/ann/USB/Trip" gives USB, Trip. "/media/ann" alone
            // has nothing below it and is named from the root.
            if (parts.size() > 1) return parts.mid(1);
        }
    return components(folder);
}

} // namespace

namespace DuplicateTriageHelper {

QString friendlyFolderLocation(const QString& filePath, const QString& homeDirectory) {
    const QString folder = folderOf(filePath);
    const QString home = QDir::cleanPath(homeDirectory);
    if (!home.isEmpty() && folder == home) return QStringLiteral("Home");
    const QStringList parts = relativeParts(folder, home);
    // Reached for the root folder, whose file name is empty too, so the label is "/".
    if (parts.isEmpty()) {
        const QString name = QFileInfo(folder).fileName();
        return name.isEmpty() ? folder : name;
    }
    return joined(parts);
}

QHash<std::int64_t, QString> distinguishingFolderLocations(const QList<DuplicateItem>& items,
                                                           const QString& homeDirectory) {
    QHash<std::int64_t, QString> labels;
    QStringList folders;
    for (const DuplicateItem& item : items)
        if (!folders.contains(folderOf(item.path))) folders << folderOf(item.path);
    if (folders.size() < 2) {
        for (const DuplicateItem& item : items) labels.insert(item.id, friendlyFolderLocation(item.path, homeDirectory));
        return labels;
    }
    QList<QStringList> split;
    for (const QString& folder : folders) split << components(folder);
    // The number of leading components every folder shares.
    qsizetype shared = 0;
    // Ends at the latest when the first folder runs out of components. "/a/b/c" and "/a/b/d" stop
    // at 2, leaving "c" and "d" as labels.
    for (;; ++shared) {
        const QStringList& first = split.first();
        // When this is false, the test below short-circuits before it reads first[shared] out of
        // range.
        bool same = first.size() > shared;
        for (const QStringList& parts : split)
            if (!same || parts.size() <= shared || parts[shared] != first[shared]) same = false;
        if (!same) break;
    }
    QHash<QString, QString> byFolder;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        const QStringList& parts = split[index];
        QStringList rest = parts.mid(shared);
        QString label;
        // Empty when this folder contains all the others, as "/a/b" does beside "/a/b/c". This
        // label stays only without a home directory; otherwise the friendly location replaces it,
        // with "/x" added as a file name for folderOf to strip.
        if (rest.isEmpty()) label = parts.isEmpty() ? folders[index] : parts.last();
        else label = joined(rest);
        // A folder that holds the others is named as a whole, so it is not
        // confused with a subfolder of the same name.
        if (rest.isEmpty() && !homeDirectory.isEmpty()) label = friendlyFolderLocation(folders[index] + QStringLiteral("/x"), homeDirectory);
        byFolder.insert(folders[index], label);
    }
    // The lookup succeeds because the keys also came from folderOf.
    for (const DuplicateItem& item : items) labels.insert(item.id, byFolder.value(folderOf(item.path)));
    return labels;
}

} // namespace DuplicateTriageHelper
