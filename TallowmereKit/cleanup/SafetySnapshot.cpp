#include "cleanup/SafetySnapshot.h"

#include "index/SafeSpecManager.h"
#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "Platform/WriteReplacing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <mutex>

namespace APFSCloner {
namespace {

// Seconds the watchers and the crawl ignore a new snapshot, and a restore.
constexpr double snapshotSuppression = 300;
constexpr double restoreSuppression = 30;

double now()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

using FileSystem::exists;
using PathText::standardized;

void setModified(const QString& path, double when)
{
    const double whole = std::floor(when);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(whole), long((when - whole) * 1e9)}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

QString entryPath(const QString& ledger, const QUuid& id)
{
    return snapshotLedger(ledger) + QLatin1Char('/') + id.toString(QUuid::WithoutBraces);
}

void removeQuietly(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

} // namespace

QString snapshotLedger(const QString& ledger)
{
    return ledger.isEmpty() ? AppPaths::applicationSupport() + QStringLiteral("/Snapshots") : ledger;
}

int removeLeftoverSnapshots(const QString& ledger)
{
    int removed = 0;
    const QDir folder(snapshotLedger(ledger));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QString entry = folder.filePath(name);
        QFile file(entry);
        if (!file.open(QIODevice::ReadOnly) || file.size() > 65536)
            continue;
        nlohmann::json record;
        try {
            record = nlohmann::json::parse(file.readAll().toStdString());
        } catch (const std::exception&) {
            removeQuietly(entry);  // a torn entry written by a crash names nothing
            continue;
        }
        file.close();
        const auto pid = record.value("pid", 0LL);
        // A snapshot of a process that still runs is still in use.
        if (pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        const QString snapshot = QString::fromStdString(record.value("snapshot", std::string()));
        // Only our own hidden snapshot names are ever removed.
        if (QFileInfo(snapshot).fileName().startsWith(snapshotPrefix) && exists(snapshot)) {
            removeQuietly(snapshot);
            ++removed;
        }
        removeQuietly(entry);
    }
    return removed;
}

APFSSnapshotRecord createSnapshot(const QString& path, const std::optional<QString>& folder, const QString& ledger)
{
    // Snapshots a crash left behind go before this process takes its own.
    static std::once_flag leftovers;
    std::call_once(leftovers, [&] { removeLeftoverSnapshots(ledger); });

    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw APFSClonerError::fileNotFound(path);
    if (!S_ISREG(status.st_mode))
        throw APFSClonerError::packageOrDirectoryNotSupported(path);
    const std::int64_t size = std::int64_t(status.st_size);
    const double modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;

    const QUuid id = QUuid::createUuid();
    const QString name = snapshotPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('-') +
                         QFileInfo(path).fileName();
    QString place = QFileInfo(path).absolutePath();
    if (folder && QFileInfo(*folder).isDir() && areOnSameDevice(path, *folder))
        place = *folder;
    const QString snapshot = QDir(place).filePath(name);
    SafeSpecManager::shared().suppress(standardized(snapshot), snapshotSuppression);

    // The ledger entry comes first, so no crash can leave an unlisted clone.
    const QString entry = entryPath(ledger, id);
    FileSystem::createPrivateFolder(snapshotLedger(ledger));
    const nlohmann::json record{{"snapshot", snapshot.toStdString()},
                                {"original", path.toStdString()},
                                {"pid", std::int64_t(::getpid())}};
    writeReplacing(QByteArray::fromStdString(record.dump()), entry, 0600);
    try {
        clone(path, snapshot);
    } catch (...) {
        removeQuietly(entry);
        throw;
    }
    setModified(snapshot, modified);
    return {id, path, snapshot, size, modified, now()};
}

void restoreSnapshot(const APFSSnapshotRecord& record)
{
    if (!exists(record.snapshotURL))
        throw APFSClonerError::fileNotFound(record.snapshotURL);
    SafeSpecManager::shared().suppress(standardized(record.originalURL), restoreSuppression);
    const QString folder = QFileInfo(record.originalURL).absolutePath();
    const QString temporary =
        QDir(folder).filePath(restorePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
    SafeSpecManager::shared().suppress(standardized(temporary), restoreSuppression);
    struct Cleanup {
        QString path;
        ~Cleanup() { removeQuietly(path); }
    } cleanup{temporary};

    bool filled = false;
    if (areOnSameDevice(record.snapshotURL, folder)) {
        try {
            clone(record.snapshotURL, temporary);
            filled = true;
        } catch (const APFSClonerError&) {
            removeQuietly(temporary);  // a clone refused by the file system: copy instead
        }
    }
    if (!filled && !QFile::copy(record.snapshotURL, temporary))
        throw SystemError(EIO, QStringLiteral("copy ") + record.snapshotURL);
    // One rename replaces the file whole, or puts it back when it was deleted.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(record.originalURL).constData()) != 0)
        throw SystemError(errno, QStringLiteral("restore ") + record.originalURL);
    setModified(record.originalURL, record.originalMTime);
}

void purgeSnapshot(const APFSSnapshotRecord& record, const QString& ledger)
{
    if (QFileInfo(record.snapshotURL).fileName().startsWith(snapshotPrefix))
        removeQuietly(record.snapshotURL);
    removeQuietly(entryPath(ledger, record.id));
}

} // namespace APFSCloner

SafetySnapshot::SafetySnapshot(const QString& path, const QString& ledger)
    : m_record(APFSCloner::createSnapshot(path, std::nullopt, ledger)), m_ledger(ledger)
{
}

SafetySnapshot::~SafetySnapshot()
{
    APFSCloner::purgeSnapshot(m_record, m_ledger);
}
