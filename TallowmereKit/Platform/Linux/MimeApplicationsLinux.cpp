// The freedesktop MIME associations: desktop entries' MimeType keys and the
// mimeapps.list files, read on each call.
#include "Platform/MimeApplications.h"

#include "Platform/DesktopEntry.h"
#include "Platform/ReadableFile.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace MimeApplications {
namespace {

QString absoluteOr(const QString& value, const QString& fallback) {
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : fallback;
}

QStringList absoluteList(const QString& value, const QString& fallback) {
    QStringList out;
    for (const QString& entry : (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry)) out << QDir::cleanPath(entry);
    return out;
}

// One mimeapps.list: group name -> key -> desktop-file IDs.
using Groups = QHash<QString, QHash<QString, QStringList>>;

Groups readList(const QString& path) {
    Groups groups;
    ReadableFile file(path);
    const std::optional<QByteArray> bytes = file.readAll(4 * 1024 * 1024);
    if (!bytes) return groups;
    QString group;
    for (const QByteArray& raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || group.isEmpty()) continue;
        groups[group][line.left(equals).trimmed()] =
            line.mid(equals + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return groups;
}

// Every mimeapps.list, most important first.
QList<Groups> associationLists(const Folders& folders) {
    QStringList paths;
    auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : folders.desktops) paths << folder + u'/' + desktop + QStringLiteral("-mimeapps.list");
        paths << folder + QStringLiteral("/mimeapps.list");
    };
    for (const QString& folder : folders.configFolders) addFolder(folder);
    for (const QString& folder : folders.applicationFolders) addFolder(folder);
    paths.removeDuplicates();
    QList<Groups> lists;
    for (const QString& path : paths)
        if (QFileInfo::exists(path)) lists << readList(path);
    return lists;
}

struct Installed {
    Application application;
    QStringList mimeTypes;
};

bool tryExecFound(const QString& tryExec) {
    if (tryExec.isEmpty()) return true;
    if (QDir::isAbsolutePath(tryExec)) return QFileInfo(tryExec).isExecutable();
    return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

// One entry as the list of installed applications takes it; none for an
// entry that is no usable application.
std::optional<Installed> usableEntry(const QString& id, const QString& path) {
    const auto keys = DesktopEntry::read(path);
    if (!keys) return std::nullopt;
    if (keys->value(QStringLiteral("Type")) != QLatin1String("Application")) return std::nullopt;
    if (keys->value(QStringLiteral("Hidden")) == QLatin1String("true")) return std::nullopt;
    if (keys->value(QStringLiteral("Exec")).isEmpty()) return std::nullopt;
    if (!tryExecFound(keys->value(QStringLiteral("TryExec")))) return std::nullopt;
    Installed entry;
    entry.application = {id, path, keys->value(QStringLiteral("Name"), id), keys->value(QStringLiteral("Exec")),
                         keys->value(QStringLiteral("Icon"))};
    entry.mimeTypes = keys->value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return entry;
}

// Every usable application entry by its ID; an entry of a more important
// folder hides one of the same ID further down, also when it is hidden.
QHash<QString, Installed> installedApplications(const Folders& folders, QStringList* order) {
    QHash<QString, Installed> out;
    QSet<QString> seen;
    for (const QString& folder : folders.applicationFolders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList found;
        while (it.hasNext()) found << it.next();
        found.sort();
        for (const QString& path : found) {
            const QString id = QDir(folder).relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id)) continue;
            seen.insert(id);
            const std::optional<Installed> entry = usableEntry(id, path);
            if (!entry) continue;
            out.insert(id, *entry);
            if (order) *order << id;
        }
    }
    return out;
}

// The files of one folder that the ID may stand for, as the full listing
// would name them: each '-' of the ID may be a folder separator (an entry
// in "vendor/tool.desktop" has the ID "vendor-tool.desktop"), and the
// listing skips hidden files and folders. None when the ID has too many
// dashes to try each reading; the caller then lists the folders.
std::optional<QStringList> filesFor(const QString& folder, const QString& id) {
    QList<qsizetype> dashes;
    for (qsizetype i = 0; i < id.size(); ++i)
        if (id[i] == u'-') dashes << i;
    if (dashes.size() > 8) return std::nullopt;
    QStringList files;
    for (unsigned mask = 0; mask < (1u << dashes.size()); ++mask) {
        QString relative = id;
        for (qsizetype bit = 0; bit < dashes.size(); ++bit)
            if (mask & (1u << bit)) relative[dashes[bit]] = u'/';
        const QStringList parts = relative.split(u'/');
        if (std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.isEmpty() || part.startsWith(u'.'); }))
            continue;
        const QString path = folder + u'/' + relative;
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable()) files << path;
    }
    files.sort();
    return files;
}

} // namespace

Folders Folders::fromEnvironment() {
    Folders folders;
    const QString home = AppPaths::home();
    folders.configFolders << absoluteOr(qEnvironmentVariable("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    folders.configFolders << absoluteList(qEnvironmentVariable("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    folders.applicationFolders = DesktopEntry::applicationFolders();
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.desktops << desktop.toLower();
    return folders;
}

QStringList mimeTypesOf(const QString& path) {
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path);
    QStringList types;
    if (!type.isValid()) return types;
    types << type.name() << type.allAncestors();
    types.removeDuplicates();
    return types;
}

QList<Application> applicationsFor(const QStringList& mimeTypes, const Folders& folders) {
    QStringList order;
    const auto installed = installedApplications(folders, &order);
    const auto lists = associationLists(folders);
    QList<Application> out;
    QSet<QString> taken;
    for (const QString& type : mimeTypes) {
        QSet<QString> removed;
        for (const Groups& list : lists) {
            for (const QString& id : list.value(QStringLiteral("Added Associations")).value(type))
                if (!removed.contains(id) && !taken.contains(id) && installed.contains(id)) {
                    out << installed[id].application;
                    taken.insert(id);
                }
            for (const QString& id : list.value(QStringLiteral("Removed Associations")).value(type)) removed.insert(id);
        }
        for (const QString& id : order)
            if (!removed.contains(id) && !taken.contains(id) && installed[id].mimeTypes.contains(type)) {
                out << installed[id].application;
                taken.insert(id);
            }
    }
    return out;
}

std::optional<Application> defaultFor(const QStringList& mimeTypes, const Folders& folders) {
    const auto installed = installedApplications(folders, nullptr);
    const auto lists = associationLists(folders);
    for (const QString& type : mimeTypes)
        for (const Groups& list : lists)
            for (const QString& id : list.value(QStringLiteral("Default Applications")).value(type))
                if (installed.contains(id)) return installed[id].application;
    // Without a stated default, the first application that opens the type.
    const auto all = applicationsFor(mimeTypes, folders);
    if (!all.isEmpty()) return all.first();
    return std::nullopt;
}

// Only the files the ID may stand for are read, not every entry: callers
// ask for a few known IDs, on paths the user waits on (the first window).
// The first folder that holds the ID answers, as in the full listing.
std::optional<Application> byID(const QString& id, const Folders& folders) {
    if (id.isEmpty() || id.contains(u'/') || !id.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) return std::nullopt;
    for (const QString& folder : folders.applicationFolders) {
        const std::optional<QStringList> files = filesFor(QDir::cleanPath(folder), id);
        if (!files) {
            const auto installed = installedApplications(folders, nullptr);
            if (!installed.contains(id)) return std::nullopt;
            return installed[id].application;
        }
        if (files->isEmpty()) continue;
        const std::optional<Installed> entry = usableEntry(id, files->front());
        if (!entry) return std::nullopt;
        return entry->application;
    }
    return std::nullopt;
}

} // namespace MimeApplications
