// How safe a download is to remove (a score of 1 to 100), which evidence to
// show, how strongly to suggest it, and whether the scan's mode selects it.
// Pure functions of a handful of facts, evaluated once per file by the
// Downloads scan. All durations are seconds.
#pragma once

#include "cleanup/StaleDownloadItem.h"

#include <optional>
#include <vector>

struct DownloadFacts {
    std::int64_t size = 0;
    DownloadStaleCategory category = DownloadStaleCategory::other;
    double dateAdded = 0;
    double modDateEffective = 0;  // the modification date, else dateAdded
    std::optional<double> lastOpened;
    bool installed = false;
    bool extracted = false;
    bool duplicate = false;
    std::optional<QString> installerVersion;
    std::optional<QString> installedAppVersion;
};

struct DownloadScore {
    int cleanupScore = 1;  // clamped to 1...100
    int rawScore = 0;
    std::vector<DownloadFlagReason> flagReasons;
    DownloadSuggestionTier suggestionTier = DownloadSuggestionTier::review;
    bool operator==(const DownloadScore&) const = default;
};

namespace DownloadCleanupScore {

DownloadScore evaluate(const DownloadFacts& facts, double referenceDate);

// The item's cutoff date when the mode selects the file; none otherwise.
std::optional<double> selection(const DownloadFacts& facts, const DownloadScanMode& mode, double referenceDate);

// The smart mode's rule for a forgotten file.
bool qualifiesForSmartForgotten(const DownloadFacts& facts, double referenceDate);

} // namespace DownloadCleanupScore
