// One download the Downloads scan proposes for cleanup: where it is, when it
// arrived and was last opened, its kind, the evidence that it is no longer
// needed, its score and tier, and the texts the cleanup screen shows for it.
// Also the scan's mode and its report. Plain values made by the scan only.
#pragma once

#include "cleanup/CleanupCandidate.h"
#include "cleanup/DownloadClassification.h"
#include "cleanup/FileIdentity.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

struct StaleDownloadItem {
    QUuid id;
    QString url;  // absolute path
    QString name;
    std::int64_t size = 0;
    double dateAdded = 0;
    DownloadStaleCategory category = DownloadStaleCategory::other;
    std::optional<double> modificationDate;
    std::optional<double> lastAccessDate;
    std::optional<FileIdentity> fileIdentity;
    std::optional<double> cutoffDate;
    std::vector<DownloadFlagReason> flagReasons;
    int cleanupScore = 1;
    DownloadSuggestionTier suggestionTier = DownloadSuggestionTier::review;
    std::optional<QString> installedAppName;
    std::optional<QString> installedAppVersion;
    std::optional<QString> installerVersion;
    std::optional<QString> extractedSiblingName;
    std::optional<QString> duplicateOfName;
    bool hasQuarantine = false;
    bool isIgnored = false;

    bool operator==(const StaleDownloadItem&) const = default;

    // A last opening no more than this long after the arrival does not count.
    static constexpr double openedGraceSeconds = 60;

    const QString& path() const { return url; }
    QString formattedSize() const;
    std::optional<DownloadFlagReason> primaryReason() const;
    bool isNeverOpened() const;
    // "Never", "Today", "Yesterday" or the medium date, by the current
    // calendar and clock.
    QString formattedLastOpened() const;
    int ageDays(double referenceDate) const;
    std::optional<int> daysSinceLastOpened(double referenceDate) const;
    QString primaryReasonSummary() const;
    std::optional<QString> cautionMessage(double referenceDate) const;
    bool needsCautionBeforeTrash(double referenceDate) const { return cautionMessage(referenceDate).has_value(); }
    CleanupCandidate asCleanupCandidate() const;
};

// The selection of the scan: every file that arrived and was last modified
// before the date (the distant future selects all), or the rule-based
// selection of forgotten files.
struct DownloadScanMode {
    enum class Kind { cutoff, smartForgotten };
    Kind kind = Kind::smartForgotten;
    double date = 0;  // the cutoff; used only by `cutoff`

    static DownloadScanMode cutoff(double date) { return {Kind::cutoff, date}; }
    static DownloadScanMode smartForgotten() { return {Kind::smartForgotten, 0}; }
    bool operator==(const DownloadScanMode& other) const
    {
        return kind == other.kind && (kind != Kind::cutoff || date == other.date);
    }
};

struct DownloadScanReport {
    std::vector<StaleDownloadItem> candidates;
    std::vector<StaleDownloadItem> ignoredItems;
    int totalDirectoryFilesCount = 0;
};
