// The browsing window's status bar: the count texts, the leading item
// (selection, browsed folder, index status, nothing), the battery hint, the
// zoom steps through the grid controls, the help button and the update
// notice, over a window's models.
#include "StudioWindowRig.h"

#include "components/StringTable.h"
#include "components/StudioGridViewSettingsBar.h"
#include "components/TactileButton.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/window/StudioPathBar.h"
#include "studio/window/StudioStatusBar.h"
#include "studio/window/StudioStatusRules.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed locale keeps the grouping in 1,234 the same on every machine.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The paths are numbered from f0.txt and so are distinct within a folder. Passing another folder
// keeps a second batch, such as the weaker results, from sharing paths with the first.
std::vector<ResultRow> rows(int count, const QString& folder = QStringLiteral("/data"))
{
    std::vector<ResultRow> out;
    for (int i = 0; i < count; ++i)
        out.push_back(ResultRow::fromFile(folder + QStringLiteral("/f%1.txt").arg(i), FileKind::doc));
    return out;
}

QAbstractButton* buttonWithTip(QWidget* root, const QString& tip)
{
    // The search covers all descendants, hidden ones included, and takes the first whose tip
    // matches exactly.
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->toolTip() == tip) return button;
    return nullptr;
}

} // namespace

// The weaker part is left out at zero, while zero ranked results are still spelled out. One takes
// the singular, and from a thousand up the digits are grouped.
TEST(StudioStatusRules, ResultCounts)
{
    struct Case {
        qint64 ranked, weaker;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{{1, 2, "1 result · 2 weaker"},
                                           {0, 0, "0 results"},
                                           {1, 0, "1 result"},
                                           {0, 3, "0 results · 3 weaker"},
                                           {1234, 1, "1,234 results · 1 weaker"}})
        EXPECT_EQ(StudioStatusRules::resultCount(c.ranked, c.weaker, english), QString::fromUtf8(c.expected));
}

TEST(StudioStatusRules, CountTextBySection)
{
    // One model is led from state to state, so the order of the steps counts: each block switches
    // off what the next must not see.
    StudioWindowRig rig;
    SearchModel& search = *rig.search;
    // Asks anew on each call, so every check sees the model as the lines just above left it.
    const auto count = [&] { return StudioStatusRules::countText(search, *rig.appModel, english); };

    // Published results of an empty query (a feed) carry no count.
    ResultSet set;
    set.ranked = rows(1);
    set.weaker = rows(2, QStringLiteral("/weak"));
    search.setResults(set);
    search.setHasResults(true);
    EXPECT_EQ(count(), std::nullopt);

    search.setQuery(QStringLiteral("tax"));
    search.setHasResults(true);
    // Published again after the query was set, so the count doesn't depend on whether setting a
    // query keeps earlier results.
    search.setResults(set);
    // Until the model is downloaded the application model's caveat stands in for the count.
    EXPECT_EQ(count(), rig.appModel->resultsCaveat());
    // Without this the comparison above could pass with both sides empty, and the caveat would not
    // have been tested at all.
    ASSERT_TRUE(rig.appModel->resultsCaveat());
    DownloadState ready;
    ready.phase = DownloadState::Phase::ready;
    rig.appModel->setDownload(ready);
    ASSERT_FALSE(rig.appModel->resultsCaveat());
    EXPECT_EQ(count(), std::optional<QString>("1 result · 2 weaker"));
    search.setFolderSearchWasLimited(true);
    // The limit is added behind the count as a further part and does not replace it.
    EXPECT_EQ(count(), std::optional<QString>("1 result · 2 weaker · Folder scan limited; narrow your search"));
    search.setFolderSearchWasLimited(false);

    search.setIsSimilaritySearch(true);
    search.setSimilaritySourceRow(ResultRow::fromFile(QStringLiteral("/p/beach.jpg"), FileKind::image));
    EXPECT_EQ(count(), std::optional<QString>("1 result · 2 weaker similar to \u201C" "beach.jpg\u201D"));
    // Both the flag and the source row are cleared, or the similarity wording could leak into the
    // tag texts below.
    search.setIsSimilaritySearch(false);
    search.setSimilaritySourceRow(std::nullopt);

    search.browse(StudioNavSection::tag(QStringLiteral("Work")), false);
    search.setQuery(QString());
    // The hits are left blank because a tag's text uses their number and nothing inside them.
    std::vector<SearchHit> hits(3);
    search.setRecentHits(hits);
    search.setTagSearchWasLimited(true);
    // A limited scan says "first", as there may be more files than were found; a full scan gives
    // the plain total.
    EXPECT_EQ(count(), std::optional<QString>("Showing first 3 files tagged \u201CWork\u201D (5,000 scanned)"));
    search.setTagSearchWasLimited(false);
    EXPECT_EQ(count(), std::optional<QString>("3 files tagged \u201CWork\u201D"));
    search.setRecentHits(std::vector<SearchHit>(1));
    EXPECT_EQ(count(), std::optional<QString>("1 file tagged \u201CWork\u201D"));
    search.setRecentHits(std::vector<SearchHit>(1234));
    EXPECT_EQ(count(), std::optional<QString>("1,234 files tagged \u201CWork\u201D"));

    search.browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days), false);
    search.setQuery(QString());
    search.setAllRecentRows(rows(1));
    // The label is taken from the same function the window uses, so this checks the count and the
    // singular without repeating the wording.
    EXPECT_EQ(count(), "1 file in " + StudioTimelineFilters::label(StudioTimelineFilter::past7Days));
    search.setAllRecentRows(rows(2));
    EXPECT_EQ(count(), "2 files in " + StudioTimelineFilters::label(StudioTimelineFilter::past7Days));
    // The two rows set above don't count here, since the opened scope has a list of its own that
    // is still empty.
    search.setTimelineRecentScope(TimelineRecentScope::opened);  // nothing opened yet
    EXPECT_EQ(count(), std::optional<QString>("0 files recently opened"));
}

// The hint needs the exact reason "on battery" and neither a hold nor a pause. Each step spoils
// one condition and then restores it, so no refusal can be blamed on the one before.
TEST(StudioStatusRules, BatteryHintAndSettingsTab)
{
    IndexStatus status;
    status.waitingFor = QStringLiteral("on battery");
    EXPECT_TRUE(StudioStatusRules::batteryHint(status));
    EXPECT_EQ(StudioStatusRules::statusHelp(true), "Power & battery settings");
    EXPECT_EQ(StudioStatusRules::statusSettingsTab(true), "engine");
    // That a hold is set is what counts here. The help text and the settings tab then follow the
    // hint's answer, passed in as a bool.
    status.heldUntil = 1.8e9;
    EXPECT_FALSE(StudioStatusRules::batteryHint(status));
    EXPECT_EQ(StudioStatusRules::statusHelp(false), "Folders and indexing");
    EXPECT_EQ(StudioStatusRules::statusSettingsTab(false), "folders");
    status.heldUntil.reset();
    status.paused = true;
    EXPECT_FALSE(StudioStatusRules::batteryHint(status));
    status.paused = false;
    // The reason is compared case by case with its letters, so a different capitalisation gives no
    // hint.
    status.waitingFor = QStringLiteral("On Battery");
    EXPECT_FALSE(StudioStatusRules::batteryHint(status));
}

class StudioStatusBarTest : public ::testing::Test {
protected:
    // settings() reads folder while rig is still being constructed. That works because folder is
    // declared before rig and so exists already; swapping the two members would read an object
    // that has not been built.
    StudioStatusBarTest() : rig({}, settings())
    {
        // The privacy store is shared by the process, so each test starts from a known state:
        // shield off, path masking on.
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setMaskPaths(true);
    }
    ~StudioStatusBarTest() override { PrivacyShieldStore::shared().setIsActive(false); }

    AppSettings settings()
    {
        AppSettings value;
        // One indexed folder makes the window count as having roots, which the launchpad test
        // depends on.
        value.roots = {folder.path()};
        return value;
    }

    TempFolder folder;
    StudioWindowRig rig;
};

TEST_F(StudioStatusBarTest, LeadingItemLadder)
{
    // Something searchable and idle: no sidebar card, so the status line shows.
    rig.appModel->editStatus([](IndexStatus& s) {
        s.activity = IndexActivity::idle();
        s.searchable = 10;
        s.files = 10;
    });
    DownloadState ready;
    ready.phase = DownloadState::Phase::ready;
    rig.appModel->setDownload(ready);
    StudioStatusBar bar(*rig.context);
    bar.refresh();
    EXPECT_EQ(bar.leadingKind(), StudioStatusLeading::indexStatus);
    // The text comes from the application model, so the check holds whatever wording the idle
    // state has.
    EXPECT_EQ(bar.statusButton()->text(), rig.appModel->statusLine());

    // Indexing with the sidebar shown: the sidebar's card says it, the bar does not.
    rig.appModel->editStatus([](IndexStatus& s) { s.activity = IndexActivity::indexing(3, 10); });
    bar.refresh();
    EXPECT_EQ(bar.leadingKind(), StudioStatusLeading::none);
    // The status itself hasn't changed; hiding the sidebar alone brings the line back, because its
    // card no longer shows the progress.
    rig.search->setShowsSidebar(false);
    bar.refresh();
    EXPECT_EQ(bar.leadingKind(), StudioStatusLeading::indexStatus);

    // A browsed folder, then a selected row inside it: the row wins.
    const QString inside = folder.file(QStringLiteral("Inner"));
    // The folder is really created, while note.txt below is just a row: the path bar takes its
    // location from the row's path.
    QDir().mkpath(inside);
    rig.search->browse(StudioNavSection::folder(inside), false);
    bar.refresh();
    ASSERT_EQ(bar.leadingKind(), StudioStatusLeading::pathBar);
    EXPECT_EQ(bar.pathBar()->location(), inside);
    const ResultRow picked = ResultRow::fromFile(inside + QStringLiteral("/note.txt"), FileKind::doc);
    rig.search->setAllRecentRows({picked});
    rig.search->select(picked);
    bar.refresh();
    EXPECT_EQ(bar.pathBar()->location(), picked.url);

    // The shield masks the path only while path masking is on.
    PrivacyShieldStore::shared().setIsActive(true);
    bar.refresh();
    EXPECT_TRUE(bar.pathBar()->isRedacted());
    PrivacyShieldStore::shared().setMaskPaths(false);
    bar.refresh();
    EXPECT_FALSE(bar.pathBar()->isRedacted());
    // Put back by hand, as the fixture's destructor switches off the shield but leaves the masking
    // choice alone.
    PrivacyShieldStore::shared().setMaskPaths(true);
}

TEST_F(StudioStatusBarTest, StatusButtonOpensTheTabOfTheStateShown)
{
    // With the sidebar hidden nothing else reports the index, so the status button is sure to be
    // the leading item.
    rig.search->setShowsSidebar(false);
    rig.appModel->editStatus([](IndexStatus& s) {
        s.activity = IndexActivity::idle();
        s.searchable = 4;
        s.waitingFor = QStringLiteral("on battery");
    });
    StudioStatusBar bar(*rig.context);
    bar.refresh();
    ASSERT_EQ(bar.leadingKind(), StudioStatusLeading::indexStatus);
    EXPECT_EQ(bar.statusButton()->toolTip(), "Power & battery settings");
    bar.statusButton()->click();
    // The battery reason is still set; the hold outranks it, so the tip and the tab both change to
    // the folders.
    rig.appModel->editStatus([](IndexStatus& s) { s.heldUntil = 2.0e9; });
    bar.refresh();
    EXPECT_EQ(bar.statusButton()->toolTip(), "Folders and indexing");
    bar.statusButton()->click();
    // The rig's application records the tabs it was asked to open, so the list shows both clicks
    // in order. The parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(rig.app.settingsTabs, (QStringList{"engine", "folders"}));
}

TEST_F(StudioStatusBarTest, ZoomStepsThroughTheGridControls)
{
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images), false);
    StudioStatusBar bar(*rig.context);
    bar.refresh();
    // The bar itself is never shown, so isVisible() would be false for everything in it.
    // isVisibleTo asks whether the child would show along with the bar.
    ASSERT_TRUE(bar.gridBar()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.helpButton()->isVisibleTo(&bar));
    QAbstractButton* larger = buttonWithTip(bar.gridBar(), StringTable::localized("Larger thumbnails (⌘+)"));
    QAbstractButton* smaller = buttonWithTip(bar.gridBar(), StringTable::localized("Smaller thumbnails (⌘-)"));
    ASSERT_TRUE(larger && smaller);

    // Starts 10 below the largest size, so the step is cut short at 400; the second click shows
    // that the limit holds. Going down, 70 stops at 64 in the same way.
    rig.search->setGridCardSize(390);
    larger->click();
    EXPECT_EQ(rig.search->gridCardSize(), 400);
    larger->click();
    EXPECT_EQ(rig.search->gridCardSize(), 400);
    rig.search->setGridCardSize(70);
    smaller->click();
    EXPECT_EQ(rig.search->gridCardSize(), 64);
    bar.gridBar()->resetZoom();
    // Resetting gives the fixed default of 240, whatever size was set before.
    EXPECT_EQ(rig.search->gridCardSize(), 240);

    // Other views get the shortcuts button, which toggles the sheet.
    rig.search->setViewMode(StudioViewMode::list);
    bar.refresh();
    EXPECT_FALSE(bar.gridBar()->isVisibleTo(&bar));
    ASSERT_TRUE(bar.helpButton()->isVisibleTo(&bar));
    EXPECT_EQ(bar.helpButton()->accessibleName(), "Keyboard shortcuts");
    bar.helpButton()->click();
    EXPECT_TRUE(rig.search->isShowingCheatSheet());
}

TEST_F(StudioStatusBarTest, HomeLaunchpadShowsTheHelpButton)
{
    // With the fixture's folder as a root and something searchable, the bare library becomes the
    // launchpad, which has no grid to zoom. The help button therefore takes the grid controls'
    // place.
    rig.appModel->editStatus([](IndexStatus& s) { s.searchable = 3; });
    StudioStatusBar bar(*rig.context);
    bar.refresh();
    EXPECT_TRUE(StudioStatusRules::isHomeLaunchpad(*rig.search, *rig.appModel));
    EXPECT_TRUE(bar.helpButton()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.gridBar()->isVisibleTo(&bar));
}

TEST_F(StudioStatusBarTest, UpdateNotice)
{
    StudioStatusBar bar(*rig.context);
    bar.refresh();
    EXPECT_FALSE(bar.updateButton()->isVisibleTo(&bar));
    rig.appModel->setUpdateAvailable(QStringLiteral("2.4 beta"));
    // No refresh() is called after the change: the bar has to notice the model on its own, which
    // takes some turns of the event loop.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return bar.updateButton()->isVisibleTo(&bar); }));
    EXPECT_EQ(bar.updateButton()->text(), "Tallow 2.4 beta is available");
    EXPECT_EQ(bar.updateButton()->toolTip(), "See what's new and update");
    bar.updateButton()->click();
    EXPECT_EQ(rig.app.updateChecks, 1);
}

TEST_F(StudioStatusBarTest, CountFollowsPublishedResults)
{
    DownloadState ready;
    ready.phase = DownloadState::Phase::ready;
    // Needed for the count to appear at all, as the download caveat would otherwise stand in its
    // place.
    rig.appModel->setDownload(ready);
    StudioStatusBar bar(*rig.context);
    rig.search->setQuery(QStringLiteral("tax"));
    ResultSet set;
    rig.search->setResults(set);
    // An empty result set with a query is still an answer, so the bar must say "0 results" and not
    // stay blank.
    rig.search->setHasResults(true);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !bar.countText().isEmpty(); }));
    EXPECT_EQ(bar.countText(), QStringLiteral("0 results"));
}

// The selected file's path arrives after the row was fitted: at every width
// the grid controls shown keep their whole size instead of being squeezed
// over each other by the path bar's least width.
TEST_F(StudioStatusBarTest, GridControlsKeepTheirSizeOnceThePathArrives)
{
    // Nested folders and a long file name give the path bar plenty to show, so it competes with
    // the grid controls for the width.
    const QString inside = folder.file(QStringLiteral("Pictures/Screenshots/March"));
    QDir().mkpath(inside);
    const ResultRow picked = ResultRow::fromFile(inside + QStringLiteral("/Screenshot 2026-03-02 at 10.41.23.png"), FileKind::image);
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images), false);
    rig.search->setAllRecentRows({picked});
    rig.search->select(picked);
    // Runs from 240 to 480 in steps of 20 with a new bar each time, so no pass can profit from a
    // layout settled at another width.
    for (int width = 240; width <= 480; width += 20) {
        SCOPED_TRACE(width);
        // Inside a column as wide as `width`, as the window holds it.
        QWidget column;
        column.resize(width, 28);
        StudioStatusBar bar(*rig.context, &column);
        bar.setGeometry(0, 0, width, 28);
        column.show();
        // Watching starts before refresh(), so a signal sent during that call is counted too.
        QSignalSpy ready(bar.pathBar(), &StudioPathBar::segmentsReady);
        bar.refresh();
        ASSERT_EQ(bar.leadingKind(), StudioStatusLeading::pathBar);
        // The count is tested first because wait() looks for a further signal; if the segments had
        // already arrived it would run into its ten second limit and fail.
        ASSERT_TRUE(ready.count() > 0 || ready.wait(10000));
        QCoreApplication::processEvents();
        // Carries out any pending layout now, so the widths read below are those after the path
        // was fitted.
        bar.layout()->activate();
        StudioGridViewSettingsBar* grid = bar.gridBar();
        // The bar may drop the grid controls where there is no room; the promise covers just the
        // controls it does show, and the zoom group is treated the same way.
        if (!grid->isVisible()) continue;
        EXPECT_GE(grid->width(), grid->sizeHint().width());
        if (grid->zoomGroup()->isVisible()) EXPECT_GE(grid->zoomGroup()->width(), grid->zoomGroup()->sizeHint().width());
    }
}
