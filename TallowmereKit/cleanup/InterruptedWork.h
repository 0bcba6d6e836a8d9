// What a crash or a kill can leave half done among the file operations, all
// settled in one place: cross-volume moves (FileMove), clone consolidations
// (APFSCloner), safety snapshots (kept and offered, never removed unseen) and
// moves into the private collection that never got their entry. The application runs it once at start-up off the main thread; the
// furrow verbs that move files run it before their first move. Blocks on the
// disk; any thread.
#pragma once

#include "cleanup/SafetySnapshot.h"

#include <QStringList>

namespace InterruptedWork {

struct Report {
    QStringList moves;           // one line per move settled
    QStringList consolidations;  // one line per consolidation settled
    QStringList movesIn;         // one line per file of the private collection settled
    APFSCloner::LeftoverSweep snapshots;

    // Lines for a log: the settled work, and the snapshots kept for the user.
    QStringList lines() const;
};

// Settles everything the processes that are gone left behind.
Report settle();
// settle() the first time it is called in this process; later calls do nothing.
Report settleOnce();

} // namespace InterruptedWork
