// The floating card's controller: the placement table on a 1440x875 screen
// (with and without the system thumbnail), a narrow screen and two screens;
// show, dismissal and hover re-arming with the timer fired by the test; a
// hide overtaken by a newer show; decoding and recognition results that
// arrive for a picture no longer on the card.
#include "ScreenshotRig.h"

#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"

#include <QSemaphore>

namespace {

using Controller = ScreenshotFloatingThumbnailController;
using P = ScreenshotHUDPosition;

// Checks the card's placement arithmetic with plain rectangles, then runs a controller against
// fake services and a shared state object. A show places the panel, arms the dismissal and lets
// decoding and recognition deliver into the state later. Two semaphores can hold those background
// calls back, so a test decides when a result arrives relative to a newer show. The dismissal
// timer is fired by hand and animations are finished on demand, which keeps the tests from waiting
// out real delays.
TEST(ScreenshotFloatingThumbnailPlacementTest, TableOnA1440By875Screen) {
    const QRect visible(0, 0, 1440, 875);
    struct Row {
        P position;
        bool native;
        QPoint corner;  // bottom-left, y upwards
    };
    // The card is 326 by 196 with a margin of 18, so the right-hand x is 1440 - 326 - 18 = 1096
    // and the top y is 875 - 196 - 18 = 661. Making room beside the system thumbnail takes another
    // 238 (1096 - 238 = 858), and sitting above it adds 160 (18 + 160 = 178). The stacked position
    // moves aside only when that thumbnail is on.
    const std::vector<Row> rows{
        {P::bottomRightStacked, false, {1096, 18}}, {P::bottomRightStacked, true, {858, 18}},
        {P::bottomRightBeside, false, {858, 18}},   {P::bottomRightAbove, false, {1096, 178}},
        {P::topRight, false, {1096, 661}},          {P::bottomLeft, false, {18, 18}},
    };
    // Turning y around uses the card's height too: a corner at 18 becomes 875 - 18 - 196 = 661,
    // and one at 661 becomes 18.
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.position));
        EXPECT_EQ(Controller::placement(row.position, row.native, visible), row.corner);
        // The window's top-left corner, y downwards.
        EXPECT_EQ(Controller::windowOrigin(row.position, row.native, visible),
                  QPoint(row.corner.x(), 875 - row.corner.y() - 196));
    }
    // Narrower than the card and its margins: the left margin wins.
    EXPECT_EQ(Controller::placement(P::bottomRightStacked, false, QRect(100, 0, 300, 875)).x(), 118);
    // Not tall enough either: the bottom margin wins.
    EXPECT_EQ(Controller::placement(P::topRight, false, QRect(0, 0, 300, 150)).y(), 18);
}

// A pointer on no screen falls back to the first in the list; an empty list gives no value, so a
// caller must check before dereferencing.
TEST(ScreenshotFloatingThumbnailPlacementTest, ScreenUnderThePointerElseTheMainOne) {
    const QList<Controller::Screen> screens{{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)},
                                            {QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1040)}};
    EXPECT_EQ(Controller::screenUnder(screens, QPoint(2000, 500))->frame, screens[1].frame);
    EXPECT_EQ(Controller::screenUnder(screens, QPoint(10, 10))->frame, screens[0].frame);
    EXPECT_EQ(Controller::screenUnder(screens, QPoint(-500, -500))->frame, screens[0].frame);
    EXPECT_FALSE(Controller::screenUnder({}, QPoint()).has_value());
    // Works in desktop coordinates: x is 3360 - 326 - 18 = 3016 and y is 826. The right edge is x
    // plus width; QRect::right() would give 3359, one less.
    EXPECT_EQ(Controller::windowOrigin(P::bottomRightStacked, false, screens[1].visibleFrame),
              QPoint(1440 + 1920 - 326 - 18, 1040 - 18 - 196));
}

// File names steer the fakes: "text" in the name gives recognised text and "kept" in the path
// makes the file permanent. The hold flags make a background call stop at its semaphore until the
// test releases it.
class ScreenshotCardTest : public ScreenshotRig {
protected:
    ScreenshotCardTest() {
        cardServices.isEnabled = [this] { return cardEnabled; };
        cardServices.position = [] { return P::bottomRightStacked; };
        cardServices.nativeThumbnailEnabled = [] { return false; };
        cardServices.decode = [this](const QString& path) {
            if (holdDecode) decodeGate.acquire();
            return QImage(path);
        };
        cardServices.recognizeText = [this](const QString& path) {
            if (holdRecognition) recognitionGate.acquire();
            // The count is raised by background calls and read by the test, so both sides take the
            // lock; recognitionCount does so for the reader.
            std::lock_guard guard(lock);
            ++recognitions;
            return QFileInfo(path).fileName().contains("text") ? QStringLiteral("Total 12.50") : QString();
        };
        cardServices.isPermanent = [](const QString& path) { return path.contains("kept"); };
        cardServices.recognitionAllowed = [this] { return recognitionAllowed; };
        cardServices.screens = [] {
            return QList<Controller::Screen>{{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 875)},
                                             {QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1080)}};
        };
        cardServices.cursor = [this] { return cursor; };
        cardServices.reduceMotion = [] { return false; };
        auto& actions = cardServices.actions;
        // Just the questions the card asks while being shown are answered; the tests with this
        // fixture trigger no copy, staging or trash action.
        actions.isStaged = [](const QString&) { return false; };
        actions.isPrivacyShieldActive = [] { return false; };
        actions.redactsText = [] { return false; };
        actions.blursPictures = [] { return false; };
        actions.strictCloaking = [] { return false; };
    }
    // Frees any call still held at a gate, even after a test has stopped early, then waits for the
    // pool. Without the release the wait would never end; without the wait a worker could use a
    // semaphore or the lock after it was destroyed.
    ~ScreenshotCardTest() override {
        decodeGate.release(100);
        recognitionGate.release(100);
        QThreadPool::globalInstance()->waitForDone();
    }
    int recognitionCount() {
        std::lock_guard guard(lock);
        return recognitions;
    }

    Controller::Services cardServices;
    ScreenshotFloatingThumbnailState state;
    bool cardEnabled = true;
    bool recognitionAllowed = true;
    bool holdDecode = false;
    bool holdRecognition = false;
    // Starts with no permits, so a held call blocks until a release.
    QSemaphore decodeGate;
    QSemaphore recognitionGate;
    int recognitions = 0;
    QPoint cursor{100, 100};
};

TEST_F(ScreenshotCardTest, SwitchedOffTheShowTouchesNothing) {
    cardEnabled = false;
    Controller controller(cardServices, state);
    controller.show(screenshot("Screenshot off.png"));
    // The panel is not created up front: with the card switched off there is none at all.
    EXPECT_EQ(controller.panel(), nullptr);
    EXPECT_TRUE(state.imageURL().isEmpty());
    EXPECT_FALSE(controller.isDismissArmed());
}

TEST_F(ScreenshotCardTest, ShowPlacesFadesInAndArmsTheDismissal) {
    Controller controller(cardServices, state);
    // The name contains both "kept" and "text", so this one file covers the permanent mark and the
    // recognised text.
    const QString path = screenshot("Screenshot kept text.png");
    controller.show(path);
    ASSERT_NE(controller.panel(), nullptr);
    EXPECT_TRUE(controller.panel()->isVisible());
    EXPECT_EQ(controller.panel()->size(), QSize(326, 196));
    EXPECT_EQ(controller.panel()->pos(), QPoint(1096, 875 - 18 - 196));
    EXPECT_DOUBLE_EQ(controller.panel()->targetOpacity(), 1.0);
    EXPECT_EQ(controller.dismissDelay(), 6.5);
    EXPECT_EQ(state.imageURL(), path);
    EXPECT_TRUE(state.isPermanent());
    // The picture and text come from background work, unlike the position and permanent mark
    // checked right after show.
    EXPECT_TRUE(eventually([&] { return !state.image().isNull() && state.ocrText().has_value(); }));
    EXPECT_EQ(state.image().size(), QSize(64, 48));
    EXPECT_EQ(state.ocrText(), QString("Total 12.50"));
    // Together these keep the card above other windows without taking the keyboard from the one in
    // use.
    const auto flags = controller.panel()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(controller.panel()->testAttribute(Qt::WA_ShowWithoutActivating));

    // The pointer moves to the second screen; the next show follows it.
    cursor = QPoint(2000, 500);
    // The same panel moves to x 3016 and y 1080 - 18 - 196 = 866, as this screen's visible area
    // has its full height.
    controller.show(screenshot("Screenshot second.png"));
    EXPECT_EQ(controller.panel()->pos(), QPoint(1440 + 1920 - 326 - 18, 1080 - 18 - 196));
}

TEST_F(ScreenshotCardTest, DismissalWaitsWhileHoveredAndHidesOnce) {
    Controller controller(cardServices, state);
    controller.show(screenshot("Screenshot hover.png"));
    state.setIsHovered(true);
    // Stands in for the timer running out. While hovered the card is not hidden but gets another 3
    // seconds; the same call after the pointer leaves starts the fade.
    controller.fireDismissTimer();
    EXPECT_EQ(controller.dismissDelay(), 3.0) << "re-armed while the pointer rests on the card";
    EXPECT_TRUE(controller.panel()->isVisible());
    state.setIsHovered(false);
    controller.fireDismissTimer();
    EXPECT_FALSE(controller.isDismissArmed());
    EXPECT_DOUBLE_EQ(controller.panel()->targetOpacity(), 0.0);
    int hides = 0;
    // Connected before the fade is finished, since hidden is emitted at its end.
    QObject::connect(&controller, &Controller::hidden, [&] { ++hides; });
    controller.panel()->finishAnimations();
    EXPECT_TRUE(eventually([&] { return !controller.panel()->isVisible(); }));
    // The window's opacity is back at 1 once hidden, so the fade leaves no transparent window
    // behind.
    EXPECT_DOUBLE_EQ(controller.panel()->windowOpacity(), 1.0);
    EXPECT_EQ(hides, 1);
    // A hide with nothing visible runs its completion at once.
    bool completed = false;
    // The completion has to run inside this call: the next line checks it without processing
    // events.
    controller.hide(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST_F(ScreenshotCardTest, HideWithSlideOutMovesRightAndANewerShowKeepsTheCard) {
    Controller controller(cardServices, state);
    controller.show(screenshot("Screenshot one.png"));
    controller.panel()->finishAnimations();
    // Read after the show animation has finished, so the slide of 56 is measured from the resting
    // place.
    const QPoint origin = controller.panel()->pos();
    bool completed = false;
    controller.hide(true, [&] { completed = true; });
    EXPECT_EQ(controller.panel()->slideTarget(), origin + QPoint(56, 0));
    // Arrives while the hide is still running. The older hide must not take the panel down when it
    // ends, and the dismissal starts afresh at 6.5 seconds.
    controller.show(screenshot("Screenshot two.png"));
    controller.panel()->finishAnimations();
    EXPECT_TRUE(eventually([&] { return !controller.panel()->isFading(); }));
    EXPECT_TRUE(controller.panel()->isVisible()) << "the overtaken hide leaves the newer card up";
    EXPECT_EQ(controller.dismissDelay(), 6.5);
}

// The first file is decoded and recognised in the background, while the second brings its own
// picture. One decode permit is therefore enough, but recognition needs two. The first file's name
// would yield text and the second's does not, so any text on the card would have come from the
// wrong file.
TEST_F(ScreenshotCardTest, LateResultsForAnEarlierPictureAreDropped) {
    holdDecode = true;
    holdRecognition = true;
    Controller controller(cardServices, state);
    const QString first = screenshot("Screenshot text first.png");
    controller.show(first);
    const QImage given(10, 10, QImage::Format_RGB32);
    const QString second = screenshot("Screenshot second.png");
    controller.show(second, given);
    decodeGate.release();
    recognitionGate.release(2);
    EXPECT_TRUE(eventually([&] { return recognitionCount() == 2; }));
    // The pool must finish and the event loop deliver its results before the checks; otherwise
    // they could pass merely because the late results had not arrived yet.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.imageURL(), second);
    EXPECT_EQ(state.image().size(), QSize(10, 10)) << "the first file's decode arrived late";
    EXPECT_FALSE(state.ocrText().has_value()) << "the first file's text is not this card's";
}

TEST_F(ScreenshotCardTest, OnBatteryRecognitionWaitsForTheFirstHover) {
    recognitionAllowed = false;
    Controller controller(cardServices, state);
    controller.show(screenshot("Screenshot text battery.png"));
    // Gives a recognition started by mistake the time to finish and be counted, so the zero below
    // means something.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(recognitionCount(), 0);
    state.setIsHovered(true);
    EXPECT_TRUE(eventually([&] { return state.ocrText() == QString("Total 12.50"); }));
}

} // namespace
