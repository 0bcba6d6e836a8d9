// The steps the file operation service's parts share: the name rules
// (" 2", " (Restored)", the stem and suffix), the suppression of the
// indexer's watch before a write, one item's move and restore, the undo
// stacks, and the record of one running batch. Only the service's own
// source files include it.
#pragma once

#include "files/FileOperationManager.h"

#include "Platform/Error.h"
#include "Platform/FileClone.h"
#include "Platform/FileMove.h"
#include "Platform/FileSystem.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemError.h"
#include "Platform/Trash.h"
#include "cleanup/SafetySnapshot.h"
#include "components/StringTable.h"
#include "files/ZipArchiveWriter.h"
#include "index/SafeSpecManager.h"
#include "prefs/CoreNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace FileOperationSteps {

inline constexpr double writeSuppression = 30;
inline constexpr double archiveSuppression = 15;

inline const QStringList& protectedPackageExtensions() {
    static const QStringList extensions{"photolibrary",   "photoslibrary", "aplibrary",           "imovielibrary",
                                        "finalcutlibrary", "fcpbundle",     "migratedphotolibrary", "migratedaplibrary"};
    return extensions;
}

using FileSystem::exists;

// The time a record is made, in seconds since 1970. No two records of the
// process share one: two operations within one clock tick (a quick machine,
// or a slow one whose clock is coarse) still have their order in their times.
inline double now() {
    static std::atomic<qint64> last{0};
    const qint64 clock = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
    qint64 previous = last.load();
    qint64 stamp = std::max(clock, previous + 1);
    while (!last.compare_exchange_weak(previous, stamp)) stamp = std::max(clock, previous + 1);
    return double(stamp) / 1e6;
}

// The name split as the operations read it: "a.tar.gz" is "a.tar" + ".gz".
inline std::pair<QString, QString> stemAndSuffix(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

inline QString joined(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? u'/' + name : folder + u'/' + name;
}

inline QString lastComponentOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? clean : clean.section(u'/', -1);
}

inline void postMoved(const QString& from, const QString& to) {
    NotificationCenter::defaultCenter().post(CoreNotifications::didMoveOrRenameFile,
                                             {{CoreNotifications::oldPathKey, from}, {CoreNotifications::newPathKey, to}});
}

// A new batch goes on top; past the limit the oldest goes. Failed records
// of an undo come back without trimming (`trim` false).
template <typename Record>
inline void pushBatch(std::vector<std::vector<Record>>& stack, std::vector<QUuid>& ids, std::vector<Record> batch, const QUuid& id,
               bool trim = true) {
    if (batch.empty()) return;
    stack.push_back(std::move(batch));
    ids.push_back(id);
    while (trim && stack.size() > std::size_t(FileOperationManager::maxUndoHistory)) {
        stack.erase(stack.begin());
        ids.erase(ids.begin());
    }
}

// Takes the batch named `id` (null: the newest) off its stack; empty when
// it is not there.
template <typename Record>
std::vector<Record> takeBatch(std::vector<std::vector<Record>>& stack, std::vector<QUuid>& ids, const QUuid& id) {
    if (stack.empty()) return {};
    std::size_t index = stack.size() - 1;
    if (!id.isNull()) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end()) return {};
        index = std::size_t(found - ids.begin());
    }
    std::vector<Record> batch = std::move(stack[index]);
    stack.erase(stack.begin() + qsizetype(index));
    ids.erase(ids.begin() + qsizetype(index));
    return batch;
}

// True when both paths name one item (device and inode), whatever their spelling.
inline bool sameItem(const QString& a, const QString& b) {
    const std::optional<FileInfo> first = FileSystem::info(a);
    const std::optional<FileInfo> second = first ? FileSystem::info(b) : std::nullopt;
    return first && second && first->device == second->device && first->inode == second->inode;
}

// Each suppression call rewrites the whole suppression ledger, so a batch
// that suppressed item by item cost n ledgers of up to 2n entries. Batches
// suppress the paths of the next `suppressionChunk` items in one call; an
// item suppresses its own paths again only when they are not all held for
// most of the 30 s any more (a slow chunk) or it ends up under another name.
inline constexpr std::size_t suppressionChunk = 64;

inline void suppressBeforeWriting(const QStringList& paths) {
    SafeSpecManager& suppression = SafeSpecManager::shared();
    const double wanted = SafeSpecManager::systemClock() + writeSuppression - 5;
    const bool held = std::all_of(paths.begin(), paths.end(), [&](const QString& path) {
        const std::optional<double> deadline = suppression.suppressionDeadline(path);
        return deadline && *deadline >= wanted;
    });
    if (!held) suppression.suppress(paths, writeSuppression);
}

// Before item `i` of a batch: at the start of each chunk, the paths the
// chunk's items will write under their own names, target before source.
inline void suppressChunk(std::size_t i, std::size_t count, const std::function<QStringList(std::size_t)>& pathsOf) {
    if (i % suppressionChunk != 0) return;
    QStringList paths;
    for (std::size_t j = i; j < std::min(count, i + suppressionChunk); ++j) paths << pathsOf(j);
    SafeSpecManager::shared().suppress(paths, writeSuppression);
}

// Moves without replacing; a folder that cannot be renamed across file
// systems is copied and then removed.
inline void moveItem(const QString& from, const QString& to) {
    try {
        FileMove::moveNoReplace(from, to);
    } catch (const SystemError& error) {
        const std::optional<FileInfo> facts = FileSystem::info(from);
        const bool folder = facts && !facts->isFile && QFileInfo(from).isDir() && !QFileInfo(from).isSymLink();
        if (error.code() != EXDEV || !folder) throw;
        FileOperationManager::copyItem(from, to);
        QDir(from).removeRecursively();
    }
}

// Puts one item back at `original` (a trashed one from the Trash, a moved
// one from where it went), with the " (Restored)" names when that is taken
// and its folder made again when it is gone. Gives where it went; throws.
inline QString restoreOne(bool moves, const QString& from, const QString& original) {
    QString destination = original;
    if (exists(destination)) destination = FileOperationManager::resolveCollisionPath(destination);
    FileSystem::makeFolder(QFileInfo(destination).absolutePath());
    // A name taken between the check and the move takes the next clash name.
    for (int attempt = 0;; ++attempt) {
        // Where it goes, then (a move) where it is.
        suppressBeforeWriting(moves ? QStringList{destination, from} : QStringList{destination});
        try {
            if (moves) {
                moveItem(from, destination);
            } else {
                Trash::restore(from, destination);
            }
            return destination;
        } catch (const SystemError& error) {
            if (error.code() != EEXIST || attempt >= 3) throw;
            destination = FileOperationManager::resolveCollisionPath(original);
        }
    }
}

inline FileOperationError noSelectionError() {
    return FileOperationError{20, StringTable::localized(QStringLiteral("No items selected to group into a new folder"))};
}

inline FileOperationError unmadeFolderError(const QString& folder) {
    return FileOperationError{
        0, StringTable::formatted(QStringLiteral("Could not create the folder “%@”."), {lastComponentOf(folder)})};
}

enum class MoveStep { moved, alreadyThere, refused };

// Moves one item into `folder` (which exists) under its name, or " 2", " 3",
// ... when that is taken; `target` gets where it went. A media library is
// refused; throws when the move fails.
inline MoveStep moveOne(const QString& item, const QString& folder, QString& target) {
    const QString path = QDir::cleanPath(item);
    if (protectedPackageExtensions().contains(QFileInfo(path).suffix().toLower())) return MoveStep::refused;
    target = joined(folder, lastComponentOf(path));
    // Already there: the same item under the target's name (device and
    // inode), never a name that merely differs in letter case.
    if (target == path || sameItem(path, target)) return MoveStep::alreadyThere;
    if (exists(target)) target = FileOperationManager::resolveMoveCollisionPath(target);
    if (!exists(path))
        throw TallowmereError(StringTable::formatted(QStringLiteral("“%@” is no longer there."), {lastComponentOf(path)}));
    for (int attempt = 0;; ++attempt) {
        // The target, then the item itself.
        suppressBeforeWriting(QStringList{target, path});
        try {
            moveItem(path, target);
            return MoveStep::moved;
        } catch (const SystemError& error) {
            // Taken between the check and the move: the next free name.
            if (error.code() != EEXIST || attempt >= 3) throw;
            target = FileOperationManager::resolveMoveCollisionPath(target);
        }
    }
}

// Copies a regular file into a file this call creates (O_EXCL); on failure
// that file goes again.
inline void copyRegularFile(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw SystemError(errno, QStringLiteral("open %1").arg(lastComponentOf(from)));
    struct stat facts {};
    ::fstat(in, &facts);
    const QByteArray target = QFile::encodeName(to);
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, facts.st_mode & 0777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        throw SystemError(code, QStringLiteral("create %1").arg(lastComponentOf(to)));
    }
    char buffer[256 * 1024];
    int failure = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = errno;
        if (got <= 0) break;
        for (ssize_t done = 0; done < got && !failure;) {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) failure = errno;
            else done += put;
        }
        if (failure) break;
    }
    ::close(in);
    if (::close(out) != 0 && !failure) failure = errno;
    if (failure) {
        ::unlink(target.constData());
        throw SystemError(failure, QStringLiteral("copy %1").arg(lastComponentOf(from)));
    }
}

} // namespace FileOperationSteps

struct FileOperationManager::Batch {
    quint64 generation = 0;
    QString label;
    qint64 total = 0;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> gone;
};
