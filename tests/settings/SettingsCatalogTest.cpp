// The settings catalogue's rows and the settings search's ranking.
#include "settings/SettingsCatalog.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

// Runs the real catalogue, plus one hand-built entry, through lookup, ranking and search, and
// compares most answers as lists of ids. ids() reduces entries to their ids in the order received,
// so one comparison covers both which rows came back and how they were sorted. matches() takes the
// text as typed, whereas rank() is given a query already in normalized form. A lower rank is a
// better match, and an empty rank means the row does not match.
QStringList ids(const std::vector<SettingsEntry>& entries)
{
    QStringList out;
    for (const SettingsEntry& entry : entries) out << entry.id;
    return out;
}

} // namespace

TEST(SettingsCatalogTest, DockFindsItsTitleBeforeASubtitleMention)
{
    const QStringList found = ids(SettingsCatalog::matches(QStringLiteral(" Dock "), SettingsCatalog::all()));
    // at() needs a valid index, so a shorter answer has to end the test here.
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found.at(0), QStringLiteral("dockIcon"));
    EXPECT_EQ(found.at(1), QStringLiteral("menuBarIcon"));
}

TEST(SettingsCatalogTest, CatalogueHoldsSeventyFiveUniqueRowsGroupedByTabInTabOrder)
{
    const auto& all = SettingsCatalog::all();
    ASSERT_EQ(all.size(), 75u);
    // The counts add up to the size checked above: 8 + 13 + 13 + 2 + 7 + 2 + 9 + 11 + 2 + 8 = 75.
    // Adding or removing a row means changing both its tab's count and the total.
    const std::map<SettingsTab, int> expectedCounts{
        {SettingsTab::general, 8}, {SettingsTab::results, 13}, {SettingsTab::menuBar, 13}, {SettingsTab::shortcuts, 2},
        {SettingsTab::folders, 7}, {SettingsTab::code, 2},     {SettingsTab::capture, 9},  {SettingsTab::privacy, 11},
        {SettingsTab::engine, 2},  {SettingsTab::storage, 8},
    };
    std::map<SettingsTab, int> counts;
    QSet<QString> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SettingsEntry& entry = all[i];
        SCOPED_TRACE(entry.id.toStdString());
        ++counts[entry.tab];
        EXPECT_FALSE(seen.contains(entry.id)) << "ids are unique";
        seen.insert(entry.id);
        EXPECT_FALSE(entry.title.isEmpty());
        EXPECT_TRUE(!entry.subtitle || !entry.subtitle->isEmpty()) << "a missing subtitle is none, not empty";
        // toLower() leaves a lower-case string as it is, so equality shows that the keyword holds
        // no capitals.
        for (const QString& keyword : entry.keywords) EXPECT_EQ(keyword, keyword.toLower());
        if (i > 0) {
            // Compares the enum's numeric values, so the declaration order of SettingsTab is the
            // tab order. Equal neighbours are allowed; a tab whose rows were split by another
            // tab's would make the number drop somewhere and fail.
            EXPECT_LE(int(all[i - 1].tab), int(entry.tab)) << "rows follow the tab order";
        }
        EXPECT_EQ(SettingsCatalog::entry(entry.id), entry);
    }
    // Map equality compares keys as well as counts, so a tab without rows or one not listed above
    // fails too.
    EXPECT_EQ(counts, expectedCounts);
    // Asks for each tab's rows separately, which must agree with the counts taken from the full
    // list. at() throws for a tab that has no expected count.
    for (const SettingsTab tab : SettingsTabs::all)
        EXPECT_EQ(int(SettingsCatalog::entries(tab).size()), expectedCounts.at(tab));
    EXPECT_EQ(all.front().id, QStringLiteral("appearance"));
    EXPECT_EQ(all.back().id, QStringLiteral("cleanAppData"));
    EXPECT_FALSE(SettingsCatalog::find(QStringLiteral("noSuchRow")).has_value());
    EXPECT_FALSE(SettingsCatalog::find(QStringLiteral("dockicon")).has_value()) << "ids compare exactly";
}

TEST(SettingsCatalogTest, RankingOverTheWholeCatalogue)
{
    struct Case {
        const char* query;
        QStringList expected; // the whole answer, best first
    };
    const Case cases[] = {
        {" Dock ", {"dockIcon", "menuBarIcon"}},
        {"Show kind", {"showKind"}},
        {"sHOW KIND", {"showKind"}},
        {"\n\tshow kind \n", {"showKind"}},
        {"ocr", {"menuDropZone", "menuScreenshots", "screenAccess", "screenshotWatcher", "redactText"}},
        {"code", {"codeFolders", "codeIndexSize", "codeEditor", "skipFolders"}},
        {"privacy",
         {"menuPrivacy", "privacyShield", "resetPrivacy", "pinShield", "hideGhostFolders", "redactText", "maskTitles",
          "blurThumbnails", "strictCloaking", "maskPaths", "transientClipboard", "hideVisualSearch"}},
        {"mb",
         {"searchHistory", "blurThumbnails", "showSize", "screenshotCard", "strictCloaking", "modelStatus",
          "clearPreviews", "screenshotCardPosition", "redactText"}},
        {"history", {"menuClipboard", "transientClipboard", "searchHistory", "clearHistory", "privacyShield"}},
        // A keyword may hold a blank.
        {"sd card", {"menuDrives"}},
        {"", {}},
        {"   ", {}},
        {" \n\t\r ", {}},
        {"no such setting", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The whole list is compared, so one extra, missing or misplaced row fails the case.
        // Queries of blanks alone must give no rows, not the full catalogue.
        EXPECT_EQ(ids(SettingsCatalog::matches(QString::fromUtf8(c.query), SettingsCatalog::all())), c.expected);
    }
}

TEST(SettingsCatalogTest, RanksFollowTheFirstRuleThatHolds)
{
    struct Case {
        const char* id;
        const char* query;
        // Empty when the row must not match; 0 is a real rank, the best one.
        std::optional<int> rank;
    };
    const Case cases[] = {
        {"showKind", "show kind", 0},       {"codeFolders", "code", 1},  {"codeEditor", "code", 2},
        {"showSize", "mb", 3},              {"skipFolders", "code", 4},  {"pinShield", "privacy", 4},
        {"resetPrivacy", "privacy", 2},     {"dockIcon", "zzz", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.query);
        // The query is normalized first because rank() is tested here on its own, without
        // matches() around it.
        EXPECT_EQ(SettingsCatalog::rank(SettingsCatalog::normalizedQuery(QString::fromUtf8(c.query)),
                                        SettingsCatalog::entry(QString::fromUtf8(c.id))),
                  c.rank);
    }
}

TEST(SettingsCatalogTest, OnlyTheOfferedEntriesComeBackInTheirOwnOrderOfEqualRank)
{
    // A row the page hides is never found.
    std::vector<SettingsEntry> shown;
    for (const SettingsEntry& entry : SettingsCatalog::all())
        if (entry.id != QStringLiteral("dockIcon")) shown.push_back(entry);
    EXPECT_EQ(ids(SettingsCatalog::matches(QStringLiteral("dock"), shown)), QStringList{QStringLiteral("menuBarIcon")});
    // The same query finds five rows in the full catalogue, so the empty answer comes from the
    // empty list of candidates.
    EXPECT_TRUE(SettingsCatalog::matches(QStringLiteral("ocr"), {}).empty());

    // Equal ranks keep the input order, whatever it is.
    std::vector<SettingsEntry> reversed(SettingsCatalog::all().rbegin(), SettingsCatalog::all().rend());
    // All five rows share a rank, so reversing the input reverses the whole answer.
    EXPECT_EQ(ids(SettingsCatalog::matches(QStringLiteral("ocr"), reversed)),
              (QStringList{"redactText", "screenshotWatcher", "screenAccess", "menuScreenshots", "menuDropZone"}));
    // Only rows of equal rank swap. codeIndexSize and codeFolders trade places, while codeEditor
    // (rank 2) and skipFolders (rank 4) stay behind them in either input order.
    EXPECT_EQ(ids(SettingsCatalog::matches(QStringLiteral("code"), reversed)),
              (QStringList{"codeIndexSize", "codeFolders", "codeEditor", "skipFolders"}));
}

TEST(SettingsCatalogTest, ComparesCanonicalFormsWithoutFoldingDiacritics)
{
    // A hand-built entry fixes the exact code points: its title and keyword use precomposed
    // letters, while two of the queries below spell the same letters with combining marks.
    SettingsEntry cafe;
    cafe.id = QStringLiteral("cafe");
    cafe.title = QStringLiteral("Caf\u00e9 mode");
    cafe.keywords = {QStringLiteral("na\u00efve")};
    const std::vector<SettingsEntry> in{cafe};
    struct Case {
        QString query;
        std::optional<int> rank;
    };
    const Case cases[] = {
        {QStringLiteral("CAFE\u0301 MODE"), 0}, // decomposed accent, other case
        {QStringLiteral("caf\u00e9"), 1},
        {QStringLiteral("cafe"), std::nullopt}, // no diacritic folding
        {QStringLiteral("nai\u0308ve"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(SettingsCatalog::rank(SettingsCatalog::normalizedQuery(c.query), cafe), c.rank);
        // Tests whether a rank is present, not its number: rank 0 still counts as a match and
        // expects one row.
        EXPECT_EQ(SettingsCatalog::matches(c.query, in).size(), c.rank ? 1u : 0u);
    }
}

TEST(SettingsCatalogTest, TheLinuxWordingOfATitleIsFoundToo)
{
    // "Show Finder tags" reads "Show tags" here: both forms are searched.
    EXPECT_EQ(ids(SettingsCatalog::matches(QStringLiteral("show tags"), SettingsCatalog::all())).value(0),
              QStringLiteral("sidebarTags"));
    // The query skips normalizedQuery() because it is already lower case with no outer blanks.
    // Both wordings must reach rank 0, a match on the whole title; an empty rank does not equal 0
    // and would fail.
    EXPECT_EQ(SettingsCatalog::rank(QStringLiteral("show tags"), SettingsCatalog::entry(QStringLiteral("sidebarTags"))), 0);
    EXPECT_EQ(SettingsCatalog::rank(QStringLiteral("show finder tags"), SettingsCatalog::entry(QStringLiteral("sidebarTags"))),
              0);
}
