// DuplicateCleanerModel: trashing, clean-all, undo, dismissing and the
// keeper actions. File work runs on a worker thread over copies, through
// DuplicateFileOps; the results come back to the GUI thread, which alone
// touches the store.
#include "workflows/duplicates/DuplicateCleanerModel.h"

#include "components/Formatters.h"
#include "components/StringTable.h"
#include "appcore/AppLog.h"
#include "appcore/BackgroundJobs.h"
#include "Platform/FileTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <cmath>

using StringTable::formatted;
using StringTable::localized;

namespace {

// A quit waits for the file work under way, so a trashing or a restore is
// never cut off halfway.
template <typename Result>
void offGuiThread(QObject* owner, std::function<Result()> work, std::function<void(Result)> deliver) {
    // In the operations below, work captures its inputs by value together with a shared pointer to
    // the file operations, while deliver is the part that captures the model. Keep it so: work
    // runs off the GUI thread and must not reach m_store or other members.
    BackgroundJobs::startThen<Result>(QStringLiteral("duplicate file work"), owner, std::move(work), std::move(deliver));
}

double nowSeconds() {
    // Dividing as a double keeps the milliseconds: 1500 ms gives 1.5 seconds.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

TrashedDuplicateRecord recordFor(const DuplicateItem& item, const QString& trashedPath, const DuplicateGroup& group) {
    // The values are positional and must follow the order the record expects. It holds the whole
    // item and both paths, so an undo can put the file back without asking the store.
    return {QUuid::createUuid(), item.path, trashedPath, item, group.id, group.kind, group.similarity};
}

enum class Check { ok, missing, changed };

// Whether `item` may go to the Trash beside `keeper` now. An exact copy must
// have the keeper's size and bytes and must not be the keeper's own file
// under another path; a look-alike copy must be as the scan saw it.
Check checkCopy(DuplicateFileOps& files, const DuplicateFileOps::Facts& keeper, const QString& keeperPath,
                const DuplicateItem& item, bool exact) {
    // The cheap tests come first: a copy of another size is turned down before identical() has to
    // compare any bytes.
    const std::optional<DuplicateFileOps::Facts> facts = files.facts(item.path);
    if (!facts) return Check::missing;
    if (facts->identity == keeper.identity) return Check::changed;
    if (exact) {
        if (facts->size != keeper.size) return Check::changed;
        if (!files.identical(keeperPath, item.path, keeper.size)) return Check::changed;
        return Check::ok;
    }
    // A look-alike may differ from its keeper in size, so it is measured against its own scan
    // values. A scan time of 0 or less counts as unknown, and then size alone decides.
    if (facts->size != item.size) return Check::changed;
    if (item.modified > 0 && !FileTime::same(item.modified, facts->modified)) return Check::changed;
    return Check::ok;
}

} // namespace

// What the worker brings back from trashFiles(). Each copy ends in one place: moved (in records
// and trashed), skipped by a check, or failed. Five copies with one changed and one refused give
// three records, skipped 1 and failed 1.
struct DuplicateCleanerModel::TrashOutcome {
    std::vector<TrashedDuplicateRecord> records;
    std::set<std::int64_t> trashed;
    std::int64_t reclaimed = 0;
    int skipped = 0;
    int failed = 0;  // checked and sound, but the Trash refused them
};

// The result of cleanAllExactDuplicates() over several groups. Here failed also counts missing
// copies and the copies of a group whose keeper can't be used, while changedCount holds those that
// no longer match. The snapshots are only of groups that lost at least one copy.
struct DuplicateCleanerModel::CleanOutcome {
    std::vector<TrashedDuplicateRecord> records;
    std::int64_t reclaimed = 0;
    int failed = 0;
    int changedCount = 0;
    std::vector<DuplicateGroup> snapshots;
    std::map<QString, std::set<std::int64_t>> trashedByGroup;
};

// Maps each restored item's id to the path it now has, which may differ from its original one. The
// failed records are kept whole, so undoEntry() can offer them again.
struct DuplicateCleanerModel::RestoreOutcome {
    std::map<std::int64_t, QString> restored;
    std::vector<TrashedDuplicateRecord> failed;
};

// The entry is looked up during this call, not when Undo is pressed, so callers put their action
// in the store first.
std::function<void()> DuplicateCleanerModel::undoFor(const QUuid& id) {
    // The toast's Undo is the page's entry for the action, the one Ctrl+Z
    // and Edit ▸ Undo take while it is the newest; it lives with the store,
    // so it still works once this page was made anew.
    return m_store.undoHistory().undoAction(m_store.undoEntryOf(id));
}

void DuplicateCleanerModel::trashFiles(const std::vector<DuplicateItem>& items, const DuplicateItem& referenceKeeper,
                                       const DuplicateGroup& group) {
    // One file operation runs at a time. The flag is set here on the GUI thread before the work
    // starts and cleared first thing in the delivery, so a second request in between returns
    // without effect.
    if (items.empty() || m_isOperating) return;
    setOperating(true);
    const bool exact = group.kind == DuplicateGroup::MatchKind::exact;
    // Where the focus goes, worked out before anything moves.
    std::set<std::int64_t> leaving;
    // The ids of the copies meant to go. Some may still be skipped or refused later, so the focus
    // worked out from them is a plan that the delivery checks against the real queue.
    for (const DuplicateItem& item : items) leaving.insert(item.id);
    const std::set<std::int64_t> kept = m_store.keepers(group);
    int remaining = 0;
    bool unkeptRemains = false;
    for (const DuplicateItem& file : group.files)
        if (!leaving.count(file.id)) {
            ++remaining;
            if (!kept.count(file.id)) unkeptRemains = true;
        }
    // The focus stays while there is still something to decide. In a group of four with one
    // keeper, trashing one copy leaves three with two unkept, so it stays; trashing three leaves
    // one, so it moves on. Two remaining copies that are both kept also move it on. The neighbour
    // is found now, while the group is still in the queue.
    const std::optional<QString> nextFocus =
        remaining > 1 && unkeptRemains ? std::optional<QString>(group.id)
                                       : DuplicateTriageHelper::nextFocusedGroupID(group.id, derived().filteredGroups);
    std::shared_ptr<DuplicateFileOps> files = m_files;
    offGuiThread<TrashOutcome>(
        this,
        [files, items, referenceKeeper, group, exact]() {
            TrashOutcome outcome;
            const std::optional<DuplicateFileOps::Facts> keeper = files->facts(referenceKeeper.path);
            // Without a regular keeper file there is nothing to check the copies against, so none
            // is moved and all count as skipped.
            if (!keeper || !keeper->isRegularFile) {
                outcome.skipped = int(items.size());
                return outcome;
            }
            for (const DuplicateItem& item : items) {
                // Each copy is checked just before its own move rather than all of them up front,
                // which keeps the time between check and move short. A missing copy and a changed
                // one both count as skipped here.
                if (checkCopy(*files, *keeper, referenceKeeper.path, item, exact) != Check::ok) {
                    ++outcome.skipped;
                    continue;
                }
                const std::optional<QString> trashedPath = files->trash(item.path);
                if (!trashedPath) {
                    ++outcome.failed;
                    continue;
                }
                // A record is made only after the move succeeded, because an undo needs the path
                // that trash() returned.
                outcome.records.push_back(recordFor(item, *trashedPath, group));
                outcome.trashed.insert(item.id);
                outcome.reclaimed += item.size;
            }
            return outcome;
        },
        [this, group, nextFocus](TrashOutcome outcome) {
            setOperating(false);
            // Nothing was moved, so the store and the undo stack stay as they are, and only
            // operationFinished() is sent, without changed(). With skipped at 0, the Trash refused
            // each copy.
            if (outcome.records.empty()) {
                show({localized(outcome.skipped == 0
                                    ? QStringLiteral("Could not move duplicates to Trash. Check folder permissions.")
                                    : QStringLiteral("Files changed since scanning. Scan again before moving to Trash.")),
                      QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
                Q_EMIT operationFinished();
                return;
            }
            const qint64 count = qint64(outcome.records.size());
            const QString name = shownName(outcome.records.front().item.name());
            DuplicateUndoAction action;
            action.id = QUuid::createUuid();
            action.timestamp = nowSeconds();
            action.description = count == 1 ? formatted(QStringLiteral("Moved \"%@\" to Trash"), {name})
                                            : formatted(QStringLiteral("Moved %lld copies to Trash"), {count});
            action.actionKind = DuplicateUndoAction::ActionKind::trashedFiles;
            action.records = outcome.records;
            // The group as it was before the move, with all its files, so that undoEntry() can
            // hand it back to the store.
            action.snapshotGroups = {group};
            // The id is copied first because the action is moved into the store on the next line,
            // and the toast needs the id afterwards.
            const QUuid id = action.id;
            m_store.pushUndoAction(std::move(action));
            m_store.removeBatchFiles({{group.id, outcome.trashed}});
            const auto& queue = derived().filteredGroups;
            // This looks at the queue after the removal. If the group is still listed, the focus
            // stays on it; otherwise it goes to the neighbour chosen before the work began.
            if (std::any_of(queue.begin(), queue.end(), [&](const DuplicateGroup& g) { return g.id == group.id; }))
                ensureValidSelection();
            else {
                m_focusedGroupID = nextFocus;
                m_focusedFileID.reset();
                ensureValidSelection();
            }
            const QString bytes = Formatters::byteCount(outcome.reclaimed);
            QString text = count == 1 ? formatted(QStringLiteral("Moved \"%@\" to Trash (%@)"), {name, bytes})
                                      : formatted(QStringLiteral("Moved %lld copies to Trash (%@)"), {count, bytes});
            // A copy the Trash refused stays in the group; the toast must not
            // read as if every chosen copy went.
            if (outcome.failed > 0)
                text += QStringLiteral(" · ") + formatted(QStringLiteral("%lld failed"), {qint64(outcome.failed)});
            show({text, QStringLiteral("trash.fill"), localized(QStringLiteral("Undo")), undoFor(id)});
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

void DuplicateCleanerModel::trashSelected() {
    const std::optional<DuplicateGroup> group = selectedGroup();
    if (!group || group->files.empty()) return;
    // The first file stands in as the reference when the store names no active keeper. The group
    // is known to have files here, so front() is valid.
    trashFiles(m_store.filesToTrash(*group), m_store.activeKeeper(*group).value_or(group->files.front()), *group);
}

// Trashes one copy, provided that another file of the group stays as its reference. The sole
// keeper is refused, while one of two keepers may go.
void DuplicateCleanerModel::trashSingleFile(const DuplicateItem& item, const DuplicateGroup& group) {
    if (group.files.size() <= 1) return;
    const std::set<std::int64_t> kept = m_store.keepers(group);
    if (kept.count(item.id) && kept.size() == 1) return;
    std::optional<DuplicateItem> reference;
    // Another kept file is the preferred reference. With copies 1, 2 and 3 of which 2 and 3 are
    // kept, trashing 2 is checked against 3. If no other file is kept, the loop further down takes
    // the first other file.
    for (const DuplicateItem& file : group.files)
        if (file.id != item.id && kept.count(file.id)) {
            reference = file;
            break;
        }
    if (!reference)
        for (const DuplicateItem& file : group.files)
            if (file.id != item.id) {
                reference = file;
                break;
            }
    if (!reference) return;
    trashFiles({item}, *reference, group);
}

void DuplicateCleanerModel::cleanAllExactDuplicates() {
    if (m_isOperating) return;
    struct Candidate {
        DuplicateGroup group;
        DuplicateItem keeper;
        std::vector<DuplicateItem> duplicates;
    };
    std::vector<Candidate> candidates;
    // Only groups that pass the current filter are cleaned. The candidates are full copies, so the
    // worker doesn't depend on the store's groups.
    for (const DuplicateGroup& group : derived().filteredGroups) {
        if (group.kind != DuplicateGroup::MatchKind::exact || group.files.empty()) continue;
        std::vector<DuplicateItem> duplicates = m_store.filesToTrash(group);
        if (duplicates.empty()) continue;
        candidates.push_back({group, m_store.activeKeeper(group).value_or(group.files.front()), std::move(duplicates)});
    }
    if (candidates.empty()) return;
    setOperating(true);
    std::shared_ptr<DuplicateFileOps> files = m_files;
    offGuiThread<CleanOutcome>(
        this,
        [files, candidates]() {
            CleanOutcome outcome;
            for (const Candidate& candidate : candidates) {
                // The keeper's facts are read once per group and serve all its copies. If it is
                // missing or not a regular file, the whole group is left alone: three marked
                // copies add 3 to failed.
                const std::optional<DuplicateFileOps::Facts> keeper = files->facts(candidate.keeper.path);
                if (!keeper || !keeper->isRegularFile) {
                    outcome.failed += int(candidate.duplicates.size());
                    continue;
                }
                // Set by the first successful move, so a group is snapshotted once however many of
                // its copies went, and not at all when none did.
                bool recorded = false;
                for (const DuplicateItem& item : candidate.duplicates) {
                    // The last argument is true because the candidate loop admitted only exact
                    // groups. Each copy must therefore still match the keeper byte for byte.
                    const Check check = checkCopy(*files, *keeper, candidate.keeper.path, item, true);
                    if (check == Check::missing) {
                        ++outcome.failed;
                        continue;
                    }
                    if (check == Check::changed) {
                        ++outcome.changedCount;
                        continue;
                    }
                    const std::optional<QString> trashedPath = files->trash(item.path);
                    if (!trashedPath) {
                        ++outcome.failed;
                        continue;
                    }
                    outcome.records.push_back(recordFor(item, *trashedPath, candidate.group));
                    // Ids are gathered per group, the form in which removeBatchFiles() takes them,
                    // so all groups can be handled in a single call.
                    outcome.trashedByGroup[candidate.group.id].insert(item.id);
                    outcome.reclaimed += item.size;
                    recorded = true;
                }
                if (recorded) outcome.snapshots.push_back(candidate.group);
            }
            return outcome;
        },
        [this](CleanOutcome outcome) {
            setOperating(false);
            // No copy was moved. Changed copies decide the message before failures do, and no undo
            // entry is made.
            if (outcome.records.empty()) {
                QString text;
                if (outcome.changedCount == 1)
                    text = localized(QStringLiteral("1 file was modified since scanning. Clean aborted for safety."));
                else if (outcome.changedCount > 1)
                    text = formatted(QStringLiteral("%lld files were modified since scanning. Clean aborted for safety."),
                                     {qint64(outcome.changedCount)});
                else if (outcome.failed > 0)
                    text = localized(QStringLiteral("Could not move duplicate files to Trash. Check permissions."));
                if (!text.isEmpty()) show({text, QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
                Q_EMIT operationFinished();
                return;
            }
            const qint64 count = qint64(outcome.records.size());
            DuplicateUndoAction action;
            action.id = QUuid::createUuid();
            action.timestamp = nowSeconds();
            action.description = formatted(QStringLiteral("Cleaned %lld identical duplicate files"), {count});
            action.actionKind = DuplicateUndoAction::ActionKind::trashedFiles;
            action.records = outcome.records;
            action.snapshotGroups = outcome.snapshots;
            const QUuid id = action.id;
            // One entry covers the whole clean, so a single undo brings back the copies of all
            // groups together.
            m_store.pushUndoAction(std::move(action));
            m_store.removeBatchFiles(outcome.trashedByGroup);
            ensureValidSelection();
            const QString bytes = Formatters::byteCount(outcome.reclaimed);
            QString text = count == 1
                               ? formatted(QStringLiteral("Moved 1 identical copy to Trash (%@ freed on empty)"), {bytes})
                               : formatted(QStringLiteral("Moved %lld identical copies to Trash (%@ freed on empty)"),
                                           {count, bytes});
            // The toast gets at most one suffix, with failures first: 1 failed and 2 changed reads
            // "1 failed".
            if (outcome.failed > 0)
                text += QStringLiteral(" · ") + formatted(QStringLiteral("%lld failed"), {qint64(outcome.failed)});
            else if (outcome.changedCount > 0)
                text += QStringLiteral(" · ") +
                        formatted(QStringLiteral("%lld skipped (changed)"), {qint64(outcome.changedCount)});
            show({text, QStringLiteral("trash.fill"), localized(QStringLiteral("Undo")), undoFor(id)});
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

QString DuplicateCleanerModel::restoreDestination(const QString& original,
                                                  const std::function<bool(const QString&)>& exists) {
    // The original path is used as it is when free. Otherwise the result is a name in the same
    // folder for which exists() returned false, so a file that has since taken the old name is not
    // the destination.
    if (!exists(original)) return original;
    const QFileInfo info(original);
    const QString folder = info.path();
    const QString name = info.fileName();
    // Only the last dot counts: "archive.tar.gz" splits into "archive.tar" and "gz" and becomes
    // "archive.tar (Restored).gz". A name without a dot gives -1 and gets the suffix at its end.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension is the part after the last dot of a name that has one
    // before it (".profile" has none).
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
    auto candidate = [&](const QString& suffix) {
        return folder + QLatin1Char('/') + base + suffix + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
    };
    QString tried = candidate(QStringLiteral(" (Restored)"));
    // The numbering starts at 2 because the plain suffix counts as the first try: "photo
    // (Restored).jpg", then "photo (Restored 2).jpg", and so on until a name is free.
    for (int n = 2; exists(tried); ++n) tried = candidate(QStringLiteral(" (Restored %1)").arg(n));
    return tried;
}

void DuplicateCleanerModel::undoLastAction() {
    if (m_isOperating || m_store.undoStack().empty()) return;
    // The shared history gets the first chance. Only when undoNewest() reports false is the newest
    // stack entry undone directly.
    if (m_store.undoHistory().undoNewest()) return;
    undoAction(m_store.undoStack().back().id);
}

void DuplicateCleanerModel::undoAction(const QUuid& id) {
    if (m_isOperating || m_store.undoStack().empty()) return;
    // A toast's Undo acts on its own entry only while it is the newest; an
    // older entry stays for the undo button to reach in order.
    if (m_store.undoStack().back().id != id) {
        show({localized(QStringLiteral("Could not undo: a newer action came after it")),
              QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
        return;
    }
    // The entry is copied out before it is removed, since the stack's own copy goes away. Removing
    // it before the work starts means that it can't be undone a second time meanwhile.
    DuplicateUndoAction entry = m_store.undoStack().back();
    m_store.removeUndoAction(id);
    undoEntry(std::move(entry));
}

// Carries out an undo. A dismissal needs only the store and finishes at once; trashed files are
// moved back on the worker, after which the store gets the groups again. The entry is expected to
// be off the stack already, because whatever fails is pushed as a new one.
void DuplicateCleanerModel::undoEntry(DuplicateUndoAction entry) {
    if (entry.actionKind == DuplicateUndoAction::ActionKind::dismissedGroup) {
        // No file moved for a dismissal, so the map of restored paths is empty. The dismissed key
        // is passed along instead, together with the keeper choices the entry holds.
        m_store.applyRestoredSnapshots(entry.snapshotGroups, {}, entry.dismissedKey, false, entry.customKeepers,
                                       entry.multiKeepers);
        if (!entry.snapshotGroups.empty()) {
            m_focusedGroupID = entry.snapshotGroups.front().id;
            m_focusedFileID.reset();
            ensureValidSelection();
        }
        show({localized(QStringLiteral("Brought back skipped duplicate group")), QStringLiteral("arrow.uturn.backward"),
              std::nullopt, {}});
        Q_EMIT changed();
        return;
    }
    setOperating(true);
    std::shared_ptr<DuplicateFileOps> files = m_files;
    // The worker needs only the records, so they are copied out on their own; the delivery keeps
    // the whole entry for the snapshots and keepers.
    const std::vector<TrashedDuplicateRecord> records = entry.records;
    offGuiThread<RestoreOutcome>(
        this,
        [files, records]() {
            RestoreOutcome outcome;
            for (const TrashedDuplicateRecord& record : records) {
                // The original folder may have been removed since the trashing, so it is made
                // available first. A failure affects this record alone, and the others are still
                // tried.
                if (!files->makeFolder(QFileInfo(record.originalPath).path())) {
                    outcome.failed.push_back(record);
                    continue;
                }
                const QString destination =
                    restoreDestination(record.originalPath, [&](const QString& path) { return files->exists(path); });
                if (!files->restore(record.trashedPath, destination)) {
                    outcome.failed.push_back(record);
                    continue;
                }
                // The actual destination is stored, not the original path, so the store learns of
                // a "(Restored)" name.
                outcome.restored[record.item.id] = destination;
            }
            return outcome;
        },
        [this, entry](RestoreOutcome outcome) {
            setOperating(false);
            // Failed records go back on the stack under a new id, with the old time and
            // description. Of five records with two failures, the new entry holds those two. This
            // comes before the early return below, so an undo that restored nothing can still be
            // tried again.
            if (!outcome.failed.empty()) {
                DuplicateUndoAction retry;
                retry.id = QUuid::createUuid();
                retry.timestamp = entry.timestamp;
                retry.description = entry.description;
                retry.actionKind = DuplicateUndoAction::ActionKind::trashedFiles;
                retry.records = outcome.failed;
                retry.snapshotGroups = entry.snapshotGroups;
                retry.customKeepers = entry.customKeepers;
                retry.multiKeepers = entry.multiKeepers;
                m_store.pushUndoAction(std::move(retry));
            }
            if (outcome.restored.empty()) {
                show({localized(QStringLiteral("Could not restore files from Trash")),
                      QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
                Q_EMIT operationFinished();
                return;
            }
            // With snapshots the groups can be put back directly, using the restored paths.
            // Without them there is no group to return the files to, so a new scan has to find
            // them.
            if (!entry.snapshotGroups.empty()) {
                m_store.applyRestoredSnapshots(entry.snapshotGroups, outcome.restored, std::nullopt, true,
                                               entry.customKeepers, entry.multiKeepers);
                m_focusedGroupID = entry.snapshotGroups.front().id;
                m_focusedFileID.reset();
                ensureValidSelection();
            } else {
                startScan();
            }
            const qint64 count = qint64(outcome.restored.size());
            // A partial restore is shown as a warning with both counts. The success style is kept
            // for a restore without failures.
            if (!outcome.failed.empty())
                show({formatted(QStringLiteral("Restored %lld files (%lld could not be restored)"),
                                {count, qint64(outcome.failed.size())}),
                      QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
            else
                show({count == 1 ? localized(QStringLiteral("Restored 1 file from Trash"))
                                 : formatted(QStringLiteral("Restored %lld files from Trash"), {count}),
                      QStringLiteral("arrow.uturn.backward"), std::nullopt, {}, ToastStyle::success});
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

void DuplicateCleanerModel::dismissGroup(const DuplicateGroup& group) {
    // While a file operation runs its undo entry is not on the stack yet; a
    // dismissal now would put the entries out of order.
    if (m_isOperating) return;
    // The neighbour must be found before the dismissal, while the group still has its place in the
    // queue.
    const std::optional<QString> nextFocus = DuplicateTriageHelper::nextFocusedGroupID(group.id, derived().filteredGroups);
    // The toast names the active keeper, or else the first file. A group without files gives an
    // empty name, which avoids calling front() on an empty vector.
    const QString name = shownName(
        m_store.activeKeeper(group) ? m_store.activeKeeper(group)->name()
                                    : (group.files.empty() ? QString() : group.files.front().name()));
    m_store.dismissGroup(group);
    m_focusedGroupID = nextFocus;
    m_focusedFileID.reset();
    ensureValidSelection();
    // The store's dismissal hands no id to this method, so the id is read from the newest stack
    // entry. An empty stack gives a null id.
    const QUuid id = m_store.undoStack().empty() ? QUuid() : m_store.undoStack().back().id;
    // Put together from its pieces, as the undo description is.
    show({localized(QStringLiteral("Kept all copies in ")) + QLatin1Char('"') + name + QLatin1Char('"'),
          QStringLiteral("checkmark.circle.fill"), localized(QStringLiteral("Undo")), undoFor(id)});
    Q_EMIT changed();
}

void DuplicateCleanerModel::keepOnlyFile(std::int64_t itemID, const QString& groupID) {
    // Keeper choices stay fixed while file work runs, because the worker acts on copies that were
    // picked from them beforehand.
    if (m_isOperating) return;
    m_store.setCustomKeeper(groupID, itemID);
    m_focusedFileID = itemID;
    Q_EMIT changed();
}

void DuplicateCleanerModel::toggleTileKeeper(const DuplicateItem& item, const DuplicateGroup& group) {
    if (m_isOperating) return;
    // A false result means that the store refused the change. The focus then stays where it was
    // and the toast gives the reason, but changed() is sent in either case.
    if (m_store.toggleKeeper(item.id, group)) m_focusedFileID = item.id;
    else
        show({localized(QStringLiteral("Keep at least one copy safe in this group")), QStringLiteral("checkmark.shield"),
              std::nullopt, {}});
    Q_EMIT changed();
}

// Replaces the group's marked copies by clones that share disk space with the keeper. The files
// stay at their paths and leave only the group, so unlike trashing this pushes no undo entry and
// its toast offers no Undo.
void DuplicateCleanerModel::consolidateGroupWithClones(const DuplicateGroup& group) {
    if (group.files.empty()) return;
    const DuplicateItem keeper = m_store.activeKeeper(group).value_or(group.files.front());
    // The keeper is the source of each clone, so a missing one ends the action with a toast before
    // any copy is touched.
    if (!m_files->exists(keeper.path)) {
        show({localized(QStringLiteral("Kept file is missing on disk")), QStringLiteral("exclamationmark.triangle"),
              std::nullopt, {}});
        return;
    }
    if (m_isOperating) return;
    const std::vector<DuplicateItem> duplicates = m_store.filesToTrash(group);
    if (duplicates.empty()) return;
    setOperating(true);
    const std::optional<QString> nextFocus = DuplicateTriageHelper::nextFocusedGroupID(group.id, derived().filteredGroups);
    // What the worker returns: the copies that were merged, the bytes gained and one error line
    // per failed copy. One failure blamed on the volume is enough to set volumeCannotShare, which
    // picks the wording when nothing was merged.
    struct Outcome {
        std::int64_t reclaimed = 0;
        std::set<std::int64_t> merged;
        QStringList errors;
        bool volumeCannotShare = false;
    };
    std::shared_ptr<DuplicateFileOps> files = m_files;
    offGuiThread<Outcome>(
        this,
        [files, keeper, duplicates]() {
            Outcome outcome;
            for (const DuplicateItem& item : duplicates) {
                // The cloner checks size, bytes and device itself, and never
                // touches a copy that fails a check.
                const DuplicateFileOps::CloneResult result = files->clone(keeper.path, item.path);
                if (result.error) {
                    outcome.errors << item.name() + QStringLiteral(": ") + *result.error;
                    outcome.volumeCannotShare = outcome.volumeCannotShare || result.volumeCannotShare;
                    // A failed copy doesn't stop the run. It stays out of merged and therefore
                    // remains in the group.
                    continue;
                }
                outcome.reclaimed += result.reclaimedBytes;
                outcome.merged.insert(item.id);
            }
            return outcome;
        },
        [this, group, nextFocus](Outcome outcome) {
            setOperating(false);
            // The system's wording of a failure goes to the log; the toast
            // says what it means for the files.
            for (const QString& error : outcome.errors) {
                const QString line = QStringLiteral("DuplicateCleaner: clone failed for ") + error;
                // A log function in the environment takes the line when one is set; otherwise the
                // shared application log does.
                if (m_environment.log) m_environment.log(line);
                else AppLog::shared().write(line);
            }
            if (outcome.merged.empty()) {
                show({outcome.errors.isEmpty() || outcome.volumeCannotShare
                          ? localized(QStringLiteral("This volume can't share disk space between copies. Nothing was changed."))
                          : localized(QStringLiteral("Couldn't share disk space for these copies. Nothing was changed.")),
                      QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
                Q_EMIT operationFinished();
                return;
            }
            const qint64 count = qint64(outcome.merged.size());
            const QString bytes = Formatters::byteCount(outcome.reclaimed);
            show({count == 1 ? formatted(QStringLiteral("Merged 1 copy on disk (saved %@ while keeping files)"), {bytes})
                             : formatted(QStringLiteral("Merged %lld copies on disk (saved %@ while keeping files)"),
                                         {count, bytes}),
                  QStringLiteral("square.2.layers.3d.top.filled"), std::nullopt, {}});
            // Only the merged ids are taken out. With two of three copies merged, the third stays
            // in the group for another try.
            m_store.removeBatchFiles({{group.id, outcome.merged}});
            const auto& queue = derived().filteredGroups;
            // If the group has left the queue, the focus moves to the neighbour found before the
            // work. Otherwise it stays, and ensureValidSelection() runs in both cases.
            if (std::none_of(queue.begin(), queue.end(), [&](const DuplicateGroup& g) { return g.id == group.id; })) {
                m_focusedGroupID = nextFocus;
                m_focusedFileID.reset();
            }
            ensureValidSelection();
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

void DuplicateCleanerModel::consolidateExactWithClones() {
    if (m_isOperating) return;
    // One copy to merge, reduced to the ids and paths the worker needs. The groups are flattened,
    // so two groups with 2 and 3 marked copies give five plans.
    struct Plan {
        QString groupID;
        QString keeperPath;
        std::int64_t dupeID;
        QString dupePath;
        QString dupeName;
    };
    std::vector<Plan> plans;
    for (const DuplicateGroup& group : derived().filteredGroups) {
        if (group.kind != DuplicateGroup::MatchKind::exact || group.files.empty()) continue;
        const DuplicateItem keeper = m_store.activeKeeper(group).value_or(group.files.front());
        // A group whose keeper is gone is passed over without a toast of its own. Only when no
        // plan at all is left does the message below appear.
        if (!m_files->exists(keeper.path)) continue;
        for (const DuplicateItem& item : m_store.filesToTrash(group))
            plans.push_back({group.id, keeper.path, item.id, item.path, item.name()});
    }
    if (plans.empty()) {
        show({localized(QStringLiteral("No identical files available to clone on this drive")),
              QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
        return;
    }
    setOperating(true);
    struct Outcome {
        std::int64_t reclaimed = 0;
        // Ids stay sorted by group for removeBatchFiles(), while count runs over all groups, so
        // the toast doesn't have to add up the sets.
        std::map<QString, std::set<std::int64_t>> merged;
        qint64 count = 0;
        QStringList logLines;
    };
    std::shared_ptr<DuplicateFileOps> files = m_files;
    offGuiThread<Outcome>(
        this,
        [files, plans]() {
            Outcome outcome;
            for (const Plan& plan : plans) {
                const DuplicateFileOps::CloneResult result = files->clone(plan.keeperPath, plan.dupePath);
                if (result.error) {
                    outcome.logLines << QStringLiteral("DuplicateCleaner: Batch APFS clone failed for ") + plan.dupeName +
                                            QStringLiteral(": ") + *result.error;
                    continue;
                }
                outcome.reclaimed += result.reclaimedBytes;
                outcome.merged[plan.groupID].insert(plan.dupeID);
                ++outcome.count;
            }
            return outcome;
        },
        [this](Outcome outcome) {
            setOperating(false);
            for (const QString& line : outcome.logLines) {
                if (m_environment.log) m_environment.log(line);
                else AppLog::shared().write(line);
            }
            // No clone succeeded. The plans were not empty, so each of them left a line in the log
            // above, and the store is not touched.
            if (outcome.count == 0) {
                show({localized(QStringLiteral("This volume can't share disk space between copies. Nothing was changed.")),
                      QStringLiteral("exclamationmark.triangle"), std::nullopt, {}});
                Q_EMIT operationFinished();
                return;
            }
            show({formatted(QStringLiteral("Merged %lld identical files on disk (saved %@ while keeping files)"),
                            {outcome.count, Formatters::byteCount(outcome.reclaimed)}),
                  QStringLiteral("square.2.layers.3d.top.filled"), std::nullopt, {}});
            m_store.removeBatchFiles(outcome.merged);
            ensureValidSelection();
            Q_EMIT changed();
            Q_EMIT operationFinished();
        });
}

// Applies one keeper rule to each non-empty group that passes the filter. The choices are
// collected first and handed over in one call, so the store isn't changed while its filtered
// groups are being walked.
void DuplicateCleanerModel::keepInAllGroups(BulkKeeper rule) {
    if (m_isOperating) return;
    std::vector<std::pair<QString, std::optional<std::int64_t>>> choices;
    for (const DuplicateGroup& group : derived().filteredGroups) {
        if (group.files.empty()) continue;
        if (rule == BulkKeeper::bestRecommended) {
            // Chosen by the user: a look-alike group's other copies are then marked.
            const DuplicateItem* best = group.kind == DuplicateGroup::MatchKind::perceptual ? group.ruleKeeper() : nullptr;
            // An exact group gets no id under this rule, and neither does a look-alike group for
            // which ruleKeeper() returns null. The empty choice is still passed on, so the store
            // hears of the group.
            choices.emplace_back(group.id, best ? std::optional<std::int64_t>(best->id) : std::nullopt);
            continue;
        }
        // A later file wins only when strictly older (newer): the first of
        // equal times stays.
        const DuplicateItem* chosen = &group.files.front();
        // With modified times 30, 10 and 10 and the oldest rule, the second file replaces the
        // first, and the third doesn't replace it because 10 < 10 is false.
        for (const DuplicateItem& file : group.files)
            if (rule == BulkKeeper::oldest ? file.modified < chosen->modified : file.modified > chosen->modified)
                chosen = &file;
        choices.emplace_back(group.id, chosen->id);
    }
    m_store.setSingleKeepers(choices);
    ensureValidSelection();
    Q_EMIT changed();
}
