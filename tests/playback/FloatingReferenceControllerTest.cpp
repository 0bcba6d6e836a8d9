// The floating reference panel's controller: the video size rule, opening
// and reshaping the panel per kind, the presets, zoom and steps, fitting a
// video's shape, closing, and refusing results in cloaked folders.
#include "FloatingRig.h"
#include "playback/FloatingPanelPill.h"
#include "prefs/PrivacyMasker.h"
#include "playback/FloatingReferenceView.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

// Checks the controller's size and position arithmetic through its static functions, then the same
// rules on a panel opened in a FloatingRig. A result goes in through `show`, which opens the panel
// or reshapes the one already there; presets, steps and a video's ratio then change its frame.
// Changes run over time, so `finish` lets them end before a final frame is compared. Ratio and
// preset belong to the controller, and the ratio outlives the panel.
TEST(FloatingReferenceController, VideoSizeRule)
{
    struct Case {
        double width, ratio, visible, expectedWidth, expectedHeight;
    };
    // The height limit is 0.78 of the visible height, here 900 × 0.78 = 702. At 0.5625 a width of
    // 540 would need a height of 960, so the height becomes 702 and the width 702 × 0.5625 =
    // 394.875. In the last row 200 × 0.78 = 156 is raised to 260, which gives 260 × 16 / 9 =
    // 462.22.
    const Case cases[] = {
        {540, 16.0 / 9.0, 900, 540, 303.75},
        {540, 0.5625, 900, 394.875, 702},
        {100, 16.0 / 9.0, 900, 320, 180},      // landscape never under 320
        {3000, 16.0 / 9.0, 2000, 1400, 787.5}, // nor over 1400
        {540, 0.2, 900, 294.84, 702},          // the ratio is kept within 0.42 ... 2.6
        {720, 16.0 / 9.0, 200, 462.2222, 260}, // the height limit is at least 260
    };
    for (const Case& c : cases) {
        const QSizeF size = FloatingReferenceController::videoTargetSize(c.width, c.ratio, c.visible);
        EXPECT_NEAR(size.width(), c.expectedWidth, 0.01) << c.width << " " << c.ratio;
        EXPECT_NEAR(size.height(), c.expectedHeight, 0.01) << c.width << " " << c.ratio;
    }
}

TEST(FloatingReferenceController, OpensEachKindAtItsSizeCentredAndReshapesInPlace)
{
    FloatingRig r;
    r.controller->show(r.row(QStringLiteral("talk.mp4"), FileKind::video));
    ASSERT_TRUE(r.controller->panel());
    // 540 / (16 / 9) is 303.75, and the window takes whole pixels, hence 304.
    EXPECT_EQ(r.frame().size(), QSize(540, 304));
    EXPECT_EQ(r.frame().center(), QRect(0, 0, 1440, 900).center());
    EXPECT_EQ(r.controller->panel()->minimumSize(), QSize(320, 180));
    EXPECT_EQ(r.controller->panel()->maximumSize(), QSize(2560, 1440));
    ASSERT_TRUE(r.controller->activeRow());
    EXPECT_TRUE(r.controller->activeRow()->name == u"talk.mp4");

    // Another pin keeps the left and top edges and only changes the size.
    const QRect before = r.frame();
    // Kept to show that a pin of another kind reshapes the same panel object instead of opening a
    // second one.
    auto* panel = r.controller->panel();
    r.controller->show(r.row(QStringLiteral("notes.txt"), FileKind::doc));
    r.finish();
    EXPECT_EQ(r.controller->panel(), panel);
    EXPECT_EQ(r.frame(), QRect(before.topLeft(), QSize(440, 320)));
    // The size limits change with the kind. The video's minimum width of 320 would still fit these
    // notes, but its minimum height of 180 would let them shrink below the 200 they need.
    EXPECT_EQ(panel->minimumSize(), QSize(280, 200));
    r.controller->show(r.row(QStringLiteral("song.mp3"), FileKind::audio));
    r.finish();
    EXPECT_EQ(r.frame(), QRect(before.topLeft(), QSize(380, 112)));
    EXPECT_EQ(panel->minimumSize(), QSize(320, 104));
    // The view has to follow the pin as well as the frame does, so its row is read after two
    // changes of kind.
    auto* view = qobject_cast<FloatingReferenceView*>(panel->content());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->row().name, QStringLiteral("song.mp3"));
}

TEST(FloatingReferenceController, PresetsZoomAndSteps)
{
    FloatingRig r;
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::standard);
    struct Zoom {
        VideoPlayerSizePreset from, to;
    };
    // Zoom does not go back to where it came from: compact and standard go to large, large and
    // theater go to standard. Two zooms from compact therefore end at standard. No panel is open
    // yet, so the preset can change without one.
    for (const Zoom z : {Zoom{VideoPlayerSizePreset::compact, VideoPlayerSizePreset::large},
                         Zoom{VideoPlayerSizePreset::standard, VideoPlayerSizePreset::large},
                         Zoom{VideoPlayerSizePreset::large, VideoPlayerSizePreset::standard},
                         Zoom{VideoPlayerSizePreset::theater, VideoPlayerSizePreset::standard}}) {
        r.controller->setPresetSize(z.from);
        r.controller->toggleZoom();
        EXPECT_EQ(r.controller->activeSizePreset(), z.to);
    }
    // The text is the preset's full label, size included; text that matches no preset gives an
    // empty result.
    EXPECT_EQ(VideoPlayerSizePresets::fromText(QStringLiteral("Theater (920pt)")), VideoPlayerSizePreset::theater);
    EXPECT_FALSE(VideoPlayerSizePresets::fromText(QStringLiteral("Huge")));

    r.controller->show(r.row(QStringLiteral("talk.mp4"), FileKind::video));
    r.finish();
    const QRect start = r.frame();
    r.controller->setPresetSize(VideoPlayerSizePreset::large);
    r.finish();
    EXPECT_EQ(r.frame().size(), QSize(720, 405));
    EXPECT_EQ(r.frame().top(), start.top()) << "top edge kept";
    // Growing from 540 to 720 adds 90 on each side. The one point of slack is for whole-pixel
    // centres.
    EXPECT_NEAR(r.frame().center().x(), start.center().x(), 1) << "centred on the old frame";

    // Steps of 80 points within 320 ... 1400; the preset stays.
    r.controller->panel()->setGeometry(QRect(0, 100, 1380, 776));
    // 1380 + 80 = 1460 is cut to 1400, and the second step has nowhere left to go.
    r.controller->stepSize(true);
    r.finish();
    EXPECT_EQ(r.frame().width(), 1400);
    r.controller->stepSize(true);
    r.finish();
    EXPECT_EQ(r.frame().width(), 1400);
    // With the widget's own minimum at 0, the window would not stop at 320 by itself, so the lower
    // bound has to come from stepSize: 350 - 80 = 270 is raised to 320, and the height follows as
    // 320 × 9 / 16 = 180.
    r.controller->panel()->setMinimumSize(0, 0);
    r.controller->panel()->setGeometry(QRect(0, 100, 350, 197));
    r.controller->stepSize(false);
    r.finish();
    EXPECT_EQ(r.frame().width(), 320);
    EXPECT_EQ(r.frame().height(), 180);
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::large);
}

TEST(FloatingReferenceController, PresetResizeStaysOnTheScreen)
{
    // The visible area starts at 25 and ends at 1000 across and 725 down. For a frame too big to
    // fit, the left and top edges win: lining up the right edge of the 1200-wide one would put its
    // left at -200.
    const QRectF visible(0, 25, 1000, 700);
    // Wider than the visible frame: its left edge lands on the visible left edge.
    EXPECT_EQ(FloatingReferenceController::keptOnScreen(QRectF(-50, 100, 1200, 300), visible).left(), 0);
    // Taller: its top lands on the visible top.
    EXPECT_EQ(FloatingReferenceController::keptOnScreen(QRectF(10, 100, 400, 900), visible).top(), 25);
    // This one fits, so it is moved and not resized: 1000 - 400 = 600 across and 725 - 300 = 425
    // down.
    EXPECT_EQ(FloatingReferenceController::keptOnScreen(QRectF(800, 600, 400, 300), visible),
              QRectF(600, 425, 400, 300));

    // Without any screen the height limit is 702 and nothing is moved.
    FloatingRig none(std::nullopt);
    none.controller->show(none.row(QStringLiteral("talk.mp4"), FileKind::video));
    none.controller->panel()->setGeometry(QRect(5000, 5000, 540, 304));
    none.controller->setPresetSize(VideoPlayerSizePreset::large);
    none.finish();
    // The preset still centres on the old frame, (720 - 540) / 2 = 90 to the left, and the far-off
    // position is left alone as there is no visible area to bring it back to.
    EXPECT_EQ(none.frame(), QRect(5000 - 90, 5000, 720, 405));
}

TEST(FloatingReferenceController, FitsTheVideoShapeOfThePinnedVideoOnly)
{
    FloatingRig r(QRect(0, 0, 1600, 1000));
    const ResultRow video = r.row(QStringLiteral("talk.mp4"), FileKind::video);
    const ResultRow other = r.row(QStringLiteral("other.mp4"), FileKind::video);
    r.controller->adjustAspectRatio(0.5, video);  // no panel: ignored
    EXPECT_DOUBLE_EQ(r.controller->currentAspectRatio(), 16.0 / 9.0);

    r.controller->show(video);
    r.finish();
    // A ratio is taken from the pinned video alone, so one that arrives late for another file
    // cannot reshape the panel.
    r.controller->adjustAspectRatio(0.5, other);
    EXPECT_DOUBLE_EQ(r.controller->currentAspectRatio(), 16.0 / 9.0);

    // Portrait 0.5 on a 540-wide panel, screen 1000 high: 312 × 624.
    r.controller->adjustAspectRatio(0.5, video);
    r.finish();
    EXPECT_DOUBLE_EQ(r.controller->currentAspectRatio(), 0.5);
    EXPECT_EQ(r.frame().size(), QSize(312, 624));
    // The limits turn with the shape: a portrait video may be narrower than 320, and the greatest
    // height is 2560 / 0.5 = 5120.
    EXPECT_EQ(r.controller->panel()->minimumSize(), QSize(220, 260));
    EXPECT_EQ(r.controller->panel()->maximumSize(), QSize(2560, 5120));

    // The bounds 0.42 and 2.6 apply to the stored ratio too, and it changes at once, without
    // waiting for the resize to finish.
    r.controller->adjustAspectRatio(0.3, video);
    EXPECT_DOUBLE_EQ(r.controller->currentAspectRatio(), 0.42);
    r.controller->adjustAspectRatio(3.0, video);
    EXPECT_DOUBLE_EQ(r.controller->currentAspectRatio(), 2.6);

    // The next video opens with the remembered ratio.
    r.controller->close();
    r.finish();
    r.controller->show(video);
    // 2.6 was the last ratio set before closing, so the new panel opens 540 / 2.6 = 207.7, rounded
    // to 208, high.
    EXPECT_EQ(r.frame().size(), QSize(540, 208));
}

TEST(FloatingReferenceController, ClosingFadesOutAndForgets)
{
    FloatingRig r;
    r.controller->close();  // nothing to close
    EXPECT_FALSE(r.controller->panel());

    r.controller->show(r.row(QStringLiteral("shot.png"), FileKind::screenshot));
    // A QPointer turns null if the widget is deleted. It tells a panel the controller has let go
    // of, but which still exists, from one that is gone.
    QPointer<FloatingReferencePanel> panel = r.controller->panel();
    r.controller->close();
    EXPECT_TRUE(r.controller->isClosing());
    EXPECT_TRUE(r.controller->activeRow()) << "held until the fade ends";
    r.finish();
    EXPECT_FALSE(r.controller->panel());
    EXPECT_FALSE(r.controller->activeRow());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    // The fade has lowered the opacity, and it is put back once the window is hidden.
    EXPECT_DOUBLE_EQ(panel->windowOpacity(), 1.0);

    // A pin during the fade keeps the panel.
    r.controller->show(r.row(QStringLiteral("a.txt"), FileKind::doc));
    r.finish();
    auto* kept = r.controller->panel();
    r.controller->close();
    // Pinned while the fade is running, so `show` has to call the closing off. Were its end still
    // to run, it would hide the panel and drop the new row.
    r.controller->show(r.row(QStringLiteral("b.txt"), FileKind::doc));
    r.finish();
    EXPECT_EQ(r.controller->panel(), kept);
    ASSERT_TRUE(r.controller->activeRow());
    EXPECT_EQ(r.controller->activeRow()->name, QStringLiteral("b.txt"));
    EXPECT_TRUE(kept->isVisible());
}

TEST(FloatingReferenceController, RefusesCloakedFoldersAndClosesWhenTheShieldCloaksThePin)
{
    FloatingRig r;
    const ResultRow open = r.row(QStringLiteral("open.txt"), FileKind::doc);
    const ResultRow hidden = r.row(QStringLiteral("secret/plan.txt"), FileKind::doc);
    // The plan lies inside the cloaked folder and the open file outside it. Of the three settings,
    // isActive is the one switched later to cloak and uncloak.
    r.shield.setCloakedFolderPaths({r.folder.file(QStringLiteral("secret"))});
    r.shield.setHideGhostFolders(true);
    r.shield.setIsActive(true);

    r.controller->show(open);
    r.finish();
    const QRect frame = r.frame();
    QStringList announced;
    // Connected after the first pin, so the list holds what the refused one announces and nothing
    // earlier.
    QObject::connect(&r.toasts, &ToastManager::announced, [&](const QString& message) { announced << message; });
    r.controller->show(hidden);
    EXPECT_EQ(announced, QStringList{QStringLiteral("Cannot pin cloaked Ghost Folder reference")});
    EXPECT_EQ(r.controller->activeRow()->name, QStringLiteral("open.txt"));
    // A refusal changes nothing: the earlier pin and its frame both stay.
    EXPECT_EQ(r.frame(), frame);

    // Pinned while the shield was off, closed as soon as it comes on.
    r.shield.setIsActive(false);
    r.controller->show(hidden);
    r.finish();
    ASSERT_TRUE(r.controller->activeRow());
    r.shield.setIsActive(true);
    // Closing on the shield's account fades like any other, and the row is held until that ends,
    // hence the wait before the check.
    r.finish();
    EXPECT_FALSE(r.controller->activeRow());
}

TEST(FloatingReferenceController, StaysInViewWhileTheApplicationIsInactive)
{
    FloatingRig r;
    r.controller->show(r.row(QStringLiteral("notes.txt"), FileKind::doc));
    r.finish();
    // Sent by hand, as the test cannot switch to another application. Processing events afterwards
    // gives queued handlers their turn before the panel is looked at.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.controller->panel()->isVisible()) << "a reference panel is for working elsewhere";
    // The application object is shared by the tests in this process, so its listeners are told it
    // is active again.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
}

TEST(FloatingReferenceController, MinimisingCollapsesToAPillThatGivesThePanelBack)
{
    FloatingRig r;
    // The name contains an e-mail address, so that masking has something to change at the end of
    // the test.
    const QString name = QStringLiteral("call ann@example.com.mp4");
    r.controller->show(r.row(name, FileKind::video));
    r.finish();
    FloatingReferencePanel* panel = r.controller->panel();
    const QRect full = panel->geometry();

    r.controller->miniaturize();
    EXPECT_TRUE(panel->isMiniaturized());
    EXPECT_TRUE(panel->isVisible()) << "still on screen, never a window without a way back";
    // Collapsing shrinks the window itself and does not use the window system's minimised state.
    EXPECT_FALSE(panel->isMinimized());
    EXPECT_TRUE(panel->pill()->isVisible());
    EXPECT_FALSE(panel->content()->isVisible());
    EXPECT_EQ(panel->pill()->title(), name);
    EXPECT_EQ(panel->pos(), full.topLeft());
    EXPECT_LT(panel->height(), 40);
    // While collapsed, the rig's frame is the full one waiting to be restored and differs from the
    // panel's geometry, which is the pill's.
    EXPECT_EQ(r.frame(), full) << "the frame it comes back to";

    // Resizes asked for while collapsed wait for the restore.
    r.controller->setPresetSize(VideoPlayerSizePreset::large);
    EXPECT_LT(panel->height(), 40);
    // The preset has already changed the waiting frame, although the window is still as low as the
    // pill.
    EXPECT_EQ(r.frame().size(), QSize(720, 405));

    // Dragged elsewhere, then clicked: the panel comes back where the pill is.
    panel->move(panel->pos() + QPoint(30, 40));
    // Press and release at the same point make a click; with movement between them it would be a
    // drag.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 10), QPointF(20, 10), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(panel->pill(), &press);
    QApplication::sendEvent(panel->pill(), &release);
    EXPECT_FALSE(panel->isMiniaturized());
    EXPECT_FALSE(panel->pill()->isVisible());
    EXPECT_TRUE(panel->content()->isVisible());
    EXPECT_EQ(panel->size(), QSize(720, 405));
    // Across, the pill's 30 to the right and the 90 to the left from centring the wider preset add
    // up to -60. Down, the preset keeps the top edge, so the pill's 40 is all there is.
    EXPECT_EQ(panel->pos(), full.topLeft() + QPoint(30 - 90, 40)) << "the preset's move, then the pill's";
    // A height under 40 is possible only with the 180 minimum lifted, so the restore has to set
    // the limits again.
    EXPECT_EQ(panel->minimumSize(), QSize(320, 180));

    // The next pin restores a collapsed panel; the pill's title follows the shield.
    r.shield.setMaskTitles(true);
    // Collapsed before the shield comes on, so the title has to change on a pill already showing.
    r.controller->miniaturize();
    r.shield.setIsActive(true);
    EXPECT_EQ(panel->pill()->title(), PrivacyMasker::mask(name));
    // Guards the check above, which would also pass if masking returned the name unchanged.
    EXPECT_NE(panel->pill()->title(), name);
    r.shield.setIsActive(false);
    // A new pin must open the collapsed panel and also take the size and limits of its own kind,
    // not those of the video it replaces.
    r.controller->show(r.row(QStringLiteral("notes.txt"), FileKind::doc));
    r.finish();
    EXPECT_FALSE(panel->isMiniaturized());
    EXPECT_EQ(panel->size(), QSize(440, 320));
    EXPECT_EQ(panel->minimumSize(), QSize(280, 200));
    EXPECT_TRUE(panel->content()->isVisible());
}
