// The pure navigation rules: which moves reset the search, keyboard steps in
// the grid and the list, colour-word stripping, the folder above, and the
// naming and contents of a saved smart collection.
#include "searchstate/StudioNavigationRules.h"

#include <QUuid>
#include <gtest/gtest.h>

using namespace StudioNavigationRules;
using S = StudioNavSection;

// The setting's text is matched without regard to letter case, and several spellings lead to one
// section: "DUPLICATES" and "findDuplicates" both open findDuplicates. A null string gives the
// library, and so does "timeline", even though a timeline section exists.
TEST(StudioNavigationRules, FirstSectionFromTheDeveloperSetting)
{
    const std::pair<QString, S> cases[] = {
        {QStringLiteral("Organizer"), S::smartOrganizer()},
        {QStringLiteral("smartorganizer"), S::smartOrganizer()},
        {QStringLiteral("DUPLICATES"), S::findDuplicates()},
        {QStringLiteral("findDuplicates"), S::findDuplicates()},
        {QStringLiteral("vault"), S::secretVault()},
        {QStringLiteral("SecretVault"), S::secretVault()},
        {QStringLiteral("PreFerences"), S::settings(SettingsTab::general)},
        {QStringLiteral("pref"), S::settings(SettingsTab::general)},
        {QStringLiteral("settings"), S::settings(SettingsTab::general)},
        {QStringLiteral("momentStudio"), S::momentStudio()},
        {QStringLiteral("studio"), S::momentStudio()},
        {QStringLiteral("timeline"), S::library()},
        {QString(), S::library()},
    };
    // One expectation serves the whole table, so the message carries the value to tell which
    // spelling failed; EXPECT lets the rows after it still run.
    for (const auto& [value, section] : cases) EXPECT_EQ(initialSection(value), section) << value.toStdString();
}

// The answer depends on both ends of the move. A folder, a tag, a kind or applications as the
// target keeps the search, unless the move starts from a collection, plain or smart; leaving a
// workflow such as the organizer for a folder does not clear it.
TEST(StudioNavigationRules, WhichMovesClearTheSearch)
{
    const QUuid id = QUuid::createUuid();
    struct Case {
        const char* name;
        S previous;
        S target;
        bool clears;
    };
    // The library counts as two kinds of target: with a kind it narrows what is shown and keeps
    // the search, while without one it is home and clears it.
    const Case cases[] = {
        {"folder to tag keeps", S::folder("/a"), S::tag("Work"), false},
        {"tag to folder keeps", S::tag("Work"), S::folder("/a"), false},
        {"home to a kind keeps", S::library(), S::library(ResultGroupKind::images), false},
        {"kind to applications keeps", S::library(ResultGroupKind::images), S::applications(), false},
        {"workflow to folder keeps", S::smartOrganizer(), S::folder("/a"), false},
        {"into home clears", S::folder("/a"), S::library(), true},
        {"into recent clears", S::folder("/a"), S::recent(), true},
        {"into timeline clears", S::folder("/a"), S::timeline(StudioTimelineFilter::past7Days), true},
        {"into workflow clears", S::folder("/a"), S::settings(SettingsTab::general), true},
        {"into a collection clears", S::folder("/a"), S::bin(id), true},
        {"into a smart collection clears", S::folder("/a"), S::smartBin(id), true},
        {"out of a collection clears", S::bin(id), S::folder("/a"), true},
        {"out of a smart collection clears", S::smartBin(id), S::tag("Work"), true},
    };
    for (const Case& c : cases) EXPECT_EQ(moveClearsSearch(c.previous, c.target), c.clears) << c.name;
}

TEST(StudioNavigationRules, TabChangesAndFocusMemory)
{
    // A tab change needs the same section on both sides with a different tab. Settings to stale
    // assets is a move between sections although both carry a tab, and picking a kind in the
    // library does not count as one either.
    EXPECT_TRUE(isTabChange(S::settings(SettingsTab::general), S::settings(SettingsTab::privacy)));
    EXPECT_TRUE(isTabChange(S::staleAssets(StaleCleanerTab::screenshots), S::staleAssets(StaleCleanerTab::downloads)));
    EXPECT_FALSE(isTabChange(S::settings(SettingsTab::general), S::staleAssets(StaleCleanerTab::downloads)));
    EXPECT_FALSE(isTabChange(S::library(), S::library(ResultGroupKind::images)));
    EXPECT_TRUE(remembersFocus(S::recent()));
    EXPECT_TRUE(remembersFocus(S::bin(QUuid::createUuid())));
    EXPECT_FALSE(remembersFocus(S::findDuplicates()));
}

// A current index of -1 means nothing is focused, and a step of 5 or -5 is one grid row. The
// result is held between 0 and count - 1, or is -1 when there are no rows to focus.
TEST(StudioNavigationRules, KeyboardStepsInGridAndList)
{
    struct Case {
        const char* name;
        int count, current, step;
        bool grid;
        int expected;
    };
    // In the grid, 5 from nothing gives -1 + 5 = 4; with three rows that 4 is held to 2, and 2 - 5
    // = -3 is held to 0. The list shortens the row step to one, so -5 from 4 gives 3. The huge
    // step starts from 1 and must end on the last index, 7.
    const Case cases[] = {
        {"nothing focused, +1", 8, -1, 1, true, 0},
        {"nothing focused, -1", 8, -1, -1, true, 0},
        {"grid row down from nothing", 8, -1, 5, true, 4},
        {"grid row down, fewer rows", 3, -1, 5, true, 2},
        {"list treats a row step as one", 8, -1, 5, false, 0},
        {"list row up is one back", 8, 4, -5, false, 3},
        {"last stays last", 4, 3, 1, false, 3},
        {"grid row up from the third", 8, 2, -5, true, 0},
        {"zero step stays", 8, 2, 0, false, 2},
        {"huge step clamps", 8, 1, 2'000'000'000, true, 7},
        {"no rows", 0, -1, 1, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steppedIndex(c.count, c.current, c.step, c.grid), c.expected) << c.name;
}

TEST(StudioNavigationRules, ColorWordsAndColorPills)
{
    EXPECT_EQ(withoutColorTokens(QStringLiteral("sunset color:red")), QStringLiteral("sunset"));
    // Both tokens go whatever their case, along with the spaces around them. The ü matters: a
    // pattern that took ASCII letters alone could leave part of the word behind.
    EXPECT_EQ(withoutColorTokens(QStringLiteral("COLOR:Blue beach Color:grün")), QStringLiteral("beach"));
    // Text without a colour token comes back untouched, outer spaces included, so trimming belongs
    // to the removal and is not done on its own.
    EXPECT_EQ(withoutColorTokens(QStringLiteral("  plain text  ")), QStringLiteral("  plain text  "));
    EXPECT_TRUE(kindDropsColor(ResultGroupKind::documents));
    EXPECT_FALSE(kindDropsColor(ResultGroupKind::screenshots));
    EXPECT_FALSE(kindDropsColor(ResultGroupKind::images));

    QueryPill color;
    color.title = QStringLiteral("Red");
    color.kind = QueryPill::Kind::ofColor(DominantColorName::red);
    QueryPill tag;
    tag.title = QStringLiteral("Work");
    tag.kind = QueryPill::Kind::tag(QStringLiteral("work"));
    QueryPill temporal;
    temporal.title = QStringLiteral("Last week");
    temporal.kind = QueryPill::Kind::temporal();
    // The colour pill sits between the other two, so this also checks that the remaining pills
    // keep their order.
    EXPECT_EQ(withoutColorPills({tag, color, temporal}), (QList<QueryPill>{tag, temporal}));
}

TEST(StudioNavigationRules, FolderAbove)
{
    EXPECT_EQ(parentFolder(QStringLiteral("/Applications")), QStringLiteral("/"));
    // The trailing slash must not count as a level: cutting at the last slash would give
    // "/home/a/b", the same folder again.
    EXPECT_EQ(parentFolder(QStringLiteral("/home/a/b/")), QStringLiteral("/home/a"));
    EXPECT_EQ(parentFolder(QStringLiteral("/srv")), QStringLiteral("/"));
    // The root has no folder above it and gives no value instead of itself, so a caller stepping
    // upwards has an end to stop at.
    EXPECT_EQ(parentFolder(QStringLiteral("/")), std::nullopt);
}

TEST(StudioNavigationRules, SmartCollectionNamesAndContents)
{
    QueryPill temporal;
    temporal.title = QStringLiteral("Last week");
    temporal.kind = QueryPill::Kind::temporal();
    // The phrase differs from the title in its capital letter, which lets the date filter check
    // below show that the matched phrase is stored, not the title.
    temporal.matchedPhrase = QStringLiteral("last week");
    QueryPill origin;
    origin.title = QStringLiteral("Safari");
    origin.kind = QueryPill::Kind::provenance(QStringLiteral("safari"));
    origin.matchedPhrase = QStringLiteral("from safari");
    const QString amber = DominantColorNames::queryToken(DominantColorName::amber);

    struct Case {
        const char* name;
        SmartBinSearch search;
        QString typed;
        QString expectedName;
        QString expectedQuery;
    };
    SmartBinSearch folderOnly;
    folderOnly.folder = QStringLiteral("/home/u/Projects/Film");
    SmartBinSearch colorOnly;
    colorOnly.color = DominantColorName::amber;
    SmartBinSearch kindOnly;
    kindOnly.kind = ResultGroupKind::documents;
    // The query is trimmed before the token joins it with a single space: " sunset \n" becomes
    // "sunset color:" followed by the amber token.
    SmartBinSearch sunsetAmber;
    sunsetAmber.query = QStringLiteral(" sunset \n");
    sunsetAmber.color = DominantColorName::amber;
    // The typed red and the amber filter disagree on purpose: the typed word wins, and no second
    // token is added.
    SmartBinSearch alreadyColored;
    alreadyColored.query = QStringLiteral("sunset color:red");
    alreadyColored.color = DominantColorName::amber;
    // A typed name of spaces alone counts as none. Without a typed name the query names the
    // collection, and with an empty query the kind or the folder path does. A folder or a kind
    // leaves the query empty.
    const Case cases[] = {
        {"folder path names it", folderOnly, QStringLiteral("  "), QStringLiteral("/home/u/Projects/Film"), QString()},
        {"nothing at all", SmartBinSearch{}, QString(), QStringLiteral("Saved Search"), QString()},
        // The colour's token becomes the query, so it also names the collection.
        {"colour alone", colorOnly, QString(), QStringLiteral("color:") + amber, QStringLiteral("color:") + amber},
        {"kind alone", kindOnly, QString(), QStringLiteral("documents"), QString()},
        {"colour joins the query", sunsetAmber, QString(), QStringLiteral("sunset color:") + amber,
         QStringLiteral("sunset color:") + amber},
        {"a colour word already typed", alreadyColored, QString(), QStringLiteral("sunset color:red"),
         QStringLiteral("sunset color:red")},
        {"typed name trimmed", sunsetAmber, QStringLiteral("  Evenings \n"), QStringLiteral("Evenings"),
         QStringLiteral("sunset color:") + amber},
    };
    for (const Case& c : cases) {
        const SmartBin draft = smartBinDraft(c.search, c.typed);
        EXPECT_EQ(draft.name, c.expectedName) << c.name;
        EXPECT_EQ(draft.query, c.expectedQuery) << c.name;
    }

    // Filters in their stored text forms; pills stand in for unset filters.
    SmartBinSearch full;
    full.query = QStringLiteral("sunset last week from safari");
    full.kind = ResultGroupKind::images;
    full.size = SearchSizeFilter::large;
    full.pills = {temporal, origin};
    SmartBin draft = smartBinDraft(full, QString());
    EXPECT_EQ(draft.kindFilter, QStringLiteral("images"));
    EXPECT_EQ(draft.dateFilter, QStringLiteral("last week"));
    EXPECT_EQ(draft.sourceFilter, QStringLiteral("from safari"));
    EXPECT_EQ(draft.sizeFilter, SearchSizeFilters::rawValue(SearchSizeFilter::large));
    EXPECT_EQ(draft.folderScope, std::nullopt);

    // The pills are still in place here, so these checks show that a set date or source wins over
    // the pill that stood in for it.
    full.date = SearchDateFilter::past7Days;
    full.source = QStringLiteral("Mail");
    // The "any" size is stored as no filter at all, not as a text of its own.
    full.size = SearchSizeFilter::any;
    draft = smartBinDraft(full, QString());
    EXPECT_EQ(draft.dateFilter, SearchDateFilters::rawValue(SearchDateFilter::past7Days));
    EXPECT_EQ(draft.sourceFilter, QStringLiteral("Mail"));
    EXPECT_EQ(draft.sizeFilter, std::nullopt);
}
