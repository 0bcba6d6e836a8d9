// Badge texts of the verdicts.
#include "documents/ForensicStatus.h"

QString ForensicStatus::badgeLabel() const {
    switch (kind) {
    case Case::unverifiedQuotesFound:
        // Only a count of exactly 1 drops the "s": 1 gives "1 Unverified Quote", 3 gives "3
        // Unverified Quotes", and 0 takes the plural too.
        return QStringLiteral("%1 Unverified Quote%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
    case Case::partialScanWarning: return QStringLiteral("Candidate Scan Warning");
    case Case::verified: return QStringLiteral("Ground-Truth Verified");
    case Case::notFoundInDocument: return QStringLiteral("Not Found in Document");
    }
    return {};
}

// Leaves out `count` and `details`, so statuses that compare unequal can share a name; compare the
// structs to tell them apart.
QString ForensicStatus::caseName() const {
    switch (kind) {
    case Case::unverifiedQuotesFound: return QStringLiteral("unverifiedQuotesFound");
    case Case::partialScanWarning: return QStringLiteral("partialScanWarning");
    case Case::verified: return QStringLiteral("verified");
    case Case::notFoundInDocument: return QStringLiteral("notFoundInDocument");
    }
    return {};
}
