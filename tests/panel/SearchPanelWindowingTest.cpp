// The search panel as a window: its heights for what it shows, its place on
// the screen, showing, toggling and hiding with the fade, the note's timer,
// and the focus rules with their 0.35 s and 0.5 s thresholds and the
// context-menu tracking that suspends them.
#include "PanelFakes.h"

#include "panel/PanelGeometry.h"
#include "shell/SearchPanel.h"
#include "prefs/GeneralPreferences.h"

#include "previewrender/Previews.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using PanelGeometry::Inputs;

namespace {
// A case starts from default Inputs, lets set change only the fields it cares about, and compares
// the result with height. The name is there for the failure message, since the cases share one
// loop.
struct HeightCase {
    const char* name;
    std::function<void(Inputs&)> set;
    double height;
};

// The row is built by the same factory whatever the kind, so cases for audio and video differ only
// in kind and any difference in height comes from that.
ResultRow playing(FileKind kind)
{
    ResultRow row = ResultRow::fromFile(QStringLiteral("/m/clip"), kind);
    return row;
}
} // namespace

TEST(PanelGeometry, HeightsFollowWhatThePanelShows)
{
    const std::vector<HeightCase> cases = {
        {"empty", [](Inputs&) {}, 56},
        {"noteOnly", [](Inputs& in) { in.hasNote = true; }, 82},
        {"typed", [](Inputs& in) { in.queryNotBlank = true; }, 560},
        {"typedWithPillAndIntent",
         [](Inputs& in) {
             // The pills and the action intent add their heights on top of the typed panel: 36 and
             // 52 together raise 560 to 648, so 560 is not a ceiling for the whole window.
             in.queryNotBlank = true;
             in.hasPills = true;
             in.hasActionIntent = true;
         },
         560 + 36 + 52},
        {"clipboardThree",
         [](Inputs& in) {
             in.clipboardMode = true;
             in.clipboardItems = 3;
         },
         224},
        {"clipboardTen",
         [](Inputs& in) {
             // Seven items more than in the case before add 132, which is not a whole number of
             // units per item, so the height is not simply a fixed row height times the count.
             in.clipboardMode = true;
             in.clipboardItems = 10;
         },
         356},
        {"clipboardBlank",
         [](Inputs& in) {
             // The blank flag decides here although the item count is 4, so both are set to show
             // which one the height follows.
             in.clipboardMode = true;
             in.clipboardItems = 4;
             in.clipboardListBlank = true;
         },
         226},
        {"slashAll",
         [](Inputs& in) {
             in.slashActive = true;
             in.slashCommands = 21;
         },
         354},
        {"slashNone", [](Inputs& in) { in.slashActive = true; }, 134},
        {"landedTwelve",
         [](Inputs& in) {
             in.justLandedList = true;
             in.landedRows = 12;
         },
         440},
        {"landedTwoMarked",
         [](Inputs& in) {
             in.justLandedList = true;
             in.landedRows = 2;
             in.anyMarked = true;
         },
         216},
        {"videoPlayingCollapsed", [](Inputs& in) { in.playingRow = playing(FileKind::video); }, 56},
        {"audioPlayingTyped",
         [](Inputs& in) {
             // Audio adds 50 to the typed height, 560 + 50 = 610. The next case does the same with
             // a selected video and stays at 560.
             in.queryNotBlank = true;
             in.playingRow = playing(FileKind::audio);
         },
         610},
        {"videoPlayingSelected",
         [](Inputs& in) {
             in.queryNotBlank = true;
             in.playingRow = playing(FileKind::video);
             // Selecting the playing row itself is what this case is about: selectedID must equal
             // the id of playingRow, so it is copied from the row after that has been set.
             in.selectedID = in.playingRow->id;
         },
         560},
    };
    for (const HeightCase& c : cases) {
        Inputs in;
        c.set(in);
        // The comparison of doubles is exact. That works because the expected heights are whole
        // numbers; a fractional height would need a tolerance.
        EXPECT_EQ(PanelGeometry::desiredHeight(in), c.height) << c.name;
    }
    // A playing video leaves the collapsed panel at 56, the same as the empty one, yet the bar
    // counts as shown. The height alone cannot tell these two states apart, so the predicate is
    // checked separately.
    Inputs collapsedVideo;
    collapsedVideo.playingRow = playing(FileKind::video);
    EXPECT_TRUE(PanelGeometry::showsNowPlayingBar(collapsedVideo));
}

TEST(PanelGeometry, PlacementAndGridColumns)
{
    // The panel is centred across the screen, and the screen's own origin counts: 1920 + 1280 / 2
    // - 780 / 2 = 2170. Its top lies 16 percent down, 0.16 * 1000 = 160.
    const QRectF frame = PanelGeometry::placement(QRectF(1920, 0, 1280, 1000), 560);
    EXPECT_EQ(frame, QRectF(1920 + 640 - 390, 160, 780, 560));
    EXPECT_EQ(PanelGeometry::gridColumnCount(200), 3);
    // The count falls as the argument grows. 780 / 130 is exactly 6, so the expected 5 shows that
    // dividing the full panel width is not the rule.
    EXPECT_EQ(PanelGeometry::gridColumnCount(130), 5);
    EXPECT_EQ(PanelGeometry::gridColumnCount(360), 2);
}

TEST(SearchPanelWindowing, ShowsOnTheTargetScreenAndGrowsDownwards)
{
    PanelRig rig;
    // The screen has to be set before show, because the expected frame is worked out from it.
    rig.screen = QRectF(1920, 0, 1280, 1000);
    rig.panel->show(false);
    ASSERT_NE(rig.window, nullptr);
    EXPECT_EQ(rig.window->rect, QRectF(1920 + 640 - 390, 160, 780, 56));
    EXPECT_TRUE(rig.window->visible);
    rig.type(QStringLiteral("a"));
    // Only the height differs from the frame before: the top stays at 160 while 56 becomes 560, so
    // the search field does not move under the user while typing.
    EXPECT_EQ(rig.window->rect, QRectF(1920 + 640 - 390, 160, 780, 560));
    // Without any screen the panel sits on a 1440 by 900 area.
    PanelRig bare;
    bare.screen.reset();
    bare.panel->show(false);
    // Same rule on the fallback area: 1440 / 2 - 390 = 330 across and 0.16 * 900 = 144 down.
    EXPECT_EQ(bare.window->rect, QRectF(720 - 390, 144, 780, 56));
}

TEST(SearchPanelWindowing, ToggleHideAndFade)
{
    PanelRig rig;
    rig.panel->show(false);
    // The fake window is told its screen by hand. Toggle hides only when the key window is already
    // on the target screen, so without this the next call could take the other branch.
    rig.window->screen = rig.screen;
    rig.panel->toggle();  // key on the target screen: hides
    EXPECT_TRUE(rig.panel->isFading());
    rig.panel->toggle();  // fading counts as closed: shows again
    EXPECT_FALSE(rig.panel->isFading());
    // Finishing the fade after the panel was shown again must not hide it; a stale fade completion
    // would otherwise close a panel the user has just reopened.
    rig.window->finishFade();
    EXPECT_TRUE(rig.window->visible);

    // Key on another screen: the panel moves there instead of hiding.
    rig.window->screen = QRectF(5000, 0, 100, 100);
    rig.panel->toggle();
    EXPECT_FALSE(rig.panel->isFading());
    // The three presents are the first show, the toggle during the fade and the move to the other
    // screen. The toggle that hid the panel adds none.
    EXPECT_EQ(rig.window->presents, 3);

    rig.panel->hide();
    rig.panel->hide();  // one fade only
    rig.window->finishFade();
    EXPECT_FALSE(rig.window->visible);
}

// Once hidden (here by a dismissal) the panel lets the pictures in memory
// go, preview pages included.
TEST(SearchPanelWindowing, HidingFlushesThePictures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner block ends the painter and then the writer, in reverse order of declaration,
        // so the PDF is complete on disk before it is loaded.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(40, 60, QStringLiteral("One page."));
    }
    ResultRow row;
    row.id = row.url = path;
    row.kind = FileKind::pdf;
    row.segment = SegmentKind::page;
    row.loc = 1;
    QObject context;
    bool loaded = false;
    Previews::shared().loadPage(row, 1, 200, 1, &context, [&](const QImage&) { loaded = true; });
    QElapsedTimer clock;
    // The page arrives through a callback, so the event loop has to run while waiting. The 30
    // second limit keeps a failed load from hanging the test.
    clock.start();
    while (!loaded && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Without a cached picture at this point, the zero at the end would prove nothing.
    ASSERT_GT(Previews::shared().cachedCount(), 0);

    PanelRig rig;
    // This controller borrows the rig's engine, host and clock but gets its own window. Declared
    // after the rig, it is destroyed before them.
    SearchPanelController panel(rig.engine, rig.host, rig.clock);
    FakeWindow* window = nullptr;
    panel.setWindowFactory([&](SearchPanelController&) {
        auto made = std::make_unique<FakeWindow>();
        made->screen = rig.screen;
        // The raw pointer is taken before ownership passes to the controller, and is usable only
        // while the controller keeps the window.
        window = made.get();
        return made;
    });
    panel.show(false);
    ASSERT_NE(window, nullptr);
    panel.dismiss();
    // The window is hidden only when the fade ends, so the cache is checked after that and not
    // straight after dismiss.
    window->finishFade();
    EXPECT_FALSE(window->visible);
    EXPECT_EQ(Previews::shared().cachedCount(), 0);
}

TEST(SearchPanelWindowing, ANoteLastsOnePointSixSecondsAfterTheLastFlash)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.panel->flash(QStringLiteral("first"));
    EXPECT_EQ(rig.window->rect.height(), 82);
    rig.clock.advance(1.0);
    rig.panel->flash(QStringLiteral("second"));
    // Two seconds after the first flash its own 1.6 seconds are over, but the second flash
    // restarted the timer, which now runs until 2.6.
    rig.clock.advance(1.0);
    EXPECT_EQ(rig.panel->note(), QStringLiteral("second"));
    // The clock reaches 2.61, just past the end of the second note. The extra hundredth avoids
    // depending on rounding at the exact limit.
    rig.clock.advance(0.61);
    EXPECT_FALSE(rig.panel->note().has_value());
    EXPECT_EQ(rig.window->rect.height(), 56);
}

TEST(SearchPanelWindowing, FocusLossHidesOnlyAfterTheThresholds)
{
    // The preference is set through static functions and outlasts a single rig, so the test sets
    // it explicitly and puts it back to true at the end.
    GeneralPreferences::setDismissOnBlur(true);
    struct Case {
        const char* name;
        // Seconds between showing the panel and the event.
        double after;
        std::function<void(SearchPanelController&)> event;
        bool hides;
        bool takesKeyBack;
    };
    // The times lie on both sides of the thresholds. An application switch hides at 0.4, so its
    // limit is the 0.35 one; another window of ours goes by 0.5 and, when too early, makes the
    // panel ask for the key again.
    const std::vector<Case> cases = {
        {"otherWindowSoon", 0.3, [](SearchPanelController& p) { p.windowBecameKey(false); }, false, true},
        {"otherWindowLater", 0.6, [](SearchPanelController& p) { p.windowBecameKey(false); }, true, false},
        {"ownMenuWindow", 0.6, [](SearchPanelController& p) { p.windowBecameKey(true); }, false, false},
        {"appSwitchSoon", 0.2, [](SearchPanelController& p) { p.applicationResignedActive(); }, false, false},
        {"appSwitchLater", 0.4, [](SearchPanelController& p) { p.applicationResignedActive(); }, true, false},
    };
    for (const Case& c : cases) {
        PanelRig rig;
        rig.panel->show(false);
        rig.clock.advance(c.after);
        // Showing may already have asked for the key, so only requests beyond this count belong to
        // the event.
        const int keyRequests = rig.window->keyRequests;
        rig.window->key = false;
        c.event(*rig.panel);
        rig.clock.turn();
        EXPECT_EQ(rig.panel->isFading(), c.hides) << c.name;
        EXPECT_EQ(rig.window->keyRequests > keyRequests, c.takesKeyBack) << c.name;
    }

    // With dismiss-on-blur off an application switch leaves the panel up,
    // another window of ours still hides it.
    GeneralPreferences::setDismissOnBlur(false);
    PanelRig rig;
    rig.panel->show(false);
    // One second is past both thresholds, so only the preference can keep the panel up.
    rig.clock.advance(1);
    rig.panel->applicationResignedActive();
    EXPECT_FALSE(rig.panel->isFading());
    rig.panel->windowBecameKey(false);
    EXPECT_TRUE(rig.panel->isFading());
    GeneralPreferences::setDismissOnBlur(true);
}

TEST(SearchPanelWindowing, AContextMenuKeepsThePanelAndGivesTheKeyBack)
{
    PanelRig rig;
    rig.panel->show(false);
    // Well past the thresholds, so it is the menu tracking and not the grace period that protects
    // the panel below.
    rig.clock.advance(2);
    rig.panel->contextMenuWillOpen();
    rig.panel->menuBeganTracking();
    rig.window->key = false;
    // The menu took the keyboard: no focus rule applies while it is open.
    rig.panel->applicationResignedActive();
    rig.panel->windowBecameKey(false);
    EXPECT_FALSE(rig.panel->isFading());
    // The action has to be reported before tracking ends. The end call has the same arguments here
    // and in the click-elsewhere case below, so this call alone makes the panel stay and take the
    // key back.
    rig.panel->menuSentAction();
    rig.panel->menuEndedTracking(false, false);
    rig.clock.turn();
    EXPECT_FALSE(rig.panel->isFading());
    EXPECT_TRUE(rig.window->key);

    // Closed by a click elsewhere: the panel hides.
    rig.panel->contextMenuWillOpen();
    rig.panel->menuBeganTracking();
    rig.window->key = false;
    rig.panel->menuEndedTracking(false, false);
    rig.clock.turn();
    EXPECT_TRUE(rig.panel->isFading());

    // A menu announced that never began stops suspending the rules.
    PanelRig other;
    other.panel->show(false);
    other.clock.advance(2);
    other.panel->contextMenuWillOpen();
    EXPECT_TRUE(other.panel->focusTracker().isTrackingContextMenu());
    // One turn of the clock without menuBeganTracking drops the tracking; otherwise the panel
    // would ignore focus changes from then on.
    other.clock.turn();
    EXPECT_FALSE(other.panel->focusTracker().isTrackingContextMenu());
}

TEST(SearchPanelWindowing, IndexReportsSayWhichIndexChanged)
{
    IndexStatus before;
    before.activity = IndexActivity::indexing(1, 10);
    IndexStatus after = before;
    // Only the searchable count moves while the activity stays the same, and that is enough to
    // count as a change of the main index.
    after.searchable = 5;
    auto change = SearchPanel::indexChange(before, after);
    EXPECT_TRUE(change.mainChanged);
    EXPECT_FALSE(change.codeChanged);
    EXPECT_FALSE(change.finished);

    IndexStatus idle = after;
    idle.activity = IndexActivity::idle();
    change = SearchPanel::indexChange(after, idle);
    EXPECT_TRUE(change.mainChanged);  // just became idle
    EXPECT_TRUE(change.finished);

    IndexStatus codeDone = idle;
    // The earlier report has code indexing on and the later one has it off. The rest is equal, so
    // the main index must not be reported as changed.
    codeDone.code.indexing = true;
    IndexStatus codeEnded = idle;
    change = SearchPanel::indexChange(codeDone, codeEnded);
    EXPECT_TRUE(change.codeChanged);
    EXPECT_FALSE(change.mainChanged);
}
