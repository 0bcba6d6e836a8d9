// The timeline page over the window model the application builds: header
// texts and controls per scope, the four content states, and what its
// buttons and menus do to the model and the recently-opened store.
#include "studio/canvas/TimelineCanvasView.h"

#include "studio/canvas/CanvasPlaceholderView.h"
#include "studio/canvas/CardGridView.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "shelf/RecentlyOpenedStore.h"
#include "studiowindow/StudioWindowRig.h"
#include "components/SegmentedPicker.h"
#include "Platform/TempFolder.h"
#include "support/ListedRows.h"

#include <QAbstractButton>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

ResultRow fileRow(const QString& path)
{
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = path.section(u'/', -1);
    row.kind = FileKind::image;
    row.modified = 1'700'000'000;
    return row;
}

QAbstractButton* buttonTitled(CanvasPlaceholderView* view, const QString& title)
{
    if (!view) return nullptr;
    for (QAbstractButton* button : view->buttons())
        if (button->text() == title) return button;
    return nullptr;
}

QStringList buttonTitles(CanvasPlaceholderView* view)
{
    QStringList titles;
    if (view)
        for (QAbstractButton* button : view->buttons()) titles.append(button->text());
    return titles;
}

struct TimelinePage {
    TimelinePage()
    {
        RecentlyOpenedStore::shared().clearAll();
        rig.search->browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days), false);
        view = std::make_unique<TimelineCanvasView>(*rig.context);
        view->resize(900, 600);
        view->show();
    }
    ~TimelinePage() { RecentlyOpenedStore::shared().clearAll(); }
    // Lets the once-per-turn redraw run.
    void settle() { StudioWindowRig::spinUntil([] { return false; }, 20); }
    // A window change reloads the feed; the scripted engine has no files, so
    // the load ends with nothing.
    void finishEmptyLoad()
    {
        rig.search->setIsRecentLoading(false);
        rig.search->setIsRecentFetching(false);
        settle();
    }

    StudioWindowRig rig;
    std::unique_ptr<TimelineCanvasView> view;
};

TEST(TimelineCanvasView, HeaderAndContentFollowTheAddedFeed)
{
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    using Content = TimelineCanvasRules::Content;

    struct Step {
        const char* what;
        bool loading;
        bool fetching;
        int rows;
        Content expected;
        QString subtitle;
    };
    const Step steps[] = {
        {"loading with nothing yet", true, false, 0, Content::loading, u"0 files modified within past 7 days"_qs},
        {"fetching with nothing yet", false, true, 0, Content::fetching, u"0 files modified within past 7 days"_qs},
        {"rows beat loading", true, true, 1, Content::rows, u"1 file modified within past 7 days"_qs},
        {"two rows", false, false, 2, Content::rows, u"2 files modified within past 7 days"_qs},
        {"nothing at all", false, false, 0, Content::empty, u"0 files modified within past 7 days"_qs},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<ResultRow> rows;
        for (int index = 0; index < step.rows; ++index) rows.push_back(fileRow(u"/p/photo%1.jpg"_qs.arg(index)));
        search.setAllRecentRows(rows);
        search.setIsRecentLoading(step.loading);
        search.setIsRecentFetching(step.fetching);
        page.settle();
        EXPECT_EQ(page.view->content(), step.expected);
        EXPECT_EQ(page.view->title(), u"Recently Added"_qs);
        EXPECT_EQ(page.view->subtitle(), step.subtitle);
        // The header stays usable in every state.
        EXPECT_FALSE(page.view->rangeButton()->isHidden());
        EXPECT_TRUE(page.view->clearHistoryButton()->isHidden());
        if (step.expected == Content::rows) {
            EXPECT_EQ(page.view->grid()->rowCount(), step.rows);
        }
    }
    EXPECT_EQ(buttonTitles(page.view->emptyView()),
              (QStringList{u"Show Past 90 Days"_qs, u"Show All Time"_qs, u"Return to Home"_qs}));

    // A hidden page does no work for changes and catches up when shown.
    page.view->hide();
    search.setAllRecentRows({fileRow(u"/p/late.jpg"_qs)});
    page.settle();
    EXPECT_EQ(page.view->content(), Content::empty);
    page.view->show();
    EXPECT_EQ(page.view->content(), Content::rows);
    EXPECT_EQ(page.view->subtitle(), u"1 file modified within past 7 days"_qs);
}

// The list mode lists the timeline's rows, as the grid does.
// The timeline's cards stand under their dates as the other feeds' do: by
// date modified while the user groups by nothing and "group recent by date"
// is on, flat with it off, and by the user's own grouping when one is set.
TEST(TimelineCanvasView, TheGridGroupsItsCardsByDate)
{
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    search.setViewMode(StudioViewMode::grid);
    search.setGroupMode(ItemGroupMode::none);
    const double now = page.rig.clock.wallTime();
    std::vector<ResultRow> rows;
    for (const auto& [name, age] : {std::pair{u"fresh.jpg"_qs, 60.0}, std::pair{u"lunch.jpg"_qs, 120.0},
                                    std::pair{u"before.jpg"_qs, 86'400.0}}) {
        ResultRow row = fileRow(u"/p/"_qs + name);
        row.modified = now - age;
        rows.push_back(row);
    }
    search.setAllRecentRows(rows);
    search.setIsRecentLoading(false);
    search.setIsRecentFetching(false);
    page.settle();
    ASSERT_EQ(page.view->content(), TimelineCanvasRules::Content::rows);
    CardGridView* grid = page.view->grid();
    EXPECT_TRUE(grid->isGrouped());
    EXPECT_EQ(grid->sectionTitles(), QStringList({u"Today"_qs, u"Yesterday"_qs}));
    EXPECT_EQ(grid->rowCount(), 3);

    AppSettings flat = page.rig.appModel->settings();
    flat.groupRecentByDate = false;
    page.rig.appModel->setSettings(flat);
    page.settle();
    EXPECT_FALSE(grid->isGrouped()) << "the setting off: one flat run";
    EXPECT_EQ(grid->rowCount(), 3);

    search.setGroupMode(ItemGroupMode::kind);
    page.settle();
    EXPECT_TRUE(grid->isGrouped()) << "the user's grouping";
    EXPECT_EQ(grid->sectionTitles().size(), 1);
}

TEST(TimelineCanvasView, TheListModeListsTheTimelinesRows)
{
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    search.setViewMode(StudioViewMode::list);
    search.setAllRecentRows({fileRow(u"/p/a.jpg"_qs), fileRow(u"/p/b.jpg"_qs)});
    page.finishEmptyLoad();
    page.view->refresh();
    ASSERT_NE(page.view->list(), nullptr);
    page.view->list()->reload();
    std::vector<QString> names = listedRowNames(page.view->list());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{u"a.jpg"_qs, u"b.jpg"_qs}));
}

TEST(TimelineCanvasView, EmptyStateButtonsMoveTheWindowAndRecordHistory)
{
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    page.finishEmptyLoad();
    ASSERT_EQ(page.view->content(), TimelineCanvasRules::Content::empty);

    buttonTitled(page.view->emptyView(), u"Show Past 90 Days"_qs)->click();
    page.finishEmptyLoad();
    EXPECT_EQ(search.recentWindow(), StudioTimelineFilter::past90Days);
    EXPECT_EQ(search.navSection(), StudioNavSection::timeline(StudioTimelineFilter::past90Days));
    EXPECT_EQ(page.rig.defaults->text(SearchModel::recentTimelineFilterKey), u"Past 90 days"_qs);
    EXPECT_EQ(buttonTitles(page.view->emptyView()), (QStringList{u"Show All Time"_qs, u"Return to Home"_qs}));

    buttonTitled(page.view->emptyView(), u"Show All Time"_qs)->click();
    page.finishEmptyLoad();
    EXPECT_EQ(search.navSection(), StudioNavSection::timeline(StudioTimelineFilter::all));
    EXPECT_EQ(page.view->subtitle(), u"0 files recently modified across indexed folders"_qs);
    EXPECT_EQ(buttonTitles(page.view->emptyView()), QStringList{u"Return to Home"_qs});

    buttonTitled(page.view->emptyView(), u"Return to Home"_qs)->click();
    EXPECT_EQ(search.navSection(), StudioNavSection::library());
    ASSERT_FALSE(search.backStack().isEmpty());
    EXPECT_EQ(search.backStack().last(), StudioNavSection::timeline(StudioTimelineFilter::all));
}

TEST(TimelineCanvasView, RecentSectionUsesTheModelsWindowAndButtonsLeaveForTheTimeline)
{
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    search.setRecentWindow(StudioTimelineFilter::past48Hours);
    search.browse(StudioNavSection::recent(), true);
    // The recent section lists the opened files; the page still speaks of
    // the model's window for the added ones.
    search.setTimelineRecentScope(TimelineRecentScope::added);
    page.view->refresh();
    EXPECT_EQ(page.view->filter(), StudioTimelineFilter::past48Hours);

    // A window from the menu goes to the timeline section.
    QMenu* menu = page.view->rangeMenu();
    QAction* thirty = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == u"Past 30 Days"_qs) thirty = action;
    ASSERT_NE(thirty, nullptr);
    thirty->trigger();
    page.settle();
    EXPECT_EQ(search.recentWindow(), StudioTimelineFilter::past30Days);
    EXPECT_EQ(search.navSection(), StudioNavSection::timeline(StudioTimelineFilter::past30Days));
    EXPECT_EQ(search.backStack().last(), StudioNavSection::recent());
    int checked = 0;
    for (QAction* action : menu->actions()) checked += action->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(thirty->isChecked());
    EXPECT_TRUE(page.view->rangeButton()->text().startsWith(u"Past 30 Days"_qs));
}

TEST(TimelineCanvasView, OpenedScopeListsOpenedFilesAndClearHistoryEmptiesIt)
{
    TempFolder files;
    const QString path = files.file(u"notes.txt"_qs);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
    }
    TimelinePage page;
    SearchModel& search = *page.rig.search;
    RecentlyOpenedStore::shared().recordOpen(path);

    // The picker switches the scope; the header swaps the window menu for
    // Clear History.
    Q_EMIT page.view->scopePicker()->chosen(1);
    page.settle();
    EXPECT_EQ(search.timelineRecentScope(), TimelineRecentScope::opened);
    EXPECT_EQ(page.view->title(), u"Recently Opened"_qs);
    EXPECT_EQ(page.view->subtitle(), u"1 file opened recently in Tallow"_qs);
    EXPECT_EQ(page.view->content(), TimelineCanvasRules::Content::rows);
    EXPECT_FALSE(page.view->clearHistoryButton()->isHidden());
    EXPECT_TRUE(page.view->rangeButton()->isHidden());

    // Loading flags of the added feed never hide the opened files' state.
    search.setIsRecentLoading(true);
    search.setIsRecentFetching(true);
    page.view->clearHistoryButton()->click();
    page.settle();
    EXPECT_TRUE(RecentlyOpenedStore::shared().items().empty());
    EXPECT_EQ(page.view->content(), TimelineCanvasRules::Content::empty);
    EXPECT_EQ(page.view->subtitle(), u"0 files opened recently in Tallow"_qs);
    CanvasPlaceholderView* empty = page.view->emptyView();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->content().title, u"No recently opened files"_qs);

    // "View Recently Added Files" goes back to the added scope.
    buttonTitled(empty, u"View Recently Added Files"_qs)->click();
    page.settle();
    EXPECT_EQ(search.timelineRecentScope(), TimelineRecentScope::added);
    EXPECT_EQ(page.view->scopePicker()->currentIndex(), 0);
}

} // namespace
