// The browsing window model's first values, the view options it reads from
// and writes to the defaults store, zooming, the re-run after index updates
// and the reaction to tag changes.
#include "StudioModelRig.h"

#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "tags/FinderTag.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

namespace {
using StateField = SearchModel::Field;
}

TEST(SearchModelState, FirstValuesWithoutStoredOptions)
{
    StudioModelRig rig;
    const SearchModel& model = *rig.model;
    EXPECT_EQ(model.viewMode(), StudioViewMode::grid);
    EXPECT_EQ(model.groupMode(), ItemGroupMode::dateModified);
    EXPECT_EQ(model.sortOrder(), StudioSortOrder::relevance);
    EXPECT_EQ(model.gridCardSize(), 240);
    EXPECT_EQ(model.columns(), 4);
    EXPECT_TRUE(model.showsSidebar());
    EXPECT_FALSE(model.showsPreview());
    EXPECT_EQ(model.navSection(), StudioNavSection::library());
    EXPECT_EQ(model.recentWindow(), StudioTimelineFilter::past90Days);
    EXPECT_EQ(model.generation, 0);
    EXPECT_EQ(model.finalGeneration, -1);
    EXPECT_TRUE(model.showWeaker());
}

TEST(SearchModelState, StoredOptionsAreReadWithTheirRules)
{
    struct Case {
        const char* name;
        std::function<void(UserDefaults&)> seed;
        std::function<void(const SearchModel&)> check;
    };
    auto size = [](double value) { return [value](UserDefaults& d) { d.setDouble(QStringLiteral("studioGridCardSize"), value); }; };
    auto text = [](const char* key, const char* value) {
        return [key, value](UserDefaults& d) { d.setText(QString::fromLatin1(key), QString::fromUtf8(value)); };
    };
    auto cardSize = [](double expected) { return [expected](const SearchModel& m) { EXPECT_EQ(m.gridCardSize(), expected); }; };
    auto group = [](ItemGroupMode expected) { return [expected](const SearchModel& m) { EXPECT_EQ(m.groupMode(), expected); }; };
    auto view = [](StudioViewMode expected) { return [expected](const SearchModel& m) { EXPECT_EQ(m.viewMode(), expected); }; };
    auto section = [](StudioNavSection expected) { return [expected](const SearchModel& m) { EXPECT_EQ(m.navSection(), expected); }; };
    const std::vector<Case> cases{
        {"size 30", size(30), cardSize(240)},
        {"size 500", size(500), cardSize(240)},
        {"size 63.9", size(63.9), cardSize(240)},
        {"size 64", size(64), cardSize(64)},
        {"size 400", size(400), cardSize(400)},
        {"size 400.1", size(400.1), cardSize(240)},
        {"group Date", text("studioGroupMode", "Date"), group(ItemGroupMode::dateModified)},
        {"group none", text("studioGroupMode", "none"), group(ItemGroupMode::none)},
        {"group Kind", text("studioGroupMode", "Kind"), group(ItemGroupMode::kind)},
        {"group empty", text("studioGroupMode", ""), group(ItemGroupMode::dateModified)},
        {"group unknown", text("studioGroupMode", "Colour"), group(ItemGroupMode::dateModified)},
        {"view list", text("studioViewMode", "list"), view(StudioViewMode::list)},
        {"view Gallery capitalised", text("studioViewMode", "Gallery"), view(StudioViewMode::grid)},
        {"view List capitalised", text("studioViewMode", "List"), view(StudioViewMode::grid)},
        {"debug view wins",
         [](UserDefaults& d) {
             d.setText(QStringLiteral("studioViewMode"), QStringLiteral("list"));
             d.setText(QStringLiteral("debugViewMode"), QStringLiteral("GALLERY"));
         },
         view(StudioViewMode::gallery)},
        {"debug view other word", text("debugViewMode", "tiles"), view(StudioViewMode::grid)},
        {"section settings", text("debugNavSection", "Preferences"), section(StudioNavSection::settings(SettingsTab::general))},
        {"section duplicates", text("debugNavSection", "findDuplicates"), section(StudioNavSection::findDuplicates())},
        {"section vault", text("debugNavSection", "vault"), section(StudioNavSection::secretVault())},
        {"section organizer", text("debugNavSection", "smartOrganizer"), section(StudioNavSection::smartOrganizer())},
        {"section other", text("debugNavSection", "timeline"), section(StudioNavSection::library())},
        {"timeline raw value", text("recentTimelineFilter", "Past 7 days"),
         [](const SearchModel& m) { EXPECT_EQ(m.recentWindow(), StudioTimelineFilter::past7Days); }},
        {"timeline label is not a raw value", text("recentTimelineFilter", "Past 7 Days"),
         [](const SearchModel& m) { EXPECT_EQ(m.recentWindow(), StudioTimelineFilter::past90Days); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioModelRig rig(c.seed);
        c.check(*rig.model);
    }
}

TEST(SearchModelState, ViewOptionHandlersWriteEvenWhenUnchanged)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    UserDefaults& defaults = *rig.defaults;

    model.setColumns(3);
    model.setViewMode(StudioViewMode::list);
    EXPECT_EQ(defaults.text(QStringLiteral("studioViewMode")), QStringLiteral("list"));
    EXPECT_EQ(model.columns(), 1);
    model.setViewMode(StudioViewMode::grid);
    EXPECT_EQ(model.columns(), 1) << "the grid writes its own column count";

    // An equal assignment notifies nobody but its handler still runs.
    model.setColumns(3);
    rig.announced.clear();
    model.setViewMode(StudioViewMode::grid);
    model.setViewMode(StudioViewMode::list);
    model.setColumns(5);
    model.setViewMode(StudioViewMode::list);
    EXPECT_EQ(model.columns(), 1);
    EXPECT_EQ(rig.announcedCount(StateField::viewMode), 1);

    model.setGroupMode(ItemGroupMode::kind);
    defaults.setText(QStringLiteral("studioGroupMode"), QStringLiteral("stale"));
    rig.announced.clear();
    model.setGroupMode(ItemGroupMode::kind);
    EXPECT_EQ(defaults.text(QStringLiteral("studioGroupMode")), QStringLiteral("Kind"));
    EXPECT_TRUE(rig.announced.empty());

    // The size is written as given; only zooming and the read bound it.
    model.setGridCardSize(500);
    EXPECT_EQ(defaults.doubleValue(GeneralPreferences::gridCardSizeKey), 500.0);

    StudioModelRig reopened([&](UserDefaults& d) { d.setText(QStringLiteral("studioGroupMode"), QStringLiteral("Kind")); });
    EXPECT_EQ(reopened.model->groupMode(), ItemGroupMode::kind);
}

TEST(SearchModelState, ZoomStaysWithinBounds)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    const std::vector<std::tuple<double, bool, double>> cases{
        {390, true, 400}, {400, true, 400}, {240, true, 260}, {70, false, 64}, {64, false, 64}, {240, false, 220}};
    for (const auto& [from, in, expected] : cases) {
        model.setGridCardSize(from);
        in ? model.zoomIn() : model.zoomOut();
        EXPECT_EQ(model.gridCardSize(), expected) << from << (in ? " in" : " out");
    }
}

TEST(SearchModelState, IndexUpdatesCoalesceIntoOneRun)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("invoice"));
    const auto started = model.generation;

    // Three updates 1 s apart while indexing: one run 1.5 s after the last.
    for (int i = 0; i < 3; ++i) {
        model.handleIndexUpdated(true, false, false);
        rig.clock.advance(1.0);
    }
    EXPECT_EQ(model.generation, started);
    rig.clock.advance(0.49);
    EXPECT_EQ(model.generation, started);
    rig.clock.advance(0.02);
    EXPECT_EQ(model.generation, started + 1);

    // An update during indexing, then the finishing one 1 s later: one run
    // 0.3 s after the second.
    model.handleIndexUpdated(true, false, false);
    rig.clock.advance(1.0);
    model.handleIndexUpdated(true, false, true);
    rig.clock.advance(0.29);
    EXPECT_EQ(model.generation, started + 1);
    rig.clock.advance(0.02);
    EXPECT_EQ(model.generation, started + 2);
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, started + 2);

    // A search the user starts meanwhile supersedes the pending refresh.
    model.handleIndexUpdated(true, false, true);
    model.setQuery(QStringLiteral("invoices"));
    rig.clock.advance(1);
    EXPECT_EQ(model.generation, started + 3);
}

TEST(SearchModelState, IndexUpdatesThatDoNotConcernTheSearchAreIgnored)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // No search on screen: feeds are not refreshed here.
    model.handleIndexUpdated(true, true, true);
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, 0);

    model.setQuery(QStringLiteral("invoice"));
    model.handleIndexUpdated(false, true, true);
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, 1) << "a code index change while a main-index query is shown";

    rig.engine.runCodeRoots = {QStringLiteral("/src")};
    model.setQuery(QStringLiteral("code: parse"));
    const auto started = model.generation;
    model.handleIndexUpdated(true, false, true);
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, started);
    model.handleIndexUpdated(false, true, true);
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, started + 1);

    // The query went away before the wait ended.
    model.handleIndexUpdated(false, true, false);
    model.setQuery(QString());
    const auto cleared = model.generation;
    rig.clock.advance(5);
    EXPECT_EQ(model.generation, cleared);
}

// The line "the index changed; searching again" tells the checks that the
// answer on screen is not the last one: it is written only when a refresh is
// scheduled, once for each, and every line is followed by a search.
TEST(SearchModelState, TheIndexChangeLineComesOnlyWithARefresh)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    const auto lines = [&] {
        return int(rig.log.filter(QStringLiteral("window: the index changed; searching again")).size());
    };
    // A folder listing on screen: nothing is searched again, nothing said.
    model.browse(StudioNavSection::folder(rig.dir.path()), false);
    model.handleIndexUpdated(true, true, true);
    rig.clock.advance(5);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(model.generation, 0);

    // Updates while the refresh is pending move it; one line for the one run.
    model.setQuery(QStringLiteral("invoice"));
    const auto started = model.generation;
    model.handleIndexUpdated(true, false, false);
    rig.clock.advance(1);
    model.handleIndexUpdated(true, false, true);
    EXPECT_EQ(lines(), 1);
    rig.clock.advance(1);
    EXPECT_EQ(model.generation, started + 1);
    // The next update after that run schedules (and says) a new one.
    model.handleIndexUpdated(true, false, true);
    EXPECT_EQ(lines(), 2);
    rig.clock.advance(1);
    EXPECT_EQ(model.generation, started + 2);

    // A picture query still being prepared searches nothing on a refresh.
    model.setImageQueryState(ImageQueryState::preparing);
    model.handleIndexUpdated(true, false, true);
    rig.clock.advance(5);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(model.generation, started + 2);
}

TEST(SearchModelState, TagChangeRerunsTheSearchOnScreen)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_EQ(model.generation, 0) << "without a query the feed reloads, no search";

    model.setQuery(QStringLiteral("holiday"));
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_EQ(model.generation, 2);

    // The rerun keeps a row the user chose (tagging it in the inspector must
    // not move the selection to the first row); a new query starts afresh.
    model.setNavigated(true);
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    EXPECT_TRUE(model.navigated());
    model.setQuery(QStringLiteral("holiday sea"));
    EXPECT_FALSE(model.navigated());

    // Posts from a worker, one per tagged file, rerun the search once.
    const auto before = model.generation;
    std::thread worker([] {
        for (int i = 0; i < 5; ++i)
            NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
    });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.generation, before + 1);

    // A dead model ignores the notification.
    rig.model.reset();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(FinderTag::tagsDidChangeNotification));
}
