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
#include "components/StringTable.h"
#include "collections/CollectionsStore.h"
#include "files/ZipArchiveWriter.h"
#include "index/SafeSpecManager.h"
#include "prefs/CoreNotifications.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

// These values go to SafeSpecManager's suppress call, made for a path before this code writes
// there, so that the app's own change is not taken for an outside one. Archives have their own,
// shorter value.
constexpr double writeSuppression = 30;
constexpr double archiveSuppression = 15;

// The entries are lower case without the dot, because moveItemsAsync lowers an item's suffix
// before it looks here. An item that matches is left where it is and counted as failed.
const QStringList& protectedPackageExtensions() {
    static const QStringList extensions{"photolibrary",   "photoslibrary", "aplibrary",           "imovielibrary",
                                        "finalcutlibrary", "fcpbundle",     "migratedphotolibrary", "migratedaplibrary"};
    return extensions;
}

using FileSystem::exists;

// Seconds since the epoch with milliseconds as the fraction. Records carry it as their date, and
// lastUndoableActionType compares those dates across the two undo stacks.
double now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The name split as the operations read it: "a.tar.gz" is "a.tar" + ".gz".
std::pair<QString, QString> stemAndSuffix(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // No dot gives -1 and a leading dot gives 0; both mean there is no suffix. So ".zshrc" stays
    // whole and a numbered name becomes ".zshrc 2", not " 2.zshrc".
    if (dot <= 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

QString joined(const QString& folder, const QString& name) {
    // The root already ends in a slash, so "/" with "a" must give "/a" and not "//a"; names built
    // here are later compared as text.
    return folder == QLatin1String("/") ? u'/' + name : folder + u'/' + name;
}

// Called on the GUI thread once the file is at its new path, from the closing step of moves,
// restores and renames.
void postMoved(const QString& from, const QString& to) {
    NotificationCenter::defaultCenter().post(CoreNotifications::didMoveOrRenameFile,
                                             {{CoreNotifications::oldPathKey, from}, {CoreNotifications::newPathKey, to}});
}

// Serves the trash and the move stack alike. Skipping empty batches keeps the rule that a batch on
// a stack has a front record, which lastUndoableActionType reads. Beyond maxUndoHistory the oldest
// batch is dropped from the front and can no longer be undone.
template <typename Stack, typename Batch> void pushBatch(Stack& stack, Batch batch) {
    if (batch.empty()) return;
    stack.push_back(std::move(batch));
    while (stack.size() > std::size_t(FileOperationManager::maxUndoHistory)) stack.erase(stack.begin());
}

} // namespace

// The restoring text can promise another undo because restoreBatch puts the failed records back on
// their stack. The trash text mentions undo only when something was moved, since pushBatch stores
// nothing for a batch without records.
QString BatchFailure::description() const {
    if (restoring)
        return StringTable::formatted(QStringLiteral("Restored %lld items; couldn't restore %lld. Undo is available to retry."),
                                      {completed, failed});
    QString text = StringTable::formatted(QStringLiteral("Moved %lld items to Trash; couldn't move %lld."), {completed, failed});
    if (completed > 0) text += StringTable::localized(QStringLiteral(" Undo (⌘Z) is available."));
    return text;
}

// Shared by the worker and the GUI thread. Label, total and generation are set before the worker
// starts and only read afterwards; the cancel flag is the one part that changes while it runs,
// hence atomic. The flag has its own shared pointer so that the manager can hold it without
// holding the batch.
struct FileOperationManager::Batch {
    quint64 generation = 0;
    QString label;
    qint64 total = 0;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

FileOperationManager& FileOperationManager::shared() {
    static FileOperationManager instance;
    return instance;
}

FileOperationManager::FileOperationManager(TrashFunction trashFile, QObject* parent)
    : QObject(parent), m_trashFile(std::move(trashFile)) {
    // An empty function selects the system Trash. Whatever function is used must return the path
    // the item has in the Trash, because that path is the only way restoreBatch finds it again,
    // and must throw on failure.
    if (!m_trashFile)
        m_trashFile = [](const QString& path) { return Trash::moveToTrash(path, {}, true).trashedPath; };
}

FileOperationManager::~FileOperationManager() {
    // A worker still running finds its manager gone and drops its outcome.
    if (m_activeCancel) m_activeCancel->store(true);
}

void FileOperationManager::setPathFollower(PathFollower follower) {
    m_pathFollower = std::move(follower);
}

// Keeps stored references pointing at files that changed path. A follower that has been set
// replaces the four stores completely; it is not called in addition to them. Runs on the GUI
// thread, after the files have moved.
void FileOperationManager::followMoves(const MovedPaths& moves) {
    if (m_pathFollower) {
        m_pathFollower(moves);
        return;
    }
    CollectionsStore::shared().updatePaths(moves);
    PinnedFilesStore::shared().updatePaths(moves);
    RecentlyOpenedStore::shared().updatePaths(moves);
    for (const auto& [from, to] : moves) StagingShelfStore::shared().updatePath(from, to);
}

void FileOperationManager::setActiveOperation(std::optional<OperationProgress> value) {
    // Equal progress is dropped here, so listeners of the signal hear real changes only.
    if (m_activeOperation == value) return;
    m_activeOperation = std::move(value);
    Q_EMIT activeOperationChanged();
}

std::shared_ptr<FileOperationManager::Batch> FileOperationManager::startBatch(const QString& label, qint64 total) {
    auto batch = std::make_shared<Batch>();
    // The newest generation owns the progress display. When a second batch starts while the first
    // still runs, the first one's progress posts no longer match and are ignored, and cancelling
    // reaches only the second, whose flag replaces the first one's here.
    batch->generation = ++m_generation;
    batch->label = label;
    batch->total = total;
    m_activeCancel = batch->cancelled;
    setActiveOperation(OperationProgress{label, 0, total});
    return batch;
}

void FileOperationManager::postProgress(const QPointer<FileOperationManager>& self, const std::shared_ptr<Batch>& batch,
                                        qint64 completed) {
    // Called on the worker: the manager itself is only touched on the GUI thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, batch, completed] {
            if (self && self->m_generation == batch->generation)
                self->setActiveOperation(OperationProgress{batch->label, completed, batch->total});
        },
        Qt::QueuedConnection);
}

// Called on the GUI thread just before a batch's done callback, so the callback finds this batch's
// progress already cleared and may start another batch at once.
void FileOperationManager::endBatch(const std::shared_ptr<Batch>& batch) {
    if (m_generation != batch->generation) return;  // a later batch owns the progress
    m_activeCancel.reset();
    setActiveOperation(std::nullopt);
}

void FileOperationManager::cancelActiveOperation() {
    // Cancelling is a request: the worker reads the flag between items, so the item in hand is
    // finished first. The outcome still arrives through done, marked as cancelled if items were
    // left. With no batch running the pointer is empty and nothing happens.
    if (m_activeCancel) m_activeCancel->store(true);
}

std::optional<QString> FileOperationManager::lastUndoableActionType() const {
    const bool trash = !m_undoStack.empty() && !m_undoStack.back().empty();
    const bool move = !m_moveUndoStack.empty() && !m_moveUndoStack.back().empty();
    // With both stacks filled, the newer top batch wins, judged by its first record's date. A
    // trash batch from 100.0 and a move batch from 105.0 give "move"; equal dates give "trash".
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
    // The first candidate already carries the mark, so callers ask only after finding the wanted
    // path taken. With "report.pdf" taken the result is "report (Restored).pdf", then "report
    // (Restored 2).pdf", and so on until a name is free.
    QString candidate = joined(info.absolutePath(), stem + QStringLiteral(" (Restored)") + suffix);
    for (int k = 2; exists(candidate); ++k)
        candidate = joined(info.absolutePath(), QStringLiteral("%1 (Restored %2)%3").arg(stem).arg(k).arg(suffix));
    return candidate;
}

// MARK: trash and restore

void FileOperationManager::trashItemsAsync(const QStringList& paths, std::function<void(TrashOutcome)> done) {
    if (paths.isEmpty()) {
        // Queued even though there is nothing to do, so that done never runs before this call has
        // returned, just as with a real batch.
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QString label = paths.size() == 1
                              ? StringTable::localized(QStringLiteral("Moving to Trash…"))
                              : StringTable::formatted(QStringLiteral("Moving %lld items to Trash…"), {qint64(paths.size())});
    auto batch = startBatch(label, paths.size());
    QPointer<FileOperationManager> self(this);
    // The worker gets its own copy of the function, since it must not read members of a manager
    // that may be gone by then.
    const TrashFunction trashFile = m_trashFile;
    QThreadPool::globalInstance()->start([self, batch, trashFile, paths, done] {
        auto outcome = std::make_shared<TrashOutcome>();
        qint64 failed = 0;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Stopping here keeps the records made so far. Those items are in the Trash already,
            // and the closing step still pushes them so that they can be undone.
            if (batch->cancelled->load()) {
                outcome->cancelled = true;
                break;
            }
            try {
                const QString trashed = trashFile(paths[i]);
                // Reached only when the item was moved, so the records hold successes and nothing
                // else; undo never tries to bring back an item that stayed in place.
                outcome->records.push_back({QUuid::createUuid(), paths[i], trashed, now()});
            } catch (const std::exception&) {
                ++failed;  // counted; the batch reports the counts once
            }
            // Progress counts items tried, not items moved: three items with one failure still end
            // at 3 of 3.
            postProgress(self, batch, i + 1);
        }
        // A cancelled batch reports no failure, even when items failed before the stop; the caller
        // sees the cancelled mark instead.
        if (!outcome->cancelled && failed > 0)
            outcome->failure = BatchFailure{qint64(outcome->records.size()), failed, false};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, outcome, done] {
                if (!self) return;
                // The stack takes a copy, so done below still receives the full records. The push
                // comes before the signal because listeners will ask for the new undo state.
                pushBatch(self->m_undoStack, outcome->records);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

void FileOperationManager::undoLastTrashAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(false, std::move(done));
}

void FileOperationManager::undoLastMoveAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(true, std::move(done));
}

// Takes the newest batch off its stack on the GUI thread before the worker starts, so a second
// undo meanwhile gets the batch below it and not the same files. What could not be restored is
// pushed back at the end.
void FileOperationManager::restoreBatch(bool moves, std::function<void(RestoreOutcome)> done) {
    // Both stacks restore the same way: (from, to) of each record.
    struct Item {
        QString from;
        QString original;
        // The position in the popped batch. It leads from a failed item back to its full record,
        // with its id and date, when the record returns to the stack.
        std::size_t index;
    };
    std::vector<Item> items;
    // Only the vector of the chosen kind is filled. The copy travels through the worker to the
    // closing step, because the stack no longer holds these records.
    std::vector<TrashRecord> trashBatch;
    std::vector<MoveRecord> moveBatch;
    if (moves) {
        if (!m_moveUndoStack.empty()) {
            moveBatch = m_moveUndoStack.back();
            m_moveUndoStack.pop_back();
        }
        for (std::size_t i = 0; i < moveBatch.size(); ++i) items.push_back({moveBatch[i].movedURL, moveBatch[i].originalURL, i});
    } else {
        if (!m_undoStack.empty()) {
            trashBatch = m_undoStack.back();
            m_undoStack.pop_back();
        }
        for (std::size_t i = 0; i < trashBatch.size(); ++i)
            items.push_back({trashBatch[i].trashedURL, trashBatch[i].originalURL, i});
    }
    if (items.empty()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // The batch has already left the stack, so the undo state has changed before the first file is
    // restored.
    Q_EMIT undoStateChanged();
    const qint64 n = qint64(items.size());
    const QString label =
        moves ? (n == 1 ? StringTable::localized(QStringLiteral("Restoring moved file…"))
                        : StringTable::formatted(QStringLiteral("Restoring %lld moved files…"), {n}))
              : (n == 1 ? StringTable::localized(QStringLiteral("Restoring from Trash…"))
                        : StringTable::formatted(QStringLiteral("Restoring %lld items from Trash…"), {n}));
    auto batch = startBatch(label, n);
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, batch, items, moves, trashBatch, moveBatch, done] {
        struct Result {
            std::vector<std::pair<QString, QString>> restored;
            std::vector<std::size_t> failed;
            bool cancelled = false;
        };
        auto result = std::make_shared<Result>();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (batch->cancelled->load()) {
                result->cancelled = true;
                // Items not yet reached count as failed so that their records return to the stack.
                // With five items and a cancel seen at i = 2, items 2, 3 and 4 wait for the next
                // undo.
                for (std::size_t j = i; j < items.size(); ++j) result->failed.push_back(items[j].index);
                break;
            }
            const Item& item = items[i];
            QString destination = item.original;
            // Something else may have taken the old path since. The restored item then gets a
            // marked name beside it, and the outcome reports that name and not the original path.
            if (exists(destination)) destination = resolveCollisionPath(destination);
            try {
                // The original folder may have been deleted in the meantime. mkpath also succeeds
                // when the folder is already there.
                if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
                    throw TallowmereError(QStringLiteral("cannot make the folder"));
                SafeSpecManager::shared().suppress(destination, writeSuppression);
                if (moves) {
                    // A move back changes two places, so the path the item leaves is announced as
                    // well as the one it returns to.
                    SafeSpecManager::shared().suppress(item.from, writeSuppression);
                    FileMove::moveNoReplace(item.from, destination);
                } else {
                    Trash::restore(item.from, destination);
                }
                result->restored.emplace_back(item.from, destination);
            } catch (const std::exception&) {
                result->failed.push_back(item.index);
            }
            postProgress(self, batch, qint64(i + 1));
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, result, moves, trashBatch, moveBatch, done] {
                if (!self) return;
                RestoreOutcome outcome;
                // Each pair runs from the path the item had until now to the path it got back, so
                // for moves the stores are led back along the same road they followed earlier.
                for (const auto& [from, to] : result->restored) {
                    postMoved(from, to);
                    outcome.restored << to;
                }
                if (moves && !result->restored.empty()) self->followMoves(result->restored);
                // Records that did not come back wait for the next undo.
                if (moves) {
                    std::vector<MoveRecord> again;
                    for (std::size_t index : result->failed) again.push_back(moveBatch[index]);
                    // The leftovers go on top as a batch of their own with their first dates, so
                    // the next undo of this kind tries them before older batches.
                    if (!again.empty()) self->m_moveUndoStack.push_back(again);
                } else {
                    std::vector<TrashRecord> again;
                    for (std::size_t index : result->failed) again.push_back(trashBatch[index]);
                    if (!again.empty()) self->m_undoStack.push_back(again);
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
    // With nothing to undo the type is empty and compares unequal to "move", so the call falls
    // through to the trash path, which answers with an empty outcome.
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
                              ? StringTable::formatted(QStringLiteral("Moving %@…"), {QFileInfo(paths.first()).fileName()})
                              : StringTable::formatted(QStringLiteral("Moving %lld items…"), {qint64(paths.size())});
    auto batch = startBatch(label, paths.size());
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, batch, paths, destination, done] {
        auto outcome = std::make_shared<MoveOutcome>();
        const QFileInfo folder(destination);
        // Creates a missing destination with its parents. A plain file under that name makes
        // mkpath fail; then no item is touched and the outcome carries just the error.
        if ((!folder.exists() || !folder.isDir()) && !QDir().mkpath(destination)) {
            outcome->error = FileOperationError{
                0, StringTable::formatted(QStringLiteral("Could not create the folder “%@”."), {folder.fileName()})};
        } else {
            QString lastReason;
            for (qsizetype i = 0; i < paths.size(); ++i) {
                if (batch->cancelled->load()) {
                    outcome->cancelled = true;
                    break;
                }
                const QString& path = paths[i];
                if (protectedPackageExtensions().contains(QFileInfo(path).suffix().toLower())) {
                    ++outcome->failed;
                    continue;
                }
                QString target = joined(QDir::cleanPath(destination), QFileInfo(path).fileName());
                // An item dropped on the folder it is already in is neither moved nor failed.
                // Without this test the item itself would count as the taken name below, and
                // "a.txt" would be renamed to "a 2.txt".
                if (QDir::cleanPath(path).compare(QDir::cleanPath(target), Qt::CaseInsensitive) == 0) continue;
                if (exists(target)) {
                    const QFileInfo wanted(target);
                    const auto [stem, suffix] = stemAndSuffix(wanted.fileName());
                    // Numbering starts at 2 because the taken name counts as the first: "a.txt"
                    // becomes "a 2.txt", then "a 3.txt".
                    int k = 2;
                    do target = joined(wanted.absolutePath(), QStringLiteral("%1 %2%3").arg(stem).arg(k++).arg(suffix));
                    while (exists(target));
                }
                SafeSpecManager::shared().suppress(target, writeSuppression);
                SafeSpecManager::shared().suppress(path, writeSuppression);
                try {
                    // Tested here so that a vanished item fails with a sentence naming it, which
                    // may end up in the batch's error text, and not with a bare system error.
                    if (!exists(path))
                        throw TallowmereError(StringTable::formatted(QStringLiteral("“%@” is no longer there."),
                                                                     {QFileInfo(path).fileName()}));
                    FileMove::moveNoReplace(path, target);
                    outcome->records.push_back({QUuid::createUuid(), path, target, now()});
                } catch (const std::exception& error) {
                    ++outcome->failed;
                    lastReason = failureText(error);
                }
                postProgress(self, batch, i + 1);
            }
            if (!outcome->cancelled && outcome->failed > 0) {
                // With four items moved and one failed the text reads "Moved 4 items; couldn't
                // move 1.", followed by the reason if one was noted. Protected packages note none.
                QString text = StringTable::formatted(QStringLiteral("Moved %lld items; couldn't move %lld."),
                                                      {qint64(outcome->records.size()), outcome->failed});
                // One item that failed for a known reason: say why.
                if (outcome->failed == 1 && !lastReason.isEmpty()) text += u' ' + lastReason;
                outcome->error = FileOperationError{0, text};
            }
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, batch, outcome, done] {
                if (!self) return;
                MovedPaths moved;
                for (const MoveRecord& record : outcome->records) {
                    postMoved(record.originalURL, record.movedURL);
                    moved.emplace_back(record.originalURL, record.movedURL);
                }
                // The stores follow before the batch becomes undoable and before done runs, so
                // code that reacts to either already finds the new paths.
                if (!moved.empty()) self->followMoves(moved);
                pushBatch(self->m_moveUndoStack, outcome->records);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

QString FileOperationManager::createNewFolder(const QString& parent, const QString& preferredName) {
    QString folder = joined(parent, preferredName);
    for (int k = 2; exists(folder); ++k) folder = joined(parent, QStringLiteral("%1 %2").arg(preferredName).arg(k));
    // Like every other write here: the watchers and the crawl do not take
    // our own new folder for an outside change.
    SafeSpecManager::shared().suppress(folder, writeSuppression);
    // mkdir fails when the name exists, so a folder created by someone else after the loop above
    // is reported as an error and never taken for ours. The process's umask narrows the 0777.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        throw SystemError(errno, QStringLiteral("create %1").arg(folder));
    return folder;
}

void FileOperationManager::newFolderWithSelectionAsync(const QStringList& paths, const QString& preferredName,
                                                       std::function<void(NewFolderOutcome)> done) {
    if (paths.isEmpty()) {
        NewFolderOutcome outcome;
        outcome.move.error = FileOperationError{
            20, StringTable::localized(QStringLiteral("No items selected to group into a new folder"))};
        QMetaObject::invokeMethod(this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
        return;
    }
    // The new folder goes beside the first selected item, even when the others come from different
    // folders.
    const QString parent = QFileInfo(paths.first()).absolutePath();
    QPointer<FileOperationManager> self(this);
    QThreadPool::globalInstance()->start([self, parent, preferredName, paths, done] {
        QString folder;
        std::optional<FileOperationError> error;
        try {
            // Disk work stays on the pool thread, but the move that follows must start on the GUI
            // thread, because moveItemsAsync changes the manager's batch state. Hence the step
            // back through the application object.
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
                    // The folder is reported even when some or all items could not be moved into
                    // it; the move's own outcome tells what happened to them.
                    done(NewFolderOutcome{folder, std::move(move)});
                });
            },
            Qt::QueuedConnection);
    });
}

// MARK: duplicate and compress

QString FileOperationManager::duplicateItem(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const auto [stem, suffix] = stemAndSuffix(info.fileName());
    // "a.txt" gives "a copy.txt", then "a copy 2.txt". The copy's name is settled before the
    // source is checked, but nothing is written until copyItem runs.
    QString copy = joined(folder, stem + QStringLiteral(" copy") + suffix);
    for (int k = 2; exists(copy); ++k) copy = joined(folder, QStringLiteral("%1 copy %2%3").arg(stem).arg(k).arg(suffix));
    if (!exists(path)) throw SystemError(ENOENT, QStringLiteral("duplicate %1").arg(info.fileName()));
    SafeSpecManager::shared().suppress(copy, writeSuppression);
    copyItem(path, copy);  // menutools: one copy for duplicates and pastes
    return copy;
}

// Tries the cheapest way first: a clone for a plain file, then an entry-by-entry copy for a
// folder, and QFile::copy for what remains, including a file that could not be cloned. It throws
// on failure and does not replace an existing destination.
void FileOperationManager::copyItem(const QString& path, const QString& destination) {
    const QFileInfo info(path);
    const auto failed = [&] {
        return TallowmereError(StringTable::formatted(QStringLiteral("“%@” could not be copied."), {info.fileName()}));
    };
    // exists() follows symbolic links and is false for one whose target is gone, so the link
    // itself is asked about too. The destination test below needs the same pair, or a dangling
    // link would pass for a free name.
    if (!info.exists() && !info.isSymLink()) throw SystemError(ENOENT, QStringLiteral("copy %1").arg(info.fileName()));
    if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink()) throw failed();
    if (info.isFile() && !info.isSymLink() && FileClone::clone(path, destination) == 0) return;
    if (info.isDir() && !info.isSymLink()) {
        // The closing slashes make the prefix test work on whole names: "/a/bc/" does not start
        // with "/a/b/", though "/a/bc" does start with "/a/b". The destination does not exist yet
        // and has no canonical path, so its parent is resolved instead.
        const QString source = QDir::cleanPath(info.canonicalFilePath()) + u'/';
        const QString target = QDir::cleanPath(QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath()) + u'/';
        if (target.startsWith(source)) throw failed();  // a folder into itself would never end
        // A folder is copied entry by entry into a folder this call made; on
        // failure that partial copy goes (never one that was there before).
        auto copyContents = [](const QString& from, const QString& to, auto& self) -> bool {
            const QDir sourceFolder(from);
            for (const QFileInfo& entry :
                 sourceFolder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                const QString inner = to + u'/' + entry.fileName();
                // Links must be tested first: isDir() follows them, and a link to a folder would
                // otherwise be copied as the folder's contents, endlessly if it led back up the
                // tree.
                if (entry.isSymLink()) {
                    if (!QFile::link(entry.symLinkTarget(), inner)) return false;
                } else if (entry.isDir()) {
                    if (!QDir().mkdir(inner) || !self(entry.filePath(), inner, self)) return false;
                } else if (FileClone::clone(entry.filePath(), inner) != 0 && !QFile::copy(entry.filePath(), inner)) {
                    return false;
                }
            }
            return true;
        };
        if (!QDir().mkdir(destination)) throw failed();
        if (!copyContents(path, destination, copyContents)) {
            QDir(destination).removeRecursively();
            throw failed();
        }
        return;
    }
    if (!QFile::copy(path, destination)) throw failed();
}

void FileOperationManager::compressItems(const QStringList& paths, std::function<void(ArchiveOutcome)> done) {
    if (paths.isEmpty()) {
        ArchiveOutcome outcome{{}, FileOperationError{10, StringTable::localized(QStringLiteral("No items selected to compress"))}};
        QMetaObject::invokeMethod(this, [done, outcome] { done(outcome); }, Qt::QueuedConnection);
        return;
    }
    const QFileInfo first(paths.first());
    const QString folder = first.absolutePath();
    // One item lends its name without the last suffix, so "notes.txt" becomes "notes.zip"; several
    // become "Archive.zip", then "Archive 2.zip". The archive lies beside the first item.
    const QString base = paths.size() == 1 ? stemAndSuffix(first.fileName()).first : QStringLiteral("Archive");
    QString archive = joined(folder, base + QStringLiteral(".zip"));
    for (int k = 2; exists(archive); ++k) archive = joined(folder, QStringLiteral("%1 %2.zip").arg(base).arg(k));
    SafeSpecManager::shared().suppress(archive, archiveSuppression);
    QPointer<FileOperationManager> self(this);
    // No batch is started here, so compressing shows no progress, cannot be cancelled through
    // cancelActiveOperation and leaves the undo stacks alone.
    QThreadPool::globalInstance()->start([self, paths, archive, done] {
        ArchiveOutcome outcome;
        try {
            ZipArchiveWriter::write(ZipArchiveWriter::namedItems(paths), archive);
            outcome.archive = archive;
        } catch (const std::exception& failure) {
            outcome.error = FileOperationError{
                1, StringTable::formatted(QStringLiteral("Compression failed: %@"), {failureText(failure)})};
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, outcome, done] { if (self) done(outcome); }, Qt::QueuedConnection);
    });
}

// MARK: rename

namespace {

// Codes used by renameItem: 1 for an empty name, 2 for a name that is not allowed, 3 for a name
// already taken, 4 for an item that is gone.
FileOperationException renameRefusal(int code, const QString& description) {
    return FileOperationException(FileOperationError{code, description});
}

QString lastComponentOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Cleaning drops a trailing slash, so "/a/b/" gives "b". The root is returned as it is,
    // because its last section would be empty.
    return clean == QLatin1String("/") ? clean : clean.section(u'/', -1);
}

} // namespace

// Blocks until the rename is done and returns the item's new path; refusals and system errors are
// thrown. It updates no stores and posts no notification: renameItemAsync does that afterwards on
// the GUI thread.
QString FileOperationManager::renameItem(const QString& path, const QString& newName) {
    const QString name = newName.trimmed();
    if (name.isEmpty()) throw renameRefusal(1, StringTable::localized(QStringLiteral("Name cannot be empty")));
    if (name.contains(u'/') || name.contains(u':') || name.contains(QChar(0)))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot contain slashes or colons")));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        throw renameRefusal(2, StringTable::localized(QStringLiteral("Name cannot be “.” or “..”")));
    // Without cleaning, "/a/b/" would yield "/a/b" as its own parent folder, and the item would be
    // renamed into itself.
    const QString item = QDir::cleanPath(path);
    const QString folder = QFileInfo(item).absolutePath();
    const std::optional<FileInfo> itemFacts = FileSystem::info(item);
    if (!itemFacts)
        throw renameRefusal(
            4, StringTable::formatted(QStringLiteral("“%@” no longer exists in “%@”. It may have been moved, renamed, or deleted."),
                                      {lastComponentOf(item), lastComponentOf(folder)}));
    // Returns the path exactly as it was passed in, not the cleaned one, so renameItemAsync sees
    // result and input as equal and announces no move.
    if (name == lastComponentOf(item)) return path;

    const QString target = joined(folder, name);
    const QString clash = StringTable::formatted(QStringLiteral("A file with name \"%@\" already exists"), {name});
    // Something under the new name is another item, and is never replaced,
    // unless it is this very item under a spelling that differs only in
    // letter case (a case-insensitive volume). A hard link of the item under
    // another name is another entry and counts as taken.
    bool sameItem = false;
    if (const std::optional<FileInfo> there = FileSystem::info(target)) {
        // Renaming "Photo.jpg" to "photo.jpg" on a case-insensitive volume finds the same device
        // and inode, and the paths differ in case only, so it goes ahead. A hard link "Other.jpg"
        // shares both numbers but fails the text test and is refused.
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
                // A failure to come back is swallowed so that the rethrow below passes on the
                // error of the second step, which is the one that explains why the rename failed.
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
        // Exceptions must not leave a pool thread, so each kind becomes an error value here.
        // Refusals keep their own code and text, system errors keep their errno, and anything else
        // gets code 0.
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
                // Stores and listeners hear of a rename only when the path really changed. The
                // callback runs either way, with the error or the resulting path.
                if (self && !outcome->error && outcome->renamed != path) {
                    self->followMoves({{path, outcome->renamed}});
                    postMoved(path, outcome->renamed);
                }
                done(*outcome);
            },
            Qt::QueuedConnection);
    });
}

// Until batches carry ids on the stacks, the newest batch stands in.
void FileOperationManager::undoTrashBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done)
{
    (void)batch;
    undoLastTrashAsync(std::move(done));
}

void FileOperationManager::undoMoveBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done)
{
    (void)batch;
    undoLastMoveAsync(std::move(done));
}
