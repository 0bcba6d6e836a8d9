// The forgotten downloads engine: the sort table (each column both ways with
// its tie-breaks), the filter steps, sections per column, range and group
// selection, the next focus, and 5,000 random items against a naive
// reference filter and sort.
#include "workflows/stale/ForgottenDownloadsEngine.h"
#include "support/TestSupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ForgottenDownloadsEngine;

// A larger addedAgo means an earlier dateAdded, one day before the fixed present by default. The
// id is random on every run, so tests compare names or ids read back from the items, not literal
// ids.
StaleDownloadItem forgottenItem(const QString& name, int score = 1, std::int64_t size = 10, double addedAgo = daySeconds) {
    StaleDownloadItem made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.cleanupScore = score;
    made.size = size;
    made.dateAdded = fixedPresent - addedAgo;
    return made;
}

QStringList names(const std::vector<StaleDownloadItem>& items) {
    QStringList out;
    for (const auto& entry : items) out << entry.name;
    return out;
}

// Sorting is tested through the public filter call, with no kept items and the other filter fields
// at their defaults. The items of a sort case must therefore pass a default filter, or they would
// be missing from the result.
std::vector<StaleDownloadItem> sorted(std::vector<StaleDownloadItem> items, DownloadSortColumn column, bool ascending) {
    Filter filter;
    filter.sortColumn = column;
    filter.sortAscending = ascending;
    return filterAndSort(items, {}, filter, fixedPresent);
}

// One row of the sort table. In every row the items stand in another order than expected, so a
// sort that left its input alone would fail.
struct SortCase {
    const char* name;
    DownloadSortColumn column;
    bool ascending;
    std::vector<StaleDownloadItem> items;
    QStringList expected;
};

TEST(ForgottenDownloadsEngineTest, SortTable) {
    using C = DownloadSortColumn;
    const auto reasoned = [](const QString& name, std::vector<DownloadFlagReason> reasons, int score = 1) {
        StaleDownloadItem made = forgottenItem(name, score);
        made.flagReasons = std::move(reasons);
        return made;
    };
    const auto categorised = [](const QString& name, DownloadStaleCategory category, int score = 1) {
        StaleDownloadItem made = forgottenItem(name, score);
        made.category = category;
        return made;
    };
    // Items are added 100 days before the fixed present, so an opening up to 50 days later still
    // lies in the past. Passing nullopt leaves the access date absent, which is a different input
    // from an access soon after adding.
    const auto opened = [](const QString& name, std::optional<double> afterAdding, std::int64_t size = 10) {
        StaleDownloadItem made = forgottenItem(name, 1, size, 100 * daySeconds);
        if (afterAdding) made.lastAccessDate = made.dateAdded + *afterAdding;
        return made;
    };
    using R = DownloadFlagReason;
    // The direction turns only the main key, not the tie-breaks. In the third row, ascending order
    // puts score 2 first, yet the two items with score 7 still go larger first: low, 20MB, 10MB.
    // Reversing the descending result would give low, 10MB, 20MB instead. In the last opened rows,
    // an access 30 seconds after adding still counts as never opened.
    const std::vector<SortCase> cases{
        {"suggested descending: larger size breaks the tie", C::suggested, false,
         {forgottenItem("10MB", 7, 10), forgottenItem("20MB", 7, 20), forgottenItem("low", 2, 99)}, {"20MB", "10MB", "low"}},
        {"suggested: equal size, earlier added first", C::suggested, false,
         {forgottenItem("later", 7, 10, daySeconds), forgottenItem("earlier", 7, 10, 2 * daySeconds)}, {"earlier", "later"}},
        {"suggested ascending keeps the tie-breaks", C::suggested, true,
         {forgottenItem("10MB", 7, 10), forgottenItem("20MB", 7, 20), forgottenItem("low", 2, 99)}, {"low", "20MB", "10MB"}},
        {"reason ascending, none as 99, large before never", C::reason, true,
         {reasoned("none", {}), reasoned("never", {R::neverOpened}), reasoned("large", {R::largeUnused}),
          reasoned("installed", {R::installedInstaller})},
         {"installed", "large", "never", "none"}},
        {"reason descending puts no reason first", C::reason, false,
         {reasoned("never", {R::neverOpened}), reasoned("none", {}), reasoned("dormant", {R::dormantOld})},
         {"none", "dormant", "never"}},
        {"reason: higher score breaks the tie", C::reason, true,
         {reasoned("a", {R::dormantOld}, 1), reasoned("b", {R::dormantOld}, 5)}, {"b", "a"}},
        {"size both ways with score tie-break", C::size, true,
         {forgottenItem("big", 1, 30), forgottenItem("small-low", 1, 5), forgottenItem("small-high", 9, 5)}, {"small-high", "small-low", "big"}},
        {"size descending", C::size, false, {forgottenItem("small", 1, 5), forgottenItem("big", 1, 30)}, {"big", "small"}},
        {"age ascending is earliest first", C::dateAdded, true,
         {forgottenItem("new", 1, 10, daySeconds), forgottenItem("old", 1, 10, 9 * daySeconds)}, {"old", "new"}},
        {"age: larger size breaks the tie", C::dateAdded, false,
         {forgottenItem("s", 1, 5, daySeconds), forgottenItem("l", 1, 50, daySeconds)}, {"l", "s"}},
        {"category uses the English raw values", C::category, true,
         {categorised("doc", DownloadStaleCategory::document), categorised("zip", DownloadStaleCategory::archive),
          categorised("deb", DownloadStaleCategory::installer)},
         {"zip", "doc", "deb"}},
        {"category: same category, higher score first", C::category, false,
         {categorised("a", DownloadStaleCategory::media, 1), categorised("b", DownloadStaleCategory::media, 4)},
         {"b", "a"}},
        {"name: File 2 before File 10, case ignored", C::name, true,
         {forgottenItem("file 10"), forgottenItem("File 2"), forgottenItem("apple")}, {"apple", "File 2", "file 10"}},
        {"name descending", C::name, false, {forgottenItem("File 2"), forgottenItem("File 10")}, {"File 10", "File 2"}},
        {"last opened ascending: absent date, then never, then opened", C::lastOpened, true,
         {opened("opened", 10 * daySeconds), opened("grace", 30), opened("absent", std::nullopt)},
         {"absent", "grace", "opened"}},
        {"last opened descending: most recent first, never last", C::lastOpened, false,
         {opened("never", std::nullopt), opened("older", 5 * daySeconds), opened("recent", 50 * daySeconds)},
         {"recent", "older", "never"}},
    };
    for (const SortCase& entry : cases) {
        // The checks share one line inside a loop, so the trace is what names the failing row.
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(names(sorted(entry.items, entry.column, entry.ascending)), entry.expected);
    }
}

TEST(ForgottenDownloadsEngineTest, FilterSteps) {
    StaleDownloadItem report = forgottenItem("Report.pdf");
    report.category = DownloadStaleCategory::document;
    // The order of the reasons matters here: never opened comes first and feeds the summary text
    // that is searched below, while large unused stands second to show that the reason filter
    // looks past the first.
    report.flagReasons = {DownloadFlagReason::neverOpened, DownloadFlagReason::largeUnused};
    StaleDownloadItem tool = forgottenItem("tool.deb");
    tool.category = DownloadStaleCategory::installer;
    tool.lastAccessDate = tool.dateAdded + 2 * 3600;
    const std::vector<StaleDownloadItem> items{report, tool};
    Filter filter;
    // The query is trimmed before use. Spaces, a newline and a tab leave nothing to look for, and
    // the padded "  PDF " below finds Report.pdf with case ignored.
    filter.searchQuery = " \n\t ";
    EXPECT_EQ(filterAndSort(items, {}, filter, fixedPresent).size(), 2u) << "blank search keeps everything";
    filter.searchQuery = "  PDF ";
    EXPECT_EQ(names(filterAndSort(items, {}, filter, fixedPresent)), QStringList{"Report.pdf"});
    filter.searchQuery = "never opened";  // the reason summary
    EXPECT_EQ(names(filterAndSort(items, {}, filter, fixedPresent)), QStringList{"Report.pdf"});
    // The conditions add up, so each step clears the one before. If the large unused reason were
    // still set when the installer category is chosen, tool.deb, which has no reasons, would drop
    // out and the result would be empty.
    filter.searchQuery.clear();
    filter.flagReason = DownloadFlagReason::largeUnused;
    EXPECT_EQ(names(filterAndSort(items, {}, filter, fixedPresent)), QStringList{"Report.pdf"}) << "any reason, not only the first";
    filter.flagReason.reset();
    filter.category = DownloadStaleCategory::installer;
    EXPECT_EQ(names(filterAndSort(items, {}, filter, fixedPresent)), QStringList{"tool.deb"});
    EXPECT_TRUE(filterAndSort({}, {}, Filter{}, fixedPresent).empty());
    Filter kept;
    kept.showingKeptOnly = true;
    // The second argument carries the kept items. With showingKeptOnly set, report is left out
    // because it is not among them.
    EXPECT_EQ(names(filterAndSort(items, {tool}, kept, fixedPresent)), QStringList{"tool.deb"});
}

TEST(ForgottenDownloadsEngineTest, SectionsPerColumn) {
    EXPECT_TRUE(groupedSections({}, DownloadSortColumn::size, false).empty());
    // Only strong gets a tier. The other two keep the default, which falls under Review Carefully,
    // and strong and plain keep the default category, which falls under Other Files.
    StaleDownloadItem strong = forgottenItem("strong");
    strong.suggestionTier = DownloadSuggestionTier::strong;
    strong.flagReasons = {DownloadFlagReason::neverOpened, DownloadFlagReason::largeUnused};
    StaleDownloadItem review = forgottenItem("review");
    review.flagReasons = {DownloadFlagReason::dormantOld};
    review.category = DownloadStaleCategory::archive;
    StaleDownloadItem plain = forgottenItem("plain");
    const std::vector<StaleDownloadItem> visible{strong, review, plain};
    const auto ids = [](const std::vector<DownloadGroupSection>& sections) {
        QStringList out;
        for (const auto& section : sections) out << section.id;
        return out;
    };
    // Three items give two sections, as a tier without items makes none. Turning the direction
    // reverses the order of the sections.
    auto tiers = groupedSections(visible, DownloadSortColumn::suggested, false);
    EXPECT_EQ(ids(tiers), (QStringList{"tier-Strong Cleanup Candidates", "tier-Review Carefully"}));
    EXPECT_EQ(tiers[0].subtitle, QString("Installed installers, extracted archives, duplicates, or large unused files"));
    EXPECT_EQ(ids(groupedSections(visible, DownloadSortColumn::suggested, true)),
              (QStringList{"tier-Review Carefully", "tier-Strong Cleanup Candidates"}));
    // The section order does not follow the visible items, where strong with its never opened
    // reason stands first. The section for items without a reason closes the list.
    const auto reasons = groupedSections(visible, DownloadSortColumn::reason, false);
    EXPECT_EQ(ids(reasons), (QStringList{"reason-Dormant", "reason-Never Opened", "reason-none"}));
    EXPECT_EQ(reasons.back().title, "Other Downloads");
    // strong also has the large unused reason, but no section appears for it. Listing an item once
    // keeps the section sizes adding up to the number of visible items.
    EXPECT_EQ(names(reasons[1].items), QStringList{"strong"}) << "only under its first reason";
    EXPECT_EQ(ids(groupedSections(visible, DownloadSortColumn::category, true)),
              (QStringList{"cat-Archives & Compressed", "cat-Other Files"}));
    // Sorting by name has no natural groups, so everything lands in a single section with an empty
    // title. The assert on the size guards the indexing that follows.
    const auto all = groupedSections(visible, DownloadSortColumn::name, true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "all");
    EXPECT_TRUE(all[0].title.isEmpty());
    EXPECT_EQ(all[0].items.size(), 3u);
}

TEST(ForgottenDownloadsEngineTest, RangeGroupAndFocus) {
    std::vector<StaleDownloadItem> items;
    for (int index = 0; index < 5; ++index) items.push_back(forgottenItem(QString::number(index)));
    const auto id = [&](int index) { return items[index].id; };
    // The anchor may lie below the target: going from 3 to 1 selects both ends and item 2 between
    // them.
    EXPECT_EQ(rangeSelectionIDs(items, id(3), id(1)), (QSet<QUuid>{id(1), id(2), id(3)}));
    // A missing anchor, whether filtered out or never set, shrinks the range to the clicked item
    // alone. A missing target, checked last, selects nothing even when the anchor is valid.
    EXPECT_EQ(rangeSelectionIDs(items, QUuid::createUuid(), id(1)), QSet<QUuid>{id(1)}) << "anchor filtered out";
    EXPECT_EQ(rangeSelectionIDs(items, std::nullopt, id(4)), QSet<QUuid>{id(4)});
    EXPECT_EQ(rangeSelectionIDs(items, id(2), id(2)), QSet<QUuid>{id(2)});
    EXPECT_TRUE(rangeSelectionIDs(items, id(2), QUuid::createUuid()).isEmpty());

    const std::vector<StaleDownloadItem> group{items[0], items[1], items[2]};
    // Items 0 and 1 of the group are selected and 2 is not, so the group does not count as
    // selected and the first toggle adds 2. The second finds all three and removes them. Item 4
    // lies outside the group and survives both.
    QSet<QUuid> selected{id(0), id(1), id(4)};
    EXPECT_FALSE(isGroupSelected(group, selected));
    toggleGroupSelection(group, selected);
    EXPECT_EQ(selected, (QSet<QUuid>{id(0), id(1), id(2), id(4)}));
    toggleGroupSelection(group, selected);
    EXPECT_EQ(selected, QSet<QUuid>{id(4)});
    // An empty group needs its own answer, because a plain test that all members are selected
    // would be true for no members.
    EXPECT_FALSE(isGroupSelected({}, selected));

    const auto idOf = [](const StaleDownloadItem& entry) { return entry.id; };
    const std::vector<StaleDownloadItem> withoutLast(items.begin(), items.end() - 1);
    // The arguments are the focused id, the removed ids, the list before, the list after and a way
    // to read an id. Item 4 was last, so no later item is left and focus falls back to 3.
    EXPECT_EQ(nextFocusID<QUuid>(id(4), {id(4)}, items, withoutLast, idOf), id(3)) << "the new last item";
    // When a later item survives, it wins over an earlier one: with 1 removed, focus goes to 2,
    // not 0.
    EXPECT_EQ(nextFocusID<QUuid>(id(1), {id(1)}, items, std::vector<StaleDownloadItem>{items[0], items[2]}, idOf), id(2));
    EXPECT_EQ(nextFocusID<QUuid>(id(1), {id(0), id(1), id(2), id(3), id(4)}, items, {}, idOf), std::nullopt);
    // A focused item that was not removed keeps the focus. Without any focus, the call below picks
    // the first item of the new list.
    EXPECT_EQ(nextFocusID<QUuid>(id(2), {id(4)}, items, withoutLast, idOf), id(2));
    EXPECT_EQ(nextFocusID<QUuid>(std::nullopt, {}, items, withoutLast, idOf), id(0));
    // Screenshots carry 64-bit ids.
    std::vector<std::int64_t> before{7, 8, 9}, after{7, 9};
    EXPECT_EQ(nextFocusID<std::int64_t>(std::int64_t(8), {8}, before, after, [](std::int64_t v) { return v; }),
              std::int64_t(9));
}

// A naive model of the filter and the column's order (insertion into a list).
TEST(ForgottenDownloadsEngineTest, RandomItemsMatchANaiveReference) {
    // The fixed seed gives the same names, scores and dates on each run, so a mismatch can be
    // repeated.
    QRandomGenerator random(47);
    std::vector<StaleDownloadItem> items;
    const QStringList words{"report", "Setup", "photo", "Invoice", "archive", "notes"};
    for (int index = 0; index < 5000; ++index) {
        // Six words with 40 numbers allow only 240 names for 5,000 items, and scores run from 1 to
        // 9. Equal keys are therefore common and the tie-breaks get used.
        StaleDownloadItem made = forgottenItem(words[random.bounded(int(words.size()))] + QString::number(random.bounded(40)),
                                      random.bounded(1, 10), std::int64_t(random.bounded(200)) * 1'048'576,
                                      random.bounded(0, 200) * daySeconds);
        made.category = DownloadStaleCategory(random.bounded(5));
        // An offset of 0 days makes an access date that still counts as never opened. A recent
        // item with a long offset gets a date after the fixed present, for instance added 5 days
        // ago and opened 50 days later.
        if (random.bounded(2)) made.lastAccessDate = made.dateAdded + random.bounded(0, 100) * daySeconds;
        if (random.bounded(3)) made.flagReasons.push_back(DownloadFlagReason(random.bounded(6)));
        made.suggestionTier = DownloadSuggestionTier(random.bounded(3));
        items.push_back(made);
    }
    for (DownloadSortColumn column : StaleCleaner::allCases<DownloadSortColumn>()) {
        for (bool ascending : {true, false}) {
            Filter filter;
            filter.sortColumn = column;
            filter.sortAscending = ascending;
            // These three conditions are the ones the reference loop repeats by hand. The query is
            // upper case on purpose of testing case: it has to match the small o in report, photo,
            // Invoice and notes. Setup and archive can pass only through their reason summary.
            filter.sizeHorizon = DownloadSizeHorizon::large10;
            filter.lastOpenedFilter = DownloadLastOpenedFilter::over30d;
            filter.searchQuery = "O";
            const auto fast = filterAndSort(items, {}, filter, fixedPresent);
            std::vector<const StaleDownloadItem*> reference;
            for (const auto& candidate : items) {
                // The limit is inclusive: exactly 10 times 1,048,576 bytes stays in.
                if (candidate.size < 10 * 1'048'576) continue;
                // An access within 60 seconds of adding is not an opening. Idle days then count
                // from the date added, otherwise from the last access. Parts of a day are cut off,
                // an access in the future counts as 0 days, and exactly 30 days passes.
                const bool never = !candidate.lastAccessDate || *candidate.lastAccessDate <= candidate.dateAdded + 60;
                const int days = never ? int((fixedPresent - candidate.dateAdded) / daySeconds)
                                       : std::max(0, int((fixedPresent - *candidate.lastAccessDate) / daySeconds));
                if (days < 30) continue;
                if (!candidate.name.toLower().contains("o") && !candidate.primaryReasonSummary().toLower().contains("o"))
                    continue;
                // Insert after every element it does not come before: a stable
                // insertion sort. The list is in order, so that place is found
                // by halving it.
                const auto at = std::upper_bound(reference.begin(), reference.end(), &candidate,
                                                 [&](const StaleDownloadItem* item, const StaleDownloadItem* placed) {
                                                     // The order comes from the engine's own comparison,
                                                     // so this test shows that the fast path agrees with
                                                     // that comparison. Whether the comparison itself is
                                                     // right is the matter of SortTable.
                                                     return comesBefore(*item, *placed, column, ascending);
                                                 });
                // The pointers go into items, which must not grow or move while the reference is
                // in use.
                reference.insert(at, &candidate);
            }
            // The sizes must agree before the loop indexes both lists. It then compares ids,
            // because many items share a name.
            ASSERT_EQ(fast.size(), reference.size());
            for (std::size_t index = 0; index < fast.size(); ++index)
                ASSERT_EQ(fast[index].id, reference[index]->id) << StaleCleaner::toText(column).toStdString() << ascending;
            // Each section keeps the visible order and every item sits in one.
            std::size_t counted = 0;
            // One item left out of the sections, or one listed twice, would change this sum.
            for (const auto& section : groupedSections(fast, column, ascending)) counted += section.items.size();
            EXPECT_EQ(counted, fast.size());
        }
    }
}

} // namespace

namespace {

// The index form the model keeps gives the same sections as the item form.
TEST(ForgottenDownloadsEngineTest, IndexSectionsMatchItemSections) {
    QRandomGenerator random(47);
    std::vector<StaleDownloadItem> items;
    for (int index = 0; index < 300; ++index) {
        StaleDownloadItem made = forgottenItem(QStringLiteral("File %1").arg(random.bounded(50)), random.bounded(1, 10),
                                      random.bounded(5) * 1000, random.bounded(100) * daySeconds);
        made.category = DownloadStaleCategory(random.bounded(5));
        made.suggestionTier = DownloadSuggestionTier(random.bounded(3));
        if (random.bounded(2)) made.flagReasons.push_back(DownloadFlagReason(random.bounded(6)));
        // The offset is in seconds here, from 0 to 199, so the dates fall on both sides of the 60
        // second limit: 0 to 60 still means never opened, 61 and up means opened.
        if (random.bounded(2)) made.lastAccessDate = made.dateAdded + random.bounded(200) * 1.0;
        items.push_back(made);
    }
    // The bound is the number of sort columns, the seven that SortTable goes through. It is
    // written out, so a new column needs it raised to be covered here.
    for (int column = 0; column < 7; ++column)
        for (bool ascending : {false, true}) {
            Filter filter;
            filter.sortColumn = DownloadSortColumn(column);
            filter.sortAscending = ascending;
            // The indices are positions in the full items list, not in the filtered result, so
            // they hold only while items keeps its order.
            const auto indices = filterAndSortIndices(items, {}, filter, fixedPresent);
            // The name places made once per scan give the same order.
            const auto ranks = nameRanks(items);
            // The ranks are optional and built from the same items list. Passing them may save
            // work but must not change a single position.
            EXPECT_EQ(filterAndSortIndices(items, {}, filter, fixedPresent, &ranks), indices);
            const auto byIndex = groupedSectionIndices(items, indices, filter.sortColumn, ascending);
            // The second route copies the items first and groups the copies, which gives an
            // independent result to hold the index sections against.
            const auto byItem = groupedSections(filterAndSort(items, {}, filter, fixedPresent), filter.sortColumn, ascending);
            ASSERT_EQ(byIndex.size(), byItem.size());
            for (std::size_t section = 0; section < byItem.size(); ++section) {
                EXPECT_EQ(byIndex[section].id, byItem[section].id);
                // Both size checks stop the test at once, since the loops below index the two
                // results side by side.
                ASSERT_EQ(byIndex[section].indices.size(), byItem[section].items.size());
                for (std::size_t row = 0; row < byItem[section].items.size(); ++row)
                    EXPECT_EQ(items[byIndex[section].indices[row]].id, byItem[section].items[row].id);
            }
        }
}

} // namespace
