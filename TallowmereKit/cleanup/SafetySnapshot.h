// Point-in-time copies of single files taken before a change so the change
// can be undone: hidden copy-on-write clones (".tallowmere-snapshot-<UUID>-
// <name>") beside the file, which cost no space until one side changes.
// Every live snapshot is listed in a ledger in the application-support folder
// ("Snapshots", one IntentLedger record per snapshot with the owning
// process), written before the clone is made; purging removes the clone and
// then its record. After a crash mid-edit a snapshot may be the only copy of
// the file as it was, so the snapshots of processes that are gone are kept:
// `leftoverSnapshots` lists them for the user (`furrow snapshots`), who
// restores or discards each; `sweepLeftoverSnapshots` (at start-up) removes
// one only when its file is still there and it has been offered for the
// whole retention period. `SafetySnapshot` purges its snapshot when the
// operation that took it ends. Synchronous; any thread.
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
// A snapshot whose process is gone (a crash), as its record holds it, and
// since when it has been known to be left over (seconds since 1970).
struct LeftoverSnapshot {
    APFSSnapshotRecord record;
    double leftSince = 0;
    bool originalExists = false;
};
// Days a leftover snapshot of a file that still exists is offered before
// the start-up sweep removes it. One whose file is gone is never removed
// unseen: it may be the file's only copy.
inline constexpr double leftoverRetentionDays = 30;

// The leftovers, oldest first. Records whose clone is gone are dropped.
QList<LeftoverSnapshot> leftoverSnapshots(const QString& ledger = {});
// Puts a leftover back at its file's place (as restoreSnapshot) and then
// removes it. The file there now may be newer than the snapshot (a crash
// after an edit had finished), so unless it holds the same bytes it first
// goes to the Trash (`homeTrash` as Trash::moveToTrash takes it); returns
// where it lies there, none when nothing was replaced or it was the same.
// Throws APFSClonerError::fileNotFound for an unknown id; a Trash that
// cannot take the file stops the restore with its error, and a failed
// restore puts the file back from the Trash.
std::optional<QString> restoreLeftoverSnapshot(const QUuid& id, const QString& ledger = {},
                                               const QString& homeTrash = {});
// Removes a leftover and its record; an unknown id is no error.
void discardLeftoverSnapshot(const QUuid& id, const QString& ledger = {});

struct LeftoverSweep {
    int kept = 0;     // offered to the user
    int newlyKept = 0;  // of those, left over since the last sweep
    int removed = 0;  // past the retention period, their file still there
};
// Notes when each leftover was first seen and removes those past
// `retentionDays` whose file still exists; `now` in seconds since 1970.
LeftoverSweep sweepLeftoverSnapshots(const QString& ledger = {}, double retentionDays = leftoverRetentionDays,
                                     double now = -1);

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
