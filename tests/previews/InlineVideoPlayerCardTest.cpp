// The preview pane's inline video card: it takes the picture's place while
// the shared inline player holds the video with a live player and gives it
// back when the player lets go; its moment chip and the top row that hides
// while the video plays; the still frame's message. The play button and the
// hover controls over a video's still, the still-frame copy (time, message,
// failure, a real clip) and Quick Look from the card.
#include "PreviewsFixture.h"

#include "components/Thumbnails.h"
#include "extract/MediaFixtures.h"
#include "prefs/CoreNotifications.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "previews/InlineVideoPlayerCard.h"
#include "previews/PreviewPane.h"
#include "previews/PlayButton.h"
#include "previews/PreviewPicture.h"
#include "previews/QuickLookCoordinator.h"
#include "playback/StillFrameCopy.h"
#include "previews/VideoStillControls.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Runs the event loop for at least the given time, so that timers and queued calls get their turn;
// a plain sleep would hold them up.
void wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

// The panes follow the shared player, so this test drives that one and not a player of its own.
// Tests that play something put in a fresh fake engine first and stop at the end, because the
// shared player outlives them.
TEST(InlineVideoPlayerCard, TakesThePicturesPlaceWhileTheSharedPlayerHoldsTheVideo)
{
    TempFolder folder;
    ResultRow row;
    row.url = row.id = folder.write(QStringLiteral("launch.mp4"), "x");
    row.name = QStringLiteral("launch.mp4");
    row.kind = FileKind::video;
    row.segment = SegmentKind::frame;
    // 3725 s is 1 h, 2 min and 5 s, the 1:02:05 in the chip's tooltip.
    row.loc = 3725;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());

    // Built before anything plays, so the card must appear through the player's change and not
    // through the pane's construction.
    PreviewPane pane(row, QSize(360, 220), false, [] {});
    EXPECT_FALSE(pane.videoCard());
    EXPECT_FALSE(pane.picture()->isHidden());

    playback.play(row, PlaybackOwner::studio);
    ASSERT_TRUE(pane.videoCard());
    EXPECT_TRUE(pane.picture()->isHidden());
    // Used only up to playback.stop() below, after which the pane has no card.
    InlineVideoPlayerCard* card = pane.videoCard();
    EXPECT_TRUE(card->hasMomentChip());
    ASSERT_TRUE(card->button(QStringLiteral("momentChip")));
    EXPECT_EQ(card->button(QStringLiteral("momentChip"))->toolTip(), QStringLiteral("Jump to matched moment (1:02:05)"));
    EXPECT_DOUBLE_EQ(card->topRowOpacity(), 0) << "hidden while playing";
    playback.pause();
    // The row fades in, so its opacity reaches 1 only after some turns of the event loop. The
    // check below reports a fade that never finished.
    waitUntil([&] { return card->topRowOpacity() == 1; });
    EXPECT_DOUBLE_EQ(card->topRowOpacity(), 1) << "shown once paused";

    // The chip seeks while the video is paused too.
    card->button(QStringLiteral("momentChip"))->click();
    EXPECT_DOUBLE_EQ(playback.time(), 3725);

    // Another moment of the same file is another result: the picture stays.
    ResultRow other = row;
    // Same file, but 10 s where the loaded row has 3725 s: the location is part of what makes a
    // row the current one.
    other.loc = 10;
    PreviewPane otherPane(other, QSize(360, 220), false, [] {});
    EXPECT_FALSE(otherPane.videoCard());

    playback.stop();
    EXPECT_FALSE(pane.videoCard());
    EXPECT_FALSE(pane.picture()->isHidden());

    // A recording playing keeps its audio card.
    ResultRow sound = row;
    sound.url = sound.id = folder.write(QStringLiteral("talk.m4a"), "x");
    // The kind decides here: the sound row is loaded and has a live player, yet its pane keeps the
    // picture.
    sound.kind = FileKind::audio;
    sound.segment = SegmentKind::audio;
    PreviewPane soundPane(sound, QSize(360, 220), false, [] {});
    playback.play(sound, PlaybackOwner::studio);
    EXPECT_FALSE(soundPane.videoCard());
    EXPECT_FALSE(soundPane.picture()->isHidden());
    playback.stop();

    // The stills the panes asked for finish before the folder goes.
    bool idle = false;
    // The folder is declared first and so destroyed last, after the panes. The loop below allows
    // 300 rounds of 20 ms, about 6 s, for the thumbnails to finish.
    Thumbnails::shared().whenIdle(5, [&idle] { idle = true; });
    for (int i = 0; i < 300 && !idle; ++i) wait(20);
}

TEST(InlineVideoPlayerCard, StillFrameMessages)
{
    struct Case {
        QSize pixels;
        QString label;
    };
    // A width of 3840 or a height of 2160 is enough for the 4K label. 3840×1600 passes by width,
    // 1920×2160 and 3839×2160 by height, and 3839×2159 misses both by one pixel. The time of 83 s
    // reads 1:23.
    for (const Case& c : {Case{QSize(3840, 1600), QStringLiteral("4K Still Frame (3840×1600)")},
                          Case{QSize(1920, 2160), QStringLiteral("4K Still Frame (1920×2160)")},
                          Case{QSize(3839, 2160), QStringLiteral("4K Still Frame (3839×2160)")},
                          Case{QSize(3839, 2159), QStringLiteral("Still Frame (3839×2159)")}})
        EXPECT_EQ(InlineVideoPlayerCard::stillFrameMessage(c.pixels, 83), QStringLiteral("Copied ") + c.label + QStringLiteral(" at 1:23"));
}

namespace {
// A video row whose path is also its id. Without a loc it has no matched moment; the path need not
// exist, which the missing-file case relies on.
ResultRow clipRow(const QString& path, std::optional<double> loc, SegmentKind segment = SegmentKind::frame)
{
    ResultRow row;
    row.url = row.id = path;
    row.name = QFileInfo(path).fileName();
    row.kind = FileKind::video;
    row.segment = segment;
    row.loc = loc;
    return row;
}
} // namespace

TEST(InlineVideoPlayerCard, MomentChipsAndPlayButtonTitles)
{
    TempFolder folder;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    struct Case {
        std::optional<double> loc;
        SegmentKind segment;
        std::optional<QString> chip;  // the chip's clock, none without a chip
        QString title;
    };
    // The chip and the title follow different rules. At 0 there is a title with a time but no
    // chip; at 0.4 there is a chip although its clock also reads 0:00, so the number counts and
    // not its text. The title also looks at the segment, the chip does not.
    const Case cases[] = {
        {{}, SegmentKind::frame, {}, QStringLiteral("Play")},
        {0, SegmentKind::frame, {}, QStringLiteral("Play from 0:00")},
        {0.4, SegmentKind::frame, QStringLiteral("0:00"), QStringLiteral("Play from 0:00")},
        {3725, SegmentKind::frame, QStringLiteral("1:02:05"), QStringLiteral("Play from 1:02:05")},
        // A transcript chunk has no moment, but its location still gets a chip.
        {42, SegmentKind::chunk, QStringLiteral("0:42"), QStringLiteral("Play")},
    };
    // One real file serves all the cases, as a missing one would leave the row without a player.
    const QString path = folder.write(QStringLiteral("clip.mp4"), "x");
    for (const Case& c : cases) {
        const ResultRow row = clipRow(path, c.loc, c.segment);
        EXPECT_EQ(PlayButton::title(row), c.title);
        playback.play(row, PlaybackOwner::studio);
        InlineVideoPlayerCard card(row, playback, nullptr, QSize(320, 200), false, [] {});
        QToolButton* chip = card.button(QStringLiteral("momentChip"));
        ASSERT_EQ(chip != nullptr, c.chip.has_value()) << c.title.toStdString();
        // Cases without a chip end here; the lines below read both the button and the expected
        // clock.
        if (!chip) continue;
        EXPECT_EQ(chip->toolTip(), QStringLiteral("Jump to matched moment (%1)").arg(*c.chip));
        // Moves the playhead away from every location in the table, so that only the chip's click
        // can bring it back.
        playback.seek(100);
        chip->click();
        // The seek goes to the exact location, 0.4 and not the 0:00 shown.
        EXPECT_DOUBLE_EQ(playback.time(), *c.loc);
    }
    playback.stop();
}

TEST(InlineVideoPlayerCard, ThePlayButtonStartsPausesResumesAndRetries)
{
    TempFolder folder;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    // The player owns the engine; this pointer only looks at its recorded calls and holds until
    // the next setBackend().
    auto* engine = static_cast<FakePlaybackBackend*>(playback.backend());
    const ResultRow row = clipRow(folder.write(QStringLiteral("clip.mp4"), "x"), 5);
    PlayButton button(row, playback);
    EXPECT_EQ(button.symbolName(), QStringLiteral("play.fill"));
    button.click();
    // The start is not complete when click() returns, so the event loop has to run. Pausing and
    // resuming below take effect at once.
    EXPECT_TRUE(waitUntil([&] { return playback.isPlaying(); }));
    EXPECT_EQ(playback.owner(), PlaybackOwner::studio);
    EXPECT_EQ(button.symbolName(), QStringLiteral("pause.fill"));
    button.click();  // playing: pauses
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(button.symbolName(), QStringLiteral("play.fill"));
    button.click();  // paused: resumes without loading again
    EXPECT_TRUE(playback.isPlaying());
    // One load over three clicks: the resume went on with the loaded file.
    EXPECT_EQ(engine->calls.count(QStringLiteral("load")), 1);

    // A missing file: the player keeps the row without a player; the next
    // press tries again.
    const ResultRow gone = clipRow(folder.file(QStringLiteral("gone.mp4")), 5);
    PlayButton missing(gone, playback);
    missing.click();
    EXPECT_TRUE(playback.isCurrent(gone));
    EXPECT_FALSE(playback.hasPlayer());
    // Being the current row is not enough for the card: it also needs a live player, so the still
    // stays in place after a failed load.
    EXPECT_FALSE(InlineVideoPlayerCard::applies(gone, playback));
    missing.click();  // tries again, with the same answer
    EXPECT_TRUE(playback.isCurrent(gone));
    EXPECT_EQ(playback.playbackError(), QStringLiteral("File not found"));
    EXPECT_EQ(missing.symbolName(), QStringLiteral("play.fill"));
    playback.stop();
}

TEST(InlineVideoPlayerCard, TheStillCarriesThePlayButtonAndHoverControls)
{
    TempFolder folder;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    const ResultRow video = clipRow(folder.write(QStringLiteral("clip.mp4"), "x"), 12);
    PreviewPicture picture(video, QSize(320, 200), false, [] {});
    picture.resize(320, 200);
    // Children count as visible only once their window is shown.
    picture.show();
    auto* play = picture.findChild<PlayButton*>();
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->isVisible());
    EXPECT_EQ(play->geometry().center(), picture.rect().center());
    QWidget* top = picture.findChild<QWidget*>(QStringLiteral("videoTopControls"));
    ASSERT_TRUE(top);
    auto* controls = picture.findChild<VideoStillControls*>();
    ASSERT_TRUE(controls);
    EXPECT_EQ(controls->button(QStringLiteral("popOut"))->toolTip(), QStringLiteral("Pop Out to Floating Window (Ctrl+P)"));
    EXPECT_EQ(controls->button(QStringLiteral("stillFrame"))->toolTip(),
              QStringLiteral("Copy Still Frame at Playhead (Ctrl+Shift+C)"));
    EXPECT_EQ(top->geometry().right(), picture.rect().right());
    // The controls exist from the start but are transparent until the pointer enters.
    EXPECT_DOUBLE_EQ(controls->topOpacity(), 0);
    // Enter and leave are sent straight to the picture, so the test does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&picture, &enter);
    // The fades are timed animations: on a loaded machine a frame can arrive late.
    EXPECT_TRUE(waitUntil([&] { return controls->topOpacity() == 1; }, 10000));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&picture, &leave);
    EXPECT_TRUE(waitUntil([&] { return controls->topOpacity() == 0; }, 10000));

    // A video without a moment still plays; a picture has none of it.
    ResultRow plain = video;
    // Without a location the row still counts as a video, so the controls stay; changing the kind
    // to image below removes them.
    plain.loc.reset();
    EXPECT_TRUE(VideoStillControls::appliesTo(plain));
    EXPECT_TRUE(VideoStillControls::hasTopControls(plain));
    ResultRow image = video;
    image.kind = FileKind::image;
    EXPECT_FALSE(VideoStillControls::appliesTo(image));
    EXPECT_FALSE(VideoStillControls::hasTopControls(image));

    bool idle = false;
    Thumbnails::shared().whenIdle(5, [&idle] { idle = true; });
    for (int i = 0; i < 300 && !idle; ++i) wait(20);
}

TEST(InlineVideoPlayerCard, StillFramesComeFromThePlayheadElseTheMoment)
{
    TempFolder folder;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    const ResultRow row = clipRow(folder.write(QStringLiteral("clip.mp4"), "x"), 75);
    ResultRow plain = row;
    plain.loc.reset();
    EXPECT_DOUBLE_EQ(StillFrameCopy::time(row, playback), 75);   // not loaded: its moment
    EXPECT_DOUBLE_EQ(StillFrameCopy::time(plain, playback), 0);  // nor a moment: 0
    playback.play(row, PlaybackOwner::studio);
    // 83 differs from the row's moment of 75, so the result shows which of the two was used.
    playback.seek(83);
    EXPECT_DOUBLE_EQ(StillFrameCopy::time(row, playback), 83);  // loaded: the playhead

    QStringList toasts;
    // The toast manager is shared and outlives this test, while the lambda refers to a local list,
    // so the connection is cut at the end.
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& text) { toasts << text; });
    MimePasteboard board;
    QList<double> asked;
    bool done = false;
    StillFrameCopy::copy(row, playback, false, &board,
                         [&asked](const QString&, double at, QString*) {
                             asked << at;
                             QImage frame(3840, 1600, QImage::Format_RGB32);
                             frame.fill(Qt::darkGreen);
                             return frame;
                         },
                         [&done] { done = true; });
    // The copy reports its end through the callback, so the board, the times and the toasts are
    // read only after it.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(asked, QList<double>{83});
    EXPECT_TRUE(board.types().contains(Pasteboard::pngType));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("Copied 4K Still Frame (3840×1600) at 1:23"));

    // A failed decode leaves the clipboard as it was.
    MimePasteboard untouched;
    // Gives the board some content first, to show that a failed copy neither replaces nor clears
    // it.
    untouched.writeObjects({QStringLiteral("kept")});
    done = false;
    StillFrameCopy::copy(row, playback, false, &untouched,
                         [](const QString&, double, QString* error) {
                             *error = QStringLiteral("no video track");
                             // A null image means failure, and the error text set above ends the
                             // toast.
                             return QImage();
                         },
                         [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(untouched.mimeData().text(), QStringLiteral("kept"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Frame grab failed: no video track"));
    QObject::disconnect(connection);
    playback.stop();
}

TEST(InlineVideoPlayerCard, AStillFrameOfARealClipIsTheExactFrameAtFullSize)
{
    TempFolder folder;
    const QString path = MediaFixtures::video(folder.file(QStringLiteral("clip.mp4")), 3, false, QStringLiteral("96x64"));
    // Stops here if the clip could not be made, since nothing below would mean anything without
    // it.
    ASSERT_FALSE(path.isEmpty());
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    // The row is never played, so the frame is taken at its moment. The clock in the toast cuts
    // 1.5 s down to 0:01 and does not round up.
    ResultRow row = clipRow(path, 1.5);
    QStringList toasts;
    auto connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                       [&](const QString& text) { toasts << text; });
    MimePasteboard board;
    bool done = false;
    // With an empty grabber the frame is decoded from the file itself, hence the longer wait
    // below. The toast must give the clip's own 96×64, not a preview size.
    StillFrameCopy::copy(row, playback, false, &board, {}, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("Copied Still Frame (96×64) at 0:01"));
    QObject::disconnect(connection);
}

TEST(InlineVideoPlayerCard, QuickLookFromTheCardPausesTheVideoAndKeepsTheCard)
{
    TempFolder folder;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());
    const ResultRow row = clipRow(folder.write(QStringLiteral("clip.mp4"), "x"), 12);
    PreviewPane pane(row, QSize(360, 220), false, [] {});
    playback.play(row, PlaybackOwner::studio);
    ASSERT_TRUE(waitUntil([&] { return pane.videoCard() && playback.isPlaying(); }));
    // Created after the video has started, just before the click, so that the list is about Quick
    // Look and not the start.
    PostedNotifications posted;
    pane.videoCard()->button(QStringLiteral("quickLook"))->click();
    EXPECT_FALSE(playback.isPlaying());
    // The video is paused and not stopped: a stop would have taken the card away.
    EXPECT_TRUE(pane.videoCard());
    EXPECT_EQ(QuickLookCoordinator::shared().currentURL(), row.url);
    const qsizetype pause = posted.names.indexOf(CoreNotifications::pauseFloatingPlayer);
    // indexOf gives -1 for a missing name. Without this check a stop at index 0 would match -1 + 1
    // and pass with no pause posted.
    ASSERT_GE(pause, 0);
    // The floating player's pause must come directly before the stop of all media.
    EXPECT_EQ(posted.names.indexOf(CoreNotifications::stopAllMediaPlayback), pause + 1);
    // The coordinator is shared, so the panel is closed here and does not stay open for later
    // tests.
    QuickLookCoordinator::shared().closePanel();
    playback.stop();
    bool idle = false;
    Thumbnails::shared().whenIdle(5, [&idle] { idle = true; });
    for (int i = 0; i < 300 && !idle; ++i) wait(20);
}
