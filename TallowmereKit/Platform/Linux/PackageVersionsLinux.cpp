/*
 * Finds the installed version of the package that owns a file, using the text records in a dpkg
 * folder. A lookup takes the lock, refreshes the cached tables if the status file has changed,
 * then goes from path to package and from package to version. The status file is parsed first,
 * because its installed packages decide which of the .list files are read. Both tables are
 * replaced together under the same lock, so a lookup does not mix old owners with new versions.
 */
#include "Platform/PackageVersions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The records are small text files; a status file beyond this is no dpkg's.
constexpr qint64 maxStatusBytes = 256 * 1024 * 1024;
constexpr qint64 maxListBytes = 64 * 1024 * 1024;

std::optional<QByteArray> readSmall(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    return file.readAll();
}

} // namespace

PackageVersions::PackageVersions(QString dpkgFolder) : m_folder(std::move(dpkgFolder)) {}

PackageVersions& PackageVersions::shared()
{
    static PackageVersions versions;
    return versions;
}

// Reads the status text as paragraphs separated by blank lines, gathering three fields from each.
// Packages whose paragraph is incomplete or not fully installed are left out.
QHash<QString, QString> PackageVersions::parseStatus(const QByteArray& status)
{
    QHash<QString, QString> versions;
    QString package, version;
    bool installed = false;
    const auto finish = [&] {
        // A removed package that left its configuration behind still has a paragraph, with a
        // status such as "deinstall ok config-files", and is dropped here.
        if (installed && !package.isEmpty() && !version.isEmpty())
            versions.insert(package, version);
        package.clear();
        version.clear();
        installed = false;
    };
    for (const QByteArray& raw : status.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty()) {
            finish();
            continue;
        }
        // An indented line may contain a colon too, and must not be taken for a field of its own.
        if (line.startsWith(' ') || line.startsWith('\t'))
            continue;  // continuation of a long field
        const auto colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        // Only the first colon separates, so "Version: 1:2.3-4" keeps its epoch and gives
        // "1:2.3-4".
        const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (key == "Package")
            package = value;
        else if (key == "Version")
            version = value;
        else if (key == "Status")
            installed = value == QLatin1String("install ok installed");
    }
    // The last paragraph may end without a blank line after it.
    finish();
    return versions;
}

// The caller must hold m_lock, since this rewrites both tables.
void PackageVersions::refreshLocked()
{
    const QFileInfo statusFile(m_folder + QStringLiteral("/status"));
    // A missing status file is recorded as -1 for both values, so its later appearance counts as a
    // change.
    const qint64 modified = statusFile.exists() ? statusFile.lastModified().toMSecsSinceEpoch() : -1;
    const qint64 size = statusFile.exists() ? statusFile.size() : -1;
    // Only the status file is checked, which spares a walk over the .list files on each lookup.
    if (modified == m_readModified && size == m_readSize)
        return;
    m_readModified = modified;
    m_readSize = size;
    m_versions.clear();
    m_owners.clear();
    if (const auto status = readSmall(statusFile.filePath(), maxStatusBytes))
        m_versions = parseStatus(*status);
    const QDir info(m_folder + QStringLiteral("/info"));
    for (const QFileInfo& list : info.entryInfoList({QStringLiteral("*.list")}, QDir::Files)) {
        // "name.list" or "name:architecture.list".
        const QString package = list.completeBaseName().section(QLatin1Char(':'), 0, 0);
        if (!m_versions.contains(package))
            continue;
        const auto paths = readSmall(list.filePath(), maxListBytes);
        if (!paths)
            continue;
        // A path in several lists, as a shared folder is, ends up with the package read last.
        for (const QByteArray& line : paths->split('\n'))
            if (line.startsWith('/'))
                m_owners.insert(QString::fromUtf8(line), package);
    }
}

std::optional<QString> PackageVersions::versionOwning(const QString& path)
{
    const std::lock_guard guard(m_lock);
    refreshLocked();
    const auto owner = m_owners.constFind(path);
    if (owner == m_owners.constEnd())
        return std::nullopt;
    const auto version = m_versions.constFind(*owner);
    if (version == m_versions.constEnd())
        return std::nullopt;
    return *version;
}
