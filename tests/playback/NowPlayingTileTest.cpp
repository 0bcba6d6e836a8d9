// The now-playing bar's media tile through the widget, offscreen: the
// equaliser bounces only while audio plays on screen and settles under
// reduced motion, and a video shows its own picture instead of the film
// placeholder.
#include "FakePlaybackBackend.h"
#include "components/PlatformFlags.h"
#include "previews/NowPlayingBar.h"
#include "playback/PreviewPlayback.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct TileRig {
    TileRig()
    {
        auto fake = std::make_unique<FakePlaybackBackend>();
        playback = std::make_unique<PreviewPlayback>(std::move(fake));
        bar = std::make_unique<NowPlayingBar>(*playback);
        bar->resize(780, 48);
        bar->show();
    }
    ResultRow row(const QString& name, FileKind kind, const QByteArray& contents = "x")
    {
        ResultRow r;
        r.url = r.id = folder.write(name, contents);
        r.name = name;
        r.kind = kind;
        return r;
    }
    TempFolder folder;
    std::unique_ptr<PreviewPlayback> playback;
    std::unique_ptr<NowPlayingBar> bar;
};

} // namespace

TEST(EqualizerAnimation, BarsWaitTheirDelayThenBounceBetweenTheirHeights)
{
    using E = EqualizerAnimation;
    struct Case {
        double seconds;
        int bar;
        double height;
    } cases[] = {
        {0, 0, 6},       {0, 1, 11},     {0, 2, 8},      // at rest
        {0.1, 1, 11},    {0.2, 2, 8},                    // still waiting for their delay
        {0.45, 0, 13},   {0.6, 1, 16},   {0.75, 2, 11},  // raised one loop after their start
        {0.9, 0, 6},     {1.05, 1, 11},  {1.2, 2, 8},    // back at rest one loop later
        {1.35, 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, bar " << c.bar);
        EXPECT_NEAR(E::heightsAt(c.seconds)[c.bar], c.height, 1e-6);
    }
    const double halfway = E::heightsAt(0.225)[0];
    EXPECT_GT(halfway, 6);
    EXPECT_LT(halfway, 13);
}

TEST(NowPlayingBar, TheEqualizerBouncesWhileAudioPlaysOnScreen)
{
    TileRig r;
    PlatformFlags& flags = PlatformFlags::shared();
    ASSERT_FALSE(flags.suppressesDecorativeMotion());
    r.playback->play(r.row(QStringLiteral("song.m4a"), FileKind::audio), PlaybackOwner::panel);
    ASSERT_TRUE(r.playback->isPlaying());
    const EqualizerAnimation& bars = r.bar->equalizer();
    EXPECT_FALSE(bars.isAnimating()) << "painted at rest first";
    ASSERT_TRUE(waitForEvents([&] { return bars.isAnimating(); }, 30000, 20, 5));
    ASSERT_TRUE(waitForEvents([&] { return bars.heights() != EqualizerAnimation::restHeights; }, 30000, 20, 5));

    // Reduce motion: the bars settle and stay; turned off, they start again.
    flags.setReduceMotion(true);
    EXPECT_FALSE(bars.isAnimating());
    EXPECT_EQ(bars.heights(), EqualizerAnimation::restHeights);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bars.isAnimating());
    flags.setReduceMotion(false);
    EXPECT_TRUE(waitForEvents([&] { return bars.isAnimating(); }, 30000, 20, 5));
    flags.setLowPowerMode(true);
    EXPECT_FALSE(bars.isAnimating());
    flags.setLowPowerMode(false);
    EXPECT_TRUE(waitForEvents([&] { return bars.isAnimating(); }, 30000, 20, 5));

    // Paused, hidden or video: no bars bounce.
    r.playback->pause();
    EXPECT_FALSE(bars.isAnimating());
    r.playback->resume();
    EXPECT_TRUE(waitForEvents([&] { return bars.isAnimating(); }, 30000, 20, 5));
    r.bar->hide();
    EXPECT_FALSE(bars.isAnimating());
    r.bar->show();
    EXPECT_TRUE(waitForEvents([&] { return bars.isAnimating(); }, 30000, 20, 5));
    r.playback->play(r.row(QStringLiteral("clip.mp4"), FileKind::video), PlaybackOwner::panel);
    EXPECT_FALSE(bars.isAnimating());
}

TEST(NowPlayingBar, AVideoShowsItsOwnPicture)
{
    TileRig r;
    // A picture file standing in for the video: the tile asks the shared
    // thumbnail service, which draws it like any file.
    QImage red(200, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    const ResultRow video = r.row(QStringLiteral("clip.png"), FileKind::video, png);

    r.playback->play(video, PlaybackOwner::panel);
    ASSERT_TRUE(waitForEvents([&] { return !r.bar->thumbnail().image().isNull(); }, 30000, 20, 5));
    const QImage shot = r.bar->grab().toImage();
    const QRectF card = r.bar->rectOf(NowPlayingBar::Part::card);
    const QColor middle = shot.pixelColor(QPoint(int(card.left() + 6 + 22), int(card.center().y())));
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);

    // Another file drops the old picture at once; audio has none.
    r.playback->play(r.row(QStringLiteral("song.m4a"), FileKind::audio), PlaybackOwner::panel);
    EXPECT_TRUE(r.bar->thumbnail().image().isNull());
}
