// The collection page's decisions: which page shows, the placeholder texts,
// the counts and which stored item "Remove from Collection" takes out.
#include "studio/canvas/CollectionBinRules.h"

#include <gtest/gtest.h>

namespace {

using CollectionBinRules::Page;

// Existence is decided before rows, and rows before the view mode. The first case has rows but no
// collection and still gives the missing page; the next two have a mode of their own and still
// give the empty page. Only with both flags true does the mode choose, and gallery, which has no
// page of its own here, lands on the grid.
TEST(CollectionBinRules, PageFollowsCollectionRowsAndViewMode)
{
    struct Case {
        bool exists;
        bool hasRows;
        StudioViewMode mode;
        Page expected;
    };
    const Case cases[] = {
        {false, true, StudioViewMode::grid, Page::missing},
        {true, false, StudioViewMode::columns, Page::empty},  // no columns without rows
        {true, false, StudioViewMode::list, Page::empty},
        {true, true, StudioViewMode::list, Page::list},
        {true, true, StudioViewMode::columns, Page::columns},
        {true, true, StudioViewMode::grid, Page::grid},
        {true, true, StudioViewMode::gallery, Page::grid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectionBinRules::page(c.exists, c.hasRows, c.mode), c.expected)
            << c.exists << c.hasRows << int(c.mode);
}

TEST(CollectionBinRules, OnlySpacesAndTabsCountAsNoFilter)
{
    // Only the space and the tab are ignored. A lone newline still counts as a filter, so a
    // general whitespace trim in hasActiveFilter would fail the third case. Padding around real
    // text does not matter: "  beach " is active.
    const std::pair<QString, bool> cases[] = {
        {QString(), false}, {u" \t  "_qs, false}, {u"\n"_qs, true}, {u"  beach "_qs, true}};
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(CollectionBinRules::hasActiveFilter(query), expected) << query.toStdString();
}

TEST(CollectionBinRules, PlaceholderTextsNameTheCollection)
{
    const auto missing = CollectionBinRules::missingCollection();
    EXPECT_EQ(missing.symbol, u"folder.badge.questionmark"_qs);
    EXPECT_EQ(missing.title, u"Collection Not Found"_qs);
    EXPECT_EQ(missing.message, u"This collection may have been removed or renamed."_qs);
    EXPECT_EQ(missing.actionTitle, u"Return to Library"_qs);

    // The second argument says whether a filter is active. It switches symbol, title and message
    // together, so a filled collection with no match is not described as empty. Neither an action
    // title nor a button belongs to the plain empty text, while the missing page has one.
    const auto empty = CollectionBinRules::emptyCollection(u"Trip"_qs, false);
    EXPECT_EQ(empty.symbol, u"rectangle.stack"_qs);
    EXPECT_EQ(empty.title, u"\u201CTrip\u201D is empty"_qs);
    EXPECT_EQ(empty.message, u"Find a file, then use its menu to save it to this collection."_qs);
    EXPECT_FALSE(empty.actionTitle);

    const auto filtered = CollectionBinRules::emptyCollection(u"Trip"_qs, true);
    EXPECT_EQ(filtered.symbol, u"line.3.horizontal.decrease.circle"_qs);
    EXPECT_EQ(filtered.title, u"No matching files in \u201CTrip\u201D"_qs);
    EXPECT_EQ(filtered.message, u"Try a different search query."_qs);
}

TEST(CollectionBinRules, CountsAndSizes)
{
    // The locale is fixed so that the grouping comma in "2,500" does not depend on the machine
    // running the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CollectionBinRules::shownCount(0, english), u"0 items"_qs);
    EXPECT_EQ(CollectionBinRules::shownCount(1, english), u"1 item"_qs);
    EXPECT_EQ(CollectionBinRules::shownCount(2500, english), u"2,500 items"_qs);
    EXPECT_EQ(CollectionBinRules::storedCount(1500, english), u"1,500"_qs);
    // Zero and negative sizes give no text at all instead of "0 bytes", so a caller has to handle
    // the absent value.
    EXPECT_FALSE(CollectionBinRules::sizeText(0));
    EXPECT_FALSE(CollectionBinRules::sizeText(-1));
    EXPECT_EQ(CollectionBinRules::sizeText(1), u"1 byte"_qs);
    EXPECT_EQ(CollectionBinRules::sizeText(2000), u"2 KB"_qs);
}

// Each call draws a new id, so two items with the same path and moment stay distinguishable, which
// the removal test relies on. The file name is the part after the last slash ("/m/clip.mov" gives
// "clip.mov"), and whatever does not end in ".pdf" becomes a video.
CollectionItem item(const QString& path, std::optional<double> moment = std::nullopt,
                    std::optional<qint64> page = std::nullopt)
{
    CollectionItem made;
    made.id = QUuid::createUuid();
    made.filePath = path;
    made.fileName = path.section(u'/', -1);
    made.kind = path.endsWith(u".pdf"_qs) ? u"pdf"_qs : u"video"_qs;
    made.moment = moment;
    made.page = page;
    return made;
}

TEST(CollectionBinRules, RemovalTakesTheRowsOwnItemElseTheFirstSamePlace)
{
    ProjectCollection collection;
    collection.id = QUuid::createUuid();
    collection.name = u"Edit"_qs;
    const CollectionItem clipAt10 = item(u"/m/clip.mov"_qs, 10.0);
    const CollectionItem clipAt10Again = item(u"/m/clip.mov"_qs, 10.0);
    const CollectionItem clipAt20 = item(u"/m/clip.mov"_qs, 20.0);
    const CollectionItem clipWhole = item(u"/m/clip.mov"_qs);
    const CollectionItem page4 = item(u"/d/report.pdf"_qs, std::nullopt, 4);
    // This order is the stored order. clipAt10 stands before its twin clipAt10Again, so a lookup
    // by id and a lookup by place give different answers for the twin.
    collection.items = {clipAt10, clipAt10Again, clipAt20, clipWhole, page4};

    // A row made from an item carries its id: exactly that item, even when
    // an earlier one stands for the same place.
    const ResultRow ownRow = ResultRow::fromCollection(clipAt10Again.rowRecord());
    EXPECT_EQ(CollectionBinRules::itemToRemove(collection, ownRow), clipAt10Again.id);

    struct Case {
        const char* what;
        ResultRow row;
        std::optional<QUuid> expected;
    };
    // Keeps the path, moment and page of the source but replaces the id with one no item has, here
    // "/search/hit//m/clip.mov". The lookup by id then fails and itemToRemove has to compare
    // places.
    auto rowAt = [](const CollectionItem& source) {
        ResultRow row = ResultRow::fromCollection(source.rowRecord());
        row.id = u"/search/hit/"_qs + source.filePath;  // a search row: no item id
        return row;
    };
    // Neither of these two is put into the collection. They share a path with stored items and
    // differ only in moment (30 against 10 and 20) or page (5 against 4), so a match on the path
    // alone would wrongly find something to remove.
    CollectionItem unsaved = item(u"/m/clip.mov"_qs, 30.0);
    CollectionItem otherPage = item(u"/d/report.pdf"_qs, std::nullopt, 5);
    const Case cases[] = {
        {"same path and moment: the first in stored order", rowAt(clipAt10Again), clipAt10.id},
        {"no moment matches only the item without one", rowAt(clipWhole), clipWhole.id},
        {"another moment of the same file stays", rowAt(unsaved), std::nullopt},
        {"same page", rowAt(page4), page4.id},
        {"another page stays", rowAt(otherPage), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CollectionBinRules::itemToRemove(collection, c.row), c.expected) << c.what;
}

} // namespace
