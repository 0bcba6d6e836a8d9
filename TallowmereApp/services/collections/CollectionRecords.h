// The records of the collections: one entry (`CollectionItem`), one
// collection (`ProjectCollection`) and one saved search (`SmartBin`), the
// small rules derived from them (position label, reachability, timeline,
// query text), and their JSON form in "collections.json" and
// "smart_bins.json": compact arrays of objects, "/" written "\/", dates as
// seconds since 2001-01-01 UTC, upper-case UUIDs, absent optionals left out.
// Reading a file is all or nothing: one bad member makes the whole file
// unreadable. Plain values; any thread.
#pragma once

#include "components/ResultRowRecords.h"
#include "documents/TimelineSequence.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

struct CollectionItem {
    QUuid id;
    QString filePath;
    QString fileName;
    QString kind;  // a FileKind text, kept as stored even when it names no kind
    std::optional<double> moment;
    std::optional<double> momentEnd;
    std::optional<qint64> page;
    std::optional<QString> excerpt;
    double addedAt = 0;  // seconds since 1970 in memory
    std::optional<qint64> cachedSize;
    std::optional<double> cachedModified;  // seconds since 1970

    bool operator==(const CollectionItem&) const = default;
    // "1:15" for a moment, "p. 4" for a page, none otherwise.
    std::optional<QString> timeLabel() const;
    // Touches the file system: a path under an absent /Volumes mount point is
    // unavailable without testing the file itself.
    bool isAvailable() const;
    CollectionRowRecord rowRecord() const;
};

struct ProjectCollection {
    QUuid id;
    QString name;
    double createdAt = 0;
    bool isPinned = false;
    std::vector<CollectionItem> items;  // newest first

    bool operator==(const ProjectCollection&) const = default;
};

struct SmartBin {
    QUuid id;
    QString name;
    QString query;
    std::optional<QString> kindFilter;
    std::optional<QString> dateFilter;
    std::optional<QString> folderScope;
    std::optional<QString> sourceFilter;
    std::optional<QString> sizeFilter;
    double createdAt = 0;
    bool isPinned = false;

    bool operator==(const SmartBin&) const = default;
    // The query text that runs the saved search again.
    QString fullQueryString() const;
};

namespace CollectionFiles {

// Seconds from 1970-01-01 to 2001-01-01, the epoch of the stored dates.
inline constexpr double referenceDateOffset = 978307200.0;

// Throw std::exception with a readable reason for a value JSON cannot hold
// (a number that is not finite).
QByteArray encodeCollections(const std::vector<ProjectCollection>& collections);
QByteArray encodeSmartBins(const std::vector<SmartBin>& bins);
// Throw std::exception naming what is wrong; never a partial list.
std::vector<ProjectCollection> decodeCollections(const QByteArray& bytes);
std::vector<SmartBin> decodeSmartBins(const QByteArray& bytes);

// Values written by older versions, as they are read: "Project Bin" becomes
// "Project Collection" and item kinds given as display words become kind
// texts; bins repeating an earlier bin's name, query and kind filter go.
void upgradeLoaded(std::vector<ProjectCollection>& collections);
void dropRepeatedBins(std::vector<SmartBin>& bins);

} // namespace CollectionFiles
