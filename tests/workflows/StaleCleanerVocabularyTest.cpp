// The cleaner's vocabulary: one boundary table for the size, last-open and
// quick-group rules, the horizons' cutoffs, the raw-text round trip (exact
// and case-sensitive) and the screenshot orders.
#include "workflows/stale/StaleCleanerVocabulary.h"

#include "cleanup/CleanupCandidate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace StaleCleaner;

// Dates are built relative to fixedPresent, so the rows never depend on the clock. addedAgo counts
// back from the present, while openedAfterAdding counts forward from the day of adding: 40 days
// and 9 days give a last open 31 days ago. With std::nullopt the item keeps no last access date at
// all.
StaleDownloadItem agedDownload(std::int64_t size, double addedAgo, std::optional<double> openedAfterAdding) {
    StaleDownloadItem item;
    item.size = size;
    item.dateAdded = fixedPresent - addedAgo;
    if (openedAfterAdding) item.lastAccessDate = item.dateAdded + *openedAfterAdding;
    return item;
}

// One item with the complete list of cases it should pass. A case left out of a list is expected
// to be refused, so a row tests both answers. The order inside the lists does not matter, as they
// are only searched.
struct Boundary {
    const char* name;
    StaleDownloadItem item;
    std::vector<DownloadSizeHorizon> sizesPassed;
    std::vector<DownloadLastOpenedFilter> filtersPassed;
    std::vector<DownloadQuickGroup> groups;
};

TEST(StaleCleanerVocabularyTest, BoundaryTable) {
    using S = DownloadSizeHorizon;
    using F = DownloadLastOpenedFilter;
    using G = DownloadQuickGroup;
    // The size limit counts in binary units: 100 × 1,024 × 1,024 is 104,857,600 bytes, which
    // passes large100, while one byte less or a round 100,000,000 does not. The 30 day limit
    // includes its own end, so an hour short fails over30d. The future row is added 2 days ago and
    // opened 3 days later, one day ahead of the present, and still counts as opened recently.
    const std::vector<Boundary> rows{
        {"104,857,599 bytes", agedDownload(104'857'599, 2 * daySeconds, 1 * daySeconds), {S::all, S::large50, S::large10},
         {F::all, F::openedRecently}, {}},
        {"104,857,600 bytes", agedDownload(104'857'600, 2 * daySeconds, 1 * daySeconds), {S::all, S::large100, S::large50, S::large10},
         {F::all, F::openedRecently}, {G::over100MB}},
        {"100,000,000 bytes", agedDownload(100'000'000, 2 * daySeconds, 1 * daySeconds), {S::all, S::large50, S::large10},
         {F::all, F::openedRecently}, {}},
        {"opened 60 s after adding is never opened", agedDownload(10, 2 * daySeconds, 60), {S::all},
         {F::all, F::neverOpened}, {}},
        {"opened 61 s after adding", agedDownload(10, 2 * daySeconds, 61), {S::all}, {F::all, F::openedRecently}, {}},
        {"never opened, 30 days minus an hour", agedDownload(10, 30 * daySeconds - 3600, std::nullopt), {S::all},
         {F::all, F::neverOpened}, {}},
        {"never opened, exactly 30 days", agedDownload(10, 30 * daySeconds, std::nullopt), {S::all},
         {F::all, F::neverOpened, F::over30d}, {G::neverOpened30d}},
        {"opened 31 days ago", agedDownload(10, 40 * daySeconds, 9 * daySeconds), {S::all}, {F::all, F::over30d}, {}},
        {"last open in the future", agedDownload(10, 2 * daySeconds, 3 * daySeconds), {S::all}, {F::all, F::openedRecently}, {}},
        {"never opened yesterday", agedDownload(10, daySeconds, std::nullopt), {S::all}, {F::all, F::neverOpened}, {}},
    };
    for (const Boundary& row : rows) {
        // Names the row in each failure below, as the checks in the loops share the same source
        // lines.
        SCOPED_TRACE(row.name);
        // Goes through all the cases instead of the expected ones alone, so a size that passes
        // when it should not also fails the row.
        for (S size : StaleCleaner::allCases<S>())
            EXPECT_EQ(passes(size, row.item),
                      std::find(row.sizesPassed.begin(), row.sizesPassed.end(), size) != row.sizesPassed.end())
                << toText(size).toStdString();
        // The filters need the present as well as the item, because they measure ages; the size
        // check above does without it.
        for (F filter : StaleCleaner::allCases<F>())
            EXPECT_EQ(passes(filter, row.item, fixedPresent),
                      std::find(row.filtersPassed.begin(), row.filtersPassed.end(), filter) != row.filtersPassed.end())
                << toText(filter).toStdString();
        // Just these two groups can be told from size and dates. Groups that rest on flag reasons
        // or the suggestion tier are left to the next test, since agedDownload sets neither.
        for (G group : {G::neverOpened30d, G::over100MB})
            EXPECT_EQ(belongs(group, row.item, fixedPresent),
                      std::find(row.groups.begin(), row.groups.end(), group) != row.groups.end())
                << toText(group).toStdString();
    }
}

// Groups are filled from the flag reasons and the tier here; all three items share the same size
// and dates, so those cannot explain a difference.
TEST(StaleCleanerVocabularyTest, QuickGroupsLookAtEveryReasonAndKeepListOrder) {
    StaleDownloadItem a = agedDownload(10, daySeconds, std::nullopt);
    a.name = "a";
    // duplicateDownload stands second on purpose: a group that looked at the first reason alone
    // would miss this item.
    a.flagReasons = {DownloadFlagReason::neverOpened, DownloadFlagReason::duplicateDownload};
    StaleDownloadItem b = agedDownload(10, daySeconds, std::nullopt);
    b.name = "b";
    b.flagReasons = {DownloadFlagReason::installedInstaller};
    b.suggestionTier = DownloadSuggestionTier::strong;
    // The copy takes over both reasons, so c and a differ in name only and must land in the same
    // groups.
    StaleDownloadItem c = a;
    c.name = "c";
    // The order c, b, a is not alphabetical. A result of c before a therefore shows that the input
    // order is kept and nothing is sorted.
    const std::vector<StaleDownloadItem> items{c, b, a};
    const auto names = [](const std::vector<StaleDownloadItem>& list) {
        QStringList out;
        for (const auto& item : list) out << item.name;
        return out;
    };
    EXPECT_EQ(names(matchingItems(DownloadQuickGroup::duplicates, items, fixedPresent)), (QStringList{"c", "a"}));
    EXPECT_EQ(names(matchingItems(DownloadQuickGroup::installedInstallers, items, fixedPresent)), QStringList{"b"});
    // The same item b is found again, this time through its tier and not through a reason.
    EXPECT_EQ(names(matchingItems(DownloadQuickGroup::strongCandidates, items, fixedPresent)), QStringList{"b"});
    EXPECT_TRUE(matchingItems(DownloadQuickGroup::extractedArchives, items, fixedPresent).empty());
    EXPECT_TRUE(matchingItems(DownloadQuickGroup::duplicates, {}, fixedPresent).empty());
}

TEST(StaleCleanerVocabularyTest, HorizonsGiveTheirCutoffs) {
    // The cutoff for all lies in the distant future, so a caller can compare dates with it as with
    // the other horizons and needs no special case.
    EXPECT_EQ(cutoffDate(ScreenshotAgeHorizon::all, fixedPresent), distantFuture);
    EXPECT_EQ(cutoffDate(ScreenshotAgeHorizon::day, fixedPresent), fixedPresent - 86'400);
    // A year is a fixed 365 × 86,400 = 31,536,000 seconds; leap years and calendar dates play no
    // part.
    EXPECT_EQ(cutoffDate(ScreenshotAgeHorizon::year, fixedPresent), fixedPresent - 31'536'000);
    // Smart is a scan mode of its own and not a cutoff with a special date, unlike the other two
    // horizons checked here.
    EXPECT_EQ(scanMode(DownloadAgeHorizon::smart, fixedPresent), DownloadScanMode::smartForgotten());
    EXPECT_EQ(scanMode(DownloadAgeHorizon::all, fixedPresent), DownloadScanMode::cutoff(distantFuture));
    // Six months are 180 days: 180 × 86,400 = 15,552,000 seconds.
    EXPECT_EQ(scanMode(DownloadAgeHorizon::sixMonths, fixedPresent), DownloadScanMode::cutoff(fixedPresent - 15'552'000));
}

TEST(StaleCleanerVocabularyTest, RawTextsRoundTripExactly) {
    // Taking value by copy makes decltype(value) the plain enum type, which picks the right
    // fromText. An unknown text gives an empty optional, which never equals a value, so a failed
    // lookup fails the check too.
    const auto roundTrip = [](auto cases) {
        for (auto value : cases) EXPECT_EQ(StaleCleaner::fromText<decltype(value)>(toText(value)), value) << toText(value).toStdString();
    };
    roundTrip(StaleCleaner::allCases<StaleCleanerTab>());
    roundTrip(StaleCleaner::allCases<ScreenshotAgeHorizon>());
    roundTrip(StaleCleaner::allCases<ScreenshotSortColumn>());
    roundTrip(StaleCleaner::allCases<DownloadAgeHorizon>());
    roundTrip(StaleCleaner::allCases<DownloadSizeHorizon>());
    roundTrip(StaleCleaner::allCases<DownloadLastOpenedFilter>());
    roundTrip(StaleCleaner::allCases<DownloadSortColumn>());
    roundTrip(StaleCleaner::allCases<DownloadQuickGroup>());
    // Both horizons use the same words, so the text alone does not tell the type; the template
    // argument decides which enum is searched.
    EXPECT_EQ(StaleCleaner::fromText<ScreenshotAgeHorizon>("Older than 24h"), ScreenshotAgeHorizon::day);
    EXPECT_EQ(StaleCleaner::fromText<DownloadAgeHorizon>("Older than 24h"), DownloadAgeHorizon::day);
    EXPECT_FALSE(StaleCleaner::fromText<DownloadAgeHorizon>("older than 24h").has_value());
    EXPECT_EQ(toText(DownloadLastOpenedFilter::openedRecently), QString::fromUtf8("Opened Recently (\u2264 14d)"));
    // The order of allCases is fixed here as well: smart has to stay the first entry.
    EXPECT_EQ(StaleCleaner::allCases<DownloadAgeHorizon>().front(), DownloadAgeHorizon::smart);
    // The round trip runs over whatever allCases lists and would not notice a missing column; the
    // count does.
    EXPECT_EQ(StaleCleaner::allCases<DownloadSortColumn>().size(), 7u);
}

TEST(StaleCleanerVocabularyTest, ScreenshotOrdersAreStable) {
    const auto shot = [](std::int64_t id, double modified, std::int64_t size, bool receipt) {
        StaleScreenshotItem item;
        item.id = id;
        item.modified = modified;
        item.size = size;
        item.hasFinancialText = receipt;
        return item;
    };
    // The ties are deliberate: shots 2 and 4 share the date 10, shots 2 and 3 share the size 9,
    // and shot 2 alone has a receipt.
    const std::vector<StaleScreenshotItem> scanned{shot(1, 30, 5, false), shot(2, 10, 9, true), shot(3, 20, 9, false),
                                                   shot(4, 10, 1, false)};
    // The list is taken by value, so sorting leaves scanned untouched for the next call. An empty
    // list stands for scanned, so this helper cannot be used to sort an empty one.
    const auto order = [&](ScreenshotSortColumn column, std::vector<StaleScreenshotItem> items = {}) {
        if (items.empty()) items = scanned;
        sortScreenshots(items, column);
        std::vector<std::int64_t> ids;
        for (const auto& item : items) ids.push_back(item.id);
        return ids;
    };
    EXPECT_EQ(order(ScreenshotSortColumn::oldest), (std::vector<std::int64_t>{2, 4, 3, 1}));
    // Newest first is not the oldest order reversed: that would put 4 before 2, but equal dates
    // keep their scanned order in both directions.
    EXPECT_EQ(order(ScreenshotSortColumn::newest), (std::vector<std::int64_t>{1, 3, 2, 4}));
    // Largest first: 9, 9, 5, 1, with shot 2 before shot 3 because it was scanned first.
    EXPECT_EQ(order(ScreenshotSortColumn::size), (std::vector<std::int64_t>{2, 3, 1, 4}));
    EXPECT_EQ(order(ScreenshotSortColumn::receipts), (std::vector<std::int64_t>{2, 4, 3, 1}));
    std::vector<StaleScreenshotItem> noReceipts = scanned;
    // Index 1 is shot 2, the one receipt. Without it the receipts order has nothing to put in
    // front and must match oldest first.
    noReceipts[1].hasFinancialText = false;
    EXPECT_EQ(order(ScreenshotSortColumn::receipts, noReceipts), order(ScreenshotSortColumn::oldest, noReceipts));
}

} // namespace
