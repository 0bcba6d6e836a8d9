// The browsing window's rows: the seven orders and the fixed list orders,
// grouping with collapsed groups, the click and selection rules, and the
// selection as file actions read it.
#include "panel/PanelFakes.h"
#include "components/FinderTagColor.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"
#include "searchstate/StudioRowFilter.h"
#include "searchstate/StudioRowOrder.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "collections/CollectionsStore.h"
#include "components/RowFactsCache.h"
#include "components/PanelPainting.h"
#include "prefs/CoreNotifications.h"
#include "shelf/RecentlyOpenedStore.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The id and the path differ on purpose: the path is the id below "/files/". The name falls back
// to the id, so tests that do not look at names can leave it out.
ResultRow makeRow(const QString& id, const QString& name = {}, double modified = 0, qint64 size = 0)
{
    ResultRow row;
    row.id = id;
    row.url = u"/files/"_qs + id;
    row.name = name.isEmpty() ? id : name;
    row.modified = modified;
    row.size = size;
    row.kind = FileKind::image;
    return row;
}

QStringList idsOf(const std::vector<ResultRow>& rows)
{
    QStringList ids;
    for (const ResultRow& row : rows)
        ids.append(row.id);
    return ids;
}

// A QSet has no fixed order, so it is sorted here before it is compared with a written list.
QStringList sorted(QSet<QString> set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

SearchHit hit(const QString& path, double modified)
{
    SearchHit made;
    made.path = path;
    made.modified = modified;
    return made;
}

QStringList pathsOf(const std::vector<SearchHit>& hits)
{
    QStringList paths;
    for (const SearchHit& one : hits)
        paths.append(one.path);
    return paths;
}

} // namespace

TEST(StudioRowOrder, SevenOrdersAreStableWithoutSecondaryKeys)
{
    // a..e come in this order; ties must keep it.
    const std::vector<ResultRow> incoming{
        makeRow("a", "x2", 200, 10), makeRow("b", "Photo", 100, 30), makeRow("c", "photo", 300, 10),
        makeRow("d", "x10", 100, 20), makeRow("e", "apple", 200, 30)};
    // The ties show that a descending order is not an ascending one turned round. By date, c (300)
    // leads, then a and e (200), then b and d (100); ascending gives b, d, a, e, c, with each pair
    // still in its incoming order.
    struct Case {
        StudioSortOrder order;
        QStringList expected;
    } cases[] = {
        {StudioSortOrder::relevance, {"a", "b", "c", "d", "e"}},
        {StudioSortOrder::dateDesc, {"c", "a", "e", "b", "d"}},
        {StudioSortOrder::dateAsc, {"b", "d", "a", "e", "c"}},
        {StudioSortOrder::sizeDesc, {"b", "e", "d", "a", "c"}},
        {StudioSortOrder::sizeAsc, {"a", "c", "d", "b", "e"}},
        // Photo and photo compare equal and keep their order both ways;
        // digits compare as characters, so x10 comes before x2.
        {StudioSortOrder::nameAsc, {"e", "b", "c", "d", "a"}},
        {StudioSortOrder::nameDesc, {"a", "d", "b", "c", "e"}},
    };
    // The expected lists are the same for all three locales, so the order of names must not depend
    // on the language of the system.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        const QCollator collator = StudioRowOrder::nameCollator(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(int(c.order)));
            EXPECT_EQ(idsOf(StudioRowOrder::sorted(incoming, c.order, collator)), c.expected);
            // An empty list and a single row are tried under every order as well, since neither
            // gives the comparison anything to do.
            EXPECT_TRUE(StudioRowOrder::sorted({}, c.order, collator).empty());
            EXPECT_EQ(idsOf(StudioRowOrder::sorted({makeRow("only")}, c.order, collator)), QStringList{"only"});
        }
    }
    // Under relevance an already date-sorted list comes back as it went in.
    const auto byDate = StudioRowOrder::sorted(incoming, StudioSortOrder::dateAsc);
    // The list goes in sorted by date, so getting the a to e order back would mean that relevance
    // had sorted by something of its own.
    EXPECT_EQ(idsOf(StudioRowOrder::sorted(byDate, StudioSortOrder::relevance)), idsOf(byDate));
}

TEST(StudioRowOrder, FolderListingTagFeedAndOpenWith)
{
    const QCollator collator = StudioRowOrder::nameCollator();
    // Folders come first, then applications, both by name whatever their dates: Alpha (1) stands
    // before zeta (9). Files follow, newest first: 50, then the two with 10 in their incoming
    // order, then the undated one with 0.
    const auto listing = StudioRowOrder::folderListing(
        {hit("/d/zeta", 9), hit("/d/Alpha", 1)}, {hit("/d/Tool.app", 5), hit("/d/calc.app", 7)},
        {hit("/d/undated.txt", 0), hit("/d/old.txt", 10), hit("/d/new.txt", 50), hit("/d/same.txt", 10)}, collator);
    EXPECT_EQ(pathsOf(listing), (QStringList{"/d/Alpha", "/d/zeta", "/d/calc.app", "/d/Tool.app", "/d/new.txt",
                                             "/d/old.txt", "/d/same.txt", "/d/undated.txt"}));

    std::vector<SearchHit> feed{hit("/t/a", 5), hit("/t/b", 9), hit("/t/c", 5)};
    // This sorts in place. b (9) moves to the front, while a and c share the date 5 and keep their
    // order.
    StudioRowOrder::sortNewestFirst(feed);
    EXPECT_EQ(pathsOf(feed), (QStringList{"/t/b", "/t/a", "/t/c"}));

    // As rows, the undated file comes first oldest-first.
    std::vector<ResultRow> rows{makeRow("dated", {}, 1'700'000'000), makeRow("undated", {}, 0)};
    EXPECT_EQ(idsOf(StudioRowOrder::sorted(rows, StudioSortOrder::dateAsc)), (QStringList{"undated", "dated"}));

    std::vector<QString> apps{"Viewer 2", "editor", "Editor", "Atlas"};
    // The caller says how to read the name, so the same sort fits other item types. editor and
    // Editor compare equal and stay as they came.
    StudioRowOrder::sortByDisplayName<QString>(apps, [](const QString& name) { return name; }, collator);
    EXPECT_EQ(apps, (std::vector<QString>{"Atlas", "editor", "Editor", "Viewer 2"}));
}

TEST(StudioRowFilter, KindAndTextFilters)
{
    ResultRow shot = makeRow("shot", "Screen one");
    shot.kind = FileKind::screenshot;
    shot.folder = u"~/Holiday"_qs;
    ResultRow pdf = makeRow("pdf", "Report");
    pdf.kind = FileKind::pdf;
    pdf.excerpt = u"quarterly TAX figures"_qs;
    const std::vector<ResultRow> rows{shot, pdf};
    // A screenshot passes the images filter although its own kind is a different one.
    EXPECT_EQ(idsOf(StudioRowFilter::keepingKind(rows, ResultGroupKind::images)), QStringList{"shot"});
    EXPECT_EQ(idsOf(StudioRowFilter::keepingKind(rows, std::nullopt)), (QStringList{"shot", "pdf"}));
    // The text is trimmed and compared without regard to case, and "tax" is found in the excerpt,
    // as the name Report does not contain it.
    EXPECT_EQ(idsOf(StudioRowFilter::matchingQuery(rows, u" \ttax "_qs, false)), QStringList{"pdf"});
    // The folder counts for the recently opened files only.
    EXPECT_EQ(idsOf(StudioRowFilter::matchingQuery(rows, u"holiday"_qs, true)), QStringList{"shot"});
    // The same text finds nothing once the folder is left out, which proves that the match above
    // came from the folder and not from the name "Screen one".
    EXPECT_TRUE(StudioRowFilter::matchingQuery(rows, u"holiday"_qs, false).empty());
    // Spaces and tabs are the blanks meant here. The line break is not one of them, so trimming at
    // the front stops there and the space behind it stays too.
    EXPECT_EQ(StudioRowFilter::trimmedBlanks(u" \n a \t"_qs), u"\n a"_qs);
}

TEST(StudioTagColor, IndexThenNameThenSecondary)
{
    const auto tagColor = &tagLabelColor;
    // A usable index decides alone, which the next line shows best: a tag named Red with index 2
    // gets the colour of index 2.
    EXPECT_EQ(finderTagColor(u"Work"_qs, 7), tagColor(7));
    EXPECT_EQ(finderTagColor(u"Red"_qs, 2), tagColor(2));
    // Index 0 counts as no colour, so the name is tried, and Grey leads to 1.
    EXPECT_EQ(finderTagColor(u"Grey"_qs, 0), tagColor(1));
    // 12 is out of range and is treated like a missing colour; the name then matches in any case,
    // and BLUE leads to 4.
    EXPECT_EQ(finderTagColor(u"BLUE"_qs, 12), tagColor(4));
    EXPECT_EQ(finderTagColor(u"Work"_qs, 0), ComponentPainter::color(SystemColors::secondary()));
    // Without an index: the standard colour names, then the registry (which
    // does not know this tag: 0).
    EXPECT_EQ(finderTagColor(u"purple"_qs, std::nullopt), tagColor(3));
    EXPECT_EQ(finderTagColor(u"Unregistered tag"_qs, std::nullopt), ComponentPainter::color(SystemColors::secondary()));
}

// A model over the scripted engine with tags served from memory.
class SearchModelRows : public ::testing::Test {
protected:
    SearchModelRows()
        : facts([this](const QString& path) { return tags.value(path); },
                [](const QString&) { return std::optional<QString>{}; }, true)
    {
        // The cache is installed before the model is built, so the model finds these tags from its
        // first read on. The lambda looks into the map when it is called, which lets a test add
        // tags later.
        RowFactsCache::installShared(&facts);
        model = std::make_unique<SearchModel>(engine, clock, defaults);
        model->setGroupMode(ItemGroupMode::none);
        // Results count as present from the start, so the rows given to showRanked are shown
        // without a search.
        model->setHasResults(true);
    }
    ~SearchModelRows() override
    {
        // The model goes first, while the cache it may read is still installed. Then the shared
        // pointer is cleared, because facts is destroyed with the fixture and the pointer would
        // outlive it.
        model.reset();
        RowFactsCache::installShared(nullptr);
    }

    // The result set is handed to the model directly, so these tests need no answer from the
    // engine.
    void showRanked(std::vector<ResultRow> ranked, std::vector<ResultRow> weaker = {})
    {
        ResultSet set;
        set.ranked = std::move(ranked);
        set.weaker = std::move(weaker);
        model->setResults(set);
    }
    // Rows r1..rN in this order.
    void showNumbered(int count)
    {
        std::vector<ResultRow> list;
        for (int i = 1; i <= count; ++i)
            list.push_back(makeRow(u"r"_qs + QString::number(i)));
        showRanked(list);
    }
    // The click goes through the rows on show, as a real one would. The return leaves the loop at
    // the first match, so a row listed in two groups is clicked once, and the list is not walked
    // any further after the selection has changed.
    void click(const QString& id, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const ResultRow& row : model->currentRows())
            if (row.id == id)
                return model->select(row, modifiers);
        // Reached when the id is not on show; without this failure a mistyped id would pass as a
        // click that did nothing.
        ADD_FAILURE() << "no row " << id.toStdString();
    }
    // The key is the path that makeRow gives the row, since the cache asks by path and not by id.
    void tag(const QString& id, QList<FileTag> list) { tags.insert(u"/files/"_qs + id, std::move(list)); }

    // Members are built in this order, so the folder exists before the defaults that live in it,
    // and the tags before the cache that reads them.
    TempFolder dir;
    UserDefaults defaults{QStringLiteral("studio-rows"), dir.path()};
    FakeEngine engine;
    FakeClock clock;
    QHash<QString, QList<FileTag>> tags;
    RowFactsCache facts;
    std::unique_ptr<SearchModel> model;
};

TEST_F(SearchModelRows, ClickMatrix)
{
    using M = Qt::KeyboardModifiers;
    const M none = Qt::NoModifier;
    const M ctrl = Qt::ControlModifier;
    const M shift = Qt::ShiftModifier;
    struct Click {
        const char* id;
        M modifiers;
    };
    // Each case is a series of clicks on rows r1 to r8, followed by the selected ids and the
    // focused row. For example, r2, then shift r5, then shift r7 ends with r2 to r7 selected and
    // the focus on r7.
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        QStringList selected;
        std::optional<QString> focus;
    } cases[] = {
        {"plain click", {{"r3", none}}, {"r3"}, u"r3"_qs},
        {"plain click replaces", {{"r2", none}, {"r4", ctrl}, {"r6", none}}, {"r6"}, u"r6"_qs},
        {"shift without focus selects one", {{"r5", shift}}, {"r5"}, u"r5"_qs},
        {"shift range both ends", {{"r2", none}, {"r5", shift}}, {"r2", "r3", "r4", "r5"}, u"r5"_qs},
        {"shift extends from the clicked row",
         {{"r2", none}, {"r5", shift}, {"r7", shift}},
         {"r2", "r3", "r4", "r5", "r6", "r7"},
         u"r7"_qs},
        {"shift backwards", {{"r6", none}, {"r3", shift}}, {"r3", "r4", "r5", "r6"}, u"r3"_qs},
        {"ctrl adds and focuses", {{"r2", none}, {"r4", ctrl}}, {"r2", "r4"}, u"r4"_qs},
        // The focus moves to the first remaining selected row in the order shown.
        {"ctrl removes the focused row",
         {{"r6", none}, {"r2", ctrl}, {"r4", ctrl}, {"r4", ctrl}},
         {"r2", "r6"},
         u"r2"_qs},
        {"ctrl removes an unfocused row", {{"r2", none}, {"r4", ctrl}, {"r2", ctrl}}, {"r4"}, u"r4"_qs},
        {"ctrl removes the last row", {{"r2", none}, {"r2", ctrl}}, {}, std::nullopt},
        {"ctrl wins over shift", {{"r2", none}, {"r5", ctrl | shift}}, {"r2", "r5"}, u"r5"_qs},
        {"another modifier is a plain click", {{"r2", none}, {"r5", Qt::AltModifier}}, {"r5"}, u"r5"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one model, so the focus and the selected ids are both reset. A focus
        // left over would turn "shift without focus" into a range.
        model->setSelection(std::nullopt);
        model->setSelectedIDs({});
        showNumbered(8);
        for (const Click& one : c.clicks)
            click(QString::fromLatin1(one.id), one.modifiers);
        // The selected ids are compared as a set, so the order of the clicks does not matter; the
        // focus is a single id and is checked on its own.
        EXPECT_EQ(sorted(model->selectedIDs()), c.selected);
        EXPECT_EQ(model->selection(), c.focus);
        EXPECT_TRUE(model->navigated());
    }
}

TEST_F(SearchModelRows, SelectionReadsAndNotifications)
{
    showNumbered(4);
    QList<QVariant> posted;
    // The token is declared after the list that its callback fills, so it is destroyed before that
    // list.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        StudioNotifications::didSelectResultItem,
        [&](const QString&, const NotificationCenter::Payload& payload) {
            posted.append(payload.value(CoreNotifications::objectKey));
        });

    // Nothing focused: the first visible row is drawn selected and is the
    // selected row, but no command gets rows.
    EXPECT_TRUE(model->isSelected(makeRow("r1")));
    EXPECT_FALSE(model->isSelected(makeRow("r2")));
    EXPECT_EQ(model->selectedRow()->id, u"r1"_qs);
    // A command such as delete must not act on a row that the user never picked, so the fallback
    // used for drawing is not handed on here.
    EXPECT_TRUE(model->selectedRows().empty());
    EXPECT_TRUE(model->selectedURLs().isEmpty());

    click(u"r3"_qs);
    // Reading the selection above posted nothing; the one notification comes from the click.
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].value<ResultRow>().id, u"r3"_qs);
    EXPECT_EQ(model->selectedURLs(), QStringList{u"/files/r3"_qs});

    // A preview row outside the list stands in for the selection.
    ResultRow outside = makeRow("elsewhere");
    model->selectPreviewOverride(outside);
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[1].value<ResultRow>().id, u"elsewhere"_qs);
    EXPECT_EQ(model->selectedRow()->id, u"elsewhere"_qs);
    EXPECT_EQ(idsOf(model->selectedRows()), QStringList{"elsewhere"});
    // While the preview stands in, it alone is drawn as selected, and r3 loses its mark although
    // it was clicked before.
    EXPECT_TRUE(model->isSelected(outside));
    EXPECT_FALSE(model->isSelected(makeRow("r3")));
    // Selecting any row clears it.
    click(u"r2"_qs);
    EXPECT_FALSE(model->previewOverride().has_value());
    EXPECT_EQ(model->selectedRow()->id, u"r2"_qs);

    // Select all selects the visible rows, keeps a visible focus, posts nothing.
    model->selectAll();
    EXPECT_EQ(sorted(model->selectedIDs()), (QStringList{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(model->selection(), u"r2"_qs);
    // The three are the clicks on r3 and r2 and the preview row between them; selecting all adds
    // none.
    EXPECT_EQ(posted.size(), 3);
    for (const char* id : {"r1", "r2", "r3", "r4"})
        EXPECT_TRUE(model->isSelected(makeRow(id)));

    // The lists follow a change of order at once.
    model->setSortOrder(StudioSortOrder::nameDesc);
    EXPECT_EQ(idsOf(model->selectedRows()), (QStringList{"r4", "r3", "r2", "r1"}));
}

TEST_F(SearchModelRows, WeakerRowsFollowGroupedOnTheirOwn)
{
    model->setGroupMode(ItemGroupMode::name);
    // Grouped as one list, the two names with a would stand together: a1, a2, b1, b2. The expected
    // a1, b1, a2, b2 shows that the weaker rows begin their groups anew after the ranked ones.
    showRanked({makeRow("b1", "beta"), makeRow("a1", "alpha")}, {makeRow("a2", "avocado"), makeRow("b2", "bean")});
    EXPECT_EQ(idsOf(model->rows()), (QStringList{"a1", "b1", "a2", "b2"}));
    // Hiding the weaker rows takes effect on the next read, without setting the results again.
    model->setShowWeaker(false);
    EXPECT_EQ(idsOf(model->rows()), (QStringList{"a1", "b1"}));
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"a1", "b1"}));
}

TEST_F(SearchModelRows, TagGroupsCollapsingAndSelectedFiles)
{
    model->setGroupMode(ItemGroupMode::tags);
    model->setSortOrder(StudioSortOrder::nameAsc);
    // The tags are in place before the rows are shown, because the groups are made from them. This
    // file has two tags and so appears in two groups.
    tag("both", {{u"Red"_qs, 6}, {u"Blue"_qs, 4}});
    tag("red", {{u"Red"_qs, 6}});
    tag("blue", {{u"Blue"_qs, 4}});
    ResultRow both = makeRow("both", "b both");
    ResultRow red = makeRow("red", "c red");
    ResultRow blue = makeRow("blue", "a blue");
    // A second passage of the same file: another row, the same file.
    ResultRow passage = makeRow("both#2", "d both passage");
    // With the same path the passage also shares the file's tags, so it turns up in both groups
    // too.
    passage.url = both.url;
    // The incoming order differs from the order by name (blue, both, red, passage), so the groups
    // have to be sorted to match.
    showRanked({red, both, blue, passage});

    // Red (index 1) before Blue (index 5); inside a group the sorted order.
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"both", "red", "both#2", "blue", "both", "both#2"}));

    model->selectAll();
    // Each row once, each file once.
    EXPECT_EQ(idsOf(model->selectedRows()), (QStringList{"both", "red", "both#2", "blue"}));
    // Four rows make three paths, because the passage and its file share one.
    EXPECT_EQ(model->selectedURLs(), (QStringList{both.url, red.url, blue.url}));

    // Collapsing Red leaves the two-tag file visible under Blue.
    model->setCollapsedSections({u"tag-color-red"_qs});
    EXPECT_EQ(idsOf(model->visibleRows()), (QStringList{"blue", "both", "both#2"}));
    // red is still among the selected ids, but it is hidden in the collapsed group and so is not
    // given to commands.
    EXPECT_EQ(idsOf(model->selectedRows()), (QStringList{"blue", "both", "both#2"}));

    // Select all with the focus hidden moves it to the first visible row.
    model->setSelection(u"red"_qs);
    EXPECT_EQ(model->selectedRow()->id, u"red"_qs);  // hidden, still found
    model->selectAll();
    EXPECT_EQ(model->selection(), u"blue"_qs);

    // Selecting a row of the collapsed group opens it; the shift range is
    // taken over the rows shown after that.
    model->select(blue);
    // Once Red is open again the rows are both, red, both#2, blue, both, both#2. The range from
    // blue back to red covers red, both#2 and blue; the row both lies outside it.
    model->select(red, Qt::ShiftModifier);
    EXPECT_TRUE(model->collapsedSections().isEmpty());
    EXPECT_EQ(sorted(model->selectedIDs()), (QStringList{"blue", "both#2", "red"}));
    // The paths follow the order shown. The file of both is in the list because its passage is
    // selected, although its own row is not.
    EXPECT_EQ(model->selectedURLs(), (QStringList{red.url, both.url, blue.url}));
}

TEST_F(SearchModelRows, ComparingNeedsTwoComparableFiles)
{
    ResultRow picture = makeRow("picture");
    ResultRow pdf = makeRow("pdf");
    pdf.kind = FileKind::pdf;
    ResultRow song = makeRow("song");
    song.kind = FileKind::audio;
    ResultRow folder = makeRow("folder");
    // The row keeps the image kind from makeRow, so being a folder is the one thing that rules it
    // out.
    folder.isFolder = true;
    showRanked({picture, pdf, song, folder});
    // Comparing takes exactly two rows, and both have to be of a suitable sort. The case with
    // three fails although it contains a good pair.
    struct Case {
        QStringList ids;
        bool comparable;
    } cases[] = {
        {{"picture", "pdf"}, true},
        {{"picture"}, false},
        {{"picture", "pdf", "song"}, false},
        {{"picture", "song"}, false},
        {{"picture", "folder"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.join(u',').toStdString());
        // The ids are set without clicks, so the focus has to be set as well to put it on one of
        // the chosen rows.
        model->setSelectedIDs(QSet<QString>(c.ids.begin(), c.ids.end()));
        model->setSelection(c.ids.first());
        EXPECT_EQ(model->canCompareSelectedRows(), c.comparable);
    }
}

// Which rows are current in each state, and the lists following the stores
// they come from.
TEST_F(SearchModelRows, CurrentRowsByState)
{
    TempFolder files;
    QDir(files.path()).mkpath(u"Holiday"_qs);
    // This writes an empty file to disk and returns a row for it whose id is the full path.
    auto touch = [&](const QString& relative, FileKind kind) {
        const QString path = files.path() + u'/' + relative;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        ResultRow row = makeRow(path, QFileInfo(path).fileName());
        // Replaces the "/files/" path from makeRow, so that the row points at the file just
        // written.
        row.url = path;
        row.kind = kind;
        return row;
    };
    const ResultRow beach = touch(u"Holiday/beach.png"_qs, FileKind::image);
    const ResultRow notes = touch(u"notes.txt"_qs, FileKind::doc);
    // The flag stays up for the whole test, so every change of section below happens under it.
    model->syncingNavigation = true;
    // The fixture marks results as present; that is undone here so that the feed is what shows
    // first.
    model->setHasResults(false);
    model->setSortOrder(StudioSortOrder::nameAsc);

    // No search: the feed, sorted (and grouped when a grouping is chosen).
    model->setAllRecentRows({makeRow("f2", "zeta"), makeRow("f1", "alpha")});
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"f1", "f2"}));
    // A query shows the search result instead.
    showRanked({makeRow("hit", "hit")});
    model->setQuery(u"hit"_qs);
    EXPECT_EQ(idsOf(model->currentRows()), QStringList{"hit"});
    // Blanks alone are no query, so the feed returns although the search result is still stored in
    // the model.
    model->setQuery(u"  "_qs);
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"f1", "f2"}));

    // The recently opened files: kind and text filters (the folder counts),
    // sorted, and a new open shows at once.
    RecentlyOpenedStore& recent = RecentlyOpenedStore::shared();
    // This store is shared by the whole process. It is emptied here and again at the end, so that
    // entries neither come in from other tests nor stay behind for them.
    recent.clearAll();
    recent.recordOpen(notes);
    model->setNavSection(StudioNavSection::recent());
    EXPECT_EQ(idsOf(model->currentRows()), QStringList{notes.id});
    recent.recordOpen(beach);
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{beach.id, notes.id}));
    model->setActiveKind(ResultGroupKind::images);
    EXPECT_EQ(idsOf(model->currentRows()), QStringList{beach.id});
    // The kind is lifted before the text is set; otherwise the kind alone could explain why just
    // the picture is left.
    model->setActiveKind(std::nullopt);
    model->setQuery(u"HOLIDAY"_qs);
    EXPECT_EQ(idsOf(model->currentRows()), QStringList{beach.id});

    // A collection: its items in order, filtered by name and excerpt only.
    ProjectCollection collection;
    collection.id = QUuid::createUuid();
    collection.name = u"Trip"_qs;
    // notes goes in first, yet the full listing below expects beach first: the items are shown in
    // the chosen order by name, not in the order of the collection.
    for (const ResultRow& row : {notes, beach}) {
        CollectionItem item;
        item.id = QUuid::createUuid();
        item.filePath = row.url;
        item.fileName = QFileInfo(row.url).fileName();
        item.kind = u"image"_qs;
        collection.items.push_back(item);
    }
    CollectionsStore::shared().setCollections({collection});
    model->setNavSection(StudioNavSection::bin(collection.id));
    // The text is still HOLIDAY. It matched through the folder in the recent list, but the folder
    // does not count in a collection, so nothing is left.
    EXPECT_TRUE(model->currentRows().empty());
    model->setQuery(u"beach"_qs);
    // The rows are compared by path, because they are built from collection items and not from the
    // rows made above.
    auto urls = [&] {
        QStringList list;
        for (const ResultRow& row : model->currentRows())
            list.append(row.url);
        return list;
    };
    EXPECT_EQ(urls(), QStringList{beach.url});
    model->setQuery({});
    EXPECT_EQ(urls(), (QStringList{beach.url, notes.url}));
    // A collection that is gone falls through to the feed.
    CollectionsStore::shared().setCollections({});
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"f1", "f2"}));

    // The column browser's folder, then a workflow page's rows as given.
    model->setViewMode(StudioViewMode::columns);
    // The rows go in as c2, c1 and come out by name, a before b, so the folder's rows are sorted
    // like the feed.
    model->setColumnNavigationRows(std::vector{makeRow("c2", "b"), makeRow("c1", "a")});
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"c1", "c2"}));
    model->setWorkflowRows(std::vector{makeRow("w2", "b"), makeRow("w1", "a")});
    // w2 stays in front of w1 although the order by name is still set. The columns view and its
    // rows are in place too, so workflow rows take precedence over them.
    EXPECT_EQ(idsOf(model->currentRows()), (QStringList{"w2", "w1"}));
    recent.clearAll();
}

// Date groups are relative to today: remembered lists do not outlive the day.
TEST_F(SearchModelRows, DateGroupsFollowTheDay)
{
    model->setGroupMode(ItemGroupMode::dateModified);
    // One file is a minute old and the other 400 days, so they fall into different date groups.
    const ResultRow fresh = makeRow("fresh", {}, clock.wallTime() - 60);
    const ResultRow old = makeRow("old", {}, clock.wallTime() - 400 * 86400.0);
    showRanked({old, fresh});
    // The group's id is taken from the row itself, because it depends on the day the clock shows.
    const QString todayID = fresh.buckets(ItemGroupMode::dateModified, clock.wallTime()).front().id;
    model->setCollapsedSections({todayID});
    EXPECT_EQ(idsOf(model->visibleRows()), QStringList{"old"});
    clock.advance(3 * 86400);
    // This guards the premise: if the file were still in the same group after three days, the
    // check below would prove nothing.
    ASSERT_NE(fresh.buckets(ItemGroupMode::dateModified, clock.wallTime()).front().id, todayID);
    // No setter ran between the two reads, just the clock moved. The list has to be built again
    // for the new day, and the collapsed id then no longer matches the group of fresh.
    EXPECT_EQ(idsOf(model->visibleRows()), (QStringList{"fresh", "old"}));
}
