// The one way a screen moves items to the Trash with an undo toast: the
// items go through FileOperationManager, the outcome is a toast, and the
// toast's Undo restores exactly this batch by its id (never simply the
// newest batch, which may be another screen's). The undo of a move batch
// (a new folder with items) reports the same way. Used by the search
// panel's file actions and menu, the previews' file actions and the quick-
// action menu. It also makes the page undo entries (components/
// PageUndoHistory) of the file service's batches: a trash, a move, a rename.
// GUI thread; the callbacks run on it after the toasts.
#pragma once

#include "components/PageUndoHistory.h"
#include "files/FileOperationManager.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class ToastManager;

namespace UndoableTrash {

struct Hooks {
    // The page the trash is done on: it gets the entry, and the toast's
    // Undo is that entry's. Null: the toast undoes its own batch.
    PageUndoHistory* history = nullptr;
    // The item a one-item toast names; empty: the trashed file's own name.
    QString name;
    // After the trash's toast, with the outcome.
    std::function<void(const TrashOutcome&)> trashed;
    // After the undo's toast, with what came back.
    std::function<void(const RestoreOutcome&)> restored;
};

// Trashes `paths` as one batch and shows "Moved “name” to Trash" or "Moved
// n items to Trash" (a partial failure: the batch's own text) with Undo; a
// trash that moved nothing says why, a cancelled one says so.
void trash(FileOperationManager& files, ToastManager& toasts, const QStringList& paths, Hooks hooks);

// Restores the trash batch `batch` and says what came back ("Restored
// “name”", "Restored n items"), or that nothing could be restored.
void undoTrash(FileOperationManager& files, ToastManager& toasts, const QUuid& batch, const QString& name,
               std::function<void(const RestoreOutcome&)> restored = {});

// Puts the move batch `batch` back and says so the same way.
void undoMove(FileOperationManager& files, ToastManager& toasts, const QUuid& batch, const QString& name,
              std::function<void(const RestoreOutcome&)> restored = {});

// The entry of trash batch `outcome` ("Move to Trash"): it can no longer be
// undone once none of its items is in the Trash any more. The undo restores
// the batch and hands the outcome to `restored`.
PageUndoHistory::Entry trashEntry(FileOperationManager& files, const TrashOutcome& outcome,
                                  std::function<void(const RestoreOutcome&)> restored);
// The entry of move batch `outcome`, named `action` ("Move", "New Folder with
// Items"): it can no longer be undone once none of its items is where the
// move put it (the same item: device and inode).
PageUndoHistory::Entry moveEntry(FileOperationManager& files, const MoveOutcome& outcome, const QString& action,
                                 std::function<void(const RestoreOutcome&)> restored);
// The entry of a rename from `oldPath` to `newPath` ("Rename"): it can no
// longer be undone once the item under the new name is another one or gone.
// The undo renames it back and hands the outcome to `renamedBack`.
PageUndoHistory::Entry renameEntry(FileOperationManager& files, const QString& oldPath, const QString& newPath,
                                   std::function<void(const RenameOutcome&)> renamedBack);
// "Renamed to “name”" with Undo for entry `id` of `history`.
void renameToast(ToastManager& toasts, PageUndoHistory& history, quint64 id, const QString& newName);

} // namespace UndoableTrash
