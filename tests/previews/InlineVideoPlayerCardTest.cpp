// The preview pane's inline video card: it takes the picture's place while
// the shared inline player holds the video with a live player and gives it
// back when the player lets go; its moment chip and the top row that hides
// while the video plays; the still frame's message.
#include "components/Thumbnails.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "previews/InlineVideoPlayerCard.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
void wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

TEST(InlineVideoPlayerCard, TakesThePicturesPlaceWhileTheSharedPlayerHoldsTheVideo)
{
    TempFolder folder;
    ResultRow row;
    row.url = row.id = folder.write(QStringLiteral("launch.mp4"), "x");
    row.name = QStringLiteral("launch.mp4");
    row.kind = FileKind::video;
    row.segment = SegmentKind::frame;
    row.loc = 3725;
    PreviewPlayback& playback = PreviewPlayback::shared();
    playback.setBackend(std::make_unique<FakePlaybackBackend>());

    PreviewPane pane(row, QSize(360, 220), false, [] {});
    EXPECT_FALSE(pane.videoCard());
    EXPECT_FALSE(pane.picture()->isHidden());

    playback.play(row, PlaybackOwner::studio);
    ASSERT_TRUE(pane.videoCard());
    EXPECT_TRUE(pane.picture()->isHidden());
    InlineVideoPlayerCard* card = pane.videoCard();
    EXPECT_TRUE(card->hasMomentChip());
    ASSERT_TRUE(card->button(QStringLiteral("momentChip")));
    EXPECT_EQ(card->button(QStringLiteral("momentChip"))->toolTip(), QStringLiteral("Jump to matched moment (1:02:05)"));
    EXPECT_DOUBLE_EQ(card->topRowOpacity(), 0) << "hidden while playing";
    playback.pause();
    wait(200);
    EXPECT_DOUBLE_EQ(card->topRowOpacity(), 1) << "shown once paused";

    card->button(QStringLiteral("momentChip"))->click();
    EXPECT_DOUBLE_EQ(playback.time(), 3725);

    // Another moment of the same file is another result: the picture stays.
    ResultRow other = row;
    other.loc = 10;
    PreviewPane otherPane(other, QSize(360, 220), false, [] {});
    EXPECT_FALSE(otherPane.videoCard());

    playback.stop();
    EXPECT_FALSE(pane.videoCard());
    EXPECT_FALSE(pane.picture()->isHidden());

    // The stills the panes asked for finish before the folder goes.
    bool idle = false;
    Thumbnails::shared().whenIdle(5, [&idle] { idle = true; });
    for (int i = 0; i < 300 && !idle; ++i) wait(20);
}

TEST(InlineVideoPlayerCard, StillFrameMessages)
{
    struct Case {
        QSize pixels;
        QString label;
    };
    for (const Case& c : {Case{QSize(3840, 1600), QStringLiteral("4K Still Frame (3840×1600)")},
                          Case{QSize(1920, 2160), QStringLiteral("4K Still Frame (1920×2160)")},
                          Case{QSize(3839, 2159), QStringLiteral("Still Frame (3839×2159)")}})
        EXPECT_EQ(InlineVideoPlayerCard::stillFrameMessage(c.pixels, 83), QStringLiteral("Copied ") + c.label + QStringLiteral(" at 1:23"));
}
