/*
 * Keeps a hidden clone of a file beside a ledger entry that describes it, so the file can be put
 * back. Creating writes the entry and then the clone, restoring fills a temporary file and renames
 * it over the original, and purging removes the clone and then the entry. A SafetySnapshot object
 * ties creation and purge to a scope. When a process ends before the purge, the entry stays, and
 * the leftover functions list, restore, discard or age out what it names. The entry's file name is
 * the snapshot's id, which is how a purge finds it.
 */
#include "cleanup/SafetySnapshot.h"

#include "index/SafeSpecManager.h"
#include "Platform/AppPaths.h"
#include "Platform/FileMetadata.h"
#include "Platform/FileSystem.h"
#include "Platform/IntentLedger.h"
#include "Platform/PathText.h"
#include "Platform/ReadableFile.h"
#include "Platform/SystemError.h"
#include "Platform/Trash.h"
#include "Platform/WriteReplacing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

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
    // Split into seconds and nanoseconds: 12.25 gives 12 and 250000000. Rounding down keeps the
    // nanoseconds from going negative before 1970, where -0.5 gives -1 and 500000000. UTIME_OMIT
    // leaves the access time alone.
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

namespace {

APFSSnapshotRecord recordOf(const QString& entry, const QJsonObject& json)
{
    APFSSnapshotRecord record;
    // The id is read back from the name entryPath gave the entry. A name that is no UUID gives a
    // null id, which callers test for; missing keys become empty text or 0.
    record.id = QUuid::fromString(QFileInfo(entry).fileName());
    record.originalURL = json.value(QStringLiteral("original")).toString();
    record.snapshotURL = json.value(QStringLiteral("snapshot")).toString();
    record.byteSize = json.value(QStringLiteral("size")).toInteger();
    record.originalMTime = json.value(QStringLiteral("modified")).toDouble();
    record.timestamp = json.value(QStringLiteral("taken")).toDouble();
    return record;
}

// Only our own hidden snapshot names are ever removed or restored from.
bool isOurSnapshot(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(snapshotPrefix) && exists(path);
}

} // namespace

QList<LeftoverSnapshot> leftoverSnapshots(const QString& ledger)
{
    QList<LeftoverSnapshot> found;
    const IntentLedger records(snapshotLedger(ledger));
    for (const auto& entry : records.leftovers()) {
        LeftoverSnapshot leftover{recordOf(entry.path, entry.record), 0, false};
        if (leftover.record.id.isNull())
            continue;
        if (!isOurSnapshot(leftover.record.snapshotURL)) {
            IntentLedger::remove(entry.path);  // nothing left to offer
            continue;
        }
        // 0 until a sweep has marked the entry.
        leftover.leftSince = entry.record.value(QStringLiteral("leftSince")).toDouble(0);
        leftover.originalExists = exists(leftover.record.originalURL);
        found.append(leftover);
    }
    return found;
}

std::optional<QString> restoreLeftoverSnapshot(const QUuid& id, const QString& ledger, const QString& homeTrash)
{
    for (const auto& leftover : leftoverSnapshots(ledger)) {
        if (leftover.record.id != id)
            continue;
        std::optional<Trash::TrashedItem> kept;
        // A present original that differs from the snapshot goes to the trash first, so the
        // restore does not destroy newer contents. With equal contents there is nothing to keep.
        if (exists(leftover.record.originalURL) && !ReadableFile::sameContents(leftover.record.originalURL, leftover.record.snapshotURL))
            kept = Trash::moveToTrash(leftover.record.originalURL, homeTrash);
        try {
            restoreSnapshot(leftover.record);
        } catch (...) {
            // The restore failed, so the original comes back from the trash before the error goes
            // on to the caller.
            if (kept)
                Trash::restore(kept->trashedPath, leftover.record.originalURL);
            throw;
        }
        // Only after a successful restore; a failed one leaves the snapshot on offer for another
        // try.
        purgeSnapshot(leftover.record, ledger);
        return kept ? std::optional<QString>(kept->trashedPath) : std::nullopt;
    }
    // No leftover has this id. Discarding an unknown id, by contrast, does nothing.
    throw APFSClonerError::fileNotFound(id.toString(QUuid::WithoutBraces));
}

void discardLeftoverSnapshot(const QUuid& id, const QString& ledger)
{
    for (const auto& leftover : leftoverSnapshots(ledger))
        if (leftover.record.id == id)
            purgeSnapshot(leftover.record, ledger);
}

LeftoverSweep sweepLeftoverSnapshots(const QString& ledger, double retentionDays, double now)
{
    // The parameter hides the function of the same name, hence the qualified call. A negative
    // value asks for the current time.
    if (now < 0)
        now = APFSCloner::now();
    LeftoverSweep sweep;
    const IntentLedger records(snapshotLedger(ledger));
    for (const auto& entry : records.leftovers()) {
        const APFSSnapshotRecord record = recordOf(entry.path, entry.record);
        if (record.id.isNull() || !isOurSnapshot(record.snapshotURL)) {
            IntentLedger::remove(entry.path);
            continue;
        }
        double since = entry.record.value(QStringLiteral("leftSince")).toDouble(0);
        // The retention period runs from the first sweep that sees the leftover, not from when the
        // snapshot was taken. With 7 days, one marked at second 1000 is due once the time passes
        // 1000 + 604800 = 605800. A newly marked one is counted under `kept` as well when it
        // stays.
        if (since <= 0) {
            QJsonObject marked = entry.record;
            marked.insert(QStringLiteral("leftSince"), now);
            records.update(entry.path, marked);  // keeps the dead owner: still a leftover
            since = now;
            ++sweep.newlyKept;
        }
        // While the original is missing the snapshot is kept whatever its age, since it may be the
        // only copy left.
        if (exists(record.originalURL) && now - since > retentionDays * 86400) {
            purgeSnapshot(record, ledger);
            ++sweep.removed;
        } else {
            ++sweep.kept;
        }
    }
    return sweep;
}

APFSSnapshotRecord createSnapshot(const QString& path, const std::optional<QString>& folder, const QString& ledger)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw APFSClonerError::fileNotFound(path);
    if (!S_ISREG(status.st_mode))
        throw APFSClonerError::packageOrDirectoryNotSupported(path);
    const std::int64_t size = std::int64_t(status.st_size);
    const double modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;

    const QUuid id = QUuid::createUuid();
    // The name has a UUID of its own, different from `id`; only the ledger entry links the two.
    const QString name = snapshotPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('-') +
                         QFileInfo(path).fileName();
    QString place = QFileInfo(path).absolutePath();
    // A clone cannot cross volumes, so the requested folder is used only if it exists on the
    // file's own device. Otherwise the snapshot goes beside the file.
    if (folder && QFileInfo(*folder).isDir() && areOnSameDevice(path, *folder))
        place = *folder;
    const QString snapshot = QDir(place).filePath(name);
    // Before the clone exists, so its appearance is already covered.
    SafeSpecManager::shared().suppress(standardized(snapshot), snapshotSuppression);

    // The ledger entry comes first, so no crash can leave an unlisted clone.
    const QString entry = entryPath(ledger, id);
    const IntentLedger records(snapshotLedger(ledger));
    if (!records.update(entry, {{QStringLiteral("snapshot"), snapshot},
                                {QStringLiteral("original"), path},
                                {QStringLiteral("size"), qint64(size)},
                                {QStringLiteral("modified"), modified},
                                {QStringLiteral("taken"), now()},
                                {QStringLiteral("pid"), qint64(::getpid())}}))
        throw SystemError(errno ? errno : EIO, QStringLiteral("record the snapshot of ") + path);
    try {
        clone(path, snapshot);
    } catch (...) {
        // No clone was made, so the entry goes too instead of lingering as a leftover that names
        // nothing.
        removeQuietly(entry);
        throw;
    }
    // A clone shares the bytes only: the file's tags, access lists and owner
    // are kept with it, so a restore gives them back too.
    FileMetadata::copy(path, snapshot);
    // Uses the time read before cloning, so the snapshot carries the original's own modification
    // time.
    setModified(snapshot, modified);
    return {id, path, snapshot, size, modified, now()};
}

void restoreSnapshot(const APFSSnapshotRecord& record)
{
    if (!exists(record.snapshotURL))
        throw APFSClonerError::fileNotFound(record.snapshotURL);
    SafeSpecManager::shared().suppress(standardized(record.originalURL), restoreSuppression);
    const QString folder = QFileInfo(record.originalURL).absolutePath();
    // In the original's folder, because the rename at the end works only within one volume.
    const QString temporary =
        QDir(folder).filePath(restorePrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
    SafeSpecManager::shared().suppress(standardized(temporary), restoreSuppression);
    // Removes the temporary file on any way out by exception. After the rename its name no longer
    // exists, so the unlink has no effect.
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
            // The name must also be free again, because QFile::copy refuses to overwrite an
            // existing file.
            removeQuietly(temporary);  // a clone refused by the file system: copy instead
        }
    }
    if (!filled && !QFile::copy(record.snapshotURL, temporary))
        throw SystemError(EIO, QStringLiteral("copy ") + record.snapshotURL);
    // Done before the rename, so the file appears under its real name with its metadata already in
    // place.
    FileMetadata::copy(record.snapshotURL, temporary);
    // One rename replaces the file whole, or puts it back when it was deleted.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(record.originalURL).constData()) != 0)
        throw SystemError(errno, QStringLiteral("restore ") + record.originalURL);
    setModified(record.originalURL, record.originalMTime);
}

void purgeSnapshot(const APFSSnapshotRecord& record, const QString& ledger)
{
    // The name check keeps a damaged record from deleting an ordinary file. The clone goes before
    // its entry: a stop in between leaves an entry without a clone, which the next listing or
    // sweep drops, rather than an unlisted clone.
    if (QFileInfo(record.snapshotURL).fileName().startsWith(snapshotPrefix))
        removeQuietly(record.snapshotURL);
    removeQuietly(entryPath(ledger, record.id));
}

} // namespace APFSCloner

// If creating the snapshot throws, the object never exists and its destructor does not run.
SafetySnapshot::SafetySnapshot(const QString& path, const QString& ledger)
    : m_record(APFSCloner::createSnapshot(path, std::nullopt, ledger)), m_ledger(ledger)
{
}

SafetySnapshot::~SafetySnapshot()
{
    // Runs on normal exit and on an exception alike, so a caller that wants the old contents back
    // must restore before the object goes out of scope.
    APFSCloner::purgeSnapshot(m_record, m_ledger);
}
