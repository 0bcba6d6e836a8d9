// DuplicateScanStore: dismissing a group, dropping the files a trash or
// clone action took, and putting snapshots back for undo.
#include "workflows/duplicates/DuplicateScanStore.h"

#include "components/StringTable.h"

#include <QFileInfo>
#include <algorithm>

// Changes the stored groups outside a scan, in three ways that share the group list, the two
// keeper maps and the dismissed signatures. Dismissing takes a whole group out and pushes an undo
// action with its snapshot, signature and keeper choices. Removing files shrinks groups through
// `prunedGroup` or drops them. Restoring is the opposite path: it takes snapshots, a signature and
// keeper choices of the kind an undo action holds and merges them into whatever the list holds by
// then. Edits are made in memory first and `save` comes last.
void DuplicateScanStore::dismissGroup(const DuplicateGroup& group) {
    const QString key = signature(group);
    m_ignoredGroupKeys.insert(key);
    notify(&DuplicateScanStore::ignoredGroupKeysChanged);
    // Taken before the entries go, for the undo.
    KeeperMap custom;
    MultiKeeperMap multi;
    if (const auto found = m_customKeepers.find(group.id); found != m_customKeepers.end()) custom.insert(*found);
    if (const auto found = m_multiKeepers.find(group.id); found != m_multiKeepers.end()) multi.insert(*found);
    eraseKeeperEntries(group.id);
    m_duplicateGroups.erase(std::remove_if(m_duplicateGroups.begin(), m_duplicateGroups.end(),
                                           [&](const DuplicateGroup& other) { return other.id == group.id; }),
                            m_duplicateGroups.end());
    notify(&DuplicateScanStore::duplicateGroupsChanged);
    // The keeper serves the description alone; a group without one is described by the word
    // "group".
    const std::optional<DuplicateItem> keeper = group.keeper();
    DuplicateUndoAction action;
    action.id = QUuid::createUuid();
    action.timestamp = now();
    action.description = StringTable::localized(QStringLiteral("Kept all copies in ")) +
                         (keeper ? keeper->name() : StringTable::localized(QStringLiteral("group")));
    action.actionKind = DuplicateUndoAction::ActionKind::dismissedGroup;
    action.snapshotGroups = {group};
    action.dismissedKey = key;
    action.customKeepers = std::move(custom);
    action.multiKeepers = std::move(multi);
    pushUndoAction(std::move(action));
    save();
}

// Builds a new list in the old order. Of a group with files 1, 2 and 3, removing {3} leaves two
// and goes through `prunedGroup`, while removing {2, 3} leaves one, which is no duplicate any
// more, so the group goes with its keeper entries.
void DuplicateScanStore::removeBatchFiles(const std::map<QString, std::set<std::int64_t>>& byGroupID) {
    if (byGroupID.empty()) return;
    std::vector<DuplicateGroup> next;
    for (const DuplicateGroup& group : m_duplicateGroups) {
        const auto removed = byGroupID.find(group.id);
        if (removed == byGroupID.end() || removed->second.empty()) {
            next.push_back(group);
            continue;
        }
        std::vector<DuplicateItem> remaining;
        for (const DuplicateItem& file : group.files)
            if (!removed->second.count(file.id)) remaining.push_back(file);
        if (remaining.size() < 2) {
            eraseKeeperEntries(group.id);
            continue;
        }
        // None of the ids was in this group. It is passed on untouched, because `prunedGroup`
        // would work out its chosen keeper anew and might drop it.
        if (remaining.size() == group.files.size()) {
            next.push_back(group);
            continue;
        }
        if (auto pruned = prunedGroup(group, std::move(remaining))) next.push_back(std::move(*pruned));
    }
    setDuplicateGroups(std::move(next));
    save();
}

void DuplicateScanStore::applyRestoredSnapshots(const std::vector<DuplicateGroup>& snapshots,
                                                const std::map<std::int64_t, QString>& restoredPathsByItemID,
                                                const std::optional<QString>& clearedDismissedKey,
                                                bool verifyFilesOnDisk, const KeeperMap& customKeepers,
                                                const MultiKeeperMap& multiKeepers) {
    bool keepersRestored = false;
    if (clearedDismissedKey) {
        // While the signature stays in the set, the next scan would filter the group out again.
        m_ignoredGroupKeys.erase(*clearedDismissedKey);
        notify(&DuplicateScanStore::ignoredGroupKeysChanged);
    }
    for (const DuplicateGroup& snapshot : snapshots) {
        std::vector<DuplicateItem> restored;
        for (const DuplicateItem& file : snapshot.files) {
            // A file with a restored path is taken at that path without a disk check, as it may
            // differ from the snapshot's. The other files keep their old path and are checked when
            // `verifyFilesOnDisk` asks for it.
            if (const auto path = restoredPathsByItemID.find(file.id); path != restoredPathsByItemID.end()) {
                DuplicateItem moved = file;
                moved.path = path->second;
                restored.push_back(std::move(moved));
            } else if (!verifyFilesOnDisk || exists(file.path)) {
                restored.push_back(file);
            }
        }
        // One copy alone makes no group, so neither the snapshot nor its keeper choices are put
        // back.
        if (restored.size() < 2) continue;
        // The choices the action emptied the group of come back with it
        // (forgotten, the next clean-up would trash the copy the user kept).
        std::set<std::int64_t> back;
        for (const DuplicateItem& file : restored) back.insert(file.id);
        if (const auto multi = multiKeepers.find(snapshot.id);
            multi != multiKeepers.end() && !m_multiKeepers.count(snapshot.id)) {
            std::set<std::int64_t> kept;
            for (std::int64_t id : multi->second)
                if (back.count(id)) kept.insert(id);
            // A multiple choice needs at least two members. If copies 4 and 7 were kept and 4
            // alone came back, no multiple entry is made.
            if (kept.size() > 1) {
                m_multiKeepers[snapshot.id] = std::move(kept);
                keepersRestored = true;
            }
        }
        if (const auto custom = customKeepers.find(snapshot.id);
            custom != customKeepers.end() && !m_customKeepers.count(snapshot.id) && back.count(custom->second)) {
            m_customKeepers[snapshot.id] = custom->second;
            keepersRestored = true;
        }
        // The live map wins over the snapshot: it holds either the choice put back just above or
        // one made since the action.
        std::optional<std::int64_t> keeperID = snapshot.chosenKeeperID;
        if (const auto custom = m_customKeepers.find(snapshot.id); custom != m_customKeepers.end())
            keeperID = custom->second;
        const auto current = std::find_if(m_duplicateGroups.begin(), m_duplicateGroups.end(),
                                          [&](const DuplicateGroup& group) { return group.id == snapshot.id; });
        // The group is still listed when the action took just some of its files. With 1 and 2
        // listed and 3 coming back, the result is 1, 2, 3: members and order follow the snapshot,
        // and a restored file replaces the listed one of the same id, so its new path counts.
        if (current != m_duplicateGroups.end()) {
            std::map<std::int64_t, DuplicateItem> lookup;
            for (const DuplicateItem& file : current->files) lookup[file.id] = file;
            for (const DuplicateItem& file : restored) lookup[file.id] = file;
            std::vector<DuplicateItem> files;
            for (const DuplicateItem& file : snapshot.files)
                if (const auto found = lookup.find(file.id); found != lookup.end()) files.push_back(found->second);
            *current = DuplicateGroup{snapshot.id, snapshot.kind, snapshot.similarity, std::move(files), keeperID};
        } else {
            m_duplicateGroups.push_back(
                DuplicateGroup{snapshot.id, snapshot.kind, snapshot.similarity, std::move(restored), keeperID});
        }
    }
    // Restored groups were appended at the end, so the list is ordered again: exact matches first,
    // then the most reclaimable bytes. Equal groups keep their order.
    std::stable_sort(m_duplicateGroups.begin(), m_duplicateGroups.end(),
                     [this](const DuplicateGroup& a, const DuplicateGroup& b) {
                         if (a.kind != b.kind) return a.kind == DuplicateGroup::MatchKind::exact;
                         return reclaimable(a) > reclaimable(b);
                     });
    // One flag stands for both maps, so both signals go out even if one map alone changed. They
    // wait until the groups are in place, so listeners see choices and groups that belong
    // together.
    if (keepersRestored) {
        notify(&DuplicateScanStore::customKeepersChanged);
        notify(&DuplicateScanStore::multiKeepersChanged);
    }
    notify(&DuplicateScanStore::duplicateGroupsChanged);
    save();
}
