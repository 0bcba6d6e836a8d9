// The file operation service: trash, and the undo of trashes and moves.
#include "files/FileOperationManager.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationSteps.h"

using namespace FileOperationSteps;

// Trashing and undo share two undo stacks on the manager, each with a parallel list of batch ids.
// The async methods do the file work on a pool thread and then post one closure to the GUI thread,
// which alone changes the stores, the undo stacks and the batch state. The undo methods go through
// restoreBatch, or through restoreNow when the caller waits for the result. Records that could not
// be restored go back on their stack under the id they had, so the same undo can be tried again.
void FileOperationManager::trashItemsAsync(const QStringList& paths, std::function<void(TrashOutcome)> done) {
    if (paths.isEmpty()) {
        // Queued instead of called here, so done runs only after this function has returned, as a
        // caller with a non-empty list would expect.
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    const QString label = paths.size() == 1
                              ? StringTable::localized(QStringLiteral("Moving to Trash…"))
                              : StringTable::formatted(QStringLiteral("Moving %lld items to Trash…"), {qint64(paths.size())});
    auto batch = startBatch(label, paths.size());
    QPointer<FileOperationManager> self(this);
    // A copy, so the worker reads no member of the manager, which may be destroyed while the files
    // are being moved.
    const TrashFunction trashFile = m_trashFile;
    QThreadPool::globalInstance()->start([self, batch, trashFile, paths, done] {
        auto outcome = std::make_shared<TrashOutcome>();
        qint64 failed = 0;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Cancelling takes effect between items: an item already begun is finished, and the
            // records made so far are still pushed below and can be undone.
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
        // A cancelled run reports no failure, even if some items threw before the cancel. With
        // three paths of which one throws, the counts are 2 done and 1 failed.
        if (!outcome->cancelled && failed > 0)
            outcome->failure = BatchFailure{qint64(outcome->records.size()), failed, false};
        // The id stays null when nothing reached the trash; undoTrashBatchAsync answers such an id
        // with an empty outcome.
        if (!outcome->records.empty()) outcome->batch = QUuid::createUuid();
        GuiThread::post(
            [self, batch, outcome, done] {
                // The manager may be gone by now; then none of its state is touched and done is
                // not called.
                if (!self) return;
                QStringList touched;
                for (const TrashRecord& record : outcome->records) {
                    self->m_stores->removeRecent(record.originalURL);
                    touched << record.originalURL;
                }
                announceChangedFolders(touched);
                // The records are copied onto the stack, because done still gets the whole outcome
                // below.
                pushBatch(self->m_undoStack, self->m_undoIds, outcome->records, outcome->batch);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                // Last, so the callback finds the undo stack updated and the batch ended.
                done(*outcome);
            });
    });
}

void FileOperationManager::undoLastTrashAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(false, {}, std::move(done));
}

void FileOperationManager::undoLastMoveAsync(std::function<void(RestoreOutcome)> done) {
    restoreBatch(true, {}, std::move(done));
}

void FileOperationManager::undoTrashBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done) {
    // To restoreBatch a null id means the latest batch, so without this check the null id of a
    // trash that moved nothing would undo some unrelated batch.
    if (batch.isNull()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    restoreBatch(false, batch, std::move(done));
}

void FileOperationManager::undoMoveBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done) {
    // As for trash: a null id must not fall through to the latest move.
    if (batch.isNull()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    restoreBatch(true, batch, std::move(done));
}

// Takes the batch off its stack before any file is touched, so a second undo started meanwhile
// cannot pick up the same records. The worker restores item by item, and the closure on the GUI
// thread puts the failed records back. A null id selects the newest batch of the chosen stack.
void FileOperationManager::restoreBatch(bool moves, const QUuid& id, std::function<void(RestoreOutcome)> done) {
    // Both stacks restore the same way: (from, to) of each record.
    struct Item {
        QString from;
        QString original;
        // Position in moveBatch or trashBatch, by which a failed item finds its full record again.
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
    // Covers both an empty stack and an id whose records are no longer there; no progress batch is
    // started and no signal is sent.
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
        // Shared by the worker and the posted closure without a lock: the worker does not touch it
        // again after posting.
        auto result = std::make_shared<Result>();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (batch->cancelled->load()) {
                result->cancelled = true;
                // Items not reached count as failed so that they return to the stack. With five
                // items, the first failing and a cancel seen at i = 2, failed holds 0, 2, 3 and 4.
                for (std::size_t j = i; j < items.size(); ++j) result->failed.push_back(items[j].index);
                break;
            }
            suppressChunk(i, items.size(), [&](std::size_t j) {
                return moves ? QStringList{items[j].original, items[j].from} : QStringList{items[j].original};
            });
            const Item& item = items[i];
            try {
                // The path restoreOne returns, not item.original, is what the stores, the
                // announcements and the caller get.
                result->restored.emplace_back(item.from, restoreOne(moves, item.from, item.original));
            } catch (const std::exception&) {
                result->failed.push_back(item.index);
            }
            postProgress(self, batch, qint64(i + 1));
        }
        GuiThread::post(
            [self, batch, batchId, result, moves, trashBatch, moveBatch, done] {
                if (!self) return;
                RestoreOutcome outcome;
                QStringList touched;
                for (const auto& [from, to] : result->restored) {
                    postMoved(from, to);
                    outcome.restored << to;
                    touched << from << to;
                }
                announceChangedFolders(touched);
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
                // Needed only when records went back; their removal was already signalled before
                // the work began.
                if (!result->failed.empty()) Q_EMIT self->undoStateChanged();
                outcome.cancelled = result->cancelled;
                // After a cancel the failed list also holds items never tried, so its size is not
                // reported as a failure count.
                if (!result->cancelled && !result->failed.empty())
                    outcome.failure = BatchFailure{qint64(result->restored.size()), qint64(result->failed.size()), true};
                self->endBatch(batch);
                done(outcome);
            });
    });
}

// MARK: moves and new folders


TrashOutcome FileOperationManager::trashItems(const QStringList& paths) {
    // The blocking form of trashItemsAsync: it runs on the calling thread with no progress and no
    // cancelling, and one failed path does not stop the rest.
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

// Restores the newest batch on the calling thread. The last entry of the id list names the last
// entry of the stack, so both must be pushed and taken together.
RestoreOutcome FileOperationManager::restoreNow(bool moves) {
    RestoreOutcome outcome;
    const std::vector<QUuid>& ids = moves ? m_moveUndoIds : m_undoIds;
    if (ids.empty()) return outcome;
    // A copy, since ids refers to the live list, which takeBatch changes before the id is used for
    // the pushes below.
    const QUuid id = ids.back();
    MovedPaths restored;
    std::vector<TrashRecord> trashAgain;
    std::vector<MoveRecord> moveAgain;
    // Turns an exception into false, so that the loops below keep the record for another try and
    // go on.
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
    // Counted before the vectors are moved from. Only one branch ran, so one of the two pushes
    // below gets an empty list.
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
