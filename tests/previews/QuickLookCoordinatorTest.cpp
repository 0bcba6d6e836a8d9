// The preview window's coordinator and the search panel's ways into it:
// toggling, retargeting only while visible, the order of the playback
// notices before showing, the single preview item, the panel's Space and
// its following of the selection, the move to a row's page or moment, and
// the live window itself.
#include "PreviewsFixture.h"

#include "panel/PanelFakes.h"
#include "hotkeys/KeyPosition.h"
#include "panel/PanelKeyMap.h"
#include "panel/PanelKeyPress.h"
#include "panel/SearchPanelBridge.h"
#include "prefs/CoreNotifications.h"
#include "previews/QuickLookCoordinator.h"
#include "previews/QuickLookMoment.h"
#include "previews/PreviewPicture.h"
#include "extract/MediaFixtures.h"
#include "playback/PlayerView.h"
#include "playback/PlaybackBackend.h"
#include "appcore/AppLog.h"
#include "previews/QuickLookWindow.h"

#include <QFile>
#include <QImage>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// Takes the place of the real window and records what it is told. It writes "present" into a log
// shared with the rig, so a test can check where showing falls among the notices and the pause.
class FakeQuickLookPanel final : public QuickLookPanel {
public:
    // The log is borrowed: it has to outlive the panel, which writes to it on each present().
    explicit FakeQuickLookPanel(QStringList* log) : m_log(log) {}
    bool isVisible() const override { return visible; }
    void present(const QString& url, const std::optional<ResultRow>& row) override
    {
        visible = true;
        shown << url;
        rows << row;
        *m_log << "present";
    }
    // Closing keeps the list of shown files, so currentItemPath() still names the last one
    // afterwards. Code that asks whether the window shows a file has to look at isVisible() too.
    void close() override { visible = false; }
    QString currentItemPath() const override { return shown.isEmpty() ? QString() : shown.last(); }
    void setDisplayState(const QString& key, double value) override { states << QuickLookMoment::State{key, value}; }

    // Open to the tests, which set the visible flag or add a path directly to bring about a state
    // without the log entry that present() makes.
    bool visible = false;
    QList<QuickLookMoment::State> states;
    QStringList shown;
    QList<std::optional<ResultRow>> rows;

private:
    QStringList* m_log;
};

// Joins a coordinator to a fake window and a notification centre of its own. The factory runs when
// the coordinator first needs a window, so made tells how many were built, and panel stays null
// until then.
struct CoordinatorRig {
    CoordinatorRig()
        : coordinator([this] {
              ++made;
              auto fake = std::make_unique<FakeQuickLookPanel>(&log);
              // The coordinator gets the ownership; the rig keeps a plain pointer to look into the
              // fake. Tests check it with ASSERT_TRUE after the first showing, before they use it.
              panel = fake.get();
              return fake;
          },
                      &center)
    {
        // The empty name subscribes to the notices whatever they are called, and each is logged by
        // its name. The pause hook writes into the same log, so one list holds the whole order.
        token = center.addObserver(QString(), [this](const QString& name, const NotificationCenter::Payload&) { log << name; });
        coordinator.pauseInlinePlayback = [this] { log << "pause"; };
    }
    // Members are built in this order and destroyed in reverse. The centre, the log and the
    // counters have to stand before the coordinator, which takes the centre's address and whose
    // factory writes to the others; the token goes first at the end.
    NotificationCenter center;
    QStringList log;
    int made = 0;
    FakeQuickLookPanel* panel = nullptr;
    QuickLookCoordinator coordinator;
    ObserverToken token;
};

void press(QWidget& widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // Delivers the key at once and straight to the widget, whether or not it has the focus, so the
    // effect can be checked on the next line.
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(QuickLookCoordinator, ToggleOpensClosesAndRetargets)
{
    CoordinatorRig rig;
    const ResultRow a = previewRow("/d/a.pdf", FileKind::pdf), b = previewRow("/d/b.png", FileKind::image);
    // One call has three outcomes, depending on what the window shows: closed it opens, open on
    // another file it moves there, open on the same file it closes. The steps below go through
    // them in turn.
    rig.coordinator.toggle(a.url, a);
    ASSERT_TRUE(rig.panel);
    EXPECT_TRUE(rig.coordinator.isVisible());
    EXPECT_EQ(rig.panel->shown, QStringList{a.url});
    rig.coordinator.toggle(b.url, b);  // another file while open: retargets
    EXPECT_TRUE(rig.coordinator.isVisible());
    EXPECT_EQ(rig.coordinator.currentURL(), b.url);
    EXPECT_EQ(rig.coordinator.currentRow()->url, b.url);
    rig.coordinator.toggle(b.url, b);  // the same file: closes, state kept
    EXPECT_FALSE(rig.coordinator.isVisible());
    EXPECT_EQ(rig.coordinator.currentURL(), b.url);
    rig.coordinator.toggle(b.url, b);  // closed: opens again
    EXPECT_TRUE(rig.coordinator.isVisible());
    // Closing only hides the window, so the later openings used the one already built.
    EXPECT_EQ(rig.made, 1);

    // show() never closes.
    rig.coordinator.show(b);
    rig.coordinator.show(b);
    EXPECT_TRUE(rig.coordinator.isVisible());
}

TEST(QuickLookCoordinator, UpdateIfVisibleNeverMakesOrShowsTheWindow)
{
    CoordinatorRig rig;
    const ResultRow a = previewRow("/d/a.pdf", FileKind::pdf), b = previewRow("/d/b.pdf", FileKind::pdf);
    // Nothing has been shown yet, so this must not even build a window. It leaves no address
    // behind either, or a later toggle would take the file for the current one.
    rig.coordinator.updateIfVisible(a.url, a);
    EXPECT_EQ(rig.made, 0);
    EXPECT_FALSE(rig.coordinator.currentURL());
    EXPECT_TRUE(rig.log.isEmpty());

    rig.coordinator.show(a);
    // Closed on the panel itself, behind the coordinator's back, as when the user closes the
    // window. The coordinator has to ask the panel whether it is visible instead of relying on
    // what it did last.
    rig.panel->close();
    // Drops the notices of the first showing, so that an empty log below speaks for
    // updateIfVisible alone.
    rig.log.clear();
    rig.coordinator.updateIfVisible(b.url, b);
    // The call is ignored as a whole: the address stays at the old file and does not run ahead of
    // what the window shows.
    EXPECT_EQ(rig.coordinator.currentURL(), a.url);
    EXPECT_TRUE(rig.log.isEmpty());
    EXPECT_EQ(rig.panel->shown, QStringList{a.url});
}

TEST(QuickLookCoordinator, ShowingPausesEveryPlayerFirstAndAnswersOneItem)
{
    CoordinatorRig rig;
    EXPECT_EQ(rig.coordinator.numberOfPreviewItems(), 0);
    EXPECT_FALSE(rig.coordinator.previewItem(0));
    rig.coordinator.showPanel(std::nullopt);  // nothing chosen: nothing happens
    EXPECT_TRUE(rig.log.isEmpty());

    QStringList announced;
    QObject::connect(&rig.coordinator, &QuickLookCoordinator::previewURLChanged,
                     [&](const QString& url) { announced << url; });
    rig.coordinator.show(previewRow("/d/clip.mp4", FileKind::video));
    // The players have to be silenced before the window comes up, or their sound would run on
    // under the preview. The inline player is paused through the hook, the others through the two
    // notices, and "present" comes last.
    EXPECT_EQ(rig.log, (QStringList{"pause", CoreNotifications::pauseFloatingPlayer,
                                    CoreNotifications::stopAllMediaPlayback, "present"}));
    EXPECT_EQ(announced, QStringList{"/d/clip.mp4"});
    EXPECT_EQ(rig.coordinator.numberOfPreviewItems(), 1);
    EXPECT_EQ(rig.coordinator.previewItem(0), QStringLiteral("/d/clip.mp4"));
    // There is one item whatever index is asked for, so 5 gives the same file as 0 and not an
    // empty answer.
    EXPECT_EQ(rig.coordinator.previewItem(5), QStringLiteral("/d/clip.mp4"));
}

TEST(QuickLookCoordinator, ThePanelsSpaceTogglesAndAnOpenPreviewFollowsTheSelection)
{
    CoordinatorRig ql;
    PanelRig rig;
    // Two rigs work together: the search panel of one drives the coordinator of the other, whose
    // window is the fake. What the panel does to the preview can therefore be read from ql.panel.
    rig.panel->setQuickLook(&ql.coordinator);
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.pdf", "/d/C.pdf"}));
    rig.clock.advance(0.2);

    // Closed: moving the selection leaves it closed.
    rig.panel->moveSelection(1);
    // No window was made, so moving through the results costs nothing while the preview is closed.
    EXPECT_EQ(ql.made, 0);

    rig.panel->toggleQuickLook();
    ASSERT_TRUE(ql.panel);
    // The first result is selected to begin with, so one move down leads from A to B. The row goes
    // along with the path, since the page or moment to show is taken from it.
    EXPECT_EQ(ql.panel->shown, QStringList{"/d/B.pdf"});
    EXPECT_EQ(ql.panel->rows.back()->url, QStringLiteral("/d/B.pdf"));
    rig.panel->moveSelection(1);
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/d/C.pdf"));
    EXPECT_EQ(ql.coordinator.currentRow()->url, QStringLiteral("/d/C.pdf"));

    // New results while open: the preview moves to the new selection.
    rig.type(QStringLiteral("other"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/X.png", "/d/Y.png"}));
    rig.clock.advance(0.2);
    // The user did not move here. The new results put the selection on their first row, and the
    // open preview follows it.
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/d/X.png"));

    rig.panel->toggleQuickLook();  // open: closes
    EXPECT_FALSE(ql.coordinator.isVisible());
    // The number of showings is noted after closing, so that any further one would be noticed.
    const int shownBefore = int(ql.panel->shown.size());
    rig.panel->moveSelection(1);
    EXPECT_EQ(ql.panel->shown.size(), shownBefore);

    // Nothing selected: the file shown last, without its row.
    rig.panel->setSelection(std::nullopt);
    rig.panel->toggleQuickLook();
    EXPECT_TRUE(ql.coordinator.isVisible());
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/d/X.png"));
    // The address is enough to open the file again, but the row belonged to a selection that is
    // gone, so no page or moment is carried over.
    EXPECT_FALSE(ql.coordinator.currentRow());
}

TEST(QuickLookCoordinator, TheKeyMapsCommandsReachThePreview)
{
    CoordinatorRig ql;
    PanelRig rig;
    rig.panel->setQuickLook(&ql.coordinator);
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.pdf"}));
    rig.clock.advance(0.2);
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    rig.panel->moveSelection(1);

    // Space on a row the user moved to opens the preview; Escape then closes only it.
    PanelKeyOutcome space = PanelKeyMap::handle(PanelKeyPress::make(KeyPosition::Space, Qt::NoModifier), bridge.keyState());
    EXPECT_EQ(space.command, PanelCommand::toggleQuickLook);
    EXPECT_TRUE(bridge.perform(space));
    EXPECT_TRUE(ql.coordinator.isVisible());
    // The state is read anew after each command. It is this flag that makes Escape mean "close the
    // preview" below, so an old copy would give the wrong command.
    EXPECT_TRUE(bridge.keyState().quickLookVisible);
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/d/B.pdf"));
    const PanelKeyOutcome escape =
        PanelKeyMap::handle(PanelKeyPress::make(KeyPosition::Escape, Qt::NoModifier), bridge.keyState());
    EXPECT_EQ(escape.command, PanelCommand::closeQuickLook);
    bridge.perform(escape);
    EXPECT_FALSE(ql.coordinator.isVisible());
    // Escape is used up by the preview; closing the panel as well would take the results away from
    // the user.
    EXPECT_TRUE(rig.window->visible);  // the panel stays

    bridge.perform({PanelCommand::findSimilarSelected, true});
    EXPECT_EQ(rig.engine.indexes(FakeEngine::Kind::findSimilar).size(), 1u);
}

TEST(QuickLookCoordinator, NothingSelectedAndNothingShownDoesNothing)
{
    CoordinatorRig ql;
    PanelRig rig;
    rig.panel->setQuickLook(&ql.coordinator);
    // There is no search, so no row is selected, and nothing was shown before that the toggle
    // could go back to. Both ways in have to stop before they build a window.
    rig.panel->toggleQuickLook();
    rig.panel->updateQuickLook();
    EXPECT_EQ(ql.made, 0);
    EXPECT_TRUE(ql.log.isEmpty());
}

TEST(QuickLookWindow, ShowsPicturesAndTextAndClosesOnSpaceOrEscape)
{
    TempFolder temp;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString picture = temp.file("photo.png");
    ASSERT_TRUE(image.save(picture));
    const QString text = temp.write("notes.txt", "first line\nsecond line\n");

    QuickLookWindow window;
    window.present(picture, previewRow(picture, FileKind::image));
    EXPECT_TRUE(window.isVisible());
    // The content is loaded after present() has returned, so the test waits for it. The window
    // itself is visible at once, as the line above checks.
    ASSERT_TRUE(waitUntil([&] { return window.shownContent() == "picture"; }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("photo.png"));

    window.present(text, previewRow(text, FileKind::doc));
    ASSERT_TRUE(waitUntil([&] { return window.shownContent() == "text"; }));
    EXPECT_EQ(window.shownURL(), text);

    // Space closes the window that a press of Space opened, so the same key works from either
    // side.
    press(window, Qt::Key_Space);
    EXPECT_FALSE(window.isVisible());
    // A file that does not exist still opens the window, which then says that it has nothing to
    // show. The same window is used again after it was closed.
    window.present(temp.file("missing.bin"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return window.shownContent() == "nothing"; }));
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(QuickLookWindow, APdfRowOpensAtItsMatchedPage)
{
    TempFolder temp;
    const QString path = temp.file("two.pdf");
    {
        // The writer and painter end with this block, which completes the file before the window
        // reads it.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::red);
        writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::blue);
    }
    // The middle of the page is inside the painted area whatever margins the page has, so one
    // pixel is enough to tell the pages apart.
    auto centre = [](const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); };
    ResultRow row = previewRow(path, FileKind::pdf);
    row.segment = SegmentKind::page;
    QuickLookWindow window;
    // The later page comes first, so the second round has to go back to page 1 in a window that
    // was just on page 2.
    for (const auto& [page, blue] : {std::pair{2.0, true}, std::pair{1.0, false}}) {
        row.loc = page;
        row.id = path + QString::number(page);  // a result the previews remember no page of
        window.present(path, row);
        ASSERT_TRUE(waitUntil([&] { return window.shownContent() == "picture"; }));
        const QColor colour = centre(window.shownPicture());
        // The comparison works both ways: page 2 must be blue, and page 1 must not be. The limits
        // leave room for small colour changes from rendering.
        EXPECT_EQ(colour.blue() > 200 && colour.red() < 60, blue) << page;
        window.close();
    }
}

// The panel's "com.tallowmere.toggleQuickLook" observer: a row id selects
// and previews that row, a path previews that file, nothing toggles.
TEST(QuickLookCoordinator, TheToggleNotificationPreviewsRowsFilesOrToggles)
{
    CoordinatorRig ql;
    PanelRig rig;
    rig.panel->setQuickLook(&ql.coordinator);
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.pdf"}));
    rig.clock.advance(0.2);
    // The panel listens on the default centre, not on the one inside the coordinator's rig, so the
    // notice has to be posted here.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const QString name = SearchPanelController::toggleQuickLookNotification();

    const ResultRow second = rig.panel->rows().at(1);
    center.post(name, {{SearchPanelController::toggleQuickLookRowKey(), second.id}});
    // Gives the event loop a turn before the checks, in case the observer passes its work on to
    // it.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.panel->selection(), second.id);
    ASSERT_TRUE(ql.coordinator.isVisible());
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/d/B.pdf"));

    // A path that is not among the results. It is previewed without a row, and the selection must
    // not change, as the user did not choose anything in the list.
    center.post(name, {{CoreNotifications::objectKey, QStringLiteral("/elsewhere/C.txt")}});
    QCoreApplication::processEvents();
    EXPECT_EQ(ql.panel->shown.back(), QStringLiteral("/elsewhere/C.txt"));
    EXPECT_FALSE(ql.coordinator.currentRow());
    EXPECT_EQ(rig.panel->selection(), second.id);  // the selection stays

    // A notice without a row or a path means toggle. The preview is open at this point, so it
    // closes.
    center.post(name, {});
    QCoreApplication::processEvents();
    EXPECT_FALSE(ql.coordinator.isVisible());
}

// The preview window goes with the panel, and a click into it does not
// count as leaving the panel.
TEST(QuickLookCoordinator, ThePreviewBelongsToThePanel)
{
    CoordinatorRig ql;
    PanelRig rig;
    rig.panel->setQuickLook(&ql.coordinator);
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png"}));
    rig.clock.advance(1.0);
    rig.panel->toggleQuickLook();
    ASSERT_TRUE(ql.coordinator.isVisible());

    // The preview window takes the keyboard: the panel stays.
    rig.window->key = false;
    // Says that the window which took the keyboard belongs to the panel. Without it, losing the
    // keyboard would count as a click elsewhere.
    rig.window->otherKeyRelated = true;
    rig.panel->panelResignedKey();
    // The decision is taken a turn after the keyboard was lost, when it is known which window got
    // it. Checking before this line would pass whatever the panel decides.
    rig.clock.turn();
    EXPECT_EQ(rig.window->fadeDone, nullptr);

    // A file dialog of the panel: the same, with the preview closed.
    ql.coordinator.closePanel();
    rig.window->otherKeyRelated = false;
    rig.window->fileDialogKey = true;
    rig.panel->panelResignedKey();
    rig.clock.turn();
    EXPECT_EQ(rig.window->fadeDone, nullptr);
    // Losing the whole application is a second way to be dismissed, and an open file dialog has to
    // hold that off as well.
    rig.panel->applicationResignedActive();
    EXPECT_EQ(rig.window->fadeDone, nullptr);

    // Hiding the panel closes a preview it opened.
    rig.window->fileDialogKey = false;
    rig.window->key = true;
    rig.panel->toggleQuickLook();
    ASSERT_TRUE(ql.coordinator.isVisible());
    // Hiding the panel directly also closes the preview, which would otherwise stay on the screen
    // without the list it belongs to.
    rig.panel->hide();
    EXPECT_FALSE(ql.coordinator.isVisible());
}

TEST(QuickLookMoment, PlacesOfRows)
{
    using State = QuickLookMoment::State;
    // A state is a key and a number the window understands. No state means that the window is left
    // where it opens by itself.
    struct Case {
        FileKind kind;
        SegmentKind segment;
        std::optional<double> loc;
        std::optional<State> state;
    };
    // Pages count from 1 in rows and from 0 in the state, so page 7 becomes 6, and 7.6 is cut to 7
    // first. Page 1 needs no move. For a video, 0.8 s is still treated as the start while 1 s is
    // not. The kind of file and of segment must both fit: a frame segment on an image gives
    // nothing.
    const Case cases[] = {
        {FileKind::pdf, SegmentKind::page, 1, std::nullopt},
        {FileKind::pdf, SegmentKind::page, 2, State{"CurrentPage", 1}},
        {FileKind::pdf, SegmentKind::page, 7, State{"CurrentPage", 6}},
        {FileKind::video, SegmentKind::frame, 0.5, std::nullopt},
        {FileKind::video, SegmentKind::frame, 0.8, std::nullopt},
        {FileKind::video, SegmentKind::frame, 1, State{"CurrentTime", 1}},
        {FileKind::video, SegmentKind::frame, 95.5, State{"CurrentTime", 95.5}},
        {FileKind::pdf, SegmentKind::pageImage, 7.6, State{"CurrentPage", 6}},
        {FileKind::audio, SegmentKind::audio, 75.5, State{"CurrentTime", 75.5}},
        {FileKind::audio, SegmentKind::chunk, 75.5, std::nullopt},  // a transcript chunk has no moment
        {FileKind::image, SegmentKind::frame, 9, std::nullopt},
    };
    for (const Case& c : cases) {
        ResultRow row = previewRow("/d/f", c.kind);
        row.segment = c.segment;
        row.loc = c.loc;
        // Each case has a place, so reading *c.loc for the message is allowed. A new case without
        // one would need another message.
        EXPECT_EQ(QuickLookMoment::displayState(row), c.state) << int(c.kind) << " at " << *c.loc;
    }
}

TEST(QuickLookMoment, TheWindowMovesTwiceOnlyWhileItStillShowsTheRow)
{
    TempFolder logFolder;
    // The log is sent to a temporary folder, so the file read below holds the lines of this test
    // and the count of 1 can be exact.
    AppLog::shared().open(logFolder.path());
    QStringList log;
    FakeQuickLookPanel panel(&log);
    QObject context;
    ResultRow row = previewRow("/d/deck.pdf", FileKind::pdf);
    row.segment = SegmentKind::page;
    row.loc = 7;
    const QuickLookMoment::State page7{"CurrentPage", 6};

    panel.present(row.url, row);
    // The two numbers are the delays of the two moves. The second repeats the first, in case the
    // document was not ready to turn its page yet. They are short here to keep the test quick.
    QuickLookMoment::show(row, panel, &context, 10, 20);
    ASSERT_TRUE(waitUntil([&] { return panel.states.size() == 2; }, 10000));
    EXPECT_EQ(panel.states.first(), page7);
    QFile file(AppLog::shared().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The move is made twice but written to the log once, and with the page as people count it: 7,
    // not 6.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("quick look: deck.pdf at p. 7")), 1);

    // Closed, or moved on to another file, or a later call came: nothing.
    panel.states.clear();
    // No events run between these calls, so no delay can end before the wait below. By then the
    // fake is visible and on the row's file again, and the last call, which has no row, must still
    // keep the earlier ones from moving it.
    panel.close();
    QuickLookMoment::show(row, panel, &context, 10, 20);
    panel.present("/d/other.pdf", std::nullopt);
    panel.present(row.url, row);
    panel.close();
    panel.visible = true;
    panel.shown << "/d/other.pdf";
    QuickLookMoment::show(row, panel, &context, 10, 20);
    panel.shown << row.url;
    QuickLookMoment::show(std::nullopt, panel, &context, 10, 20);  // supersedes the call before
    // A condition that is never true makes this a plain wait. 200 is ten times the later delay, so
    // a move that was still pending would have been made.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(panel.states.isEmpty());
}

TEST(QuickLookMoment, OnlyTheLaterOfTwoCallsActs)
{
    QStringList log;
    FakeQuickLookPanel panel(&log);
    QObject context;
    ResultRow first = previewRow("/d/deck.pdf", FileKind::pdf);
    first.segment = SegmentKind::page;
    first.loc = 7;
    ResultRow second = first;
    second.loc = 3;
    panel.present(first.url, first);
    // Much longer delays than before, so that the first call's moves are still pending when the
    // second call comes 30 later.
    QuickLookMoment::show(first, panel, &context, 300, 600);
    waitUntil([] { return false; }, 30);
    QuickLookMoment::show(second, panel, &context, 300, 600);
    ASSERT_TRUE(waitUntil([&] { return panel.states.size() == 2; }, 10000));
    // The first call's last move would have been due shortly before the second's, so this extra
    // wait makes sure that nothing else comes in late.
    waitUntil([] { return false; }, 150);
    // Page 3 gives the state 2, twice. A move left over from the first call would show up as 6.
    EXPECT_EQ(panel.states, (QList<QuickLookMoment::State>{{"CurrentPage", 2}, {"CurrentPage", 2}}));
}

TEST(QuickLookCoordinator, ShowingARowMovesTheWindowToItsPage)
{
    CoordinatorRig rig;
    ResultRow row = previewRow("/d/deck.pdf", FileKind::pdf);
    row.segment = SegmentKind::page;
    row.loc = 7;
    rig.coordinator.show(row);
    ASSERT_TRUE(rig.panel);
    EXPECT_TRUE(rig.panel->states.isEmpty());  // not before the file had time to open
    // Here the coordinator uses its own delays, which the test does not know, so it waits
    // generously for both moves.
    ASSERT_TRUE(waitUntil([&] { return rig.panel->states.size() == 2; }, 10000));
    EXPECT_EQ(rig.panel->states.first(), (QuickLookMoment::State{"CurrentPage", 6}));
}

// A video opens on its first picture, paused: the window is never a black
// box waiting for Play.
TEST(QuickLookWindow, AVideoShowsItsFirstPictureBeforePlay)
{
    TempFolder temp;
    const QString clip = MediaFixtures::video(temp.file("harbour.mp4"), 2, false);
    if (clip.isEmpty()) GTEST_SKIP() << "ffmpeg could not write the video";
    QuickLookWindow window;
    ResultRow row = previewRow(clip, FileKind::video);
    window.present(clip, row);
    // The kind of content is settled within present(), before any picture is decoded, so this
    // needs no waiting.
    ASSERT_EQ(window.shownContent(), QStringLiteral("media"));
    ASSERT_TRUE(waitUntil([&] { return !window.mediaView()->currentFrame().isNull(); }))
        << "the first picture arrives without Play";
    ASSERT_TRUE(window.mediaBackend());
    // A picture on the screen could also come from a running player, so the test checks that it is
    // not running.
    EXPECT_FALSE(window.mediaBackend()->isRunning()) << "and the video stays paused";
    window.close();
}

TEST(QuickLookWindow, TurnsToAPageAndPlaysRecordingsInItsOwnPlayer)
{
    TempFolder temp;
    const QString path = temp.file("seven.pdf");
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 1; page <= 7; ++page) {
            // The writer starts on a first page of its own. Asking for a new one before page 1
            // would leave an empty page in front and make eight in all.
            if (page > 1) writer.newPage();
            painter.fillRect(QRect(0, 0, writer.width(), writer.height()), page == 3 ? Qt::blue : Qt::red);
        }
    }
    QuickLookWindow window;
    ResultRow row = previewRow(path, FileKind::pdf);
    row.segment = SegmentKind::page;
    row.loc = 1;
    window.present(path, row);
    EXPECT_EQ(window.currentItemPath(), path);
    // There may be no picture view until the PDF has been read. Counting that as 0 pages lets the
    // wait below go on instead of reading through a null pointer.
    auto pages = [&] { return window.previewPicture() ? window.previewPicture()->totalPages() : 0; };
    ASSERT_TRUE(waitUntil([&] { return pages() == 7; }));
    // The state counts from 0, so 2 is the third page. The turn is made only once all seven pages
    // are known.
    window.setDisplayState(QStringLiteral("CurrentPage"), 2);
    EXPECT_EQ(window.previewPicture()->activePage(), 3);
    window.close();

    const QString sound = MediaFixtures::tone(temp.file("tone.wav"), 2);
    ASSERT_FALSE(sound.isEmpty());
    ResultRow audio = previewRow(sound, FileKind::audio);
    audio.segment = SegmentKind::audio;
    audio.loc = 1;
    window.present(sound, audio);
    EXPECT_EQ(window.shownContent(), QStringLiteral("media"));
    ASSERT_TRUE(window.mediaBackend());
    EXPECT_TRUE(window.mediaBackend()->isLoaded());
    // The view draws from the window's own player and not from one shared with the search panel's
    // rows.
    EXPECT_EQ(window.mediaView()->player(), window.mediaBackend());
    // Another file replaces it; a picture file shows no player.
    window.present(path, std::nullopt);
    EXPECT_NE(window.shownContent(), QStringLiteral("media"));
    // The player object stays when another file comes in, but its recording is unloaded, so no
    // sound runs on behind the PDF.
    EXPECT_FALSE(window.mediaBackend()->isLoaded());
    window.close();
}
