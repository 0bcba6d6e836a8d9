// The duplicate cleaner's undo records: one entry per trash or dismiss
// action, holding the groups exactly as they were before it and, for a
// trash action, where each trashed file went. In memory only (the history
// dies with the process); the store's undo stack keeps them newest last.
// Plain values; any thread.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <QString>
#include <QUuid>
#include <optional>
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
};
