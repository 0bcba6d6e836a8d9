// The video surface's presses: a double click runs only its action, a drag
// with window dragging moves the window and reaches no control, a press that
// does not move reaches the controls; the same player with the same file is
// not handed over again, another file is; zooming only where it is allowed.
#include "playback/FramedPlaybackBackend.h"
#include "playback/PlayerView.h"
#include "support/PointerEvents.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A window holding one surface over an engine, whose mute button tells
// whether a press reached the controls.
struct SurfaceRig {
    // The view is a child of the window, which deletes it, so the rig keeps only a plain pointer.
    // It fills the window, and the window is shown before any event is sent.
    SurfaceRig()
    {
        window.setGeometry(200, 200, 480, 270);
        view = new PlayerView(&window);
        view->setGeometry(window.rect());
        view->setPlayer(&player);
        window.show();
    }
    // Read from the engine rather than from the view, so a flip shows that the press went through
    // the control to the player.
    bool muted() const { return player.isMuted; }
    QPointF muteButton() const { return view->rectOf(PlayerView::Control::mute).center(); }

    QWidget window;
    FramedPlaybackBackend player;
    PlayerView* view = nullptr;
};

} // namespace

TEST(PlayerViewTest, PressesDragsAndDoubleClicks)
{
    struct Case {
        const char* what;
        bool windowDrag;
        bool withDoubleClickAction;
        QEvent::Type last;    // the press that ends the gesture
        QPointF moveBy;       // pointer movement between press and release
        bool reachesControls;  // the mute button flips
        int doubleClicks;
        bool windowMoves;
    };
    // Each case starts on the mute button, so the click and the drag with window dragging on
    // differ only in the movement by (40, 25): without it the button flips, with it the window
    // moves and the button stays as it was.
    const Case cases[] = {
        {"click", false, false, QEvent::MouseButtonRelease, {0, 0}, true, 0, false},
        {"click, window drag on", true, false, QEvent::MouseButtonRelease, {0, 0}, true, 0, false},
        {"drag, window drag on", true, false, QEvent::MouseButtonRelease, {40, 25}, false, 0, true},
        {"double click with its action", true, true, QEvent::MouseButtonDblClick, {0, 0}, false, 1, false},
        {"double click without an action", false, false, QEvent::MouseButtonDblClick, {0, 0}, true, 0, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case, since a mute flag or window position left by the case before
        // would spoil the comparison.
        SurfaceRig rig;
        int doubles = 0;
        PlayerView::Settings settings;
        settings.allowsWindowDrag = c.windowDrag;
        if (c.withDoubleClickAction) settings.onDoubleClick = [&doubles] { ++doubles; };
        rig.view->configure(settings);
        const QPoint start = rig.window.pos();
        const QPointF at = rig.muteButton();
        // Taken once, before the window can move, so that the events of a drag are offset from the
        // same screen point.
        const QPointF global = rig.view->mapToGlobal(at);
        if (c.last == QEvent::MouseButtonDblClick) {
            // Sent alone: a press and release before it would flip the mute button by themselves,
            // and the result would no longer tell what the double click did.
            sendLeftButtonEvent(rig.view, QEvent::MouseButtonDblClick, at, global);
        } else {
            sendLeftButtonEvent(rig.view, QEvent::MouseButtonPress, at, global);
            if (!c.moveBy.isNull()) sendLeftButtonEvent(rig.view, QEvent::MouseMove, at + c.moveBy, global + c.moveBy);
            sendLeftButtonEvent(rig.view, QEvent::MouseButtonRelease, at + c.moveBy, global + c.moveBy);
        }
        EXPECT_EQ(rig.muted(), c.reachesControls) << c.what;
        EXPECT_EQ(doubles, c.doubleClicks) << c.what;
        EXPECT_EQ(rig.window.pos() != start, c.windowMoves) << c.what;
    }
}

TEST(PlayerViewTest, TheSamePlayerIsNotHandedOverAgain)
{
    PlayerView view;
    FramedPlaybackBackend first, second;
    view.setPlayer(&first);
    view.setPlayer(&first);
    EXPECT_EQ(view.playerAssignments(), 1);
    view.setPlayer(&second);
    EXPECT_EQ(view.playerAssignments(), 2);
    EXPECT_EQ(view.player(), &second);
    EXPECT_TRUE(second.outputTaken());
    EXPECT_FALSE(first.outputTaken()) << "the earlier player lets go of the surface";
    // Opening another file makes the view drop the engine by itself, so the next setPlayer()
    // counts as a new assignment although the pointer is the same.
    second.openAnother();
    EXPECT_EQ(view.player(), nullptr) << "the file shown is gone";
    view.setPlayer(&second);
    EXPECT_EQ(view.playerAssignments(), 3) << "the same engine with another file is handed over";
    EXPECT_TRUE(second.outputTaken());
    FakePlaybackBackend pictureless;
    view.setPlayer(&pictureless);
    EXPECT_EQ(view.player(), nullptr) << "an engine without pictures shows nothing";
    EXPECT_FALSE(second.outputTaken());
}

TEST(PlayerViewTest, ZoomsOnlyWhereAllowed)
{
    PlayerView view;
    view.resize(400, 300);
    auto wheel = [&](Qt::KeyboardModifiers modifiers, int notches) {
        // One wheel notch is 120 units of angle, so 3 notches give 360, and a negative count turns
        // the wheel back.
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel(Qt::ControlModifier, 3);
    EXPECT_EQ(view.magnification(), 1) << "not allowed";

    PlayerView::Settings settings;
    settings.allowsMagnification = true;
    view.configure(settings);
    wheel(Qt::NoModifier, 3);
    EXPECT_EQ(view.magnification(), 1) << "a plain wheel does not zoom";
    wheel(Qt::ControlModifier, 3);
    EXPECT_GT(view.magnification(), 1.4);
    // 40 notches overshoot the upper limit and 80 back overshoot the lower one, so both ends can
    // be compared exactly, with 4 and 1.
    wheel(Qt::ControlModifier, 40);
    EXPECT_EQ(view.magnification(), 4);
    wheel(Qt::ControlModifier, -80);
    EXPECT_EQ(view.magnification(), 1);

    // Zoomed in again first, because at magnification 1 the reset below could not be seen.
    wheel(Qt::ControlModifier, 3);
    settings.allowsMagnification = false;
    view.configure(settings);
    EXPECT_EQ(view.magnification(), 1) << "turning it off puts the picture back";
}
