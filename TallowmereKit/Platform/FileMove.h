// Moves that never replace: a file goes to a path only when nothing is there
// yet. Within one file system the move is a single rename that refuses an
// existing target. Across file systems the file is copied under a hidden
// temporary name beside the target (".tallowmere-move-<id>"), with its
// attributes, owner and mode (FileMetadata), flushed to disk, renamed to the
// target without replacing, and only then is the source removed. A record in
// the "PendingMoves" ledger (IntentLedger) names each such move while it
// runs, so `finishInterrupted` can settle what a kill left: a crash leaves
// the source or both copies, never neither and never a part under the real
// name. The one move helper for the private collection, the Trash, the
// organizer and the renamer. Any thread.
#pragma once

#include <QString>
#include <QStringList>

namespace FileMove {

// The prefix of the temporary names beside a target.
inline const QString temporaryPrefix = QStringLiteral(".tallowmere-move-");

// Throws SystemError (EEXIST when something is at `to`, ENOENT when `from`
// is gone, ...). Across file systems only regular files are moved; a partial
// copy is removed on failure.
void moveNoReplace(const QString& from, const QString& to);

// Moves a symbolic link so that it still names the same item: a relative
// link is written anew at `to` with its text made relative to the new folder
// (and `from` removed); anything else moves as moveNoReplace does. Throws as
// moveNoReplace.
void moveKeepingLinkTarget(const QString& from, const QString& to);

// Settles the cross-volume moves of processes that ended mid-way: a copy
// that never got its name is removed while the source is whole; a move whose
// copy has its name but whose source is still there removes the source only
// when both hold the same bytes; a finished copy whose source is gone gets
// its name. Nothing that may be the only copy is ever removed. Gives one line
// per move it settled. `ledgerFolder` empty: the application's own ledger.
QStringList finishInterrupted(const QString& ledgerFolder = {});

// The ledger's folder for this process (tests point it elsewhere).
void setLedgerFolder(const QString& folder);
QString ledgerFolder();

} // namespace FileMove
