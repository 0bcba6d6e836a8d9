// Trash with an undo toast, and the undo of one batch by its id.
#include "files/UndoableTrash.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"

#include <QFileInfo>
#include <QPointer>

namespace UndoableTrash {
namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");
const QString trashIcon = QStringLiteral("trash.fill");
const QString restoredIcon = QStringLiteral("arrow.uturn.backward.circle.fill");

void reportRestore(ToastManager* toasts, const RestoreOutcome& outcome, const QString& name, bool moves) {
    if (!toasts) return;
    const qint64 count = qint64(outcome.restored.size());
    if (outcome.failure && count == 0)
        toasts->show(says("Could not restore: %@", {outcome.failure->description()}), warningIcon);
    else if (outcome.failure)
        toasts->show(outcome.failure->description(), warningIcon);
    else if (outcome.cancelled && count == 0)
        toasts->show(says("Could not restore: %@", {say("Operation cancelled")}), warningIcon);
    else if (count == 1)
        toasts->show(says("Restored “%@”", {QFileInfo(outcome.restored.front()).fileName()}), restoredIcon);
    else if (count > 1)
        toasts->show(says("Restored %lld items", {count}), restoredIcon);
    else  // the batch was undone elsewhere meanwhile
        toasts->show(moves ? says("Could not restore “%@”", {name}) : says("Could not restore “%@” from Trash", {name}),
                     warningIcon);
}

void undoBatch(bool moves, FileOperationManager& files, ToastManager& toasts, const QUuid& batch, const QString& name,
               std::function<void(const RestoreOutcome&)> restored) {
    QPointer<ToastManager> shown(&toasts);
    auto report = [shown, name, moves, restored](RestoreOutcome outcome) {
        reportRestore(shown.data(), outcome, name, moves);
        if (restored) restored(outcome);
    };
    if (moves) files.undoMoveBatchAsync(batch, report);
    else files.undoTrashBatchAsync(batch, report);
}

} // namespace

void trash(FileOperationManager& files, ToastManager& toasts, const QStringList& paths, Hooks hooks) {
    QPointer<FileOperationManager> service(&files);
    QPointer<ToastManager> shown(&toasts);
    const bool single = paths.size() == 1;
    files.trashItemsAsync(paths, [service, shown, single, hooks](TrashOutcome outcome) {
        if (shown) {
            const qint64 n = qint64(outcome.records.size());
            const QString name = (single && !hooks.name.isEmpty()) || n == 0
                                     ? hooks.name
                                     : QFileInfo(outcome.records.front().originalURL).fileName();
            // Undo puts back this batch, whatever was trashed after it.
            std::function<void()> undo;
            if (!outcome.batch.isNull())
                undo = [service, shown, batch = outcome.batch, name, restored = hooks.restored] {
                    if (service && shown) undoBatch(false, *service, *shown, batch, name, restored);
                };
            const std::optional<QString> undoTitle = undo ? std::optional<QString>(say("Undo")) : std::nullopt;
            if (outcome.cancelled)
                shown->show(say("Trash cancelled"), QStringLiteral("xmark.circle"), std::nullopt, undoTitle, undo);
            else if (outcome.failure && n == 0)
                shown->show(says("Could not move to Trash: %@", {outcome.failure->description()}), warningIcon);
            else if (outcome.failure)
                shown->show(outcome.failure->description(), trashIcon, std::nullopt, undoTitle, undo);
            else if (n > 0)
                shown->show(n == 1 ? says("Moved “%@” to Trash", {name}) : says("Moved %lld items to Trash", {n}), trashIcon,
                            std::nullopt, undoTitle, undo);
        }
        if (hooks.trashed) hooks.trashed(outcome);
    });
}

void undoTrash(FileOperationManager& files, ToastManager& toasts, const QUuid& batch, const QString& name,
               std::function<void(const RestoreOutcome&)> restored) {
    undoBatch(false, files, toasts, batch, name, std::move(restored));
}

void undoMove(FileOperationManager& files, ToastManager& toasts, const QUuid& batch, const QString& name,
              std::function<void(const RestoreOutcome&)> restored) {
    undoBatch(true, files, toasts, batch, name, std::move(restored));
}

} // namespace UndoableTrash
