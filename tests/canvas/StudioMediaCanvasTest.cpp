#include "studio/canvas/StudioMediaCanvas.h"
#include "collections/CollectionsStore.h"
#include "studio/canvas/CanvasLoadCoordinator.h"
#include "studio/canvas/CardGridView.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "appcore/IndexStatus.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/ListedRows.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

using Content = StudioMediaCanvas::Content;

std::vector<ResultRow> feed(int count, FileKind kind = FileKind::image)
{
    std::vector<ResultRow> rows;
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.url = QStringLiteral("/feed/file-%1").arg(i);
        row.id = row.url;
        row.name = QStringLiteral("file-%1").arg(i);
        row.kind = kind;
        row.modified = 1'800'000'000 - i * 86'400.0 * 20;
        rows.push_back(row);
    }
    return rows;
}

AppSettings withFolders(bool groupByDate = true)
{
    AppSettings settings;
    settings.roots = {QStringLiteral("/home/someone/Pictures")};
    settings.groupRecentByDate = groupByDate;
    return settings;
}

} // namespace

TEST(StudioMediaCanvas, ContentBySection)
{
    const auto grid = StudioViewMode::grid;
    const auto list = StudioViewMode::list;
    const auto images = StudioNavSection::library(ResultGroupKind::images);
    struct Case {
        const char* name;
        StudioNavSection section;
        bool folders, loading, fetching, empty;
        StudioViewMode mode;
        Content content;
    };
    const Case cases[] = {
        {"collection", StudioNavSection::bin(QUuid::createUuid()), true, true, true, true, grid, Content::collection},
        {"timeline", StudioNavSection::timeline(StudioTimelineFilter::past7Days), true, false, false, true, grid,
         Content::timeline},
        {"recent while loading", StudioNavSection::recent(), true, true, true, true, list, Content::timeline},
        {"home with folders, nothing searchable", StudioNavSection::library(), true, true, false, true, grid,
         Content::home},
        {"home without folders", StudioNavSection::library(), false, false, false, true, grid, Content::preparation},
        {"loading, empty", images, true, true, false, true, grid, Content::loading},
        {"loading and fetching, empty", images, true, true, true, true, grid, Content::loading},
        {"only fetching, empty", images, true, false, true, true, grid, Content::blank},
        {"loading with rows", images, true, true, true, false, grid, Content::grid},
        {"rows in the list mode", StudioNavSection::tag(QStringLiteral("Red")), true, false, false, false, list,
         Content::otherViewMode},
        {"empty folder feed", StudioNavSection::folder(QStringLiteral("/tmp/x")), true, false, false, true, grid,
         Content::emptyFeed},
        {"empty saved search", StudioNavSection::smartBin(QUuid::createUuid()), false, false, false, true, grid,
         Content::emptyFeed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StudioMediaCanvas::contentFor(c.section, c.folders, c.loading, c.fetching, c.empty, c.mode),
                  c.content)
            << c.name;
}

TEST(StudioMediaCanvas, ShowsThePagesOfTheSection)
{
    StudioWindowRig rig({}, withFolders());
    SearchModel& search = *rig.search;
    // Shown first on a tag: the home loader starts no feed load of its own.
    search.setNavSection(StudioNavSection::tag(QStringLiteral("Red")));
    search.setAllRecentRows(feed(30));
    // The model's own first load (of the home feed) has ended.
    search.setIsRecentFetching(false);
    search.setIsRecentLoading(false);
    StudioMediaCanvas canvas(*rig.context);
    canvas.resize(800, 600);
    canvas.show();
    canvas.refresh();
    ASSERT_EQ(canvas.content(), Content::grid);
    EXPECT_EQ(canvas.currentPage(), canvas.grid());
    EXPECT_EQ(canvas.grid()->rowCount(), 30);

    search.setAllRecentRows({});
    canvas.refresh();
    EXPECT_EQ(canvas.content(), Content::emptyFeed);
    EXPECT_EQ(canvas.grid()->rowCount(), 0);

    search.setNavSection(StudioNavSection::recent());
    canvas.refresh();
    EXPECT_EQ(canvas.content(), Content::timeline);

    search.setNavSection(StudioNavSection::library());
    canvas.refresh();
    EXPECT_EQ(canvas.content(), Content::home);
}

// The list mode of a section's feed lists the rows its grid shows (not the
// search results, which a feed without a query has none of).
TEST(StudioMediaCanvas, TheListModeListsTheFeedsRows)
{
    StudioWindowRig rig({}, withFolders());
    SearchModel& search = *rig.search;
    search.setNavSection(StudioNavSection::tag(QStringLiteral("Red")));
    search.setAllRecentRows(feed(3));
    search.setIsRecentFetching(false);
    search.setIsRecentLoading(false);
    search.setViewMode(StudioViewMode::list);
    StudioMediaCanvas canvas(*rig.context);
    canvas.resize(800, 600);
    canvas.show();
    for (const StudioNavSection& section :
         {StudioNavSection::tag(QStringLiteral("Red")), StudioNavSection::library(ResultGroupKind::images)}) {
        search.setNavSection(section);
        search.setAllRecentRows(feed(3));
        canvas.refresh();
        ASSERT_EQ(canvas.content(), Content::otherViewMode);
        ASSERT_EQ(canvas.currentPage(), canvas.list());
        canvas.list()->reload();
        EXPECT_EQ(listedRowNames(canvas.list()), (std::vector<QString>{u"file-0"_qs, u"file-1"_qs, u"file-2"_qs}));
    }
}

TEST(StudioMediaCanvas, GroupingFollowsTheModeThenTheDateSetting)
{
    struct Case {
        ItemGroupMode mode;
        bool dateSetting;
        bool grouped;
    };
    for (const Case c : {Case{ItemGroupMode::none, true, true}, Case{ItemGroupMode::none, false, false},
                         Case{ItemGroupMode::kind, false, true}}) {
        StudioWindowRig rig({}, withFolders(c.dateSetting));
        rig.search->setGroupMode(c.mode);
        rig.search->setNavSection(StudioNavSection::tag(QStringLiteral("Red")));
        rig.search->setAllRecentRows(feed(12));
        StudioMediaCanvas canvas(*rig.context);
        canvas.resize(800, 600);
        canvas.show();
        canvas.refresh();
        EXPECT_EQ(canvas.grid()->isGrouped(), c.grouped) << int(c.mode) << c.dateSetting;
        EXPECT_EQ(canvas.grid()->rowCount(), 12);
        if (c.grouped && c.mode == ItemGroupMode::none) {
            EXPECT_GT(canvas.grid()->placement().headers.size(), 1u);
        }
    }
}

TEST(StudioMediaCanvas, UpdateColumnsWritesOnlyChangesAndIdentityNamesSectionAndScope)
{
    StudioWindowRig rig({}, withFolders());
    StudioMediaCanvas canvas(*rig.context);
    SearchModel& search = *rig.search;
    search.setGridCardSize(200);
    search.setNavSection(StudioNavSection::tag(QStringLiteral("Red")));
    search.setAllRecentRows(feed(3, FileKind::audio));
    EXPECT_TRUE(canvas.isAudioRecentGrid());
    int writes = 0;
    QObject::connect(&search, &SearchModel::changed, [&](SearchModel::Field field) {
        writes += field == SearchModel::Field::columns;
    });
    canvas.updateColumns(600);  // audio: base 100 → (600 − 14) / 110 = 5.3
    EXPECT_EQ(search.columns(), 5);
    canvas.updateColumns(601);
    EXPECT_EQ(writes, 1);

    EXPECT_EQ(canvas.gridIdentity(), QStringLiteral("recent-grid-tag-Red-Recently Added"));
    search.setTimelineRecentScope(TimelineRecentScope::opened);
    EXPECT_EQ(canvas.gridIdentity(), QStringLiteral("recent-grid-tag-Red-Recently Opened"));
}

TEST(StudioMediaCanvas, StatusChangesReloadTheFeedAfterTheSettle)
{
    StudioWindowRig rig({}, withFolders());
    IndexStatus status;
    status.files = 10;
    status.searchable = 8;
    rig.appModel->setStatus(status);
    StudioMediaCanvas canvas(*rig.context);
    canvas.show();
    ASSERT_TRUE(canvas.loaders()->isAppeared());
    rig.search->homeRelatedAnchorKey = QStringLiteral("seed|8");

    status.files = 11;
    rig.appModel->setStatus(status);
    canvas.refresh();
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.search->homeRelatedAnchorKey, QStringLiteral("seed|8"));
    rig.clock.advance(0.2);
    EXPECT_FALSE(rig.search->homeRelatedAnchorKey);

    // Off screen the loaders stop; back on screen the status is only recorded.
    canvas.hide();
    EXPECT_FALSE(canvas.loaders()->isAppeared());
    status.files = 12;
    rig.appModel->setStatus(status);
    canvas.show();
    EXPECT_EQ(canvas.loaders()->lastObservedStatusKey(), QStringLiteral("12-8"));
    EXPECT_FALSE(canvas.loaders()->isStatusReloadPending());
}

// The engine's counts tick many times a second while indexing: they move the
// loaders, never the grid's rows.
TEST(StudioMediaCanvas, StatusTicksLeaveTheGridAlone)
{
    StudioWindowRig rig({}, withFolders());
    SearchModel& search = *rig.search;
    search.setNavSection(StudioNavSection::tag(QStringLiteral("Red")));
    search.setAllRecentRows(feed(40));
    search.setIsRecentFetching(false);
    search.setIsRecentLoading(false);
    StudioMediaCanvas canvas(*rig.context);
    canvas.resize(800, 600);
    canvas.show();
    canvas.refresh();
    ASSERT_EQ(canvas.content(), Content::grid);
    const int passes = canvas.grid()->layoutPasses();
    IndexStatus status;
    for (int i = 1; i <= 20; ++i) {
        status.files = i;
        status.searchable = i;
        rig.appModel->setStatus(status);
        canvas.refresh();
    }
    EXPECT_EQ(canvas.grid()->layoutPasses(), passes);
    // A change of the feed does lay the grid out again.
    search.setAllRecentRows(feed(41));
    canvas.refresh();
    EXPECT_EQ(canvas.grid()->rowCount(), 41);
}

// Opening the canvas makes only the page it shows; every other page is made
// the first time its section or view mode comes, and is then the page shown.
TEST(StudioMediaCanvas, MakesEachPageTheFirstTimeItIsShown)
{
    StudioWindowRig rig({}, withFolders());
    SearchModel& search = *rig.search;
    search.setNavSection(StudioNavSection::library());
    search.setIsRecentFetching(false);
    search.setIsRecentLoading(false);
    StudioMediaCanvas canvas(*rig.context);
    canvas.resize(800, 600);
    canvas.show();
    canvas.refresh();
    auto* stack = canvas.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(stack, nullptr);
    const auto named = [](const QWidget* page) { return page->objectName(); };
    const auto made = [&](const QString& name) {
        for (int i = 0; i < stack->count(); ++i)
            if (named(stack->widget(i)) == name) return true;
        return false;
    };
    ASSERT_EQ(canvas.content(), Content::home);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(named(canvas.currentPage()), u"canvasHomeScroll"_qs);

    const auto images = StudioNavSection::library(ResultGroupKind::images);
    const QUuid trip = CollectionsStore::shared().createCollection(QStringLiteral("Trip")).id;
    struct Step {
        const char* page;  // its object name
        Content content;
        std::function<void()> go;
        std::function<void()> works = [] {};  // the page made late works as one made at once
    };
    const Step steps[] = {
        {"collectionBinCanvas", Content::collection, [&] { search.browse(StudioNavSection::bin(trip), true); }},
        {"timelineCanvas", Content::timeline, [&] { search.setNavSection(StudioNavSection::recent()); }},
        {"canvasLoading", Content::loading, [&] {
             search.setNavSection(images);
             search.setIsRecentLoading(true);
         }},
        {"canvasBlank", Content::blank, [&] {
             search.setIsRecentLoading(false);
             search.setIsRecentFetching(true);
         }},
        {"emptyFeed", Content::emptyFeed, [&] { search.setIsRecentFetching(false); }},
        {"cardGridView", Content::grid, [&] { search.setAllRecentRows(feed(3)); },
         [&] { EXPECT_EQ(canvas.grid()->rowCount(), 3); }},
        {"studioList", Content::otherViewMode, [&] { search.setViewMode(StudioViewMode::list); },
         [&] {
             canvas.list()->reload();
             EXPECT_EQ(listedRowNames(canvas.list()), (std::vector<QString>{u"file-0"_qs, u"file-1"_qs, u"file-2"_qs}));
         }},
        {"studioGallery", Content::otherViewMode, [&] { search.setViewMode(StudioViewMode::gallery); }},
        {"studioMillerColumns", Content::otherViewMode, [&] { search.setViewMode(StudioViewMode::columns); }},
        {"libraryPreparation", Content::preparation, [&] {
             search.setNavSection(StudioNavSection::library());
             rig.appModel->setSettings(AppSettings{});
         }},
    };
    int count = stack->count();
    for (const Step& step : steps) {
        const QString page = QString::fromLatin1(step.page);
        EXPECT_FALSE(made(page)) << step.page << " made before it was shown";
        step.go();
        canvas.refresh();
        ASSERT_EQ(canvas.content(), step.content) << step.page;
        EXPECT_EQ(named(canvas.currentPage()), page);
        EXPECT_TRUE(canvas.currentPage()->isVisible()) << step.page;
        EXPECT_EQ(stack->count(), ++count) << step.page;
        step.works();
    }
    // Each page is made once: coming back shows the one made before.
    search.setNavSection(StudioNavSection::recent());
    canvas.refresh();
    EXPECT_EQ(named(canvas.currentPage()), u"timelineCanvas"_qs);
    EXPECT_EQ(stack->count(), count) << "a page is made once";
    CollectionsStore::shared().setCollections({});
}
