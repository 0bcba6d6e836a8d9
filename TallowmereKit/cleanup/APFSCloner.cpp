// Clone consolidation of exact duplicates.
#include "cleanup/APFSCloner.h"

#include "Platform/FileAttributes.h"
#include "Platform/FileClone.h"
#include "Platform/FileMetadata.h"
#include "Platform/FileMove.h"
#include "Platform/IntentLedger.h"
#include "Platform/ReadableFile.h"
#include "Platform/StringTable.h"
#include "Platform/SystemError.h"
#include "Platform/FileTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <memory>

// A second number of 0 can mean that the destination's folder could not be examined: clone()
// passes 0 in that case.
APFSClonerError APFSClonerError::notOnSameDevice(std::uint64_t keeperDev, std::uint64_t dupeDev)
{
    return {Case::notOnSameDevice,
            StringTable::formatted(QStringLiteral("Files reside on different filesystem volumes (devices %llu vs %llu); "
                                                  "APFS clone requires the same APFS container."),
                                   {qint64(keeperDev), qint64(dupeDev)})};
}
APFSClonerError APFSClonerError::fileNotFound(const QString& path)
{
    return {Case::fileNotFound, QStringLiteral("File not found at: %1").arg(path)};
}
APFSClonerError APFSClonerError::syscallFailed(int code, const QString& message)
{
    return {Case::syscallFailed,
            StringTable::formatted(QStringLiteral("clonefile syscall failed (%d): %@"), {qint64(code), message}), code};
}
// Only errors that speak about the volume as a whole give true. A full disk (ENOSPC) or a refused
// permission (EACCES) gives false, because another pair of files on the same volume may still
// work.
bool APFSClonerError::volumeCannotShare() const noexcept
{
    switch (m_case) {
    case Case::notOnSameDevice:
    case Case::unsupportedPlatform: return true;
    case Case::syscallFailed:
        // What the clone ioctl answers on a file system without shared blocks.
        return m_code == EOPNOTSUPP || m_code == ENOTSUP || m_code == EXDEV || m_code == EINVAL || m_code == ENOTTY ||
               m_code == ENOSYS;
    default: return false;
    }
}
APFSClonerError APFSClonerError::sizeMismatch(std::int64_t keeperSize, std::int64_t dupeSize)
{
    return {Case::sizeMismatch, QStringLiteral("File size mismatch: keeper is %1 bytes, duplicate is %2 bytes.")
                                    .arg(keeperSize)
                                    .arg(dupeSize)};
}
APFSClonerError APFSClonerError::contentMismatch(const QString& detail)
{
    return {Case::contentMismatch, QStringLiteral("Content verification failed: %1").arg(detail)};
}
APFSClonerError APFSClonerError::metadataPreservationFailed(const QString& detail)
{
    return {Case::metadataPreservationFailed,
            QStringLiteral("Duplicate metadata preservation verification failed: %1").arg(detail)};
}
APFSClonerError APFSClonerError::packageOrDirectoryNotSupported(const QString& path)
{
    return {Case::packageOrDirectoryNotSupported,
            QStringLiteral("Consolidation does not support packages or directories: %1").arg(path)};
}

namespace APFSCloner {
namespace {

// Thrown for the comparison before the swap and for the one after it. In both cases the
// duplicate's name holds its own file again when the caller sees the error.
const QString contentMismatchDetail =
    QStringLiteral("Files do not have identical byte contents. Consolidation aborted to prevent data loss.");

// Looks at the name itself and does not follow a symbolic link, so the recovery judges what really
// lies at the temporary and duplicate names.
std::optional<struct stat> lstatOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// Built on the first call and handed out by reference, so setLedgerFolder() writes straight into
// it. Nothing locks it: set the folder before other threads start consolidating.
QString& ledgerOverride()
{
    static QString folder;
    return folder;
}

// Follows symbolic links, unlike lstatOf(): type, size, device and inode are those of the file a
// link points to.
std::optional<struct stat> statOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

// Losing a "user." attribute fails a consolidation. Attributes of other namespaces, such as
// "security.", may be refused without an error, since an ordinary process often has no right to
// set them.
bool isUserAttribute(const QString& name)
{
    return name.startsWith(QLatin1String("user."));
}

// Removes the temporary file on every way out.
struct TemporaryName {
    // Clearing the path disarms the destructor. After a successful swap this name holds the old
    // duplicate, so the same unlink that cleans up after errors also removes the old file.
    QString path;
    ~TemporaryName()
    {
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
};

// The mask keeps the permission bits with setuid, setgid and sticky and drops the file type:
// 0100644 becomes 0644. Failures are not reported here; consolidate() reads the modification time
// back at the end.
void setTimesAndMode(const QString& path, const struct stat& snapshot)
{
    const struct timespec times[2] = {snapshot.st_atim, snapshot.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
    ::chmod(QFile::encodeName(path).constData(), snapshot.st_mode & 07777);
}

// Cuts nanoseconds to whole milliseconds: 5 s and 123456789 ns give 5123. Dates made here must be
// compared with each other, not with the raw times.
QDateTime dateOf(const struct timespec& time)
{
    return QDateTime::fromMSecsSinceEpoch(std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

std::function<void()>& beforeSwapHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setLedgerFolder(const QString& folder)
{
    ledgerOverride() = folder;
}

QString ledgerFolder()
{
    return ledgerOverride();
}

void setBeforeSwapHook(std::function<void()> hook)
{
    beforeSwapHook() = std::move(hook);
}

// Searching backwards from position 0 can match at the start only, so a name with the prefix
// further in is not taken for one of ours.
bool isOwnTemporaryName(const std::string& name)
{
    // ".tallowmere-clone-", "-snapshot-", "-restore-", "-move-".
    return name.rfind(".tallowmere-", 0) == 0;
}

// False also when either file cannot be examined, so false does not prove that the devices differ.
bool areOnSameDevice(const QString& pathA, const QString& pathB)
{
    const auto a = statOf(pathA);
    const auto b = a ? statOf(pathB) : std::nullopt;
    return a && b && a->st_dev == b->st_dev;
}

// A quick test without reading any contents: size and bytes are left to consolidate().
bool canConsolidate(const QString& keeper, const QString& duplicate)
{
    const auto k = statOf(keeper), d = statOf(duplicate);
    if (!k || !d || !S_ISREG(k->st_mode) || !S_ISREG(d->st_mode))
        return false;
    // Compares the paths as text after cleaning, so "/a/./b" equals "/a/b". Two hard links to one
    // file pass this test; consolidate() recognises them by their inode.
    if (QDir::cleanPath(QFileInfo(keeper).absoluteFilePath()) == QDir::cleanPath(QFileInfo(duplicate).absoluteFilePath()))
        return false;
    return k->st_dev == d->st_dev;
}

void clone(const QString& source, const QString& destination)
{
    const auto from = statOf(source);
    if (!from)
        throw APFSClonerError::fileNotFound(source);
    // The destination need not exist yet, so its folder tells which device the clone would land
    // on.
    const auto folder = statOf(QFileInfo(destination).absolutePath());
    if (!folder || folder->st_dev != from->st_dev)
        throw APFSClonerError::notOnSameDevice(std::uint64_t(from->st_dev), folder ? std::uint64_t(folder->st_dev) : 0);
    if (const int error = FileClone::clone(source, destination))
        throw APFSClonerError::syscallFailed(error, SystemError::describe(error));
}

bool areContentsIdentical(const QString& pathA, const QString& pathB, std::int64_t size)
{
    return ReadableFile::sameContents(pathA, pathB, qint64(size));
}

void copyExtendedAttributes(const QString& from, const QString& to)
{
    FileMetadata::copy(from, to);
}

// Both the writing and the settling side resolve their folder here, so an empty setting leads both
// to the same ledger.
QString cloneLedger(const QString& ledger)
{
    return ledger.isEmpty() ? IntentLedger::named(QStringLiteral("PendingClones")).folder() : ledger;
}

QStringList finishInterruptedConsolidations(const QString& ledger)
{
    QStringList done;
    for (const auto& entry : IntentLedger(cloneLedger(ledger.isEmpty() ? ledgerFolder() : ledger)).leftovers()) {
        const QString duplicate = entry.record.value(QStringLiteral("duplicate")).toString();
        const QString temporary = entry.record.value(QStringLiteral("temporary")).toString();
        const auto inode = std::uint64_t(entry.record.value(QStringLiteral("inode")).toInteger());
        // A record without a size gives -1, which no real file has, so such an entry never moves a
        // file back to the duplicate's name.
        const std::int64_t size = entry.record.value(QStringLiteral("size")).toInteger(-1);
        // Dropped before anything is settled, so an entry is tried once and a malformed one does
        // not return on the next run.
        IntentLedger::remove(entry.path);
        // Only our own temporary names are ever touched.
        if (duplicate.isEmpty() || !QFileInfo(temporary).fileName().startsWith(temporaryPrefix))
            continue;
        const auto held = lstatOf(temporary);
        // Nothing lies at the temporary name: the run ended before the clone was made or after the
        // file was removed.
        if (!held)
            continue;
        const auto current = lstatOf(duplicate);
        if (!current) {
            // The duplicate's name is empty: whichever copy lies at the
            // temporary name goes back to it.
            if (held->st_size == size) {
                try {
                    FileMove::moveNoReplace(temporary, duplicate);
                    done.append(QStringLiteral("put %1 back").arg(duplicate));
                } catch (const std::exception&) {
                    // Left where it is: it may be the only copy.
                }
            }
            // Also reached when the size differs from the recorded one or the move failed; the
            // temporary file then stays on disk.
            continue;
        }
        // The recorded inode is the old duplicate's. With 812 recorded, finding 812 at the
        // temporary name means the swap took place, while 990 means the clone never left that name
        // and can go without a comparison.
        if (std::uint64_t(held->st_ino) == inode && !areContentsIdentical(temporary, duplicate, held->st_size)) {
            // Killed after the swap, and the old duplicate differs from the
            // clone (edited in between): the old one comes back.
            if (FileClone::exchange(temporary, duplicate) != 0)
                continue;
        }
        ::unlink(QFile::encodeName(temporary).constData());
        // The file just unlinked was a clone that never took its place, a clone swapped back out,
        // or an old duplicate whose bytes the clone also holds.
        done.append(QStringLiteral("removed the clone left beside %1").arg(duplicate));
    }
    return done;
}

// The duplicate's name is not touched until the exchange, so an exception before that costs no
// more than the temporary file. The checks after the second comparison report a failure with the
// clone already in place.
ReclaimedCloneRecord consolidate(const QString& keeper, const QString& duplicate)
{
    // A path that cannot be examined is reported here like a directory; the fileNotFound errors
    // below are for a file that vanishes in between.
    for (const auto& path : {keeper, duplicate}) {
        const auto status = statOf(path);
        if (!status || !S_ISREG(status->st_mode))
            throw APFSClonerError::packageOrDirectoryNotSupported(path);
    }
    const auto k = statOf(keeper);
    if (!k)
        throw APFSClonerError::fileNotFound(keeper);
    // This snapshot is the reference for the rest of the run: inode and size for the ledger and
    // the check after the swap, times and mode for the clone.
    const auto d = statOf(duplicate);
    if (!d)
        throw APFSClonerError::fileNotFound(duplicate);
    if (k->st_dev != d->st_dev)
        throw APFSClonerError::notOnSameDevice(std::uint64_t(k->st_dev), std::uint64_t(d->st_dev));
    if (k->st_size != d->st_size)
        throw APFSClonerError::sizeMismatch(k->st_size, d->st_size);

    ReclaimedCloneRecord record{QUuid::createUuid(), keeper, duplicate, 0, dateOf(d->st_mtim), {}, false};
    // Listed now, because after the swap the duplicate's name leads to the clone.
    const QStringList attributes = FileAttributes::list(duplicate);

    // The devices are already known to be equal, so an equal inode means two hard links to one
    // file. There is nothing to gain, and the record goes back with 0 reclaimed bytes.
    if (k->st_ino == d->st_ino) {
        record.timestamp = QDateTime::currentDateTime();
        return record;
    }
    const std::int64_t size = d->st_size;
    if (!areContentsIdentical(keeper, duplicate, size))
        throw APFSClonerError::contentMismatch(contentMismatchDetail);

    // Placed in the duplicate's folder because two names can be exchanged only within one file
    // system. The fresh UUID keeps parallel runs apart.
    TemporaryName temporary{QFileInfo(duplicate).absolutePath() + QLatin1Char('/') + temporaryPrefix +
                            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()};
    // Named in the ledger before it exists, so a kill never leaves a clone
    // that nothing settles.
    struct LedgerEntry {
        QString path;
        // Runs on return and on exceptions alike, so an entry outlives this function only when the
        // process ends abruptly.
        ~LedgerEntry() { IntentLedger::remove(path); }
    } ledgerEntry{IntentLedger(cloneLedger(ledgerFolder())).add(
        {{QStringLiteral("duplicate"), duplicate},
         {QStringLiteral("temporary"), temporary.path},
         {QStringLiteral("inode"), qint64(d->st_ino)},
         {QStringLiteral("size"), qint64(d->st_size)}})};
    clone(keeper, temporary.path);
    // Every attribute the duplicate had (tags, ACLs, labels), its owner,
    // group, mode and dates: the clone stands in for it whole.
    const auto carried = FileMetadata::copy(duplicate, temporary.path);
    // Checked before the swap, while giving up still leaves the duplicate as it was.
    if (!carried.ownerKept)
        throw APFSClonerError::metadataPreservationFailed(QStringLiteral("Owner could not be preserved."));
    for (const QString& name : carried.attributesRefused)
        if (isUserAttribute(name))
            throw APFSClonerError::metadataPreservationFailed(
                QStringLiteral("Extended attribute %1 missing after consolidation.").arg(name));
    // The snapshot was taken before the byte comparison, so the clone does not get an access time
    // caused by our own reading.
    setTimesAndMode(temporary.path, *d);

    // The swap is one step; the old duplicate then lies at the temporary
    // name, and is compared with the clone once more, so that an edit made
    // to it since the comparison above is never lost: on a mismatch the
    // names are swapped back and nothing changed.
    if (beforeSwapHook())
        beforeSwapHook()();
    if (const int error = FileClone::exchange(temporary.path, duplicate))
        throw SystemError(error, QStringLiteral("swap %1").arg(duplicate));
    // An editor that saves by renaming leaves another inode here, one that writes in place leaves
    // another size or other bytes. Each of these counts as an edit, as does a file that can no
    // longer be examined.
    const auto old = statOf(temporary.path);
    if (!old || old->st_ino != d->st_ino || old->st_size != size ||
        !areContentsIdentical(temporary.path, duplicate, size)) {
        if (const int error = FileClone::exchange(temporary.path, duplicate)) {
            temporary.path.clear();  // the old duplicate must survive under its temporary name
            throw SystemError(error, QStringLiteral("swap back %1").arg(duplicate));
        }
        // The names are back as they were, so the temporary name holds the clone again and its
        // destructor removes that.
        throw APFSClonerError::contentMismatch(contentMismatchDetail);
    }
    // Times again: the swap itself may touch them on some file systems.
    setTimesAndMode(duplicate, *d);

    const auto now = statOf(duplicate);
    if (!now)
        throw APFSClonerError::fileNotFound(duplicate);
    if (!FileTime::same(record.originalMTime, dateOf(now->st_mtim)))
        throw APFSClonerError::metadataPreservationFailed(QStringLiteral("Modification date could not be preserved."));
    // Compares names, not values, against the list taken before the clone was made.
    const auto present = FileAttributes::list(duplicate);
    for (const auto& name : attributes)
        if (!present.contains(name) && isUserAttribute(name))
            throw APFSClonerError::metadataPreservationFailed(
                QStringLiteral("Extended attribute %1 missing after consolidation.").arg(name));
    record.reclaimedBytes = size;
    record.timestamp = QDateTime::currentDateTime();
    // On leaving, the destructor unlinks the old duplicate at the temporary name; its blocks can
    // be freed only from then on.
    return record;
}

} // namespace APFSCloner
