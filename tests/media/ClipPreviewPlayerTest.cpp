// The clip preview player over a fake engine and given media facts: the
// setup's failures and facts, abandoning a setup mid-load, the jump rules of
// play, looping and stopping at the range end, the end of the file, mute
// carried into the engine, the clean-up, and the exclusivity notices.
#include "MediaTestFixtures.h"

#include "Platform/NotificationCenter.h"
#include "media/ClipPreviewPlayer.h"
#include "media/ExportPlayerView.h"
#include "PreviewPlayerFakes.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QThreadPool>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace ExportFixtures;

TEST(ClipPreviewPlayer, SetupFailuresLeaveNoPlayer) {
    MediaStreamFacts zero = videoFacts(1);
    zero.durationSeconds.reset();
    MediaStreamFacts empty;
    empty.durationSeconds = 4;
    const struct {
        const char* name;
        bool fileExists;
        std::optional<MediaStreamFacts> facts;
        const char* error;
    } cases[] = {
        {"missing file", false, videoFacts(4), "Media file not found."},
        {"not media", true, std::nullopt, "The file could not be read as media."},
        {"no duration", true, zero, "Media has zero or invalid duration."},
        {"no tracks", true, empty, "No playable video or audio tracks found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewRig rig(c.facts);
        ClipPreviewPlayer player(c.fileExists ? rig.path : rig.folder.file("gone.mp4"));
        ASSERT_TRUE(rig.setUp(player, 1, 3));
        EXPECT_EQ(player.loadError().value_or(QString()), QString::fromUtf8(c.error));
        EXPECT_FALSE(player.isReady());
        EXPECT_FALSE(player.hasPlayer());
        EXPECT_EQ(rig.made, 0);
        player.play(1, 3);
        EXPECT_FALSE(player.isPlaying());
        player.seek(2, true);
        EXPECT_DOUBLE_EQ(player.currentTime(), 0);
    }
}

TEST(ClipPreviewPlayer, FactsOfVideoAndSound) {
    {
        PreviewRig rig(videoFacts(12.5, 1920, 1080, 1, 29.97));  // a portrait phone video stored turned
        ClipPreviewPlayer player(rig.path);
        player.setMuted(true);  // before setup: the engine opens muted
        ASSERT_TRUE(rig.setUp(player, 2, 4));
        EXPECT_TRUE(player.isReady());
        EXPECT_FALSE(player.loadError());
        EXPECT_DOUBLE_EQ(player.totalDuration(), 12.5);
        EXPECT_EQ(player.videoDisplaySize(), QSizeF(1080, 1920));
        EXPECT_DOUBLE_EQ(player.frameRate(), 29.97);
        EXPECT_FALSE(player.isAudioOnly());
        ASSERT_NE(rig.last, nullptr);
        EXPECT_EQ(rig.last->loaded, rig.path);
        EXPECT_TRUE(rig.last->isMuted);
        // Opened at the start, exactly.
        EXPECT_EQ(rig.last->seeks, QList<double>{2});
        EXPECT_DOUBLE_EQ(player.currentTime(), 2);
        player.toggleMute();
        EXPECT_FALSE(rig.last->isMuted);
    }
    {
        MediaStreamFacts sound;
        sound.durationSeconds = 30;
        sound.audio = MediaStreamFacts::Audio{};
        PreviewRig rig(sound);
        ClipPreviewPlayer player(rig.path);
        ASSERT_TRUE(rig.setUp(player, 0, 5));
        EXPECT_TRUE(player.isAudioOnly());
        EXPECT_EQ(player.videoDisplaySize(), QSizeF(0, 0));
        EXPECT_DOUBLE_EQ(player.frameRate(), 24);
    }
    {
        PreviewRig rig(videoFacts(5, 320, 240, 0, 0.0));  // a stream that states no rate
        ClipPreviewPlayer player(rig.path);
        ASSERT_TRUE(rig.setUp(player, 0, 1));
        EXPECT_DOUBLE_EQ(player.frameRate(), 24);
    }
}

TEST(ClipPreviewPlayer, SetupStopsOtherPlayersAndCleanupAbandonsIt) {
    PreviewRig rig(videoFacts(10));
    // A prober held until the test lets it answer.
    std::mutex lock;
    std::condition_variable released;
    bool go = false;
    std::atomic<bool> probed{false};
    ClipPreviewPlayer::setProber([&](const QString&) {
        std::unique_lock hold(lock);
        released.wait(hold, [&] { return go; });
        probed = true;
        return std::optional<MediaStreamFacts>(videoFacts(10));
    });
    QStringList notices;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver({}, [&](const QString& name, const auto&) {
        if (name == CoreNotifications::pauseFloatingPlayer || name == CoreNotifications::stopAllMediaPlayback)
            notices << name;
    });
    ClipPreviewPlayer player(rig.path);
    int finished = 0;
    QObject::connect(&player, &ClipPreviewPlayer::setupFinished, [&] { ++finished; });
    player.setup(1, 2);
    EXPECT_EQ(notices, (QStringList{"pauseFloatingPlayer", "stopAllMediaPlayback"}));
    player.cleanup();
    {
        std::lock_guard hold(lock);
        go = true;
    }
    released.notify_all();
    ASSERT_TRUE(waitUntil([&] { return probed.load(); }, 60));
    // Let the answer arrive: it finds its run abandoned.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(player.hasPlayer());
    EXPECT_FALSE(player.loadError());
    EXPECT_EQ(rig.made, 0);

    // Playing posts nothing.
    ClipPreviewPlayer::setProber([](const QString&) { return std::optional<MediaStreamFacts>(videoFacts(10)); });
    ClipPreviewPlayer second(rig.path);
    ASSERT_TRUE(rig.setUp(second, 1, 2));
    notices.clear();
    second.play(1, 2);
    second.pause();
    second.play(1, 2);
    EXPECT_TRUE(notices.isEmpty());
}

TEST(ClipPreviewPlayer, PlayJumpsToTheStartOnlyOutsideTheRange) {
    const struct {
        double playhead;
        bool jumps;
    } cases[] = {{4.97, true}, {5, true}, {6, true}, {1.95, false}, {1.8, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playhead);
        PreviewRig rig(videoFacts(10));
        ClipPreviewPlayer player(rig.path);
        ASSERT_TRUE(rig.setUp(player, 2, 5));
        player.seek(c.playhead, false);
        rig.last->seeks.clear();
        player.play(2, 5);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(rig.last->running);
        // (An empty list is compared by its size: Qt compares empty lists through a null pointer.)
        EXPECT_EQ(rig.last->seeks.size(), c.jumps ? 1 : 0);
        if (c.jumps) EXPECT_DOUBLE_EQ(rig.last->seeks.first(), 2);
        EXPECT_DOUBLE_EQ(player.currentTime(), c.jumps ? 2 : c.playhead);
    }
}

TEST(ClipPreviewPlayer, TheRangeEndLoopsOrStops) {
    PreviewRig rig(videoFacts(10));
    ClipPreviewPlayer player(rig.path);
    ASSERT_TRUE(rig.setUp(player, 2, 5));
    // The owner applies the range on every playhead move.
    QObject::connect(&player, &ClipPreviewPlayer::currentTimeChanged, [&] { player.checkBoundary(2, 5); });
    player.play(2, 5);
    rig.last->current = 3.5;
    player.pollPosition();
    EXPECT_DOUBLE_EQ(player.currentTime(), 3.5);
    // Looping (the default): back to the start, exactly, still playing.
    rig.last->holdSeeks = true;
    rig.last->seeks.clear();
    rig.last->current = 5;
    player.pollPosition();
    EXPECT_DOUBLE_EQ(player.currentTime(), 2);
    EXPECT_EQ(rig.last->seeks, QList<double>{2});
    rig.last->running = false;  // as if the engine had paused at the end of the file
    rig.last->finishSeek();
    ASSERT_TRUE(waitUntil([&] { return rig.last->running; }, 30));  // played again once the seek landed
    EXPECT_TRUE(player.isPlaying());

    // Without looping: paused, exactly on the end.
    player.setLooping(false);
    rig.last->holdSeeks = false;
    rig.last->current = 5.04;
    player.pollPosition();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(rig.last->running);
    EXPECT_DOUBLE_EQ(player.currentTime(), 5);
    EXPECT_DOUBLE_EQ(rig.last->seeks.last(), 5);

    // Paused, neither the poll nor the rule moves the playhead.
    rig.last->current = 7;
    player.pollPosition();
    player.checkBoundary(2, 5);
    EXPECT_DOUBLE_EQ(player.currentTime(), 5);

    // The range ends with the file: the engine stops there first, and the rule loops.
    player.setLooping(true);
    ClipPreviewPlayer whole(rig.path);
    ASSERT_TRUE(rig.setUp(whole, 8, 10));
    QObject::connect(&whole, &ClipPreviewPlayer::currentTimeChanged, [&] { whole.checkBoundary(8, 10); });
    whole.play(8, 10);
    rig.last->current = 9.98;
    whole.pollPosition();
    rig.last->running = false;
    Q_EMIT rig.last->reachedEnd();
    EXPECT_DOUBLE_EQ(whole.currentTime(), 8);
    ASSERT_TRUE(waitUntil([&] { return rig.last->running; }, 30));
}

TEST(ClipPreviewPlayer, CleanupKeepsTheUsersChoices) {
    PreviewRig rig(videoFacts(10, 640, 360, 0, 30));
    ClipPreviewPlayer player(rig.path);
    player.seek(3, true);  // no player yet
    EXPECT_DOUBLE_EQ(player.currentTime(), 0);
    ASSERT_TRUE(rig.setUp(player, 1, 4));
    player.setMuted(true);
    player.setLooping(false);
    player.play(1, 4);
    FakePlaybackBackend* engine = rig.last;
    bool unloaded = false;
    QObject::connect(engine, &QObject::destroyed, [&] { unloaded = true; });
    player.cleanup();
    player.cleanup();  // twice is harmless
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.hasPlayer());
    EXPECT_FALSE(player.isReady());
    EXPECT_DOUBLE_EQ(player.currentTime(), 0);
    EXPECT_DOUBLE_EQ(player.totalDuration(), 0);
    EXPECT_EQ(player.videoDisplaySize(), QSizeF(0, 0));
    EXPECT_TRUE(player.isMuted());
    EXPECT_FALSE(player.isLooping());
    EXPECT_DOUBLE_EQ(player.frameRate(), 30);
    player.play(1, 4);
    player.loop(2);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.currentTime(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unloaded);  // the engine goes too
    // A new setup loads the file again, muted as chosen.
    ASSERT_TRUE(rig.setUp(player, 1, 4));
    EXPECT_TRUE(player.isReady());
    EXPECT_TRUE(rig.last->isMuted);
    EXPECT_EQ(rig.made, 2);
}

// The real engine: on a video whose frame N is the grey 16 + 2N (coded
// without loss), the paused start and every exact seek while paused show
// frame N in the preview's surface.
TEST(ClipPreviewPlayer, RealEngineSeeksExactly) {
    const TempFolder folder;
    const QString path = folder.file("numbered.mp4");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=160x120:r=25:d=4,format=gray,geq=lum='16+2*N'", "-c:v", "libx264",
                        "-preset", "ultrafast", "-qp", "0", "-g", "25", "-pix_fmt", "yuv420p", path}));
    ClipPreviewPlayer player(path);
    ExportPlayerView view;
    QObject::connect(&player, &ClipPreviewPlayer::changed, &view, [&] { view.setPlayer(player.backend()); });
    const auto shown = [&] {
        const QImage& frame = view.currentFrame();
        // The grey is tagged full range: the picture's red is the coded level.
        return frame.isNull() ? -1 : int(std::lround((qRed(frame.pixel(frame.width() / 2, frame.height() / 2)) - 16) / 2.0));
    };
    bool finished = false;
    QObject::connect(&player, &ClipPreviewPlayer::setupFinished, [&] { finished = true; });
    player.setup(1.0 + 0.02, 2);  // the middle of frame 25
    ASSERT_TRUE(waitUntil([&] { return finished; }, 60));
    ASSERT_TRUE(waitUntil([&] { return shown() >= 0 || player.loadError(); }, 60));
    if (const auto error = player.loadError()) GTEST_SKIP() << "the media engine cannot play here: " << error->toStdString();
    EXPECT_TRUE(waitUntil([&] { return shown() == 25; }, 20)) << shown();
    for (const int n : {37, 5, 80, 12, 99, 63}) {
        SCOPED_TRACE(n);
        player.seek((n + 0.5) * 0.04, true);
        EXPECT_TRUE(waitUntil([&] { return shown() == n; }, 20)) << "shows " << shown();
    }
    player.cleanup();
}
