/*
 * Answers two kinds of question about a path: which application opens it, and when it was created,
 * added or last opened. appName reduces the path to its extension, tries the cache, then asks the
 * lookup function given at construction, first by MIME type and then by the file itself. The
 * default lookup turns a MIME type into desktop-file IDs through the association files, and those
 * IDs into display names through the desktop entries. The date methods keep no state; each tries
 * its sources in order and ends with the current time.
 */
#include "search/AppMetadataResolver.h"

#include "Platform/DesktopEntry.h"
#include "Platform/RecentlyUsedList.h"
#include "Platform/ReadableFile.h"
#include "Platform/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

double nowSeconds() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The desktop-file IDs listed for a MIME type in one "[Group]" of an
// association file ("a.desktop;b.desktop;").
QStringList associations(const QString& file, const QString& group, const QString& mimeType) {
    // An association file that cannot be read counts as one without associations, so the caller
    // moves on to the next.
    ReadableFile source(file);
    const std::optional<QByteArray> bytes = source.readAll(4 * 1024 * 1024);
    if (!bytes) return {};
    bool inGroup = false;
    for (const QByteArray& raw : bytes->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any header line switches the state, so reaching the next group ends the wanted one.
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
            continue;
        }
        // The "=" belongs to the test: without it, looking for "text/x-c" would also accept the
        // line of "text/x-c++src".
        if (!inGroup || !line.startsWith(mimeType + QLatin1Char('='))) continue;
        return line.mid(mimeType.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Folders in order of precedence, the user's own first. A variable that is set but empty is
// treated like an unset one, and "/etc/xdg:/opt/xdg" adds two folders after the user's.
QStringList configFolders() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) home = AppPaths::home() + QStringLiteral("/.config");
    QStringList folders{home};
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    folders += dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}

// An entry that is missing or has no Name does not end the search; the same ID is tried in the
// next folder.
std::optional<QString> desktopEntryName(const QString& fileID) {
    for (const QString& folder : DesktopEntry::applicationFolders()) {
        const auto keys = DesktopEntry::read(folder + QLatin1Char('/') + fileID);
        if (keys && !keys->value(QStringLiteral("Name")).isEmpty()) return keys->value(QStringLiteral("Name"));
    }
    return std::nullopt;
}

std::optional<double> birthTime(const QString& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &info) != 0) return std::nullopt;
    // statx can succeed on a file system that records no birth time; only the returned mask tells
    // whether stx_btime was filled in.
    if (!(info.stx_mask & STATX_BTIME)) return std::nullopt;
    return double(info.stx_btime.tv_sec) + double(info.stx_btime.tv_nsec) / 1e9;
}

} // namespace

AppMetadataResolver::AppMetadataResolver() : AppMetadataResolver(&AppMetadataResolver::xdgDefaultApplication) {}

// m_lookup is set here and not changed afterwards, which is why appName may call it without
// holding the lock.
AppMetadataResolver::AppMetadataResolver(DefaultApplication lookup) : m_lookup(std::move(lookup)) {}

AppMetadataResolver& AppMetadataResolver::shared() {
    static AppMetadataResolver resolver;
    return resolver;
}

// Association lists are consulted before the MIME caches, because they state a chosen default
// while a cache merely lists applications that handle the type. An ID that resolves to no name is
// passed over, so the default of an uninstalled application gives way to the next candidate.
std::optional<QString> AppMetadataResolver::xdgDefaultApplication(const QString& mimeType, const QString& path) {
    QString type = mimeType;
    if (type.isEmpty()) {
        const QMimeType byContent = QMimeDatabase().mimeTypeForFile(path);
        // The default type (application/octet-stream) means the file was not recognised, so no
        // application is derived from it.
        if (!byContent.isValid() || byContent.isDefault()) return std::nullopt;
        type = byContent.name();
    }
    QStringList files;
    for (const QString& folder : configFolders()) files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : DesktopEntry::applicationFolders()) files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& file : files)
        for (const QString& id : associations(file, QStringLiteral("Default Applications"), type))
            if (auto name = desktopEntryName(id)) return name;
    for (const QString& folder : DesktopEntry::applicationFolders())
        for (const QString& id : associations(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), type))
            if (auto name = desktopEntryName(id)) return name;
    return std::nullopt;
}

QString AppMetadataResolver::appName(const QString& path) {
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts a hidden file's name, not an extension: ".profile" has none,
    // "a.tar.gz" has "gz", and a name ending in a dot has an empty one.
    const QString extension = dot > 0 ? fileName.mid(dot + 1).toLower() : QString();
    if (extension.isEmpty()) {
        return QFileInfo(path).isDir() ? QStringLiteral("Finder") : QStringLiteral("Plain File");
    }
    {
        // This block ends before the lookup so that slow file reads do not hold up other threads.
        // Two threads may thus look up the same extension at once; the later insert replaces the
        // earlier.
        std::lock_guard guard(m_lock);
        auto found = m_appNameCache.constFind(extension);
        if (found != m_appNameCache.constEnd()) return *found;
    }
    std::optional<QString> application;
    // A made-up name such as "x.pdf" with extension matching gives the type without opening the
    // file.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault()) application = m_lookup(type.name(), path);
    if (!application) application = m_lookup(QString(), path);
    QString name = application ? *application : extension.toUpper() + QStringLiteral(" Document");
    if (application) name.remove(QStringLiteral(".app"));
    std::lock_guard guard(m_lock);
    // The fallback name is cached too, for example "XYZ Document". Since the key is the extension
    // alone, the first file asked about settles the name for all later ones until clearCache.
    m_appNameCache.insert(extension, name);
    return name;
}

double AppMetadataResolver::creationDate(const QString& path, std::optional<double> fallback) const {
    if (auto created = birthTime(path)) return *created;
    return fallback.value_or(nowSeconds());
}

// A given fallback wins here and the disk is not touched, the reverse of creationDate, where the
// recorded birth time wins over the fallback.
double AppMetadataResolver::dateAdded(const QString& path, std::optional<double> fallback) const {
    // Linux file systems keep no date-added value.
    if (fallback) return *fallback;
    return creationDate(path, std::nullopt);
}

double AppMetadataResolver::dateLastOpened(const QString& path, std::optional<double> fallback) const {
    // The desktop's recently-used list is the record of opening a file; the
    // access time is not one (relatime, noatime), so files it does not name
    // take the fallback.
    if (const auto opened = RecentlyUsedList::shared().lastOpened(path)) return *opened;
    return fallback.value_or(nowSeconds());
}

// Cached names do not expire by themselves, so a changed default application shows up only after
// this call.
void AppMetadataResolver::clearCache() {
    std::lock_guard guard(m_lock);
    m_appNameCache.clear();
}
