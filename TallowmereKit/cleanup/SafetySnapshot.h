// Point-in-time copies of single files taken before a change so the change
// can be undone: hidden copy-on-write clones (".tallowmere-snapshot-<UUID>-
// <name>") beside the file, which cost no space until one side changes.
// Every live snapshot is listed in a ledger in the application-support folder
// ("Snapshots", one entry per snapshot with the owning process), written
// before the clone is made; purging removes the clone and then its entry, so
// a crash leaves an entry that `removeLeftoverSnapshots` (run once per process
// before its first snapshot, and at start-up) clears together with its
// clone. `SafetySnapshot` purges its snapshot when the operation that took it
// ends. Synchronous; any thread.
#pragma once

#include "cleanup/APFSCloner.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

struct APFSSnapshotRecord {
    QUuid id;
    QString originalURL;
    QString snapshotURL;
    std::int64_t byteSize = 0;
    double originalMTime = 0;  // seconds since 1970
    double timestamp = 0;
    bool operator==(const APFSSnapshotRecord&) const = default;
};

namespace APFSCloner {

inline const QString snapshotPrefix = QStringLiteral(".tallowmere-snapshot-");
inline const QString restorePrefix = QStringLiteral(".tallowmere-restore-");

// The ledger's folder: `ledger` when given (tests), else
// applicationSupport()/Snapshots.
QString snapshotLedger(const QString& ledger = {});

// Throws APFSClonerError (fileNotFound; syscallFailed where the file system
// cannot clone) or SystemError. `folder` is used only when it is on the
// file's volume; otherwise the snapshot lies beside the file.
APFSSnapshotRecord createSnapshot(const QString& path, const std::optional<QString>& folder = std::nullopt,
                                  const QString& ledger = {});
// Puts the snapshot's content back at the original path (replacing what is
// there in one step) with its old modification date; the snapshot stays.
// Throws APFSClonerError::fileNotFound when the snapshot is gone, or
// SystemError; on failure the file is as it was and no temporary is left.
void restoreSnapshot(const APFSSnapshotRecord& record);
// Removes the snapshot and its ledger entry; never fails.
void purgeSnapshot(const APFSSnapshotRecord& record, const QString& ledger = {});
// Removes the snapshots of processes that are gone (a crash) and their
// entries; gives how many clones it removed.
int removeLeftoverSnapshots(const QString& ledger = {});

} // namespace APFSCloner

// A snapshot owned by one operation: taken on construction, purged when the
// operation ends (the object goes), whatever way it ends.
class SafetySnapshot {
public:
    explicit SafetySnapshot(const QString& path, const QString& ledger = {});
    ~SafetySnapshot();
    SafetySnapshot(const SafetySnapshot&) = delete;
    SafetySnapshot& operator=(const SafetySnapshot&) = delete;

    const APFSSnapshotRecord& record() const { return m_record; }
    void restore() const { APFSCloner::restoreSnapshot(m_record); }

private:
    APFSSnapshotRecord m_record;
    QString m_ledger;
};
