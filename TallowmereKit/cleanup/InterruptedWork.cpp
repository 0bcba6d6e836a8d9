// Settling the file operations that processes which are gone left half done.
#include "cleanup/InterruptedWork.h"

#include "Platform/FileMove.h"
#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "cleanup/APFSCloner.h"
#include "prefs/SecretVaultManager.h"

#include <mutex>

namespace InterruptedWork {

QStringList Report::lines() const {
    QStringList all = moves + consolidations + movesIn;
    if (snapshots.removed > 0)
        all.append(QStringLiteral("removed %1 safety snapshots kept past their retention period").arg(snapshots.removed));
    if (snapshots.newlyKept > 0)
        all.append(QStringLiteral("kept %1 safety snapshots of an interrupted operation (furrow snapshots lists them)")
                       .arg(snapshots.newlyKept));
    return all;
}

Report settle() {
    Report report;
    report.moves = FileMove::finishInterrupted();
    report.consolidations = APFSCloner::finishInterruptedConsolidations();
    report.snapshots = APFSCloner::sweepLeftoverSnapshots();
    // After the moves: a move in across volumes is settled by FileMove first.
    // Only a collection that has records is opened (opening makes its folder).
    if (FileSystem::isDirectory(AppPaths::privateCollection() + QStringLiteral("/.pending")))
        report.movesIn = SecretVaultManager::shared().settleInterruptedMovesIn();
    return report;
}

Report settleOnce() {
    static std::once_flag once;
    Report report;
    std::call_once(once, [&] { report = settle(); });
    return report;
}

} // namespace InterruptedWork
