// The index file's schema at version 7 and every upgrade step from older
// versions. Called by IndexStore on every open, on the opener's thread; the
// helper and the application may open the same file at once, so an upgrade
// runs inside one immediate transaction and re-reads the version once it
// holds the write lock.
#pragma once

#include "index/Database.h"
#include "index/SchemaUpgrade.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace IndexSchema {

inline constexpr int version = 7;

// The script that creates every table and index of a new file, ending with
// "PRAGMA user_version = 7;".
QString createScript();

// The stored schema version ("PRAGMA user_version").
int storedVersion(Database& db);

// The message for a file made by a newer version.
QString newerSchemaMessage(int storedVersion);

// Brings the file to version 7; throws Database::Failure, and leaves the file
// as it was when an upgrade step fails (the message says which version it
// stays at). A file of an older version is converted with reports to
// `onUpgrade` (SchemaUpgrade), at most one per `interval` while it runs.
void migrate(Database& db, const SchemaUpgrade::Listener& onUpgrade = {},
             std::chrono::milliseconds interval = SchemaUpgrade::defaultInterval);

// The states of the files that are or will be searchable. It is written as
// equalities joined by OR: SQLite evaluates a list of three or more with IN
// through a temporary table it builds for every row a statement writes.
inline const QString browsableStates = QStringLiteral("state = 'done' OR state = 'partial' OR state = 'pending'");

// Whether a file in `state` is browsable: the value its row's `browsable`
// column must hold, which the table checks on every write of either column.
bool isBrowsable(const QString& state);

// The condition of the two browse indexes (files_active_mtime and
// files_active_kind_mtime). It names `browsable`, not `state`: SQLite
// rewrites every index whose condition names a column a statement sets, and
// the state of nearly every file changes once as it is read (pending to done
// or partial), which leaves it browsable. A writer sets `browsable` only when
// a file enters or leaves the set (requeued, failed, skipped, reset); the
// reading of a file from pending to done names neither index's column.
// A query that names a browse index must hold this condition as one of its
// terms (recentFilesQuery).
inline const QString browseCondition = QStringLiteral("browsable = 1");

// Creates the two browse indexes when either is missing, and replaces those
// of an older version whose condition differs (writers only).
void ensureBrowseIndexes(Database& db);

// The meta key of the vector stamp: a number (starting at a random value)
// that triggers move on with every change to a row of `segments` that holds
// or held a vector and to a file's kind or info, so a copy of the vector rows
// made at one stamp (VectorMatrixFile) is known to be current while the stamp
// is unchanged.
inline const QString vectorStampKey = QStringLiteral("vector_generation");
// Creates the stamp and its triggers when any is missing (writers only).
void ensureVectorStamp(Database& db);

// The meta key of the files stamp: like the vector stamp, a number that
// triggers move on with every row added to or removed from `files` and every
// change to its id, path, kind, size or modification time, so a copy of the
// searcher's file table made at one stamp (FileTable::writeBeside) is known to
// be current while the stamp is unchanged.
inline const QString filesStampKey = QStringLiteral("files_generation");
// Creates the stamp and its triggers when any is missing (writers only).
void ensureFilesStamp(Database& db);

// The meta key of the segments stamp: a number that triggers move on with
// every segment added or removed and every change to a segment's id. Every
// change to the full-text rows comes with one of those or with a change the
// files stamp counts (a new path renames the name row), so the two stamps
// together label a copy of the rows' token counts (WordPhrases).
inline const QString segmentsStampKey = QStringLiteral("segments_generation");
// Creates the stamp and its triggers when any is missing (writers only).
void ensureSegmentsStamp(Database& db);

// The meta key of a hold on the vector and segments stamps: while a
// transaction holds this row, their triggers leave the stamps alone, and the
// writer moves each once as it releases them. A row written for every file
// of a group moved each stamp once per file, a trigger's whole statement
// each time. The row lives only inside the holder's transaction (no other
// connection ever sees it), so the writes of every other transaction, and
// those of an older version that knows nothing of holds, move the stamps
// through the triggers as before. The files stamp is never held.
inline const QString stampsHeldKey = QStringLiteral("stamps_held");
// Holds the vector and segments stamps for the rest of this transaction
// (inside one; writers only).
void holdStamps(Database& db);
// Ends the hold before the transaction commits, moving both stamps on by one
// when the transaction changed any row since holdStamps.
void releaseStamps(Database& db, bool changed);
// Removes a hold that was committed (none ever should be) and moves the two
// stamps, so that a stamp can never stay frozen; on every writer's open.
void clearLeftHold(Database& db);

// Moves each stamp named by `keys` on by one, as one of its triggers does:
// for a writer that runs with triggers off (Database::setTriggersEnabled).
void moveStamps(Database& db, const QStringList& keys);

// Deletes a file's segments and their full-text rows, full-text rows first;
// keeps the name row when asked.
void deleteSegments(Database& db, std::int64_t file, bool keepingName);

} // namespace IndexSchema
