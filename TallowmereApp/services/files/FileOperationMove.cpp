// The file operation service: moves into a folder and a new folder with the selection.
#include "files/FileOperationManager.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationSteps.h"

using namespace FileOperationSteps;

// Moves items into a folder as one undoable batch, on a pool worker or on the calling thread, and
// can first make a new folder for them. Both routes send each item through moveOne and keep a
// record for each one that moved; refusals and exceptions are only counted, so one bad item
// doesn't stop the rest. The worker touches neither the stores nor the undo stack: it fills a
// shared outcome and posts it to the GUI thread, which notifies, updates the stores, pushes the
// batch and calls back. The new folder variants make the folder, then hand over to the ordinary
// move.
void FileOperationManager::moveItemsAsync(const QStringList& paths, const QString& destination,
                                          std::function<void(MoveOutcome)> done) {
    if (paths.isEmpty()) {
        // Queued rather than called directly, so the callback runs after this method has returned,
        // as it does for a real batch.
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
                // Cancellation is read only between items. An item under way is finished, and the
                // records made so far still reach the undo stack.
                if (batch->cancelled->load()) {
                    outcome->cancelled = true;
                    break;
                }
                // Does work only when i is a multiple of 64: 150 items give calls at 0, 64 and
                // 128, the last covering 22 items. The targets assume each item keeps its own
                // name; moveOne suppresses a numbered name itself.
                suppressChunk(std::size_t(i), std::size_t(paths.size()), [&](std::size_t j) {
                    const QString path = QDir::cleanPath(paths[qsizetype(j)]);
                    return QStringList{joined(folder, lastComponentOf(path)), path};
                });
                try {
                    QString target;
                    const MoveStep step = moveOne(paths[i], folder, target);
                    // Neither a record nor a failure: nothing moved, so an undo must not touch
                    // this item.
                    if (step == MoveStep::alreadyThere) continue;
                    if (step == MoveStep::refused) {
                        // A refusal leaves no reason behind, so a batch whose only failure is a
                        // refusal reports just the counts.
                        ++outcome->failed;
                        continue;
                    }
                    // The record holds the source as the caller spelled it and the target moveOne
                    // settled on, which may carry a number such as " 2".
                    outcome->records.push_back({QUuid::createUuid(), paths[i], target, now()});
                } catch (const std::exception& error) {
                    ++outcome->failed;
                    lastReason = failureText(error);
                }
                postProgress(self, batch, i + 1);
            }
            // A cancelled batch gets no error text, though its failed count stays in the outcome.
            if (!outcome->cancelled) outcome->error = moveFailure(qint64(outcome->records.size()), outcome->failed, lastReason);
        }
        if (!outcome->records.empty()) outcome->batch = QUuid::createUuid();
        GuiThread::post(
            [self, batch, outcome, done] {
                if (!self) return;
                MovedPaths moved;
                QStringList touched;
                for (const MoveRecord& record : outcome->records) {
                    postMoved(record.originalURL, record.movedURL);
                    moved.emplace_back(record.originalURL, record.movedURL);
                    // Both ends are collected, so the folder an item left is announced as well as
                    // the one it entered.
                    touched << record.originalURL << record.movedURL;
                }
                announceChangedFolders(touched);
                self->m_stores->follow(moved);
                // Pushed before the signal and the callback, so listeners already see the move as
                // undoable and the callback can undo it by its id. The records are copied onto the
                // stack, so the outcome still has them for the callback.
                pushBatch(self->m_moveUndoStack, self->m_moveUndoIds, outcome->records, outcome->batch);
                if (!outcome->records.empty()) Q_EMIT self->undoStateChanged();
                self->endBatch(batch);
                done(*outcome);
            });
    });
}

QString FileOperationManager::createNewFolder(const QString& parent, const QString& preferredName) {
    // No suppression: a new folder is news the watchers may take as it is.
    // mkdir never takes an existing name; one taken meanwhile moves us on.
    QString folder = joined(parent, preferredName);
    for (int k = 2;; ++k) {
        if (!exists(folder)) {
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
                announceChangedFolders({folder});
                return folder;
            }
            // Only a taken name is worth another try. Any other error, such as a missing
            // permission, would come back for every name and keep the loop going.
            if (errno != EEXIST) throw SystemError(errno, QStringLiteral("create %1").arg(folder));
        }
        // The number is always added to the preferred name, not to the last attempt: "Trip", "Trip
        // 2", "Trip 3".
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
    // The first item alone decides where the folder goes; items from other folders are moved there
    // too.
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
        GuiThread::post(
            [self, folder, error, paths, done] {
                if (!self) return;
                if (error) {
                    NewFolderOutcome outcome;
                    outcome.move.error = error;
                    done(outcome);
                    return;
                }
                // Called from the GUI thread, since starting a batch changes the service's state.
                // The folder's path is passed on whatever the move's result, so the caller learns
                // of it even when no item moved.
                self->moveItemsAsync(paths, folder, [folder, done](MoveOutcome move) {
                    done(NewFolderOutcome{folder, std::move(move)});
                });
            });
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
            // Posted inside the loop, so observers hear of each item before the next one moves,
            // while the stores follow only once the loop is done.
            postMoved(path, target);
            moved.emplace_back(path, target);
        } catch (const std::exception& error) {
            ++outcome.failed;
            lastReason = failureText(error);
        }
    }
    m_stores->follow(moved);
    // With no records the batch id stays null and the undo state is left unannounced.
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
    // The folder is already in the outcome, so it is reported even if items fail to move.
    outcome.move = moveItems(paths, outcome.folder);
    return outcome;
}

// MARK: duplicate and compress
