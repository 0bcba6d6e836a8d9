// Trash with an undo toast, and the undo of one batch by its id.
#include "files/UndoableTrash.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "Platform/FileSystem.h"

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
            // Undo puts back this batch, whatever was trashed after it; on a
            // page it is the page's entry, the one Ctrl+Z takes too.
            std::function<void()> undo;
            if (!outcome.batch.isNull() && hooks.history && service) {
                const auto restored = [shown, name, hooks](const RestoreOutcome& result) {
                    reportRestore(shown.data(), result, name, false);
                    if (hooks.restored) hooks.restored(result);
                };
                undo = hooks.history->undoAction(hooks.history->push(trashEntry(*service, outcome, restored)));
            } else if (!outcome.batch.isNull()) {
                undo = [service, shown, batch = outcome.batch, name, restored = hooks.restored] {
                    if (service && shown) undoBatch(false, *service, *shown, batch, name, restored);
                };
            }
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

namespace {

QString named(const QString& path) { return QFileInfo(path).fileName(); }

// The same item as `facts` still at `path`.
bool stillThere(const QString& path, const std::optional<FileInfo>& facts)
{
    const std::optional<FileInfo> now = FileSystem::info(path);
    if (!now) return false;
    return !facts || (now->device == facts->device && now->inode == facts->inode);
}

} // namespace

PageUndoHistory::Entry trashEntry(FileOperationManager& files, const TrashOutcome& outcome,
                                  std::function<void(const RestoreOutcome&)> restored)
{
    QPointer<FileOperationManager> service(&files);
    const std::vector<TrashRecord> records = outcome.records;
    PageUndoHistory::Entry entry;
    entry.action = say("Move to Trash");
    entry.obstacle = [records] {
        for (const TrashRecord& record : records)
            if (FileSystem::info(record.trashedURL)) return QString();
        return records.size() == 1 ? says("“%@” is no longer in the Trash", {named(records.front().originalURL)})
                                   : say("the items are no longer in the Trash");
    };
    entry.undo = [service, batch = outcome.batch, restored] {
        if (!service) return;
        service->undoTrashBatchAsync(batch, [restored](RestoreOutcome result) {
            if (restored) restored(result);
        });
    };
    return entry;
}

PageUndoHistory::Entry moveEntry(FileOperationManager& files, const MoveOutcome& outcome, const QString& action,
                                 std::function<void(const RestoreOutcome&)> restored)
{
    QPointer<FileOperationManager> service(&files);
    std::vector<std::pair<QString, std::optional<FileInfo>>> moved;
    for (const MoveRecord& record : outcome.records) moved.emplace_back(record.movedURL, FileSystem::info(record.movedURL));
    PageUndoHistory::Entry entry;
    entry.action = action;
    entry.obstacle = [moved] {
        for (const auto& [path, facts] : moved)
            if (stillThere(path, facts)) return QString();
        return moved.size() == 1 ? says("“%@” is no longer where it was moved", {named(moved.front().first)})
                                 : say("the items are no longer where they were moved");
    };
    entry.undo = [service, batch = outcome.batch, restored] {
        if (!service) return;
        service->undoMoveBatchAsync(batch, [restored](RestoreOutcome result) {
            if (restored) restored(result);
        });
    };
    return entry;
}

PageUndoHistory::Entry renameEntry(FileOperationManager& files, const QString& oldPath, const QString& newPath,
                                   std::function<void(const RenameOutcome&)> renamedBack)
{
    QPointer<FileOperationManager> service(&files);
    const std::optional<FileInfo> facts = FileSystem::info(newPath);
    PageUndoHistory::Entry entry;
    entry.action = say("Rename");
    entry.obstacle = [oldPath, newPath, facts] {
        if (!stillThere(newPath, facts)) return says("“%@” is no longer there", {named(newPath)});
        // A name that differs only in letter case names the item itself.
        if (FileSystem::info(oldPath) && oldPath.compare(newPath, Qt::CaseInsensitive) != 0)
            return says("another item is called “%@” now", {named(oldPath)});
        return QString();
    };
    entry.undo = [service, oldPath, newPath, renamedBack] {
        if (!service) return;
        service->renameItemAsync(newPath, named(oldPath), [renamedBack](RenameOutcome outcome) {
            if (renamedBack) renamedBack(outcome);
        });
    };
    return entry;
}

void renameToast(ToastManager& toasts, PageUndoHistory& history, quint64 id, const QString& newName)
{
    toasts.show(says("Renamed to “%@”", {newName}), QStringLiteral("pencil"), std::nullopt, say("Undo"),
                history.undoAction(id));
}

} // namespace UndoableTrash
