// Copying what describes a file besides its bytes: every extended attribute
// (tags, where-from addresses, ACLs, security labels) that the target's file
// system accepts, the owner and group where this process may set them, the
// permission bits and the access and modification times. The one helper for
// every place that makes a new file stand in for an old one: moves across
// file systems, clone consolidation, snapshot restores. Any thread; blocks
// briefly on the file system.
#pragma once

#include <QString>
#include <QStringList>

namespace FileMetadata {

// What could not be carried over; empty when everything came across.
struct CopyReport {
    QStringList attributesRefused;  // names the target's file system or our rights refused
    bool ownerKept = true;          // false when the owner or group could not be set
};

// From the open file `from` to the open file `to` (both descriptors of
// regular files). Attributes of `to` that `from` lacks are removed where
// allowed, so both end with the same set. The owner and group go first,
// since a change of owner clears the set-id bits, then the mode, then the
// times. Never throws.
CopyReport copy(int from, int to);

// The same by path; links at either path are not followed.
CopyReport copy(const QString& from, const QString& to);

} // namespace FileMetadata
