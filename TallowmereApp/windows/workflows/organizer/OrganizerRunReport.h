// The summary of one finished organizer run, built from its undo journal:
// how many files moved and how many went into each folder (named by its
// path below the organized folder), and a common folder the chooser offers
// with its count of loose files. Plain values; any thread.
#pragma once

#include "organize/OrganizerJournalEntry.h"

#include <QList>
#include <QString>
#include <QUuid>

struct FolderCount {
    QString name;
    int count = 0;
    bool operator==(const FolderCount&) const = default;
};

struct OrganizerRunReport {
    QUuid id;
    double date = 0;  // seconds since 1970
    QString root;
    int fileCount = 0;
    // Sorted by name as file managers sort names (digits by value).
    QList<FolderCount> folders;
    bool operator==(const OrganizerRunReport&) const = default;

    explicit OrganizerRunReport(const OrganizerJournalEntry& journal);
    OrganizerRunReport() = default;
};

struct FolderClutterInfo {
    QString url;  // the folder's path
    QString name;
    int looseCount = 0;
    bool operator==(const FolderClutterInfo&) const = default;
};
