// The one service through which the application changes the user's files:
// moves to the Trash and back, moves into folders and back, new folders,
// duplicates and archives. It keeps the records of the trash and move
// batches of the run (at most 20 of each) so that each can be undone by its
// id; which batch is undone when is the business of the page that did it
// (components/PageUndoHistory), never this service's. It publishes the progress of the
// running batch, suppresses the paths it writes for the watchers and the
// index crawl, and posts `didMoveOrRenameFile` for every item it moved.
// Whatever it adds to, takes from or renames in a folder, it announces
// through `foldersChanged` on the shared service as soon as the work is
// done, so the views that list a folder read it again at once instead of
// waiting for the index to notice.
// After a move batch or the undo of one it posts one notification per item
// and then has the stores that keep paths (collections, pinned files,
// recently opened files, the staging shelf) follow the items, in that order;
// a rename updates the stores first and then posts; a restore from the Trash
// only posts; a trash only takes the items out of the recently opened files.
// Nothing is ever written over: moves refuse an existing target
// (RENAME_NOREPLACE), copies create their files exclusively (O_EXCL), and
// "the same item" means the same device and inode, never a name compared
// without regard to letter case.
//
// Every public member is called on the GUI thread; the file work of a batch
// runs on a worker thread, which waits after each item until its progress is
// shown, and its outcome comes back to the GUI thread through the callback,
// which always runs (on the GUI thread, after the call returns).
// A batch that did part of its work says exactly which items moved: the
// records in its outcome are the items that moved, also when it ends in a
// partial failure or a cancellation, and they are on the undo stack.
#pragma once

#include "Platform/Error.h"
#include "files/PathKeepingStores.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct TrashRecord {
    QUuid id;
    QString originalURL;  // absolute paths
    QString trashedURL;
    double date = 0;  // seconds since 1970
    bool operator==(const TrashRecord&) const = default;
};

struct MoveRecord {
    QUuid id;
    QString originalURL;
    QString movedURL;
    double date = 0;
    bool operator==(const MoveRecord&) const = default;
};

// A batch that did part of its work.
struct BatchFailure {
    qint64 completed = 0;
    qint64 failed = 0;
    bool restoring = false;
    QString description() const;
    bool operator==(const BatchFailure&) const = default;
};

// An error the file operations make themselves (domain "FileOperationManager").
struct FileOperationError {
    int code = 0;
    QString description;
    bool operator==(const FileOperationError&) const = default;
};

// A FileOperationError thrown by the operations that run on the calling thread.
class FileOperationException : public TallowmereError {
public:
    explicit FileOperationException(FileOperationError error)
        : TallowmereError(error.description), m_error(std::move(error)) {}
    const FileOperationError& error() const noexcept { return m_error; }

private:
    FileOperationError m_error;
};

// How a rename ended: the item's path under its new name, or the error.
struct RenameOutcome {
    QString renamed;
    std::optional<FileOperationError> error;
};

struct OperationProgress {
    QString label;
    qint64 completed = 0;
    qint64 total = 0;
    double fraction() const { return total > 0 ? double(completed) / double(total) : 0.0; }
    bool operator==(const OperationProgress&) const = default;
};

// How a batch ended. `cancelled` wins over `failure`, which wins over
// `error`; with none of them the batch did everything.
struct TrashOutcome {
    QUuid batch;  // names this batch on the undo stack; null when nothing moved
    std::vector<TrashRecord> records;  // the items that moved, in input order
    std::optional<BatchFailure> failure;
    bool cancelled = false;
};

struct RestoreOutcome {
    QStringList restored;  // where the items are now, in batch order
    std::optional<BatchFailure> failure;
    bool cancelled = false;
};

// What an undo of a trash ("trash") or of a move ("move") brought back.
struct UndoOutcome {
    QString type;  // "trash" or "move"
    RestoreOutcome result;
};

struct MoveOutcome {
    QUuid batch;  // names this batch on the undo stack; null when nothing moved
    std::vector<MoveRecord> records;
    qint64 failed = 0;
    bool cancelled = false;
    std::optional<FileOperationError> error;  // the destination could not be made, or items failed
};

struct NewFolderOutcome {
    QString folder;  // empty when the folder could not be made
    MoveOutcome move;
};

struct ArchiveOutcome {
    QString archive;  // empty on failure
    std::optional<FileOperationError> error;
};

struct APFSSnapshotRecord;

class FileOperationManager : public QObject {
    Q_OBJECT
public:
    static constexpr int maxUndoHistory = 20;
    // The (from, to) pairs of one move batch or undo of a move, in batch order.
    using MovedPaths = PathKeepingStores::MovedPaths;
    // Rewrites the paths the stores keep; told once per batch that moved
    // something, after the notifications. GUI thread.
    using PathFollower = std::function<void(const MovedPaths&)>;
    // Moves one item to the Trash and gives where it went; throws on failure.
    // Called on the worker thread.
    using TrashFunction = std::function<QString(const QString& path)>;

    static FileOperationManager& shared();
    // Null: the freedesktop Trash of the user.
    explicit FileOperationManager(TrashFunction trashFile = {}, QObject* parent = nullptr);
    ~FileOperationManager() override;

    void trashItemsAsync(const QStringList& paths, std::function<void(TrashOutcome)> done);
    void undoLastTrashAsync(std::function<void(RestoreOutcome)> done);
    void moveItemsAsync(const QStringList& paths, const QString& destination, std::function<void(MoveOutcome)> done);
    void undoLastMoveAsync(std::function<void(RestoreOutcome)> done);
    // Undo of one batch by its id (an outcome's `batch`), wherever it is on
    // its stack: a toast's Undo undoes that toast's own batch, never simply
    // the newest. A batch that is no longer on the stack restores nothing
    // and gives an empty outcome.
    void undoTrashBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done);
    void undoMoveBatchAsync(const QUuid& batch, std::function<void(RestoreOutcome)> done);
    // Makes "<preferredName>" (or "<preferredName> k") beside the first item
    // and moves every item into it as one move batch.
    void newFolderWithSelectionAsync(const QStringList& paths, const QString& preferredName,
                                     std::function<void(NewFolderOutcome)> done);
    // The same batches on the calling thread, without progress, generation,
    // cancel action or cancellation; each item's notification is posted
    // right after it moved. Nothing in the application calls them (they
    // would block the GUI thread); they are kept for tools and tests.
    TrashOutcome trashItems(const QStringList& paths);
    RestoreOutcome undoLastTrash();
    MoveOutcome moveItems(const QStringList& paths, const QString& destination);
    RestoreOutcome undoLastMove();
    NewFolderOutcome newFolderWithSelection(const QStringList& paths, const QString& preferredName);

    // Writes "<name>.zip" (one item) or "Archive.zip" beside the first item,
    // with " k" before ".zip" when taken; the item itself is in the archive.
    // A failure of the zip tool carries its exit status as the code.
    void compressItems(const QStringList& paths, std::function<void(ArchiveOutcome)> done);
    // The zip tool ("/usr/bin/zip"); tests put a stand-in here.
    void setZipTool(const QString& path) { m_zipTool = path; }

    // Any thread: a copy-on-write snapshot of a file (cleanup/SafetySnapshot)
    // and putting it back; errors pass through unchanged.
    static APFSSnapshotRecord createSafetySnapshot(const QString& path);
    static void restoreSafetySnapshot(const APFSSnapshotRecord& record);

    // Any thread: copies the item beside itself as "<stem> copy.<ext>",
    // "<stem> copy 2.<ext>", ... (a clone where the file system can), and
    // returns the copy's path. Throws TallowmereError.
    static QString duplicateItem(const QString& path);
    // Any thread: copies the item (a folder with everything in it; a clone
    // where the file system can) to `destination`, which must not exist:
    // nothing is ever overwritten, and a failed copy leaves nothing behind.
    // Refuses to copy a folder into itself. Throws TallowmereError.
    static void copyItem(const QString& path, const QString& destination);
    // On the calling thread: an empty folder with a free name, suppressed for
    // the watchers like the other writes. Throws TallowmereError.
    static QString createNewFolder(const QString& parent, const QString& preferredName);

    // Any thread: renames the item inside its folder and gives its new path
    // (the same path when the name is unchanged). The name is trimmed; an
    // empty one (code 1), one with "/", ":" or NUL or one of "." and ".."
    // (code 2), a taken one (code 3) and a vanished item (code 4) throw
    // FileOperationException; a failed move throws SystemError. Another item
    // under the name is never replaced: a name that differs only in letter
    // case is free only when it names the item itself (same device and
    // inode, as on a case-insensitive volume), and the move itself refuses an
    // existing target. The new path is suppressed for the watchers for 30 s.
    static QString renameItem(const QString& path, const QString& newName);
    // GUI thread: renameItem on a worker; after a rename the stores follow
    // the item and `didMoveOrRenameFile` is posted, then `done` runs (on the
    // GUI thread, after the call returns). An unchanged name posts nothing.
    void renameItemAsync(const QString& path, const QString& newName, std::function<void(RenameOutcome)> done);

    // Null: the shared collections, pinned files, recently opened files and
    // staging shelf stores.
    void setStores(std::shared_ptr<PathKeepingStores> stores);
    // Moves and renames tell only `follower`; the recently opened files keep
    // the trashed items (tests that keep the shared stores out).
    void setPathFollower(PathFollower follower);
    // Moves another part of the application made on the user's files (the
    // organizer's runs, their rollbacks and undos): the stores follow them
    // exactly as they follow this service's own moves. GUI thread.
    void followMoves(const MovedPaths& moves) { m_stores->follow(moves); }

    void cancelActiveOperation();
    bool canUndo() const { return canUndoTrash() || canUndoMove(); }
    bool canUndoTrash() const { return !m_undoStack.empty(); }
    bool canUndoMove() const { return !m_moveUndoStack.empty(); }
    const std::optional<OperationProgress>& activeOperation() const { return m_activeOperation; }
    const std::vector<std::vector<TrashRecord>>& undoStack() const { return m_undoStack; }
    const std::vector<std::vector<MoveRecord>>& moveUndoStack() const { return m_moveUndoStack; }

    // Any thread: the folders holding `items` changed; `foldersChanged`
    // follows on the shared service, on the GUI thread. The operations here
    // call it themselves; other writers of the user's files (pastes) too.
    static void announceChangedFolders(const QStringList& items);

    // " (Restored)", " (Restored 2)", ... before the extension, until free.
    static QString resolveCollisionPath(const QString& wanted);
    // " 2", " 3", ... before the extension, until free.
    static QString resolveMoveCollisionPath(const QString& wanted);

Q_SIGNALS:
    void activeOperationChanged();
    void undoStateChanged();
    // The folders (clean absolute paths, each once) whose entries an
    // operation added, removed or renamed. Only the shared service sends it.
    void foldersChanged(const QStringList& folders);

private:
    struct Batch;
    std::shared_ptr<Batch> startBatch(const QString& label, qint64 total);
    void endBatch(const std::shared_ptr<Batch>& batch);
    static void postProgress(const QPointer<FileOperationManager>& self, const std::shared_ptr<Batch>& batch,
                             qint64 completed);
    void setActiveOperation(std::optional<OperationProgress> value);
    // `batch` null: the newest batch of its stack.
    void restoreBatch(bool moves, const QUuid& batch, std::function<void(RestoreOutcome)> done);
    RestoreOutcome restoreNow(bool moves);
    static std::optional<FileOperationError> moveFailure(qint64 moved, qint64 failed, const QString& reason);

    std::shared_ptr<PathKeepingStores> m_stores;
    TrashFunction m_trashFile;
    QString m_zipTool = QStringLiteral("/usr/bin/zip");
    std::optional<OperationProgress> m_activeOperation;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_activeCancel;
    // Set when the service goes: workers stop waiting for it.
    std::shared_ptr<std::atomic<bool>> m_gone = std::make_shared<std::atomic<bool>>(false);
    // Each batch with its id (the outcome's `batch`), oldest first.
    std::vector<std::vector<TrashRecord>> m_undoStack;
    std::vector<QUuid> m_undoIds;
    std::vector<std::vector<MoveRecord>> m_moveUndoStack;
    std::vector<QUuid> m_moveUndoIds;
};
