// What an undo of one organizer run did: the pairs moved back and those left,
// each left pair with its reason at the same position.
#pragma once

#include "organize/OrganizerJournalEntry.h"

#include <QStringList>

struct OrganizerUndoResult {
    QUuid journalID;
    int restoredCount = 0;
    int failedCount = 0;
    QList<OrganizerJournalEntry::MovedFilePair> restoredPairs;
    QList<OrganizerJournalEntry::MovedFilePair> failedPairs;
    QStringList failureReasons;

    bool isComplete() const { return failedCount == 0; }
    bool operator==(const OrganizerUndoResult&) const = default;
};
