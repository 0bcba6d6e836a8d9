// The floating panel's views offscreen: the window buttons and the drag
// area, the pin view per kind with its privacy rules, the video player's
// keys and top bar, and the sound capsule's texts and scrubber.
#include "FloatingRig.h"
#include "components/PlatformFlags.h"
#include "playback/FloatingAudioCapsuleView.h"
#include "playback/FloatingEqualizerView.h"
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferencePinView.h"
#include "playback/FloatingReferenceView.h"
#include "playback/FloatingVideoCoordinator.h"
#include "playback/FloatingVideoPlayerView.h"
#include "playback/WindowButtonsView.h"
#include "playback/WindowDragTouchArea.h"
#include "support/PointerEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Shows the row in the rig's panel and returns the body of the panel's root view as a View. The
// result is null when the row's kind produced another view class, which is why callers check it
// first. The panel itself is not checked, so the row must be one that brings a panel up.
template <typename View>
View* shown(FloatingRig& r, const ResultRow& row)
{
    r.controller->show(row);
    r.finish();
    auto* root = qobject_cast<FloatingReferenceView*>(r.controller->panel()->content());
    return root ? qobject_cast<View*>(root->body()) : nullptr;
}

// A menu's item titles, separators left out.
QStringList titlesOf(QMenu* menu)
{
    // Positions in this list differ from those in menu->actions() as soon as a separator comes
    // before an item.
    QStringList out;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) out << action->text();
    return out;
}

// "talk.mp4" pinned, matched at `moment`.
FloatingVideoPlayerView* pinnedVideo(FloatingRig& r, std::optional<double> moment = std::nullopt)
{
    // The moment is in seconds: 83 later reads as 1:23 in the menu. Without one the row carries no
    // match position.
    return shown<FloatingVideoPlayerView>(r, r.row(QStringLiteral("talk.mp4"), FileKind::video, moment, SegmentKind::frame));
}
} // namespace

TEST(FloatingChrome, WindowButtonsRunOnlyTheirOwnActions)
{
    int closes = 0, minimizes = 0;
    // Only two callbacks are given, so the zoom button has no action to run.
    WindowButtonsView lights([&] { ++closes; }, [&] { ++minimizes; });
    // Each button gets a full press and release at its centre. Final counts of one each also prove
    // that no button fired a neighbour's callback.
    for (auto button : {WindowButtonsView::Button::close, WindowButtonsView::Button::minimize,
                        WindowButtonsView::Button::zoom}) {
        const QPointF at = lights.rectOf(button).center();
        sendLeftButtonEvent(&lights, QEvent::MouseButtonPress, at, at);
        sendLeftButtonEvent(&lights, QEvent::MouseButtonRelease, at, at);
    }
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(minimizes, 1);  // the zoom dot without an action does nothing
    EXPECT_EQ(WindowButtonsView::toolTip(WindowButtonsView::Button::zoom), QStringLiteral("Toggle Size (Z)"));
    // As Linux window managers order them: close at the right end.
    EXPECT_LT(lights.rectOf(WindowButtonsView::Button::minimize).left(),
              lights.rectOf(WindowButtonsView::Button::zoom).left());
    // Together with the check above this fixes the order from left to right as minimize, zoom,
    // close.
    EXPECT_LT(lights.rectOf(WindowButtonsView::Button::zoom).left(),
              lights.rectOf(WindowButtonsView::Button::close).left());
}

TEST(FloatingChrome, DragAreaMovesTheWindowOrReportsClicks)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* area = new WindowDragTouchArea(&window);
    // The area fills the window, so a local point plus the window's position gives the global one:
    // (150, 100) in a window at (100, 100) is (250, 200).
    area->setGeometry(window.rect());
    window.show();
    int singles = 0, doubles = 0;
    area->onSingleClick = [&] { ++singles; };
    area->onDoubleClick = [&] { ++doubles; };

    const QPointF at(150, 100);
    sendLeftButtonEvent(area, QEvent::MouseButtonPress, at, QPointF(250, 200));
    sendLeftButtonEvent(area, QEvent::MouseButtonRelease, at, QPointF(250, 200));
    EXPECT_EQ(singles, 1);

    // The pointer travels from (250, 200) to (290, 230) on the screen, so the window should follow
    // by 40 and 30. The release ends the drag and must not reach onSingleClick.
    sendLeftButtonEvent(area, QEvent::MouseButtonPress, at, QPointF(250, 200));
    sendLeftButtonEvent(area, QEvent::MouseMove, QPointF(190, 130), QPointF(290, 230));
    sendLeftButtonEvent(area, QEvent::MouseButtonRelease, QPointF(190, 130), QPointF(290, 230));
    EXPECT_EQ(singles, 1) << "a drag is no click";
    // Measured from the starting position (100, 100), with 3 pixels of tolerance either way.
    const QPoint moved = window.pos() - QPoint(100, 100);
    EXPECT_NEAR(moved.x(), 40, 3);
    EXPECT_NEAR(moved.y(), 30, 3);

    // The global point has moved along with the window: local (150, 100) now lies at (290, 230).
    // The double click must not count as a single one as well.
    sendLeftButtonEvent(area, QEvent::MouseButtonDblClick, at, QPointF(290, 230));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 1);
}

TEST(FloatingPinView, LoadKeyAndFacePerKind)
{
    ResultRow pdf;
    pdf.url = QStringLiteral("/files/Report.PDF");
    pdf.kind = FileKind::pdf;
    pdf.segment = SegmentKind::page;
    pdf.loc = 3;
    // The key ends in the row's loc, here page 3, so two pages of one PDF load separately. The
    // path keeps its letter case.
    EXPECT_EQ(FloatingReferencePinView::loadKey(pdf), QStringLiteral("/files/Report.PDF:0.0:3"));
    ResultRow picture;
    picture.url = QStringLiteral("/files/cat.png");
    picture.kind = FileKind::image;
    // A row without a loc ends in 0.
    EXPECT_EQ(FloatingReferencePinView::loadKey(picture), QStringLiteral("/files/cat.png:0.0:0"));

    FloatingRig r;
    struct Case {
        QString name;
        FileKind kind;
        FloatingReferencePinView::Face face;
    };
    // Scan.PDF is passed as a plain document yet must start with the spinner, so the file
    // extension counts too, whatever its case. The text file of the same kind goes straight to the
    // card.
    for (const Case& c : {Case{QStringLiteral("Scan.PDF"), FileKind::doc, FloatingReferencePinView::Face::spinner},
                          Case{QStringLiteral("cat.png"), FileKind::image, FloatingReferencePinView::Face::spinner},
                          Case{QStringLiteral("main.cpp"), FileKind::code, FloatingReferencePinView::Face::codeLines},
                          Case{QStringLiteral("notes.txt"), FileKind::doc, FloatingReferencePinView::Face::documentCard}}) {
        // The root view is built directly, without a panel. The event loop is not run before the
        // face is read, so the check sees the face the view starts with.
        FloatingReferenceView root(r.row(c.name, c.kind), *r.controller, [] {});
        auto* pin = qobject_cast<FloatingReferencePinView*>(root.body());
        ASSERT_TRUE(pin) << c.name.toStdString();
        EXPECT_EQ(pin->face(), c.face) << c.name.toStdString();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Setting a picture must win over the spinner, the code lines and the card alike, so this
        // runs for every case.
        pin->setImage(picture);
        EXPECT_EQ(pin->face(), FloatingReferencePinView::Face::picture) << "a picture replaces any face";
    }
}

TEST(FloatingPinView, AFileThatGivesNoPictureEndsItsSpinnerWithACardThatSaysSo)
{
    // The rig's files hold one byte: neither a picture nor a PDF can be read.
    FloatingRig r;
    // One rig shows the three rows in turn, so the pin view is fetched again for each row.
    for (const auto& [name, kind] : {std::pair{QStringLiteral("damaged.jpg"), FileKind::image},
                                     std::pair{QStringLiteral("Capture.png"), FileKind::screenshot},
                                     std::pair{QStringLiteral("Scan.pdf"), FileKind::pdf}}) {
        auto* pin = shown<FloatingReferencePinView>(r, r.row(name, kind));
        ASSERT_TRUE(pin) << name.toStdString();
        // The load ends through the event loop, so the test has to wait here. Leaving the spinner
        // is checked apart from what replaces it, which tells a load that never ends from one that
        // ends on the wrong face.
        EXPECT_TRUE(FloatingRig::waitFor([pin] { return pin->face() != FloatingReferencePinView::Face::spinner; }))
            << name.toStdString() << ": still loading";
        EXPECT_EQ(pin->face(), FloatingReferencePinView::Face::documentCard) << name.toStdString();
        EXPECT_EQ(pin->displayExcerpt(), QStringLiteral("No preview: this file could not be read."))
            << name.toStdString();
    }
}

TEST(FloatingPinView, PrivacyRules)
{
    FloatingRig r;
    // Only the visual search switch is on here, with thumbnail blur off, so any blur seen in the
    // first half comes from that switch alone.
    r.shield.setIsActive(true);
    r.shield.setBlurThumbnails(false);
    r.shield.setHideVisualSearchPreviews(true);
    r.shield.setMaskTitles(false);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);

    FloatingReferenceView shotRoot(r.row(QStringLiteral("shot.png"), FileKind::screenshot), *r.controller, [] {});
    auto* shot = qobject_cast<FloatingReferencePinView*>(shotRoot.body());
    // The screenshot gets a real picture first, so the blur and the cloak card are checked with
    // something to cover.
    shot->setImage(picture);
    EXPECT_TRUE(shot->shouldBlur());
    EXPECT_DOUBLE_EQ(shot->blurRadius(), 22);
    EXPECT_TRUE(shot->isCloakCardShown());

    FloatingReferenceView docRoot(r.row(QStringLiteral("notes.txt"), FileKind::doc), *r.controller, [] {});
    auto* doc = qobject_cast<FloatingReferencePinView*>(docRoot.body());
    EXPECT_FALSE(doc->shouldBlur()) << "only pictures are cloaked by the visual switch";
    EXPECT_DOUBLE_EQ(doc->blurRadius(), 0);

    // The document view already exists at this point, so it has to follow a switch that changes
    // later. Thumbnail blur uses radius 18, while the screenshot above had 22 from the visual
    // search switch.
    r.shield.setBlurThumbnails(true);
    EXPECT_TRUE(doc->shouldBlur());
    EXPECT_DOUBLE_EQ(doc->blurRadius(), 18);

    // Reveal stays until the shield is switched off and on again.
    docRoot.setRevealed(true);
    EXPECT_FALSE(doc->shouldBlur());
    // Two calls are needed: the reveal is dropped over a full off and on cycle, after which the
    // blur returns.
    r.shield.setIsActive(false);
    r.shield.setIsActive(true);
    EXPECT_FALSE(docRoot.isRevealed());
    EXPECT_TRUE(doc->shouldBlur());

    r.shield.setMaskTitles(false);
    // The shield is active and the body is blurred, yet the title stays readable, because masking
    // titles is a switch of its own.
    EXPECT_EQ(doc->displayTitle(), QStringLiteral("notes.txt"));
}

TEST(FloatingPinView, OpensOnDoubleClickAndZoomsFromItsLights)
{
    FloatingRig r;
    auto* pin = shown<FloatingReferencePinView>(r, r.row(QStringLiteral("notes.txt"), FileKind::doc));
    ASSERT_TRUE(pin);
    const QPointF at(100, 100);
    // A press and release alone is a single click, so the list of opened files must still be empty
    // after it. The rig only records paths; nothing is launched.
    sendLeftButtonEvent(pin->dragArea(), QEvent::MouseButtonPress, at, at);
    sendLeftButtonEvent(pin->dragArea(), QEvent::MouseButtonRelease, at, at);
    EXPECT_TRUE(r.opened.isEmpty()) << "a single click opens nothing";
    sendLeftButtonEvent(pin->dragArea(), QEvent::MouseButtonDblClick, at, at);
    EXPECT_EQ(r.opened.size(), 1);
    // The button takes the same route as the double click, so the count goes from 1 to 2.
    pin->openButton()->click();
    EXPECT_EQ(r.opened.size(), 2);

    // Starting from theater shows that zoom returns to standard from a size other than large.
    r.controller->setPresetSize(VideoPlayerSizePreset::theater);
    const QPointF zoom = pin->windowButtons()->rectOf(WindowButtonsView::Button::zoom).center();
    sendLeftButtonEvent(pin->windowButtons(), QEvent::MouseButtonPress, zoom, zoom);
    sendLeftButtonEvent(pin->windowButtons(), QEvent::MouseButtonRelease, zoom, zoom);
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::standard);
}

TEST(FloatingVideoPlayer, KeysTopBarAndMenu)
{
    FloatingRig r;
    auto* video = pinnedVideo(r, 83);
    ASSERT_TRUE(video);
    FloatingPlayerModel& model = video->model();
    EXPECT_TRUE(model.isPlaying());
    EXPECT_TRUE(video->hasMomentChip());

    // handleKey returns true when it used the key and false when the key should go on to others.
    // From the standard size, Z goes to large.
    EXPECT_TRUE(video->handleKey(Qt::Key_Z, Qt::NoModifier));
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::large);
    EXPECT_FALSE(video->handleKey(Qt::Key_Z, Qt::ShiftModifier));
    EXPECT_FALSE(video->handleKey(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_FALSE(video->handleKey(Qt::Key_Equal, Qt::NoModifier));
    // Read after the zoom so the next step is measured from the large size. One step adds 80
    // pixels and the width stops at 1400: 720 would become 800.
    const int width = r.frame().width();
    EXPECT_TRUE(video->handleKey(Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier));
    r.finish();
    EXPECT_EQ(r.frame().width(), std::min(1400, width + 80));
    EXPECT_TRUE(video->handleKey(Qt::Key_Return, Qt::ControlModifier));
    EXPECT_EQ(r.revealed.size(), 1);

    // Keys reach the view from any of the application's windows, but a text
    // field keeps its own.
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    field->setFocus();
    // The event carries the text as well as the key, because a line edit inserts an event's text.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(field, &space);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(field->text(), QStringLiteral(" "));
    // The focus has to leave the field first, or the field would keep the second Space too.
    field->clearFocus();
    other.setFocus();
    QKeyEvent space2(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&other, &space2);
    EXPECT_FALSE(model.isPlaying()) << "Space from another window pauses the floating video";

    // The sound and picture are paused at the match, 83 seconds, and Left goes back 5 to 78.
    EXPECT_TRUE(video->handleKey(Qt::Key_Left, Qt::NoModifier));
    EXPECT_DOUBLE_EQ(model.time(), 78);
    EXPECT_TRUE(video->isChromeVisible()) << "paused: the top bar shows";

    // The caller owns this menu and deletes it below.
    QMenu* menu = video->coordinator().buildActionMenu();
    ASSERT_GE(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Jump to Match (1:23)"));
    // Hours appear only when needed: 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the
    // minutes are then padded to two digits.
    EXPECT_EQ(FloatingVideoCoordinator::jumpTitle(3725), QStringLiteral("Jump to Match (1:02:05)"));
    QStringList ticked;
    for (QAction* action : menu->actions())
        if (action->isChecked()) ticked << action->text();
    // Z chose large earlier and the wider step did not clear it, so exactly that one item is
    // ticked.
    EXPECT_EQ(ticked, QStringList{QStringLiteral("Large (720 px)")});
    // Both menus name the widths in this desktop's unit; the action menu's
    // items still carry the stored name the controller reads back.
    const QStringList sizes{QStringLiteral("Compact (400 px)"), QStringLiteral("Standard (540 px)"),
                            QStringLiteral("Large (720 px)"), QStringLiteral("Theater (920 px)")};
    // The jump item holds position 0 here, so the sizes start at 1. The options menu has no such
    // item in front and its sizes start at 0.
    EXPECT_EQ(titlesOf(menu).mid(1, 4), sizes);
    // Large is at 3 among the titles but at 4 here, since actions() also counts the separator
    // after the jump item. Changing the shown unit must leave this stored name alone.
    EXPECT_EQ(menu->actions().at(4)->data().toString(), QStringLiteral("Large (720pt)"));
    EXPECT_EQ(titlesOf(video->optionsMenu()).mid(0, 4), sizes);
    QStringList titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles.mid(5), (QStringList{QStringLiteral("Toggle Zoom"), QStringLiteral("Copy Still Frame"),
                                          QStringLiteral("Show in File Manager"), QStringLiteral("Open in Default App")}));
    delete menu;

    // Escape comes last because it closes the panel; nothing after it may use video or model.
    EXPECT_TRUE(video->handleKey(Qt::Key_Escape, Qt::NoModifier));
    r.finish();
    EXPECT_FALSE(r.controller->panel());
}

TEST(FloatingAudioCapsule, TextsScrubberAndShield)
{
    FloatingRig r;
    auto* capsule = shown<FloatingAudioCapsuleView>(r, r.row(QStringLiteral("song.mp3"), FileKind::audio));
    ASSERT_TRUE(capsule);
    // The engine has not reported a length yet, so the total shows dashes.
    EXPECT_EQ(capsule->timeText(), QStringLiteral("0:00 / --:--"));
    EXPECT_EQ(FloatingAudioCapsuleView::speedLabel(1), QStringLiteral("1x"));
    // The label keeps one decimal and 1.25 is not rounded up to 1.3.
    EXPECT_EQ(FloatingAudioCapsuleView::speedLabel(1.25), QStringLiteral("1.2x"));
    EXPECT_EQ(FloatingAudioCapsuleView::speedLabel(1.5), QStringLiteral("1.5x"));
    // The row has no match position, so there is no chip and its rectangle is null.
    EXPECT_TRUE(capsule->rectOf(FloatingAudioCapsuleView::Control::momentChip).isNull());
    // The title begins with U+200E, the left-to-right mark. It is invisible, but a comparison with
    // the bare file name would fail.
    EXPECT_EQ(capsule->displayTitle(), QString(QChar(0x200E)) + QStringLiteral("song.mp3"));

    // The test plays the engine's part and reports 75 seconds, which must reach the text as 1:15.
    r.engine->durationFound(75);
    EXPECT_EQ(capsule->timeText(), QStringLiteral("0:00 / 1:15"));
    const QRectF scrub = capsule->rectOf(FloatingAudioCapsuleView::Control::scrubber);
    // A point 40 percent along the scrubber stands for 75 × 0.4 = 30 seconds.
    const QPointF mid(scrub.left() + scrub.width() * 0.4, scrub.center().y());
    // Earlier seeks are dropped so that the list holds only what this drag causes.
    r.engine->seeks.clear();
    sendLeftButtonEvent(capsule, QEvent::MouseButtonPress, mid, capsule->mapToGlobal(mid));
    // The pointer goes 30 pixels past the right end, and the time must stop at the full 1:15. The
    // global point is left unchanged, so only the local one can account for the result.
    sendLeftButtonEvent(capsule, QEvent::MouseMove, QPointF(scrub.right() + 30, mid.y()), capsule->mapToGlobal(mid));
    EXPECT_TRUE(capsule->isDraggingScrubber());
    EXPECT_EQ(capsule->timeText(), QStringLiteral("1:15 / 1:15"));
    // Dragging changes only the shown time. The engine gets a single seek, on release, for the
    // place where the button came up.
    EXPECT_TRUE(r.engine->seeks.isEmpty());
    sendLeftButtonEvent(capsule, QEvent::MouseButtonRelease, mid, capsule->mapToGlobal(mid));
    EXPECT_EQ(r.engine->seeks, QList<double>{30});

    EXPECT_TRUE(capsule->model().isPlaying());
    r.shield.setIsActive(true);
    EXPECT_FALSE(capsule->model().isPlaying()) << "the shield coming on pauses the sound";
}

TEST(FloatingVideoPlayer, KeyTable)
{
    FloatingRig r;
    auto* video = pinnedVideo(r, 60);
    ASSERT_TRUE(video);
    FloatingPlayerModel& model = video->model();
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool consumed;
        quint32 keycode = 0;  // the X keycode, 0 when the event has none
    };
    // The rows run in order on one video, so their effects add up and the checks after the loop
    // depend on the whole table. Adding, removing or moving a row can change those results. Caps
    // Lock sets no modifier, so only the capital in the text tells it apart. A keycode other than
    // 0 decides over the key name: 52 zooms even as W, and 25 does not even as Z.
    const Case cases[] = {
        {"Z zooms", Qt::Key_Z, none, QStringLiteral("z"), true},
        {"Shift+Z is a letter", Qt::Key_Z, Qt::ShiftModifier, QStringLiteral("Z"), false},
        {"Caps Lock Z is a letter", Qt::Key_Z, none, QStringLiteral("Z"), false},
        {"Ctrl+Z is passed on", Qt::Key_Z, ctrl, QString(), false},
        {"Z with the keypad flag is passed on", Qt::Key_Z, Qt::KeypadModifier, QStringLiteral("z"), false},
        {"= alone is typed", Qt::Key_Equal, none, QStringLiteral("="), false},
        {"Ctrl+= enlarges", Qt::Key_Equal, ctrl, QString(), true},
        {"Ctrl+Shift+= enlarges too", Qt::Key_Plus, ctrl | Qt::ShiftModifier, QString(), true},
        {"keypad Ctrl++ enlarges", Qt::Key_Plus, ctrl | Qt::KeypadModifier, QString(), true},
        {"- alone is typed", Qt::Key_Minus, none, QStringLiteral("-"), false},
        {"Ctrl+- shrinks", Qt::Key_Minus, ctrl, QString(), true},
        {"Ctrl+keypad - shrinks", Qt::Key_Minus, ctrl | Qt::KeypadModifier, QString(), true},
        {"the key left of X zooms whatever the layout calls it", Qt::Key_W, none, QStringLiteral("w"), true, 52},
        {"...but not with Caps Lock on", Qt::Key_W, none, QStringLiteral("W"), false, 52},
        {"a Z typed on another key is no zoom", Qt::Key_Z, none, QStringLiteral("z"), false, 25},
        {"Return alone is passed on", Qt::Key_Return, none, QString(), false},
        {"Ctrl+Return reveals", Qt::Key_Return, ctrl, QString(), true},
        {"Ctrl+keypad Enter reveals", Qt::Key_Enter, ctrl | Qt::KeypadModifier, QString(), true},
        {"M mutes", Qt::Key_M, none, QStringLiteral("m"), true},
        {"Shift+M mutes", Qt::Key_M, Qt::ShiftModifier, QStringLiteral("M"), true},
        {"Space plays or pauses", Qt::Key_Space, none, QStringLiteral(" "), true},
        {"Left skips back", Qt::Key_Left, none, QString(), true},
        {"Right skips on", Qt::Key_Right, Qt::ShiftModifier, QString(), true},
        {"other keys pass", Qt::Key_A, none, QStringLiteral("a"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(video->handleKey(c.key, c.modifiers, c.text, c.keycode), c.consumed) << c.what;
    // Ctrl+Return and Ctrl+keypad Enter each reveal the file once; Return alone adds nothing.
    EXPECT_EQ(r.revealed.size(), 2);
    EXPECT_FALSE(model.isMuted()) << "M and Shift+M: muted and back";
    EXPECT_FALSE(model.isPlaying()) << "Space paused";
    EXPECT_DOUBLE_EQ(model.time(), 60) << "back 5 s and on 5 s";
    // Only the first Z row and the lower-case row with keycode 52 zoom: to large, then back to
    // standard.
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::standard) << "zoomed twice";
}

TEST(FloatingVideoPlayer, KeysLeaveTextFieldsOfOtherWindowsAlone)
{
    FloatingRig r;
    auto* video = pinnedVideo(r, 60);
    ASSERT_TRUE(video);
    FloatingPlayerModel& model = video->model();
    QWidget other;
    auto* field = new QLineEdit(&other);
    auto* button = new QToolButton(&other);
    other.show();
    // Making the other window active matters, since the answers for its field differ once the
    // floating panel is the active window.
    QApplication::setActiveWindow(&other);

    // Which keyboard owner hands its keys to the floating video.
    EXPECT_TRUE(video->takesKeysFrom(nullptr)) << "nothing has the keyboard";
    EXPECT_FALSE(video->takesKeysFrom(field)) << "a text field in another window";
    EXPECT_TRUE(video->takesKeysFrom(button)) << "a button in another window";

    // Typed into the field: Z, a space and the arrows stay the field's.
    field->setFocus();
    // The events go through QApplication, as real typing does, instead of straight to handleKey,
    // so the test covers who gets the key first.
    for (const auto& [key, text] : {std::pair{Qt::Key_Z, QStringLiteral("z")}, std::pair{Qt::Key_Space, QStringLiteral(" ")}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    }
    // Left carries no text and only moves the field's cursor. Had the video taken it, the time
    // would be 55 instead of 60.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(field, &left);
    EXPECT_EQ(field->text(), QStringLiteral("z "));
    EXPECT_TRUE(model.isPlaying());
    EXPECT_DOUBLE_EQ(model.time(), 60);
    EXPECT_EQ(r.controller->activeSizePreset(), VideoPlayerSizePreset::standard);

    // With the floating panel active, even that field's window is no bar.
    QApplication::setActiveWindow(r.controller->panel());
    EXPECT_TRUE(video->takesKeysFrom(field));

    // Collapsed to its pill, the video hands every key back.
    QApplication::setActiveWindow(&other);
    // The button would normally hand its keys to the video, as checked above, so the collapse is
    // the only thing left that can stop Space from pausing. The model is read afterwards, so
    // collapsing must keep the video view alive.
    button->setFocus();
    r.controller->miniaturize();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &space);
    EXPECT_TRUE(model.isPlaying()) << "no key monitor while collapsed";
}

TEST(FloatingVideoPlayer, ShieldBlursOnlyWithBlurThumbnailsButAlwaysPauses)
{
    struct Case {
        bool blurThumbnails;
        bool blurred;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Each case gets a fresh rig, because the shield switches and the reveal would otherwise
        // carry over.
        FloatingRig r;
        r.shield.setBlurThumbnails(c.blurThumbnails);
        auto* video = pinnedVideo(r);
        ASSERT_TRUE(video);
        EXPECT_TRUE(video->model().isPlaying());
        // The video is playing when the shield comes on, and it must pause in both cases, whether
        // or not a blur covers it.
        r.shield.setIsActive(true);
        EXPECT_FALSE(video->model().isPlaying()) << "switching the shield on pauses";
        EXPECT_EQ(video->shouldBlur(), c.blurred);
        EXPECT_EQ(video->isCloakCardShown(), c.blurred);
        auto* root = qobject_cast<FloatingReferenceView*>(r.controller->panel()->content());
        // The reveal is asked for on the video but recorded on the root view. In the case without
        // blur, the two checks below simply stay false.
        video->reveal();
        EXPECT_TRUE(root->isRevealed()) << "the reveal belongs to the panel's root view";
        EXPECT_FALSE(video->shouldBlur());
        EXPECT_FALSE(video->isCloakCardShown());
    }
}

TEST(FloatingAudioCapsule, SpeedChipCyclesBackToOneAndEqualiserRules)
{
    FloatingRig r;
    auto* capsule = shown<FloatingAudioCapsuleView>(r, r.row(QStringLiteral("song.mp3"), FileKind::audio));
    ASSERT_TRUE(capsule);
    // The point is worked out once for all four clicks, so the chip has to stay under it while its
    // label changes.
    const QPointF speed = capsule->rectOf(FloatingAudioCapsuleView::Control::speed).center();
    QStringList labels;
    // Four clicks make a full round: 1.25, 1.5, 2 and back to 1. The first shows as 1.2x because
    // the label has one decimal.
    for (int i = 0; i < 4; ++i) {
        sendLeftButtonEvent(capsule, QEvent::MouseButtonPress, speed, capsule->mapToGlobal(speed));
        sendLeftButtonEvent(capsule, QEvent::MouseButtonRelease, speed, capsule->mapToGlobal(speed));
        labels << FloatingAudioCapsuleView::speedLabel(capsule->model().playbackRate());
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1.2x"), QStringLiteral("1.5x"), QStringLiteral("2x"), QStringLiteral("1x")}));
    EXPECT_DOUBLE_EQ(r.engine->rate, 1) << "each click changes a playing sound's speed at once";

    // Playing shows the bars, paused the note; under reduce motion they stand still.
    FloatingEqualizerView* bars = capsule->equalizer();
    EXPECT_TRUE(bars->isVisible());
    EXPECT_TRUE(bars->isLive());
    capsule->model().togglePlayPause();
    EXPECT_FALSE(bars->isVisible());
    // Set while the sound is paused, so the next start must already use the still bars.
    PlatformFlags::shared().setReduceMotion(true);
    capsule->model().togglePlayPause();
    EXPECT_TRUE(bars->isVisible());
    EXPECT_FALSE(bars->isLive());
    EXPECT_EQ(bars->barHeights(), FloatingEqualizerView::stillHeights());
    EXPECT_EQ(FloatingEqualizerView::stillHeights(), (QList<double>{7, 14, 9, 12}));
    // The flags are shared by the whole process, so this has to be put back or later tests would
    // run with reduced motion. It also shows that bars already on screen start moving again
    // without a new play command.
    PlatformFlags::shared().setReduceMotion(false);
    EXPECT_TRUE(bars->isLive());
}
