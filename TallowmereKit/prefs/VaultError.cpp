// VaultError: see VaultError.h.
#include "prefs/VaultError.h"

namespace {

// Builds the message with a count line, then a line for each failure. The total is the sum of both
// lists: 2 failures and 3 restored give "2 of 5 files".
QString describe(const QStringList& restored, const QList<VaultRestoreAllError::Failure>& failures) {
    QStringList lines;
    lines.append(QStringLiteral("%1 of %2 files could not be restored:")
                     .arg(failures.size())
                     .arg(failures.size() + restored.size()));
    for (const VaultRestoreAllError::Failure& failure : failures)
        lines.append(failure.fileName + QStringLiteral(": ") + failure.message);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

VaultError VaultError::locked() {
    return VaultError(collectionDomain, 401, QStringLiteral("Unlock the private collection in Tallow first."));
}

VaultError VaultError::userCancelled() {
    return VaultError(cocoaDomain, userCancelledCode, QStringLiteral("The operation was cancelled."));
}

// The base class is initialised before the members, so describe() reads both lists while they are
// still full; the moves that empty them come after.
VaultRestoreAllError::VaultRestoreAllError(QStringList restored, QList<Failure> failures)
    : TallowmereError(describe(restored, failures)), m_restored(std::move(restored)), m_failures(std::move(failures)) {}
