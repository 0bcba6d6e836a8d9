// The browsing window's notification receivers, driven through the default
// notification centre and the model the way menus, previews and the player
// reach them: drawer tab toggles and their fallback, the preview's
// auto-reveal and its suppression, the two-way link between the preview tab
// and `showsPreview`, and the searches other screens ask for.
#include "studio/window/StudioWindowReceivers.h"
#include "studio/window/StudioDrawerRules.h"

#include "StudioWindowRig.h"

#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "appcore/StudioNotifications.h"
#include "support/EventLoopWaits.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using DrawerTab = StudioRightDrawerTab;

// The path serves as both `url` and `id`, so "shot.png" gives "/studio/files/shot.png" for each
// and tests may compare a selection with either. The fixed `modified` time keeps rows built from
// the same arguments equal.
ResultRow makeRow(const QString& name, FileKind kind)
{
    ResultRow row;
    row.url = QStringLiteral("/studio/files/") + name;
    row.id = row.url;
    row.name = name;
    row.kind = kind;
    row.modified = 1'700'000'000;
    return row;
}

// With no `object` the key is left out of the payload altogether, so tests can tell a request that
// carries nothing from one that carries a value of the wrong type. The post goes through the
// process-wide centre and reaches whichever receivers are alive at that moment.
void post(const QString& name, const std::optional<QVariant>& object = std::nullopt)
{
    NotificationCenter::Payload payload;
    if (object) payload.insert(CoreNotifications::objectKey, *object);
    NotificationCenter::defaultCenter().post(name, payload);
}

// The shared inline player over a fake engine (no media framework in tests).
PreviewPlayback& fakePlayback()
{
    PreviewPlayback& playback = PreviewPlayback::shared();
    // The cast yields null both when no backend is set and when it is of another type, so either
    // case installs a fake. One that is already there is kept, because the shared player outlives
    // each test.
    if (!dynamic_cast<FakePlaybackBackend*>(playback.backend()))
        playback.setBackend(std::make_unique<FakePlaybackBackend>());
    return playback;
}

// Puts four rows in a model, then attaches receivers to it. Requests go in through `post` or the
// model's setters, `processEventTurns` lets the receivers react, and the checks read `state()` and
// `search()`. The results are in place before the receivers exist, so loading them is not mistaken
// for something the user did.
struct StudioReceiversFlow : ::testing::Test {
    StudioReceiversFlow()
    {
        // The preference is global and some tests switch it to `disabled` or `allFiles`, so every
        // test begins by putting it back.
        GeneralPreferences::setPreviewAutoRevealMode(PreviewAutoRevealMode::imagesOnly);
        fakePlayback();
        // One row per kind, which lets `row(kind)` name a row without ambiguity.
        rows = {makeRow(QStringLiteral("shot.png"), FileKind::screenshot),
                makeRow(QStringLiteral("report.pdf"), FileKind::pdf),
                makeRow(QStringLiteral("clip.mp4"), FileKind::video),
                makeRow(QStringLiteral("song.mp3"), FileKind::audio)};
        ResultSet set;
        set.ranked = rows;
        rig.search->setResults(set);
        rig.search->setHasResults(true);
        receivers = std::make_unique<StudioWindowReceivers>(*rig.context, PreviewPlayback::shared());
        // The flag is read at each call rather than copied, so a test can hide or show the window
        // after the receivers are built. The fixture has no real window to ask.
        receivers->isWindowVisible = [this] { return windowVisible; };
    }
    ~StudioReceiversFlow() override
    {
        // The receivers go before the player stops, so the stop cannot drive them while the
        // fixture is being torn down.
        receivers.reset();
        PreviewPlayback::shared().stop();
    }

    StudioWindowState& state() { return *rig.state; }
    SearchModel& search() { return *rig.search; }
    // The search result is dereferenced unchecked, so `kind` must be one of the four in `rows`:
    // screenshot, pdf, video or audio. The row is returned as a copy.
    const ResultRow& row(FileKind kind)
    {
        return *std::find_if(rows.begin(), rows.end(), [kind](const ResultRow& r) { return r.kind == kind; });
    }
    // Opens the preview tab the way the header's preview button does.
    void openPreview()
    {
        // The view mode must not be columns here: in that mode the flag can be on while the drawer
        // stays closed, and the check below would fail.
        search().setShowsPreview(true);
        processEventTurns(5);
        ASSERT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
    }

    // Declared before `receivers`, so the context they refer to is destroyed after them.
    StudioWindowRig rig;
    std::vector<ResultRow> rows;
    std::unique_ptr<StudioWindowReceivers> receivers;
    // What the receivers get as their answer to `isWindowVisible`.
    bool windowVisible = true;
};

// MARK: drawer tabs

struct BinsToggleCase {
    const char* name;
    StudioViewMode mode;
    bool previewBackOn;  // showsPreview turned on again while the bins tab is open
    // No value means the drawer ends up closed.
    std::optional<DrawerTab> afterSecondToggle;
};

TEST_F(StudioReceiversFlow, ToggleStudioBinsLeavesTheBinsTabByTheFallbackRule)
{
    // The second toggle falls back to the preview tab only when the flag is on and the mode is not
    // columns. Row one fails on the flag and row three on the mode, so both close the drawer; row
    // two meets both conditions and returns to the preview.
    const BinsToggleCase cases[] = {
        {"grid, preview off meanwhile", StudioViewMode::grid, false, std::nullopt},
        {"grid, preview on again", StudioViewMode::grid, true, DrawerTab::preview},
        {"columns, preview on again", StudioViewMode::columns, true, std::nullopt},
    };
    for (const BinsToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so each begins by clearing the tab, flag, dismissal and view
        // mode that the previous one left.
        state().setOpenRightDrawerTab(std::nullopt);
        search().setShowsPreview(false);
        state().setUserDismissedPreview(false);
        search().setViewMode(StudioViewMode::grid);
        processEventTurns(5);
        openPreview();
        // The mode changes only now because `openPreview` needs a mode in which the flag opens the
        // tab.
        search().setViewMode(c.mode);

        post(StudioNotifications::toggleStudioBins);
        processEventTurns(5);
        EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::bins);
        // Columns is left out because switching tabs there does not touch the preview flag.
        if (c.mode != StudioViewMode::columns) {
            // Leaving the preview tab turns the preview off, which counts as dismissing it.
            EXPECT_FALSE(search().showsPreview());
            EXPECT_TRUE(state().userDismissedPreview());
        }
        // Turning the flag on must not pull the drawer away from the bins tab; it only decides
        // where the next toggle leads.
        if (c.previewBackOn) search().setShowsPreview(true);
        processEventTurns(5);
        EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::bins);

        post(StudioNotifications::toggleStudioBins);
        processEventTurns(5);
        EXPECT_EQ(state().openRightDrawerTab(), c.afterSecondToggle);
    }
}

TEST_F(StudioReceiversFlow, ToggleFileInfoWithoutARowOnlyActsOnResultsPages)
{
    // A settings page is not a results page, so neither of the two requests below may open the
    // tab.
    search().setNavSection(StudioNavSection::settings(SettingsTab::general));
    ASSERT_FALSE(search().isResultsContext());
    post(StudioNotifications::toggleFileInfo);
    // Any object that is not a row counts as none.
    post(StudioNotifications::toggleFileInfo, QVariant(QStringLiteral("/studio/files/shot.png")));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);

    // On a folder page the same request without a row works as a plain toggle: the first opens the
    // tab and the second closes it.
    search().setNavSection(StudioNavSection::folder(QStringLiteral("/studio/files")));
    ASSERT_TRUE(search().isResultsContext());
    post(StudioNotifications::toggleFileInfo);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::info);
    post(StudioNotifications::toggleFileInfo);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
}

TEST_F(StudioReceiversFlow, ToggleFileInfoWithARowOpensTheInformationTabForThatRow)
{
    const ResultRow pdf = row(FileKind::pdf);
    // With the drawer closed the selection's own reveal may open the preview
    // first; the information tab wins whatever the order.
    GeneralPreferences::setPreviewAutoRevealMode(PreviewAutoRevealMode::allFiles);
    post(StudioNotifications::toggleFileInfo, QVariant::fromValue(pdf));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::info);

    // Again while the information tab is open: it stays, the row becomes the focus.
    const ResultRow clip = row(FileKind::video);
    // The tab stays because this row differs from the one it shows, clip against pdf. Sending the
    // same row twice would close it.
    post(StudioNotifications::toggleFileInfo, QVariant::fromValue(clip));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::info);
    EXPECT_EQ(search().previewOverride(), clip);
    EXPECT_EQ(search().selection(), clip.id);
}

// Ctrl+I acts on what is on screen: the home page shows no information tab,
// so the menu's press (with the selected row) opens none there, whatever tab
// the window kept from before.
TEST_F(StudioReceiversFlow, FileInfoOnTheHomePageOpensNoTab)
{
    rig.appModel->editSettings([](AppSettings& settings) { settings.roots = {QStringLiteral("/studio/files")}; });
    rig.appModel->editStatus([](IndexStatus& status) { status.searchable = 4; });
    search().setNavSection(StudioNavSection::library());
    search().setQuery(QString());
    // Guards the setup: if these settings stopped adding up to the home page, the checks below
    // would be testing some other page.
    ASSERT_TRUE(StudioDrawerRules::isHomeLaunchpad(*rig.context));
    for (const std::optional<DrawerTab> kept : {std::optional<DrawerTab>(), std::optional<DrawerTab>(DrawerTab::preview)}) {
        SCOPED_TRACE(kept ? "a kept preview tab" : "no tab");
        state().setOpenRightDrawerTab(kept);
        // Both forms of the request are sent, with a row and without one, and neither may change
        // the kept tab.
        post(StudioNotifications::toggleFileInfo, QVariant::fromValue(row(FileKind::pdf)));
        post(StudioNotifications::toggleFileInfo);
        processEventTurns(5);
        // The stored tab and the visible drawer are separate things: the state can still hold
        // `preview` while `isRightDrawerOpen` answers false.
        EXPECT_EQ(state().openRightDrawerTab(), kept);
        EXPECT_FALSE(StudioDrawerRules::isRightDrawerOpen(*rig.context));
    }
    // A tab kept open from a list is not shown on the home page.
    state().setOpenRightDrawerTab(DrawerTab::info);
    EXPECT_FALSE(StudioDrawerRules::isRightDrawerOpen(*rig.context));
}

// The View menu's item and Ctrl+I send the selected row: pressed again, the
// information tab that shows that row closes.
TEST_F(StudioReceiversFlow, FileInfoAskedAgainForItsRowCloses)
{
    search().setNavSection(StudioNavSection::folder(QStringLiteral("/studio/files")));
    const ResultRow pdf = row(FileKind::pdf);
    post(StudioNotifications::toggleFileInfo, QVariant::fromValue(pdf));
    processEventTurns(5);
    ASSERT_EQ(state().openRightDrawerTab(), DrawerTab::info);
    post(StudioNotifications::toggleFileInfo, QVariant::fromValue(pdf));
    processEventTurns(5);
    // Checks the stored tab here and the visible drawer next, since a stored tab alone does not
    // mean that the drawer shows.
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
    EXPECT_FALSE(StudioDrawerRules::isRightDrawerOpen(*rig.context));
}

// Leaving the information tab opened over the collections goes back to the
// collections, by the key as by the tab's close button.
TEST_F(StudioReceiversFlow, FileInfoOpenedOverTheCollectionsGoesBackToThem)
{
    search().setNavSection(StudioNavSection::folder(QStringLiteral("/studio/files")));
    // Columns mode is included because the way back to the bins tab holds there too, unlike the
    // fallback to the preview tab, which columns mode rules out.
    for (StudioViewMode mode : {StudioViewMode::grid, StudioViewMode::columns}) {
        SCOPED_TRACE(int(mode));
        search().setViewMode(mode);
        state().setOpenRightDrawerTab(std::nullopt);
        post(StudioNotifications::toggleStudioBins);
        processEventTurns(5);
        ASSERT_EQ(state().openRightDrawerTab(), DrawerTab::bins);
        post(StudioNotifications::toggleFileInfo, QVariant::fromValue(row(FileKind::pdf)));
        processEventTurns(5);
        ASSERT_EQ(state().openRightDrawerTab(), DrawerTab::info);
        // Sent without a row, this closes the information tab. From a drawer that was closed
        // before, the same request would leave no tab; here the bins tab has to come back.
        post(StudioNotifications::toggleFileInfo);
        processEventTurns(5);
        EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::bins);
    }
}

// MARK: auto-reveal

struct RevealCase {
    const char* name;
    FileKind kind;
    // The tab open when the row is selected; no value means a closed drawer.
    std::optional<DrawerTab> before;
    std::optional<DrawerTab> after;
};

TEST_F(StudioReceiversFlow, SelectingARowRevealsThePreviewOnlyForPicturesAndOnlyIntoAClosedDrawer)
{
    // Under `imagesOnly` a video counts as a picture and a pdf does not. The two video rows differ
    // only in the drawer, which shows that an open bins tab is what holds the reveal back.
    const RevealCase cases[] = {
        {"pdf, drawer closed", FileKind::pdf, std::nullopt, std::nullopt},
        {"screenshot, drawer closed", FileKind::screenshot, std::nullopt, DrawerTab::preview},
        {"video, bins open", FileKind::video, DrawerTab::bins, DrawerTab::bins},
        {"video, drawer closed", FileKind::video, std::nullopt, DrawerTab::preview},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.name);
        state().setOpenRightDrawerTab(c.before);
        search().setShowsPreview(false);
        processEventTurns(5);
        // Cleared only after the event turns: the case before may have left the preview open, and
        // turning it off counts as a dismissal that would block the reveal under test.
        state().setUserDismissedPreview(false);
        search().select(row(c.kind));
        processEventTurns(5);
        EXPECT_EQ(state().openRightDrawerTab(), c.after);
    }
}

TEST_F(StudioReceiversFlow, TheRevealFollowsThePreferenceAndColumnsModeLeavesTheDrawerAlone)
{
    // A screenshot would be revealed under the fixture's `imagesOnly`, so a drawer that stays
    // closed here is the work of the preference.
    GeneralPreferences::setPreviewAutoRevealMode(PreviewAutoRevealMode::disabled);
    search().select(row(FileKind::screenshot));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);

    GeneralPreferences::setPreviewAutoRevealMode(PreviewAutoRevealMode::allFiles);
    // A pdf is revealed only because the mode is now `allFiles`; the fixture's setting would skip
    // it.
    search().select(row(FileKind::pdf));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);

    state().setOpenRightDrawerTab(std::nullopt);
    search().setShowsPreview(false);
    // Turning the preview off may have left a dismissal, which would stop the next selection from
    // revealing anything.
    state().setUserDismissedPreview(false);
    search().setViewMode(StudioViewMode::columns);
    processEventTurns(5);
    search().select(row(FileKind::screenshot));
    processEventTurns(5);
    // The flag was turned off above, so the selection has turned it on again. In columns mode the
    // reveal stops at the flag and opens no drawer tab.
    EXPECT_TRUE(search().showsPreview());
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
}

TEST_F(StudioReceiversFlow, ADismissedPreviewStaysHiddenUntilRevealMediaPreviewOrAPlayingVideo)
{
    openPreview();
    search().setShowsPreview(false);  // the user turns the preview off
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
    EXPECT_TRUE(state().userDismissedPreview());

    // A screenshot qualifies under `imagesOnly`, so only the dismissal can be keeping the drawer
    // closed. Both ways of reporting a selection are tried, through the model and through the
    // notification.
    search().select(row(FileKind::screenshot));
    post(StudioNotifications::didSelectResultItem, QVariant::fromValue(row(FileKind::screenshot)));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);

    // An audio row in the inline player changes nothing.
    PreviewPlayback::shared().play(row(FileKind::audio), PlaybackOwner::studio);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
    EXPECT_TRUE(state().userDismissedPreview());

    // A video does, and clears the dismissal.
    PreviewPlayback::shared().play(row(FileKind::video), PlaybackOwner::studio);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
    EXPECT_TRUE(search().showsPreview());
    EXPECT_FALSE(state().userDismissedPreview());

    // revealMediaPreview clears it as well, with or without a row.
    search().setShowsPreview(false);
    processEventTurns(5);
    ASSERT_TRUE(state().userDismissedPreview());
    // The number 42 is not a row, yet the preview still opens: here a row only says what to
    // select, and the request stands without it.
    post(CoreNotifications::revealMediaPreview, QVariant(42));
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
    EXPECT_TRUE(search().showsPreview());
    EXPECT_FALSE(state().userDismissedPreview());

    // Unlike a selection's own reveal, this request replaces an open bins tab. It also shows a
    // pdf, which `imagesOnly` would not reveal on selection.
    state().setOpenRightDrawerTab(DrawerTab::bins);
    processEventTurns(5);
    post(CoreNotifications::revealMediaPreview, QVariant::fromValue(row(FileKind::pdf)));
    processEventTurns(5);
    EXPECT_EQ(search().selection(), row(FileKind::pdf).id);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
}

TEST_F(StudioReceiversFlow, ASelectionChangeRevealsOnlyWhenTheUserNavigated)
{
    search().setNavigated(false);
    // Sets the selection directly rather than through `select()`, so the navigated flag alone
    // decides whether the preview opens.
    search().setSelection(row(FileKind::screenshot).id);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);

    search().setNavigated(true);
    // A different row from the first, so that this is a real change of selection.
    search().setSelection(row(FileKind::video).id);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
}

// MARK: the preview flag and the preview tab

TEST_F(StudioReceiversFlow, ThePreviewFlagAndThePreviewTabFollowEachOther)
{
    // List mode is one in which the flag and the tab are linked; columns mode is checked at the
    // end.
    search().setViewMode(StudioViewMode::list);
    search().setShowsPreview(true);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), DrawerTab::preview);
    EXPECT_FALSE(state().userDismissedPreview());

    search().setShowsPreview(false);
    processEventTurns(5);
    EXPECT_EQ(state().openRightDrawerTab(), std::nullopt);
    EXPECT_TRUE(state().userDismissedPreview());

    // No event turns run between setting the tab and reading the flag: this direction must take
    // effect at once, while the checks of flag to tab above wait for the event loop.
    state().setOpenRightDrawerTab(DrawerTab::preview);
    EXPECT_TRUE(search().showsPreview());
    state().setOpenRightDrawerTab(DrawerTab::info);
    EXPECT_FALSE(search().showsPreview());

    // In columns mode switching tabs never touches the flag.
    search().setViewMode(StudioViewMode::columns);
    search().setShowsPreview(true);
    state().setOpenRightDrawerTab(DrawerTab::bins);
    state().setOpenRightDrawerTab(std::nullopt);
    EXPECT_TRUE(search().showsPreview());
}

TEST(StudioReceivers, NothingFiresForTheValuesFoundWhenTheWindowOpens)
{
    // Built without the fixture because the flag and the selection must be set before the
    // receivers exist.
    StudioWindowRig rig;
    rig.search->setShowsPreview(true);
    rig.search->setNavigated(true);
    rig.search->setSelection(QStringLiteral("/studio/files/shot.png"));
    // Handled as changes, these values would open the preview tab: the flag is on, and the
    // selection was made with the navigated flag set. Only what changes after this point may
    // count.
    StudioWindowReceivers receivers(*rig.context, fakePlayback());
    processEventTurns(5);
    EXPECT_EQ(rig.state->openRightDrawerTab(), std::nullopt);
    EXPECT_FALSE(rig.state->userDismissedPreview());
    EXPECT_TRUE(rig.search->showsPreview());
}

TEST(StudioReceivers, ObserversGoWithTheWindow)
{
    StudioWindowRig rig;
    auto receivers = std::make_unique<StudioWindowReceivers>(*rig.context, fakePlayback());
    post(StudioNotifications::toggleStudioBins);
    processEventTurns(5);
    ASSERT_EQ(rig.state->openRightDrawerTab(), DrawerTab::bins);
    receivers.reset();
    // If anything still listened, this second toggle would close the bins tab and the next post
    // would fill the query, so both staying as they were shows that the observers are gone.
    post(StudioNotifications::toggleStudioBins);
    post(StudioNotifications::searchSpecificText, QVariant(QStringLiteral("invoice")));
    processEventTurns(5);
    EXPECT_EQ(rig.state->openRightDrawerTab(), DrawerTab::bins);
    EXPECT_EQ(rig.search->query(), QString());
}

TEST(StudioReceivers, TheDefaultVisibilityIsTheParentWindows)
{
    StudioWindowRig rig;
    // Declared after `rig`, so the window and the receivers it owns as their parent are destroyed
    // while the context still exists. A new top-level widget is hidden until `show()`.
    QWidget window;
    auto* receivers = new StudioWindowReceivers(*rig.context, fakePlayback(), &window);
    (void)receivers;
    // The picture is named here by its path; the fixture's test of the same request sends a whole
    // row, and both forms are accepted.
    post(StudioNotifications::searchStagedImage, QVariant(QStringLiteral("/studio/files/shot.png")));
    processEventTurns(5);
    EXPECT_EQ(rig.search->queryImageURL(), std::nullopt);

    window.show();
    post(StudioNotifications::searchStagedImage, QVariant(QStringLiteral("/studio/files/shot.png")));
    processEventTurns(5);
    EXPECT_EQ(rig.search->queryImageURL(), QStringLiteral("/studio/files/shot.png"));
}

// MARK: search requests

TEST_F(StudioReceiversFlow, AStagedPictureIsSearchedOnlyWhileTheWindowShowsAndLeavesAWorkflowPageFirst)
{
    const ResultRow shot = row(FileKind::screenshot);
    search().setNavSection(StudioNavSection::settings(SettingsTab::general));
    // Taken before any request, so that the history can be checked to grow by exactly one step.
    const qsizetype backBefore = search().backStack().size();

    windowVisible = false;
    post(StudioNotifications::searchStagedImage, QVariant::fromValue(shot));
    processEventTurns(5);
    EXPECT_EQ(search().queryImageURL(), std::nullopt);
    // The hidden window must not even leave its page, so the section is checked as well as the
    // query.
    EXPECT_TRUE(search().navSection().isWorkflow());

    windowVisible = true;
    post(StudioNotifications::searchStagedImage, QVariant::fromValue(shot));
    processEventTurns(5);
    EXPECT_EQ(search().navSection(), StudioNavSection::library());
    // Leaving the settings page adds one entry, so going back can return there.
    EXPECT_EQ(search().backStack().size(), backBefore + 1);
    EXPECT_EQ(search().queryImageURL(), shot.url);
}

TEST_F(StudioReceiversFlow, TheTimelineWindowChangesOnlyWithAFilterAndBrowsesOnlyOnTheTimeline)
{
    const StudioTimelineFilter before = search().recentWindow();
    post(StudioNotifications::recentTimelineWindowChanged);
    // Text that reads like a filter is not a `StudioTimelineFilter` value, so it is ignored just
    // as the post without an object is.
    post(StudioNotifications::recentTimelineWindowChanged, QVariant(QStringLiteral("Past 7 days")));
    processEventTurns(5);
    EXPECT_EQ(search().recentWindow(), before);

    const StudioNavSection section = search().navSection();
    post(StudioNotifications::recentTimelineWindowChanged, QVariant::fromValue(StudioTimelineFilter::past7Days));
    processEventTurns(5);
    EXPECT_EQ(search().recentWindow(), StudioTimelineFilter::past7Days);
    // Away from the timeline the new window is remembered but the page stays where it is.
    EXPECT_EQ(search().navSection(), section);

    search().browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days), true);
    // Asks for a filter other than the current one, 30 days against 7, so that both the remembered
    // window and the page's own section have to move.
    post(StudioNotifications::recentTimelineWindowChanged, QVariant::fromValue(StudioTimelineFilter::past30Days));
    processEventTurns(5);
    EXPECT_EQ(search().recentWindow(), StudioTimelineFilter::past30Days);
    EXPECT_EQ(search().navSection(), StudioNavSection::timeline(StudioTimelineFilter::past30Days));
}

TEST_F(StudioReceiversFlow, ARenameNeedsBothAddresses)
{
    const QString oldPath = row(FileKind::pdf).url;
    const QString newPath = QStringLiteral("/studio/files/renamed.pdf");
    // The path can stand in for the row's id because `makeRow` gives both the same value.
    search().setSelection(oldPath);
    // A map with the old address alone, then a value that is no map: neither says where the file
    // went, so the selection must stay on the old path.
    post(StudioNotifications::fileWasRenamed, QVariant(QVariantMap{{StudioNotifications::oldURLKey, oldPath}}));
    post(StudioNotifications::fileWasRenamed, QVariant(QStringLiteral("not a map")));
    processEventTurns(5);
    EXPECT_EQ(search().selection(), oldPath);

    post(StudioNotifications::fileWasRenamed, QVariant(QVariantMap{{StudioNotifications::oldURLKey, oldPath},
                                                                   {StudioNotifications::newURLKey, newPath}}));
    processEventTurns(5);
    EXPECT_EQ(search().selection(), newPath);
}

TEST_F(StudioReceiversFlow, SimilarFilesTextAndPictureRequestsReachTheModel)
{
    post(StudioNotifications::findSimilar, QVariant(QStringLiteral("not a row")));
    processEventTurns(5);
    EXPECT_FALSE(search().isSimilaritySearch());

    post(StudioNotifications::findMatchingBRoll, QVariant::fromValue(row(FileKind::video)));
    processEventTurns(5);
    EXPECT_TRUE(search().isSimilaritySearch());
    // The b-roll request limits the matches to videos.
    EXPECT_EQ(search().similarityKinds(), (QSet<FileKind>{FileKind::video}));
    EXPECT_EQ(search().similaritySourceRow(), row(FileKind::video));

    post(StudioNotifications::findSimilar, QVariant::fromValue(row(FileKind::screenshot)));
    processEventTurns(5);
    // A plain similarity request replaces the one before and drops its limit on kinds, so no value
    // here means every kind.
    EXPECT_EQ(search().similarityKinds(), std::nullopt);
    EXPECT_EQ(search().similaritySourceRow(), row(FileKind::screenshot));

    // A `QVariant` holding 7 could be converted to the text "7", so the query stays empty only if
    // the receiver checks the type and does not just convert.
    post(StudioNotifications::searchSpecificText, QVariant(7));
    processEventTurns(5);
    EXPECT_EQ(search().query(), QString());
    post(StudioNotifications::searchSpecificText, QVariant(QStringLiteral("quarterly invoice")));
    processEventTurns(5);
    EXPECT_EQ(search().query(), QStringLiteral("quarterly invoice"));

    QImage picture(32, 24, QImage::Format_RGB32);
    // A `QImage` made from a size alone has uninitialised pixels, so it is filled before use.
    picture.fill(Qt::red);
    post(StudioNotifications::searchCroppedImage, QVariant(QStringLiteral("not a picture")));
    processEventTurns(5);
    EXPECT_EQ(search().imageQueryState(), ImageQueryState::idle);
    post(StudioNotifications::searchCroppedImage, QVariant::fromValue(picture));
    processEventTurns(5);
    ASSERT_TRUE(search().queryImageThumbnail().has_value());
    // The 32 by 24 picture comes through at its own size.
    EXPECT_EQ(search().queryImageThumbnail()->size(), QSize(32, 24));
    // A cropped picture arrives as pixels with no file behind it, so the query has a thumbnail but
    // no address.
    EXPECT_EQ(search().queryImageURL(), std::nullopt);
}

} // namespace
