/*
 * Turns the stored dates, names and reasons of one download into the day counts, labels and
 * warnings shown for it, without changing the item. Whether it was ever opened is settled first:
 * the last access date is read only after isNeverOpened has ruled out a missing one. Day counts
 * and cautions measure from the reference date passed in, while the last-opened label reads the
 * clock itself.
 */
#include "cleanup/StaleDownloadItem.h"

#include "extract/FileMetadataSnapshot.h"
#include "Platform/Calendar.h"
#include "Platform/StringTable.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr double day = 86400;

bool has(const std::vector<DownloadFlagReason>& reasons, DownloadFlagReason reason)
{
    return std::find(reasons.begin(), reasons.end(), reason) != reasons.end();
}

} // namespace

QString StaleDownloadItem::formattedSize() const
{
    return MetadataTexts::formattedSize(size);
}

// The order of the reasons carries meaning: the first one counts as the primary.
std::optional<DownloadFlagReason> StaleDownloadItem::primaryReason() const
{
    if (flagReasons.empty())
        return std::nullopt;
    return flagReasons.front();
}

// The limit itself still counts as never opened: added at 1000, an access at 1060 is ignored and
// one at 1061 counts.
bool StaleDownloadItem::isNeverOpened() const
{
    return !lastAccessDate || *lastAccessDate <= dateAdded + openedGraceSeconds;
}

QString StaleDownloadItem::formattedLastOpened() const
{
    if (isNeverOpened())
        return QStringLiteral("Never");
    const auto calendar = Calendar::current();
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (calendar.isSameDay(*lastAccessDate, now))
        return QStringLiteral("Today");
    // Steps back by a calendar day, not 86400 seconds, since a day with a clock change is shorter
    // or longer.
    if (const auto yesterday = calendar.adding(Calendar::Unit::day, -1, now);
        yesterday && calendar.isSameDay(*lastAccessDate, *yesterday))
        return QStringLiteral("Yesterday");
    return calendar.mediumDate(*lastAccessDate, calendar.localeName());
}

// Counts full 24-hour spans: 1.9 days gives 1. A reference before the arrival gives 0, not a
// negative age.
int StaleDownloadItem::ageDays(double referenceDate) const
{
    return std::max(0, int(std::trunc((referenceDate - dateAdded) / day)));
}

std::optional<int> StaleDownloadItem::daysSinceLastOpened(double referenceDate) const
{
    if (isNeverOpened())
        return std::nullopt;
    return std::max(0, int(std::trunc((referenceDate - *lastAccessDate) / day)));
}

// The first match wins, concrete evidence (installed app, extracted copy, duplicate) before the
// flags. Large comes before never opened because its text already covers both.
QString StaleDownloadItem::primaryReasonSummary() const
{
    if (installedAppName) {
        if (installedAppVersion && !installedAppVersion->isEmpty())
            return *installedAppName + QLatin1Char(' ') + *installedAppVersion + QStringLiteral(" installed");
        return *installedAppName + QStringLiteral(" is installed");
    }
    if (extractedSiblingName)
        return QStringLiteral("Extracted to ") + *extractedSiblingName;
    if (duplicateOfName)
        return QStringLiteral("Copy of ") + *duplicateOfName;
    if (has(flagReasons, DownloadFlagReason::largeUnused))
        return isNeverOpened() ? QStringLiteral("Large · Never opened") : QStringLiteral("Large · Unused");
    if (has(flagReasons, DownloadFlagReason::neverOpened))
        return QStringLiteral("Never opened");
    if (has(flagReasons, DownloadFlagReason::dormantOld))
        return QStringLiteral("Not used recently");
    return isNeverOpened() ? QStringLiteral("Never opened") : QStringLiteral("Opened ") + formattedLastOpened();
}

std::optional<QString> StaleDownloadItem::cautionMessage(double referenceDate) const
{
    if (!isNeverOpened()) {
        // Full 24-hour spans, not calendar days: 1.9 gives "Opened yesterday", 14.9 still gives
        // "Opened 14d ago". An access after the reference date is negative and reads as today.
        const auto days = std::trunc((referenceDate - *lastAccessDate) / day);
        if (days < 1)
            return QStringLiteral("Opened today");
        if (days == 1)
            return QStringLiteral("Opened yesterday");
        if (days <= 14)
            return QStringLiteral("Opened %1d ago").arg(int(days));
    }
    // Reached also by items opened more than 14 days ago. A known app or duplicate makes the
    // warning needless.
    if (category == DownloadStaleCategory::installer && !installedAppName && !duplicateOfName)
        return StringTable::localized(QStringLiteral("App not found in /Applications"));
    return std::nullopt;
}

CleanupCandidate StaleDownloadItem::asCleanupCandidate() const
{
    // Hands on the identity and dates stored in the item, without reading the file again.
    return {url, fileIdentity, modificationDate, size, cutoffDate, false};
}
