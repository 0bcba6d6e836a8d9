// One old screenshot the cleanup screen may offer to remove, found in the
// index (with what the index knows: picture size, recognised-text flags) or
// in a screenshot folder. Plain value; the searcher's maintenance query and
// the stale screenshot scan make them.
#pragma once

#include "cleanup/CleanupCandidate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct StaleScreenshotItem {
    std::int64_t id = 0;
    QString path;
    std::int64_t size = 0;
    double modified = 0;  // seconds since 1970
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;
    bool hasFinancialText = false;
    bool safetyVerified = false;
    bool isProtected = false;
    QStringList detectedKeywords;

    bool operator==(const StaleScreenshotItem&) const = default;

    const QString& url() const { return path; }
    QString name() const;
    double date() const { return modified; }
    QString formattedSize() const;
    // What the cleanup operations verify before trashing it: its identity
    // now, its date and size, the screenshot rules instead of a cutoff.
    CleanupCandidate asCleanupCandidate() const;
};
