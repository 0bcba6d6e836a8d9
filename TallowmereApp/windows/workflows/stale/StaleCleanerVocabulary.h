// The words of the stale downloads and screenshots cleaner: its tabs, the
// age, size and last-open filters, the sort orders, the one-click download
// groups, and the records for list sections, undo entries and the trash
// review. Each enumeration's text is at once its identifier and (through the
// string table) its title; `fromText` is exact and case-sensitive. The rules
// are pure functions of an item and a reference date (seconds since 1970);
// whole days are seconds / 86,400, truncated. Any thread.
#pragma once

#include "cleanup/CleanupFileOperations.h"
#include "cleanup/StaleDownloadItem.h"
#include "cleanup/StaleScreenshotItem.h"
#include "searchstate/StudioEnums.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// StaleCleanerTab is the browsing window's own (it rides on its sections).
enum class ScreenshotAgeHorizon { all, day, week, month, quarter, year };
enum class ScreenshotSortColumn { oldest, newest, size, receipts };
enum class DownloadAgeHorizon { smart, all, day, week, month, twoMonths, sixMonths };
enum class DownloadSizeHorizon { all, large500, large100, large50, large10 };
enum class DownloadLastOpenedFilter { all, neverOpened, over30d, over60d, over90d, openedRecently };
enum class DownloadSortColumn { suggested, reason, size, dateAdded, lastOpened, category, name };
enum class DownloadQuickGroup { strongCandidates, installedInstallers, extractedArchives, duplicates, neverOpened30d, over100MB };

namespace StaleCleaner {

inline constexpr double secondsPerDay = 86'400;
inline constexpr std::int64_t mebibyte = 1'048'576;

// The raw texts, exactly; `fromText` answers none for any other text.
QString toText(StaleCleanerTab value);
QString toText(ScreenshotAgeHorizon value);
QString toText(ScreenshotSortColumn value);
QString toText(DownloadAgeHorizon value);
QString toText(DownloadSizeHorizon value);
QString toText(DownloadLastOpenedFilter value);
QString toText(DownloadSortColumn value);
QString toText(DownloadQuickGroup value);
template <typename E> std::optional<E> fromText(const QString& text);
// Every case in declaration order (the order of the pickers and menus).
template <typename E> const std::vector<E>& allCases();
// The title a picker shows: the raw text through the string table.
QString titleOf(const QString& raw);
template <typename E> QString title(E value) { return titleOf(toText(value)); }

// Whole days from `from` to `to`, truncated toward zero.
int wholeDays(double from, double to);

double cutoffDate(ScreenshotAgeHorizon horizon, double now);
DownloadScanMode scanMode(DownloadAgeHorizon horizon, double now);
// What a download's age counts from, in the words the tab shows under its
// age picker and under an empty list: when the file came into the folder
// (the later of its birth and its last status change, as the scan takes
// it), never its modification date alone.
QString downloadAgeNote();
// The smallest size that passes, or none for "All Sizes".
std::optional<std::int64_t> minimumSize(DownloadSizeHorizon horizon);
bool passes(DownloadSizeHorizon horizon, const StaleDownloadItem& item);
bool passes(DownloadLastOpenedFilter filter, const StaleDownloadItem& item, double referenceDate);
bool belongs(DownloadQuickGroup group, const StaleDownloadItem& item, double referenceDate);
// The members of `group` in `items`, in the order of `items`.
std::vector<StaleDownloadItem> matchingItems(DownloadQuickGroup group, const std::vector<StaleDownloadItem>& items,
                                             double referenceDate);
// Screenshots in the column's fixed order; a stable sort.
void sortScreenshots(std::vector<StaleScreenshotItem>& items, ScreenshotSortColumn column);

} // namespace StaleCleaner

struct DownloadGroupSection {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::vector<StaleDownloadItem> items;
    bool operator==(const DownloadGroupSection&) const = default;
};

struct StaleAssetsUndoAction {
    QUuid id = QUuid::createUuid();
    double timestamp = 0;
    QString description;  // "Cleanup", or "Retry restore"
    std::vector<CleanupRecord> records;
};

struct DownloadTrashReviewRequest {
    QUuid id = QUuid::createUuid();
    std::vector<StaleDownloadItem> items;
};
