// The duplicate cleaner's undo records: one entry per trash or dismiss
// action, holding the groups exactly as they were before it with their
// keeper choices and, for a trash action, where each trashed file went. In memory only (the history
// dies with the process); the store's undo stack keeps them newest last.
// Plain values; any thread.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <QString>
#include <QUuid>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

struct TrashedDuplicateRecord {
    QUuid id;
    QString originalPath;  // where the file was: the item's path
    QString trashedPath;   // where the Trash put it
    DuplicateItem item;    // the item as it was in its group
    QString groupID;
    DuplicateGroup::MatchKind groupKind = DuplicateGroup::MatchKind::exact;
    double similarity = 1.0;
    bool operator==(const TrashedDuplicateRecord&) const = default;
};

struct DuplicateUndoAction {
    enum class ActionKind { trashedFiles, dismissedGroup };

    QUuid id;
    double timestamp = 0;  // seconds since 1970
    QString description;
    ActionKind actionKind = ActionKind::trashedFiles;
    std::vector<TrashedDuplicateRecord> records;
    std::vector<DuplicateGroup> snapshotGroups;
    std::optional<QString> dismissedKey;
    // The user's keeper choices for the snapshot groups as the action was
    // taken (the store drops them with a group the action empties): group
    // id to the single keeper's id, and to the ids kept together.
    std::map<QString, std::int64_t> customKeepers;
    std::map<QString, std::set<std::int64_t>> multiKeepers;
};
