// The file operation service: batches on a worker thread, bookkeeping on the
// GUI thread.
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

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double writeSuppression = 30;
constexpr double archiveSuppression = 15;

const QStringList& protectedPackageExtensions() {
    static const QStringList extensions{"photolibrary",   "photoslibrary", "aplibrary",           "imovielibrary",
                                        "finalcutlibrary", "fcpbundle",     "migratedphotolibrary", "migratedaplibrary"};
    return extensions;
}

using FileSystem::exists;

double now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The name split as the operations read it: "a.tar.gz" is "a.tar" + ".gz".
std::pair<QString, QString> stemAndSuffix(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

QString joined(const QString& folder, const QString& name) {
    return folder == QLatin1String("/") ? u'/' + name : folder + u'/' + name;
}

QString lastComponentOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? clean : clean.section(u'/', -1);
}

void postMoved(const QString& from, const QString& to) {
    NotificationCenter::defaultCenter().post(CoreNotifications::didMoveOrRenameFile,
                                             {{CoreNotifications::oldPathKey, from}, {CoreNotifications::newPathKey, to}});
}

// A new batch goes on top; past the limit the oldest goes. Failed records
// of an undo come back without trimming (`trim` false).
template <typename Record>
void pushBatch(std::vector<std::vector<Record>>& stack, std::vector<QUuid>& ids, std::vector<Record> batch, const QUuid& id,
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
bool sameItem(const QString& a, const QString& b) {
    const std::optional<FileInfo> first = FileSystem::info(a);
    const std::optional<FileInfo> second = first ? FileSystem::info(b) : std::nullopt;
    return first && second && first->device == second->device && first->inode == second->inode;
}

// Each suppression call rewrites the whole suppression ledger, so a batch
// that suppressed item by item cost n ledgers of up to 2n entries. Batches
// suppress the paths of the next `suppressionChunk` items in one call; an
// item suppresses its own paths again only when they are not all held for
// most of the 30 s any more (a slow chunk) or it ends up under another name.
constexpr std::size_t suppressionChunk = 64;

void suppressBeforeWriting(const QStringList& paths) {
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
void suppressChunk(std::size_t i, std::size_t count, const std::function<QStringList(std::size_t)>& pathsOf) {
    if (i % suppressionChunk != 0) return;
    QStringList paths;
    for (std::size_t j = i; j < std::min(count, i + suppressionChunk); ++j) paths << pathsOf(j);
    SafeSpecManager::shared().suppress(paths, writeSuppression);
}

// Moves without replacing; a folder that cannot be renamed across file
// systems is copied and then removed.
void moveItem(const QString& from, const QString& to) {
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
QString restoreOne(bool moves, const QString& from, const QString& original) {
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

FileOperationError noSelectionError() {
    return FileOperationError{20, StringTable::localized(QStringLiteral("No items selected to group into a new folder"))};
}

FileOperationError unmadeFolderError(const QString& folder) {
    return FileOperationError{
        0, StringTable::formatted(QStringLiteral("Could not create the folder “%@”."), {lastComponentOf(folder)})};
}

enum class MoveStep { moved, alreadyThere, refused };

// Moves one item into `folder` (which exists) under its name, or " 2", " 3",
// ... when that is taken; `target` gets where it went. A media library is
// refused; throws when the move fails.
MoveStep moveOne(const QString& item, const QString& folder, QString& target) {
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
void copyRegularFile(const QString& from, const QString& to) {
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

// The stores of setPathFollower: moves go to the follower, nothing else.
class FollowerStores : public PathKeepingStores {
public:
    explicit FollowerStores(FileOperationManager::PathFollower follower) : m_follower(std::move(follower)) {}
    void updateCollections(const MovedPaths& moves) override { m_follower(moves); }
    void updatePinned(const MovedPaths&) override {}
    void updateRecents(const MovedPaths&) override {}
    void updateStaging(const QString&, const QString&) override {}
    void removeRecent(const QString&) override {}

private:
    FileOperationManager::PathFollower m_follower;
};

} // namespace

QString BatchFailure::description() const {
    // "items" for every count, one included.
    const auto fill = [](QString text, std::initializer_list<qint64> counts) {
        for (qint64 count : counts)
            if (const qsizetype slot = text.indexOf(QLatin1String("%lld")); slot >= 0) text.replace(slot, 4, QString::number(count));
        return text;
    };
    if (restoring)
        return fill(StringTable::localized(QStringLiteral("Restored %lld items; couldn't restore %lld. Undo is available to retry.")),
                    {completed, failed});
    QString text = fill(StringTable::localized(QStringLiteral("Moved %lld items to Trash; couldn't move %lld.")), {completed, failed});
    if (completed > 0) text += StringTable::localized(QStringLiteral(" Undo (⌘Z) is available."));
    return text;
}

struct FileOperationManager::Batch {
    quint64 generation = 0;
    QString label;
    qint64 total = 0;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> gone;
};

FileOperationManager& FileOperationManager::shared() {
    static FileOperationManager instance;
    return instance;
}

FileOperationManager::FileOperationManager(TrashFunction trashFile, QObject* parent)
    : QObject(parent), m_stores(std::make_shared<PathKeepingStores>()), m_trashFile(std::move(trashFile)) {
    if (!m_trashFile)
        m_trashFile = [](const QString& path) { return Trash::moveToTrash(path, {}, true).trashedPath; };
}

FileOperationManager::~FileOperationManager() {
    // A worker still running finds its manager gone and drops its outcome.
    m_gone->store(true);
    if (m_activeCancel) m_activeCancel->store(true);
}

void FileOperationManager::setStores(std::shared_ptr<PathKeepingStores> stores) {
    m_stores = stores ? std::move(stores) : std::make_shared<PathKeepingStores>();
}

void FileOperationManager::setPathFollower(PathFollower follower) {
    if (follower) m_stores = std::make_shared<FollowerStores>(std::move(follower));
    else setStores(nullptr);
}

void FileOperationManager::setActiveOperation(std::optional<OperationProgress> value) {
    if (m_activeOperation == value) return;
    m_activeOperation = std::move(value);
    Q_EMIT activeOperationChanged();
}

std::shared_ptr<FileOperationManager::Batch> FileOperationManager::startBatch(const QString& label, qint64 total) {
    auto batch = std::make_shared<Batch>();
    batch->generation = ++m_generation;
    batch->label = label;
    batch->total = total;
    batch->gone = m_gone;
    m_activeCancel = batch->cancelled;
    setActiveOperation(OperationProgress{label, 0, total});
    return batch;
}

void FileOperationManager::postProgress(const QPointer<FileOperationManager>& self, const std::shared_ptr<Batch>& batch,
                                        qint64 completed) {
    // Called on the worker: the manager itself is only touched on the GUI
    // thread, and the worker takes its next item only once the progress is
    // shown (or the service or the application is going).
    auto shown = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, batch, completed, shown] {
            if (self && self->m_generation == batch->generation)
                self->setActiveOperation(OperationProgress{batch->label, completed, batch->total});
            shown->release();
        },
        Qt::QueuedConnection);
    while (!shown->tryAcquire(1, 100))
        if (batch->gone->load() || QCoreApplication::closingDown()) return;
}

void FileOperationManager::endBatch(const std::shared_ptr<Batch>& batch) {
    if (m_generation != batch->generation) return;  // a later batch owns the progress
    m_activeCancel.reset();
    setActiveOperation(std::nullopt);
}

void FileOperationManager::cancelActiveOperation() {
    if (m_activeCancel) m_activeCancel->store(true);
}

std::optional<QString> FileOperationManager::lastUndoableActionType() const {
    const bool trash = !m_undoStack.empty() && !m_undoStack.back().empty();
    const bool move = !m_moveUndoStack.empty() && !m_moveUndoStack.back().empty();
    if (trash && move)
        return m_undoStack.back().front().date >= m_moveUndoStack.back().front().date ? QStringLiteral("trash")
                                                                                       : QStringLiteral("move");
    if (!m_undoStack.empty()) return QStringLiteral("trash");
    if (!m_moveUndoStack.empty()) return QStringLiteral("move");
    return std::nullopt;
}

QString FileOperationManager::resolveCollisionPath(const QString& wanted) {
    const QFileInfo info(wanted);
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    QString candidate = joined(info.absolutePath(), stem + QStringLiteral(" (Restored)") + suffix);
    for (int k = 2; exists(candidate); ++k)
        candidate = joined(info.absolutePath(), QStringLiteral("%1 (Restored %2)%3").arg(stem).arg(k).arg(suffix));
    return candidate;
}

QString FileOperationManager::resolveMoveCollisionPath(const QString& wanted) {
    const QFileInfo info(wanted);
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    QString candidate;
    int k = 2;
    do candidate = joined(info.absolutePath(), QStringLiteral("%1 %2%3").arg(stem).arg(k++).arg(suffix));
    while (exists(candidate));
    return candidate;
}

APFSSnapshotRecord FileOperationManager::createSafetySnapshot(const QString& path) {
    return APFSCloner::createSnapshot(path);
}

void FileOperationManager::restoreSafetySnapshot(const APFSSnapshotRecord& record) {
    APFSCloner::restoreSnapshot(record);
}

// MARK: trash and restore

void FileOperationManager::trashItemsAsync(const QStringList& paths, std::function<void(TrashOutcome)> done) {
    if (paths.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QString label = paths.size() == 1
                              ? StringTable::localized(QStringLiteral("Moving to Trash…"))
                              : StringTable::formatted(QStringLiteral("Moving %lld items to Trash…"), {qint64(paths.size())});
    auto batch = startBatch(label, paths.size());
    QPointer<FileOperationManager> self(this);
    const TrashFunction trashFile = m_trashFile;
    QThreadPool::globalInstance()->start([self, batch, trashFile, paths, done] {
        auto outcome = std::make_shared<TrashOutcome>();
        qint64 failed = 0;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            if (batch->cancelled->load()) {
                outcome->cancelled = true;
                break;
            }
            try {
                const QString trashed = trashFile(paths[i]);
                outcome->records.push_back({QUuid::createUuid(), paths[i], trashed, now()});
            } catch (const std::exception&) {
                ++failed;  // counted; the batch reports the counts once
            }
            postProgress(self, batch, i + 1);
        }
        if (!outcome->cancelled && failed > 0)
            outcome->failure = BatchFailure{qint64(outcome->records.size()), failed, false};
        if (!outcome->records.empty()) outcome->batch = QUuid::createUuid();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, outcome, done] {
                if (!self) return;
                for (const TrashRecord& record : outcome->records) self->m_stores->removeRecent(record.originalURL);
                pushBatch(self->m_undoStack, self->m_undoIds, outcome->records, outcome->batch);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

void FileOperationManager::undoLastTrashAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(false, {}, std::move(done));
}

void FileOperationManager::undoLastMoveAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(true, {}, std::move(done));
}

void FileOperationManager::undoTrashBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done) {
    if (batch.isNull()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    restoreBatch(false, batch, std::move(done));
}

void FileOperationManager::undoMoveBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done) {
    if (batch.isNull()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    restoreBatch(true, batch, std::move(done));
}

void FileOperationManager::restoreBatch(bool moves, const QUuid& id, std::function<void(RestoreOutcome)> done) {
    // Both stacks restore the same way: (from, to) of each record.
    struct Item {
        QString from;
        QString original;
        std::size_t index;
    };
    std::vector<Item> items;
    std::vector<TrashRecord> trashBatch;
    std::vector<MoveRecord> moveBatch;
    QUuid batchId = id;
    if (batchId.isNull()) {
        const std::vector<QUuid>& ids = moves ? m_moveUndoIds : m_undoIds;
        if (!ids.empty()) batchId = ids.back();
    }
    if (moves) {
        moveBatch = takeBatch(m_moveUndoStack, m_moveUndoIds, batchId);
        for (std::size_t i = 0; i < moveBatch.size(); ++i) items.push_back({moveBatch[i].movedURL, moveBatch[i].originalURL, i});
    } else {
        trashBatch = takeBatch(m_undoStack, m_undoIds, batchId);
        for (std::size_t i = 0; i < trashBatch.size(); ++i)
            items.push_back({trashBatch[i].trashedURL, trashBatch[i].originalURL, i});
    }
    if (items.empty()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    Q_EMIT undoStateChanged();
    const qint64 n = qint64(items.size());
    const QString label =
        moves ? (n == 1 ? StringTable::localized(QStringLiteral("Restoring moved file…"))
                        : StringTable::formatted(QStringLiteral("Restoring %lld moved files…"), {n}))
              : (n == 1 ? StringTable::localized(QStringLiteral("Restoring from Trash…"))
                        : StringTable::formatted(QStringLiteral("Restoring %lld items from Trash…"), {n}));
    auto batch = startBatch(label, n);
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, batch, batchId, items, moves, trashBatch, moveBatch, done] {
        struct Result {
            MovedPaths restored;
            std::vector<std::size_t> failed;
            bool cancelled = false;
        };
        auto result = std::make_shared<Result>();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (batch->cancelled->load()) {
                result->cancelled = true;
                for (std::size_t j = i; j < items.size(); ++j) result->failed.push_back(items[j].index);
                break;
            }
            suppressChunk(i, items.size(), [&](std::size_t j) {
                return moves ? QStringList{items[j].original, items[j].from} : QStringList{items[j].original};
            });
            const Item& item = items[i];
            try {
                result->restored.emplace_back(item.from, restoreOne(moves, item.from, item.original));
            } catch (const std::exception&) {
                result->failed.push_back(item.index);
            }
            postProgress(self, batch, qint64(i + 1));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, batchId, result, moves, trashBatch, moveBatch, done] {
                if (!self) return;
                RestoreOutcome outcome;
                for (const auto& [from, to] : result->restored) {
                    postMoved(from, to);
                    outcome.restored << to;
                }
                if (moves) self->m_stores->follow(result->restored);
                // Records that did not come back wait for the next undo, under
                // the same id so the same toast can try again.
                if (moves) {
                    std::vector<MoveRecord> again;
                    for (std::size_t index : result->failed) again.push_back(moveBatch[index]);
                    pushBatch(self->m_moveUndoStack, self->m_moveUndoIds, std::move(again), batchId, false);
                } else {
                    std::vector<TrashRecord> again;
                    for (std::size_t index : result->failed) again.push_back(trashBatch[index]);
                    pushBatch(self->m_undoStack, self->m_undoIds, std::move(again), batchId, false);
                }
                if (!result->failed.empty()) Q_EMIT self->undoStateChanged();
                outcome.cancelled = result->cancelled;
                if (!result->cancelled && !result->failed.empty())
                    outcome.failure = BatchFailure{qint64(result->restored.size()), qint64(result->failed.size()), true};
                self->endBatch(batch);
                done(outcome);
            },
            Qt::QueuedConnection);
    });
}

void FileOperationManager::undoLastActionAsync(std::function<void(UndoOutcome)> done) {
    if (lastUndoableActionType() == QLatin1String("move")) {
        undoLastMoveAsync([done](RestoreOutcome result) { done({QStringLiteral("move"), std::move(result)}); });
        return;
    }
    undoLastTrashAsync([done](RestoreOutcome result) { done({QStringLiteral("trash"), std::move(result)}); });
}

// MARK: moves and new folders

void FileOperationManager::moveItemsAsync(const QStringList& paths, const QString& destination,
                                          std::function<void(MoveOutcome)> done) {
    if (paths.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QString label = paths.size() == 1
                              ? StringTable::formatted(QStringLiteral("Moving %@…"), {lastComponentOf(paths.first())})
                              : StringTable::formatted(QStringLiteral("Moving %lld items…"), {qint64(paths.size())});
    auto batch = startBatch(label, paths.size());
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, batch, paths, destination, done] {
        auto outcome = std::make_shared<MoveOutcome>();
        const QString folder = QDir::cleanPath(destination);
        std::optional<QString> unmade;
        if (!FileSystem::isDirectory(folder)) {
            try {
                FileSystem::makeFolder(folder);
            } catch (const std::exception& error) {
                unmade = failureText(error);
            }
        }
        if (unmade) {
            outcome->error = unmadeFolderError(folder);
        } else {
            QString lastReason;
            for (qsizetype i = 0; i < paths.size(); ++i) {
                if (batch->cancelled->load()) {
                    outcome->cancelled = true;
                    break;
                }
                suppressChunk(std::size_t(i), std::size_t(paths.size()), [&](std::size_t j) {
                    const QString path = QDir::cleanPath(paths[qsizetype(j)]);
                    return QStringList{joined(folder, lastComponentOf(path)), path};
                });
                try {
                    QString target;
                    const MoveStep step = moveOne(paths[i], folder, target);
                    if (step == MoveStep::alreadyThere) continue;
                    if (step == MoveStep::refused) {
                        ++outcome->failed;
                        continue;
                    }
                    outcome->records.push_back({QUuid::createUuid(), paths[i], target, now()});
                } catch (const std::exception& error) {
                    ++outcome->failed;
                    lastReason = failureText(error);
                }
                postProgress(self, batch, i + 1);
            }
            if (!outcome->cancelled) outcome->error = moveFailure(qint64(outcome->records.size()), outcome->failed, lastReason);
        }
        if (!outcome->records.empty()) outcome->batch = QUuid::createUuid();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, outcome, done] {
                if (!self) return;
                MovedPaths moved;
                for (const MoveRecord& record : outcome->records) {
                    postMoved(record.originalURL, record.movedURL);
                    moved.emplace_back(record.originalURL, record.movedURL);
                }
                self->m_stores->follow(moved);
                pushBatch(self->m_moveUndoStack, self->m_moveUndoIds, outcome->records, outcome->batch);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

QString FileOperationManager::createNewFolder(const QString& parent, const QString& preferredName) {
    // No suppression: a new folder is news the watchers may take as it is.
    // mkdir never takes an existing name; one taken meanwhile moves us on.
    QString folder = joined(parent, preferredName);
    for (int k = 2;; ++k) {
        if (!exists(folder)) {
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) return folder;
            if (errno != EEXIST) throw SystemError(errno, QStringLiteral("create %1").arg(folder));
        }
        folder = joined(parent, QStringLiteral("%1 %2").arg(preferredName).arg(k));
    }
}

void FileOperationManager::newFolderWithSelectionAsync(const QStringList& paths, const QString& preferredName,
                                                       std::function<void(NewFolderOutcome)> done) {
    if (paths.isEmpty()) {
        NewFolderOutcome outcome;
        outcome.move.error = noSelectionError();
        QMetaObject::invokeMethod(this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
        return;
    }
    const QString parent = QFileInfo(paths.first()).absolutePath();
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, parent, preferredName, paths, done] {
        QString folder;
        std::optional<FileOperationError> error;
        try {
            folder = createNewFolder(parent, preferredName);
        } catch (const std::exception& failure) {
            error = FileOperationError{0, failureText(failure)};
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, folder, error, paths, done] {
                if (!self) return;
                if (error) {
                    NewFolderOutcome outcome;
                    outcome.move.error = error;
                    done(outcome);
                    return;
                }
                self->moveItemsAsync(paths, folder, [folder, done](MoveOutcome move) {
                    done(NewFolderOutcome{folder, std::move(move)});
                });
            },
            Qt::QueuedConnection);
    });
}

// MARK: the same on the calling thread

std::optional<FileOperationError> FileOperationManager::moveFailure(qint64 moved, qint64 failed, const QString& reason) {
    if (failed == 0) return std::nullopt;
    QString text = StringTable::formatted(QStringLiteral("Moved %lld items; couldn't move %lld."), {moved, failed});
    // One item that failed for a known reason: say why.
    if (failed == 1 && !reason.isEmpty()) text += u' ' + reason;
    return FileOperationError{0, text};
}

TrashOutcome FileOperationManager::trashItems(const QStringList& paths) {
    TrashOutcome outcome;
    qint64 failed = 0;
    for (const QString& path : paths) {
        try {
            outcome.records.push_back({QUuid::createUuid(), path, m_trashFile(path), now()});
            m_stores->removeRecent(path);
        } catch (const std::exception&) {
            ++failed;
        }
    }
    if (failed > 0) outcome.failure = BatchFailure{qint64(outcome.records.size()), failed, false};
    if (!outcome.records.empty()) {
        outcome.batch = QUuid::createUuid();
        pushBatch(m_undoStack, m_undoIds, outcome.records, outcome.batch);
        Q_EMIT undoStateChanged();
    }
    return outcome;
}

RestoreOutcome FileOperationManager::restoreNow(bool moves) {
    RestoreOutcome outcome;
    const std::vector<QUuid>& ids = moves ? m_moveUndoIds : m_undoIds;
    if (ids.empty()) return outcome;
    const QUuid id = ids.back();
    MovedPaths restored;
    std::vector<TrashRecord> trashAgain;
    std::vector<MoveRecord> moveAgain;
    const auto restore = [&](const QString& from, const QString& original) {
        try {
            const QString to = restoreOne(moves, from, original);
            postMoved(from, to);
            restored.emplace_back(from, to);
            outcome.restored << to;
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // The batch stays on its stack while it is worked on, and leaves after.
    if (moves) {
        for (const MoveRecord& record : m_moveUndoStack.back())
            if (!restore(record.movedURL, record.originalURL)) moveAgain.push_back(record);
        takeBatch(m_moveUndoStack, m_moveUndoIds, id);
        m_stores->follow(restored);
    } else {
        for (const TrashRecord& record : m_undoStack.back())
            if (!restore(record.trashedURL, record.originalURL)) trashAgain.push_back(record);
        takeBatch(m_undoStack, m_undoIds, id);
    }
    const qint64 failed = qint64(moves ? moveAgain.size() : trashAgain.size());
    pushBatch(m_moveUndoStack, m_moveUndoIds, std::move(moveAgain), id, false);
    pushBatch(m_undoStack, m_undoIds, std::move(trashAgain), id, false);
    if (failed > 0) outcome.failure = BatchFailure{qint64(restored.size()), failed, true};
    Q_EMIT undoStateChanged();
    return outcome;
}

RestoreOutcome FileOperationManager::undoLastTrash() {
    return restoreNow(false);
}

RestoreOutcome FileOperationManager::undoLastMove() {
    return restoreNow(true);
}

UndoOutcome FileOperationManager::undoLastAction() {
    if (lastUndoableActionType() == QLatin1String("move")) return {QStringLiteral("move"), undoLastMove()};
    return {QStringLiteral("trash"), undoLastTrash()};
}

MoveOutcome FileOperationManager::moveItems(const QStringList& paths, const QString& destination) {
    MoveOutcome outcome;
    if (paths.isEmpty()) return outcome;
    const QString folder = QDir::cleanPath(destination);
    try {
        if (!FileSystem::isDirectory(folder)) FileSystem::makeFolder(folder);
    } catch (const std::exception&) {
        outcome.error = unmadeFolderError(folder);
        return outcome;
    }
    MovedPaths moved;
    QString lastReason;
    for (const QString& path : paths) {
        try {
            QString target;
            const MoveStep step = moveOne(path, folder, target);
            if (step == MoveStep::alreadyThere) continue;
            if (step == MoveStep::refused) {
                ++outcome.failed;
                continue;
            }
            outcome.records.push_back({QUuid::createUuid(), path, target, now()});
            postMoved(path, target);
            moved.emplace_back(path, target);
        } catch (const std::exception& error) {
            ++outcome.failed;
            lastReason = failureText(error);
        }
    }
    m_stores->follow(moved);
    if (!outcome.records.empty()) {
        outcome.batch = QUuid::createUuid();
        pushBatch(m_moveUndoStack, m_moveUndoIds, outcome.records, outcome.batch);
        Q_EMIT undoStateChanged();
    }
    outcome.error = moveFailure(qint64(outcome.records.size()), outcome.failed, lastReason);
    return outcome;
}

NewFolderOutcome FileOperationManager::newFolderWithSelection(const QStringList& paths, const QString& preferredName) {
    NewFolderOutcome outcome;
    if (paths.isEmpty()) {
        outcome.move.error = noSelectionError();
        return outcome;
    }
    try {
        outcome.folder = createNewFolder(QFileInfo(paths.first()).absolutePath(), preferredName);
    } catch (const std::exception& failure) {
        outcome.move.error = FileOperationError{0, failureText(failure)};
        return outcome;
    }
    outcome.move = moveItems(paths, outcome.folder);
    return outcome;
}

// MARK: duplicate and compress

QString FileOperationManager::duplicateItem(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    if (!exists(path)) throw SystemError(ENOENT, QStringLiteral("duplicate %1").arg(info.fileName()));
    QString copy = joined(folder, stem + QStringLiteral(" copy") + suffix);
    for (int k = 2;; ++k) {
        if (!exists(copy)) {
            SafeSpecManager::shared().suppress(copy, writeSuppression);
            try {
                copyItem(path, copy);  // menutools: one copy for duplicates and pastes
                return copy;
            } catch (const SystemError& error) {
                if (error.code() != EEXIST) throw;  // taken meanwhile: the next name
            }
        }
        copy = joined(folder, QStringLiteral("%1 copy %2%3").arg(stem).arg(k).arg(suffix));
    }
}

void FileOperationManager::copyItem(const QString& path, const QString& destination) {
    const QFileInfo info(path);
    const auto failed = [&] {
        return TallowmereError(StringTable::formatted(QStringLiteral("“%@” could not be copied."), {info.fileName()}));
    };
    if (!info.exists() && !info.isSymLink()) throw SystemError(ENOENT, QStringLiteral("copy %1").arg(info.fileName()));
    if (exists(destination)) throw SystemError(EEXIST, QStringLiteral("copy %1").arg(info.fileName()));
    if (info.isSymLink()) {
        if (::symlink(QFile::encodeName(info.symLinkTarget()).constData(), QFile::encodeName(destination).constData()) != 0)
            throw SystemError(errno, QStringLiteral("copy %1").arg(info.fileName()));
        return;
    }
    if (info.isFile()) {
        // A clone where the file system can; both create the copy exclusively.
        if (FileClone::clone(path, destination) == 0) return;
        copyRegularFile(path, destination);
        return;
    }
    if (!info.isDir()) throw failed();
    const QString source = QDir::cleanPath(info.canonicalFilePath()) + u'/';
    const QString target = QDir::cleanPath(QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath()) + u'/';
    if (target.startsWith(source)) throw failed();  // a folder into itself would never end
    // A folder is copied entry by entry into a folder this call made; on
    // failure that partial copy goes (never one that was there before).
    if (::mkdir(QFile::encodeName(destination).constData(), 0777) != 0)
        throw SystemError(errno, QStringLiteral("copy %1").arg(info.fileName()));
    auto copyContents = [](const QString& from, const QString& to, auto& self) -> void {
        const QDir sourceFolder(from);
        for (const QFileInfo& entry :
             sourceFolder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            const QString inner = to + u'/' + entry.fileName();
            if (entry.isDir() && !entry.isSymLink()) {
                if (::mkdir(QFile::encodeName(inner).constData(), 0777) != 0)
                    throw SystemError(errno, QStringLiteral("copy %1").arg(entry.fileName()));
                self(entry.filePath(), inner, self);
            } else {
                copyItem(entry.filePath(), inner);
            }
        }
    };
    try {
        copyContents(path, destination, copyContents);
    } catch (...) {
        QDir(destination).removeRecursively();
        throw failed();
    }
}

void FileOperationManager::compressItems(const QStringList& paths, std::function<void(ArchiveOutcome)> done) {
    if (paths.isEmpty()) {
        ArchiveOutcome outcome{{}, FileOperationError{10, StringTable::localized(QStringLiteral("No items selected to compress"))}};
        QMetaObject::invokeMethod(this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
        return;
    }
    const QFileInfo first(paths.first());
    const QString folder = first.absolutePath();
    const QString base = paths.size() == 1 ? stemAndSuffix(first.fileName()).first : QStringLiteral("Archive");
    const auto archiveName = [folder, base](int k) {
        return joined(folder, k < 2 ? base + QStringLiteral(".zip") : QStringLiteral("%1 %2.zip").arg(base).arg(k));
    };
    int k = 1;
    while (exists(archiveName(k))) ++k;
    SafeSpecManager::shared().suppress(archiveName(k), archiveSuppression);
    QPointer<FileOperationManager> self(this);
    const QString zipTool = m_zipTool;
    const std::shared_ptr<std::atomic<bool>> gone = m_gone;
    QThreadPool::globalInstance()->start([self, paths, archiveName, k, zipTool, gone, done]() mutable {
        ArchiveOutcome outcome;
        for (int attempt = 0;; ++attempt) {
            const QString archive = archiveName(k);
            try {
                ZipArchiveWriter::write(paths, archive, zipTool, gone.get());
                outcome.archive = archive;
            } catch (const ZipArchiveWriter::ToolFailure& failure) {
                outcome.error = FileOperationError{failure.status(), failureText(failure)};
            } catch (const SystemError& failure) {
                if (failure.code() == EEXIST && attempt < 3) {
                    // The name was taken while the tool ran: the next free one.
                    while (exists(archiveName(k))) ++k;
                    SafeSpecManager::shared().suppress(archiveName(k), archiveSuppression);
                    continue;
                }
                outcome.error = FileOperationError{failure.code(), StringTable::formatted(QStringLiteral("Compression failed: %@"),
                                                                                          {failureText(failure)})};
            } catch (const std::exception& failure) {
                outcome.error = FileOperationError{0, failureText(failure)};
            }
            break;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, outcome, done] { if (self) done(outcome); }, Qt::QueuedConnection);
    });
}

// MARK: rename

namespace {

FileOperationException renameRefusal(int code, const QString& description) {
    return FileOperationException(FileOperationError{code, description});
}

} // namespace

QString FileOperationManager::renameItem(const QString& path, const QString& newName) {
    const QString name = newName.trimmed();
    if (name.isEmpty()) throw renameRefusal(1, StringTable::localized(QStringLiteral("Name cannot be empty")));
    if (name.contains(u'/') || name.contains(u':') || name.contains(QChar(0)))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot contain slashes or colons")));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot be “.” or “..”")));
    const QString item = QDir::cleanPath(path);
    const QString folder = QFileInfo(item).absolutePath();
    const std::optional<FileInfo> itemFacts = FileSystem::info(item);
    if (!itemFacts)
        throw renameRefusal(
            4, StringTable::formatted(QStringLiteral("“%@” no longer exists in “%@”. It may have been moved, renamed, or deleted."),
                                      {lastComponentOf(item), lastComponentOf(folder)}));
    if (name == lastComponentOf(item)) return path;

    const QString target = joined(folder, name);
    const QString clash = StringTable::formatted(QStringLiteral("A file with name \"%@\" already exists"), {name});
    // Something under the new name is another item, and is never replaced,
    // unless it is this very item under a spelling that differs only in
    // letter case (a case-insensitive volume). A hard link of the item under
    // another name is another entry and counts as taken.
    bool sameItem = false;
    if (const std::optional<FileInfo> there = FileSystem::info(target)) {
        sameItem = there->device == itemFacts->device && there->inode == itemFacts->inode &&
                   target.compare(item, Qt::CaseInsensitive) == 0;
        if (!sameItem) throw renameRefusal(3, clash);
    }

    SafeSpecManager::shared().suppress(target, writeSuppression);
    try {
        if (!sameItem) {
            FileMove::moveNoReplace(item, target);
        } else {
            // The new spelling resolves to the item itself, so a rename that
            // refuses an existing target refuses it: go through a free
            // temporary name, and come back when the second step fails.
            QString step = joined(folder, FileMove::temporaryPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces));
            FileMove::moveNoReplace(item, step);
            try {
                FileMove::moveNoReplace(step, target);
            } catch (...) {
                try {
                    FileMove::moveNoReplace(step, item);
                } catch (...) {
                }
                throw;
            }
        }
    } catch (const SystemError& error) {
        // Taken between the check and the move.
        if (error.code() == EEXIST) throw renameRefusal(3, clash);
        throw;
    }
    return target;
}

void FileOperationManager::renameItemAsync(const QString& path, const QString& newName,
                                           std::function<void(RenameOutcome)> done) {
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, path, newName, done] {
        auto outcome = std::make_shared<RenameOutcome>();
        try {
            outcome->renamed = renameItem(path, newName);
        } catch (const FileOperationException& refusal) {
            outcome->error = refusal.error();
        } catch (const SystemError& failure) {
            outcome->error = FileOperationError{failure.code(), SystemError::describe(failure.code())};
        } catch (const std::exception& failure) {
            outcome->error = FileOperationError{0, failureText(failure)};
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, outcome, done] {
                if (self && !outcome->error && outcome->renamed != path) {
                    self->m_stores->follow({{path, outcome->renamed}});
                    postMoved(path, outcome->renamed);
                }
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}
