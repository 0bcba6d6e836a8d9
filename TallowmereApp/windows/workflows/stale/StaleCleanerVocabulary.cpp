// See StaleCleanerVocabulary.h.
#include "workflows/stale/StaleCleanerVocabulary.h"

#include "cleanup/CleanupCandidate.h"
#include "Platform/StringTable.h"

#include <algorithm>
#include <cmath>

namespace StaleCleaner {

namespace {

// The order of the rows is the order in which allCases() lists the values, and each text serves
// both directions, toText() and fromText(). Texts within one table must therefore differ, since a
// lookup stops at the first match.
template <typename E>
struct Table {
    // The texts are string literals, so the bare pointers stay valid for the whole run.
    std::vector<std::pair<E, const char*>> rows;
};

// Declared without a general body: an enum that lacks its own specialization below fails to link
// instead of yielding an empty table.
template <typename E> const Table<E>& table();

template <> const Table<StaleCleanerTab>& table<StaleCleanerTab>() {
    // Built on the first call and kept from then on, so callers may hold the returned reference.
    static const Table<StaleCleanerTab> t{{{StaleCleanerTab::screenshots, "Old Screenshots"},
                                           {StaleCleanerTab::downloads, "Forgotten Downloads"}}};
    return t;
}
template <> const Table<ScreenshotAgeHorizon>& table<ScreenshotAgeHorizon>() {
    using H = ScreenshotAgeHorizon;
    static const Table<H> t{{{H::all, "All Screenshots"}, {H::day, "Older than 24h"}, {H::week, "Older than 7d"},
                             {H::month, "Older than 30d"}, {H::quarter, "Older than 90d"}, {H::year, "Older than 1y"}}};
    return t;
}
template <> const Table<ScreenshotSortColumn>& table<ScreenshotSortColumn>() {
    using C = ScreenshotSortColumn;
    static const Table<C> t{{{C::oldest, "Oldest First"}, {C::newest, "Newest First"}, {C::size, "Size"},
                             {C::receipts, "Receipts & Sensitive"}}};
    return t;
}
template <> const Table<DownloadAgeHorizon>& table<DownloadAgeHorizon>() {
    using H = DownloadAgeHorizon;
    static const Table<H> t{{{H::smart, "Forgotten (Smart)"}, {H::all, "All Files"}, {H::day, "Older than 24h"},
                             {H::week, "Older than 7d"}, {H::month, "Older than 30d"}, {H::twoMonths, "Older than 60d"},
                             {H::sixMonths, "Older than 180d"}}};
    return t;
}
template <> const Table<DownloadSizeHorizon>& table<DownloadSizeHorizon>() {
    using H = DownloadSizeHorizon;
    static const Table<H> t{{{H::all, "All Sizes"}, {H::large500, "Over 500 MB"}, {H::large100, "Over 100 MB"},
                             {H::large50, "Over 50 MB"}, {H::large10, "Over 10 MB"}}};
    return t;
}
template <> const Table<DownloadLastOpenedFilter>& table<DownloadLastOpenedFilter>() {
    using F = DownloadLastOpenedFilter;
    // The last text holds a non-ASCII sign, which is why the lookups decode the rows with
    // fromUtf8.
    static const Table<F> t{{{F::all, "Any Activity"}, {F::neverOpened, "Never Opened"},
                             {F::over30d, "Not Opened in 30d+"}, {F::over60d, "Not Opened in 60d+"},
                             {F::over90d, "Not Opened in 90d+"}, {F::openedRecently, "Opened Recently (≤ 14d)"}}};
    return t;
}
template <> const Table<DownloadSortColumn>& table<DownloadSortColumn>() {
    using C = DownloadSortColumn;
    static const Table<C> t{{{C::suggested, "Suggested"}, {C::reason, "Reason Flagged"}, {C::size, "Size"},
                             {C::dateAdded, "Age"}, {C::lastOpened, "Last Opened"}, {C::category, "Type"},
                             {C::name, "Name"}}};
    return t;
}
template <> const Table<DownloadQuickGroup>& table<DownloadQuickGroup>() {
    using G = DownloadQuickGroup;
    static const Table<G> t{{{G::strongCandidates, "Strong Candidates"},
                             {G::installedInstallers, "Already Installed Installers"},
                             {G::extractedArchives, "Already Extracted Archives"},
                             {G::duplicates, "Duplicates & Older Versions"},
                             {G::neverOpened30d, "Never Opened (30d+)"},
                             {G::over100MB, "Files Over 100 MB"}}};
    return t;
}

// Linear scan of the table, which is fine for a handful of rows. A value with no row gives a null
// string, so a new enumerator needs its row here as well as its case in the switches below.
template <typename E>
QString textOf(E value) {
    for (const auto& [entry, text] : table<E>().rows)
        if (entry == value) return QString::fromUtf8(text);
    return {};
}

// An item can carry several reasons at once, so it may satisfy more than one quick group.
bool hasReason(const StaleDownloadItem& item, DownloadFlagReason reason) {
    return std::find(item.flagReasons.begin(), item.flagReasons.end(), reason) != item.flagReasons.end();
}

// A file that was never opened is measured from the day it was added. For days = 30, one added 45
// days ago and never opened passes, while one added 200 days ago but opened 10 days ago does not.
bool notOpenedFor(const StaleDownloadItem& item, double referenceDate, int days) {
    if (item.isNeverOpened()) return wholeDays(item.dateAdded, referenceDate) >= days;
    // A missing day count is taken as 0, so such an item fails every threshold used here (30, 60
    // and 90).
    return item.daysSinceLastOpened(referenceDate).value_or(0) >= days;
}

} // namespace

// These give the raw English text that fromText() reads back. titleOf() localizes it for display,
// and a localized title must not be passed to fromText().
QString toText(StaleCleanerTab value) { return textOf(value); }
QString toText(ScreenshotAgeHorizon value) { return textOf(value); }
QString toText(ScreenshotSortColumn value) { return textOf(value); }
QString toText(DownloadAgeHorizon value) { return textOf(value); }
QString toText(DownloadSizeHorizon value) { return textOf(value); }
QString toText(DownloadLastOpenedFilter value) { return textOf(value); }
QString toText(DownloadSortColumn value) { return textOf(value); }
QString toText(DownloadQuickGroup value) { return textOf(value); }

// The match is exact, including case and punctuation. Unknown text gives nullopt, so the caller
// chooses the fallback; rewording a row makes any text kept from before unrecognized.
template <typename E>
std::optional<E> fromText(const QString& text) {
    for (const auto& [entry, raw] : table<E>().rows)
        if (text == QString::fromUtf8(raw)) return entry;
    return std::nullopt;
}

template <typename E>
const std::vector<E>& allCases() {
    // Built once per enum from its table, so the list cannot drift from the texts and the
    // reference stays valid.
    static const std::vector<E> cases = [] {
        std::vector<E> list;
        for (const auto& row : table<E>().rows) list.push_back(row.first);
        return list;
    }();
    return cases;
}

// The two templates are defined in this source file, so other files can link only to the
// instantiations listed here. A new enum needs a table specialization and a line below.
#define STALE_CLEANER_ENUM(E)                                   \
    template std::optional<E> fromText<E>(const QString& text); \
    template const std::vector<E>& allCases<E>();
STALE_CLEANER_ENUM(StaleCleanerTab)
STALE_CLEANER_ENUM(ScreenshotAgeHorizon)
STALE_CLEANER_ENUM(ScreenshotSortColumn)
STALE_CLEANER_ENUM(DownloadAgeHorizon)
STALE_CLEANER_ENUM(DownloadSizeHorizon)
STALE_CLEANER_ENUM(DownloadLastOpenedFilter)
STALE_CLEANER_ENUM(DownloadSortColumn)
STALE_CLEANER_ENUM(DownloadQuickGroup)
#undef STALE_CLEANER_ENUM

QString titleOf(const QString& raw) { return StringTable::localized(raw); }

QString downloadAgeNote() {
    return StringTable::localized(
        QStringLiteral("Age counts from when a file was saved or moved into Downloads, or its details last changed, "
                       "not from its modification date alone."));
}

// Truncates toward zero, so a day counts only once it is complete: 29.9 days give 29. A `to` half
// a day before `from` gives 0, not -1.
int wholeDays(double from, double to) { return int(std::trunc((to - from) / secondsPerDay)); }

// Dates are in seconds and the horizons have fixed lengths: a week is 7 × 86,400 = 604,800, and a
// year is 365 days with no leap day.
double cutoffDate(ScreenshotAgeHorizon horizon, double now) {
    switch (horizon) {
    // A cutoff far ahead lets ordinary dates fall before it, so no separate "no limit" value is
    // needed.
    case ScreenshotAgeHorizon::all: return distantFuture;
    case ScreenshotAgeHorizon::day: return now - 86'400;
    case ScreenshotAgeHorizon::week: return now - 604'800;
    case ScreenshotAgeHorizon::month: return now - 2'592'000;
    case ScreenshotAgeHorizon::quarter: return now - 7'776'000;
    case ScreenshotAgeHorizon::year: return now - 31'536'000;
    }
    return distantFuture;
}

// Uses the same day arithmetic as cutoffDate(), for instance 60 × 86,400 = 5,184,000.
DownloadScanMode scanMode(DownloadAgeHorizon horizon, double now) {
    switch (horizon) {
    // The smart mode takes no cutoff, so `now` plays no part in it.
    case DownloadAgeHorizon::smart: return DownloadScanMode::smartForgotten();
    case DownloadAgeHorizon::all: return DownloadScanMode::cutoff(distantFuture);
    case DownloadAgeHorizon::day: return DownloadScanMode::cutoff(now - 86'400);
    case DownloadAgeHorizon::week: return DownloadScanMode::cutoff(now - 604'800);
    case DownloadAgeHorizon::month: return DownloadScanMode::cutoff(now - 2'592'000);
    case DownloadAgeHorizon::twoMonths: return DownloadScanMode::cutoff(now - 5'184'000);
    case DownloadAgeHorizon::sixMonths: return DownloadScanMode::cutoff(now - 15'552'000);
    }
    // Reached only by a value outside the enum, which gets the smart mode, not the unlimited
    // cutoff.
    return DownloadScanMode::smartForgotten();
}

// nullopt means there is no lower limit.
std::optional<std::int64_t> minimumSize(DownloadSizeHorizon horizon) {
    switch (horizon) {
    case DownloadSizeHorizon::all: return std::nullopt;
    case DownloadSizeHorizon::large500: return 500 * mebibyte;
    case DownloadSizeHorizon::large100: return 100 * mebibyte;
    case DownloadSizeHorizon::large50: return 50 * mebibyte;
    case DownloadSizeHorizon::large10: return 10 * mebibyte;
    }
    return std::nullopt;
}

bool passes(DownloadSizeHorizon horizon, const StaleDownloadItem& item) {
    const auto floor = minimumSize(horizon);
    // The empty check comes first so that a missing floor is never dereferenced. The floor is
    // inclusive: a file of exactly that size passes.
    return !floor || item.size >= *floor;
}

bool passes(DownloadLastOpenedFilter filter, const StaleDownloadItem& item, double referenceDate) {
    switch (filter) {
    case DownloadLastOpenedFilter::all: return true;
    case DownloadLastOpenedFilter::neverOpened: return item.isNeverOpened();
    case DownloadLastOpenedFilter::over30d: return notOpenedFor(item, referenceDate, 30);
    case DownloadLastOpenedFilter::over60d: return notOpenedFor(item, referenceDate, 60);
    case DownloadLastOpenedFilter::over90d: return notOpenedFor(item, referenceDate, 90);
    case DownloadLastOpenedFilter::openedRecently: {
        // An item without a day count fails here, whereas day 14 still passes and day 15 does not.
        const auto days = item.daysSinceLastOpened(referenceDate);
        return days && *days <= 14;
    }
    }
    // An unknown filter hides nothing, while an unknown group in belongs() matches nothing.
    return true;
}

// Each group is tested on its own, so groups may overlap and their counts or sizes cannot simply
// be added up.
bool belongs(DownloadQuickGroup group, const StaleDownloadItem& item, double referenceDate) {
    switch (group) {
    case DownloadQuickGroup::strongCandidates: return item.suggestionTier == DownloadSuggestionTier::strong;
    case DownloadQuickGroup::installedInstallers: return hasReason(item, DownloadFlagReason::installedInstaller);
    case DownloadQuickGroup::extractedArchives: return hasReason(item, DownloadFlagReason::extractedArchive);
    case DownloadQuickGroup::duplicates: return hasReason(item, DownloadFlagReason::duplicateDownload);
    case DownloadQuickGroup::neverOpened30d:
        // Both tests are needed: age alone would also admit old files that have been opened. This
        // is the rule notOpenedFor() applies to never-opened items.
        return item.isNeverOpened() && wholeDays(item.dateAdded, referenceDate) >= 30;
    // The same inclusive floor as DownloadSizeHorizon::large100; change both together to keep them
    // in step.
    case DownloadQuickGroup::over100MB: return item.size >= 100 * mebibyte;
    }
    return false;
}

// Returns copies in the order of `items`, so the result does not depend on the source list
// afterwards. It is empty when nothing matches.
std::vector<StaleDownloadItem> matchingItems(DownloadQuickGroup group, const std::vector<StaleDownloadItem>& items,
                                             double referenceDate) {
    std::vector<StaleDownloadItem> members;
    std::copy_if(items.begin(), items.end(), std::back_inserter(members),
                 [&](const StaleDownloadItem& item) { return belongs(group, item, referenceDate); });
    return members;
}

// Sorts in place. The sorts are stable, so items with equal keys keep the order they came in, and
// sorting again by the same column leaves the list unchanged.
void sortScreenshots(std::vector<StaleScreenshotItem>& items, ScreenshotSortColumn column) {
    switch (column) {
    case ScreenshotSortColumn::oldest:
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.modified < b.modified; });
        break;
    case ScreenshotSortColumn::newest:
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.modified > b.modified; });
        break;
    case ScreenshotSortColumn::size:
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
        break;
    case ScreenshotSortColumn::receipts:
        // Items with financial text come first, and each of the two halves runs oldest first. With
        // A plain at time 1, B financial at 5 and C financial at 3, the result is C, B, A.
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            if (a.hasFinancialText != b.hasFinancialText) return a.hasFinancialText;
            return a.modified < b.modified;
        });
        break;
    }
}

} // namespace StaleCleaner
