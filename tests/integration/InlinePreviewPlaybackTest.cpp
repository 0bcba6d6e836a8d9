// The inline preview's own player, with a fake engine and a private
// notification centre: the inline result player is stopped and the two
// notices posted, in order, before anything plays; the mute preference
// reaches movies only; a sound that played to its end starts again from 0;
// another file stops everything; a resumed sound survives its own notices
// but not anyone else's; the time is read every 0.15 s; a real two-second
// WAV reaches its end through Qt Multimedia.
#include "InlinePreviewFixture.h"
#include "integration/InlinePreviewPlayback.h"
#include "playback/FakePlaybackBackend.h"
#include "playback/MediaModule.h"
#include "playback/module/QtPlaybackBackend.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"

#include <QMediaPlayer>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Notices, service calls and engines all write into one event list, so a test can compare their
// order across sources. The functions handed out by services() capture this rig by pointer, so it
// must stay where it is and outlive the playbacks made from it. The tests declare the rig first,
// and it is therefore destroyed last.
struct PlaybackRig {
    NotificationCenter center;
    QStringList events;
    // Plain pointers in the order of creation; the engines belong to whoever called makePlayer.
    // Entries are not taken out when an engine is destroyed, so the size counts the engines ever
    // made and an older entry may no longer be usable.
    QList<FakePlaybackBackend*> engines;
    bool muteVideos = false;
    bool fileExists = true;
    ObserverToken pauseWatch;
    ObserverToken stopWatch;

    PlaybackRig()
    {
        // Records just the notice's name, which is why the expected lists hold the plain words
        // "pauseFloatingPlayer" and "stopAllMediaPlayback".
        auto record = [this](const QString& name, const NotificationCenter::Payload&) { events << name; };
        pauseWatch = center.addObserver(CoreNotifications::pauseFloatingPlayer, record);
        stopWatch = center.addObserver(CoreNotifications::stopAllMediaPlayback, record);
    }

    InlinePreviewPlayback::Services services()
    {
        InlinePreviewPlayback::Services s;
        // The pointer is noted before ownership passes to the caller, and "new player" is logged
        // before the engine is returned, so it comes ahead of that engine's "playing".
        s.makePlayer = [this] {
            auto engine = std::make_unique<FakePlaybackBackend>();
            engines << engine.get();
            events << QStringLiteral("new player");
            // The engine records its play in the shared event list too.
            QObject::connect(engine.get(), &PlaybackBackend::runningChanged, engine.get(), [this](bool running) {
                events << (running ? QStringLiteral("playing") : QStringLiteral("paused"));
            });
            return engine;
        };
        s.stopInlinePlayer = [this] { events << QStringLiteral("stop inline player"); };
        // Both flags are read when the service is called, not when services() runs, so a test may
        // change them on the rig at a later time.
        s.muteVideos = [this] { return muteVideos; };
        s.fileExists = [this](const QString&) { return fileExists; };
        // Playbacks built from the same rig share this centre and hear each other's notices, which
        // the test with two previews depends on.
        s.center = &center;
        return s;
    }
    // The engine made last, or null before the first play. It is meant for an engine that is still
    // alive; a test that expects the engine to go away holds a QPointer instead.
    FakePlaybackBackend* engine() const { return engines.isEmpty() ? nullptr : engines.last(); }
};

} // namespace

TEST(InlinePreviewPlayback, SilencesOthersInOrderBeforeStarting)
{
    // Each path gets its own rig, so the event list starts empty for the movie and for the sound,
    // although the two start through different methods.
    for (const QString& path : {QStringLiteral("/d/clip.mov"), QStringLiteral("/d/tone.wav")}) {
        PlaybackRig rig;
        InlinePreviewPlayback playback(rig.services());
        playback.setPath(path);
        if (path.endsWith(QStringLiteral(".mov"))) playback.startVideoPlayback();
        else playback.toggleAudioPlayback();
        // The whole list is compared, so a notice posted twice or an additional event fails the
        // test just as a wrong order does.
        EXPECT_EQ(rig.events, (QStringList{QStringLiteral("stop inline player"), QStringLiteral("pauseFloatingPlayer"),
                                           QStringLiteral("stopAllMediaPlayback"), QStringLiteral("new player"),
                                           QStringLiteral("playing")}))
            << path.toStdString();
        EXPECT_TRUE(playback.isPlaying());
        ASSERT_NE(rig.engine(), nullptr);
        EXPECT_EQ(rig.engine()->loaded, path);
    }
}

TEST(InlinePreviewPlayback, MutePreferenceReachesMoviesOnly)
{
    struct Case {
        const char* name;
        bool video;
        bool preference;
        bool muted;
    };
    // The last row is the telling one: the preference is on, yet the engine for song.mp3 must stay
    // unmuted.
    const Case cases[] = {
        {"movie, preference on", true, true, true},
        {"movie, preference off", true, false, false},
        {"sound, preference on", false, true, false},
    };
    for (const Case& c : cases) {
        PlaybackRig rig;
        rig.muteVideos = c.preference;
        InlinePreviewPlayback playback(rig.services());
        playback.setPath(c.video ? QStringLiteral("/d/clip.mp4") : QStringLiteral("/d/song.mp3"));
        if (c.video) playback.startVideoPlayback();
        else playback.toggleAudioPlayback();
        ASSERT_NE(rig.engine(), nullptr) << c.name;
        EXPECT_EQ(rig.engine()->isMuted, c.muted) << c.name;
    }
}

TEST(InlinePreviewPlayback, AMissingFileStartsNothingAfterSilencingOthers)
{
    PlaybackRig rig;
    rig.fileExists = false;
    InlinePreviewPlayback playback(rig.services());
    playback.setPath(QStringLiteral("/d/gone.mov"));
    playback.startVideoPlayback();
    // The list ends before "new player": the others are silenced first, and the missing file is
    // noticed before an engine is made.
    EXPECT_EQ(rig.events, (QStringList{QStringLiteral("stop inline player"), QStringLiteral("pauseFloatingPlayer"),
                                       QStringLiteral("stopAllMediaPlayback")}));
    EXPECT_FALSE(playback.hasPlayer());
    EXPECT_FALSE(playback.isPlaying());
}

TEST(InlinePreviewPlayback, TimeIsReadEveryTickAndTheEndRewindsOnTheNextPlay)
{
    PlaybackRig rig;
    InlinePreviewPlayback playback(rig.services());
    playback.setPath(QStringLiteral("/d/tone.wav"));
    playback.setDuration(2.0);
    playback.toggleAudioPlayback();
    FakePlaybackBackend* engine = rig.engine();
    ASSERT_NE(engine, nullptr);
    engine->current = 0.9;
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 0.9; }, 10000));
    // Played to its end: not playing, the player stays at the end.
    engine->current = 2.0;
    // The reading has to arrive at 2.0 before the end is signalled, so that the checks below see a
    // player resting at its end.
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 2.0; }, 10000));
    // The signal is emitted on this thread and no event loop runs before the checks, so the
    // playback must have handled it by the time the emit returns.
    Q_EMIT engine->reachedEnd();
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_TRUE(playback.hasPlayer());
    EXPECT_TRUE(engine->seeks.isEmpty());
    // The next press starts again from 0 with the same player.
    playback.toggleAudioPlayback();
    EXPECT_EQ(engine->seeks, (QList<double>{0.0}));
    EXPECT_EQ(playback.time(), 0.0);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(rig.engines.size(), 1);

    // Paused in the middle: the next press goes on from there.
    engine->current = 1.0;
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 1.0; }, 10000));
    playback.toggleAudioPlayback();
    EXPECT_FALSE(playback.isPlaying());
    playback.toggleAudioPlayback();
    // Still the single seek from the rewind: resuming at 1.0 adds none, otherwise the list would
    // read 0.0, 1.0 or 0.0, 0.0.
    EXPECT_EQ(engine->seeks, (QList<double>{0.0}));
    EXPECT_TRUE(playback.isPlaying());
}

TEST(InlinePreviewPlayback, NegativeOrBrokenTimesReadAsZero)
{
    PlaybackRig rig;
    InlinePreviewPlayback playback(rig.services());
    playback.setPath(QStringLiteral("/d/tone.wav"));
    playback.toggleAudioPlayback();
    // A reading of 1.5 comes first, so the zero awaited below is a new reading and not the value
    // the playback started with.
    rig.engine()->current = 1.5;
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 1.5; }, 10000));
    rig.engine()->current = std::nan("");
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 0.0; }, 10000));
    rig.engine()->current = -3;
    // The time is already 0, so there is no change to wait for; the loop just runs for a while to
    // let -3 be read.
    spin(200);
    EXPECT_EQ(playback.time(), 0.0);
}

TEST(InlinePreviewPlayback, SeekingNeedsAPlayer)
{
    PlaybackRig rig;
    InlinePreviewPlayback playback(rig.services());
    playback.setPath(QStringLiteral("/d/tone.wav"));
    playback.setDuration(10);
    playback.seek(4);
    EXPECT_EQ(playback.time(), 0.0);
    EXPECT_FALSE(playback.hasPlayer());
    playback.toggleAudioPlayback();
    playback.seek(4);
    EXPECT_EQ(playback.time(), 4.0);
    playback.seek(-2);
    EXPECT_EQ(playback.time(), 0.0);
    // The first seek(4) came before there was a player and is not replayed later. The -2 is raised
    // to 0 before it gets to the engine, which leaves 4.0 and 0.0.
    EXPECT_EQ(rig.engine()->seeks, (QList<double>{4.0, 0.0}));
}

TEST(InlinePreviewPlayback, AnotherFileStopsEverything)
{
    PlaybackRig rig;
    InlinePreviewPlayback playback(rig.services());
    playback.setPath(QStringLiteral("/d/tone.wav"));
    playback.setDuration(5);
    playback.toggleAudioPlayback();
    // A QPointer turns null when the engine is destroyed. No event loop runs between setPath and
    // the null check, so the old engine must be destroyed within setPath itself.
    QPointer<FakePlaybackBackend> engine = rig.engine();
    engine->current = 2;
    ASSERT_TRUE(waitUntil([&] { return playback.time() == 2.0; }, 10000));
    playback.setPath(QStringLiteral("/d/other.wav"));
    EXPECT_FALSE(playback.hasPlayer());
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(playback.time(), 0.0);
    // The player is gone; the next play makes a new one from the start.
    EXPECT_TRUE(engine.isNull());
    playback.toggleAudioPlayback();
    EXPECT_EQ(rig.engines.size(), 2);
    EXPECT_EQ(rig.engine()->loaded, QStringLiteral("/d/other.wav"));
}

TEST(InlinePreviewPlayback, AResumedSoundIgnoresItsOwnNoticesButNotOthers)
{
    PlaybackRig rig;
    InlinePreviewPlayback playback(rig.services());
    InlinePreviewPlayback other(rig.services());
    playback.setPath(QStringLiteral("/d/tone.wav"));
    other.setPath(QStringLiteral("/d/song.wav"));
    playback.toggleAudioPlayback();
    playback.toggleAudioPlayback();  // pause
    ASSERT_TRUE(playback.hasPlayer());
    // Emptied so that the notice looked for below can only come from the resume, not from the
    // first play.
    rig.events.clear();
    playback.toggleAudioPlayback();  // resume: posts its notices again
    EXPECT_TRUE(rig.events.contains(QStringLiteral("stopAllMediaPlayback")));
    EXPECT_TRUE(playback.hasPlayer());
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(rig.engines.size(), 1);

    // Another preview starting stops this one.
    other.toggleAudioPlayback();
    EXPECT_FALSE(playback.hasPlayer());
    EXPECT_FALSE(playback.isPlaying());
    // The playback that has just started hears its own notices on the shared centre as well, and
    // must not stop itself on them.
    EXPECT_TRUE(other.isPlaying());
    // So does a notice without a sender (the other players of the application).
    rig.center.post(CoreNotifications::pauseFloatingPlayer);
    EXPECT_FALSE(other.hasPlayer());
}

TEST(InlinePreviewPlayback, ARealTwoSecondWavReachesItsEnd)
{
    TempFolder folder;
    const QString tone = folder.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeToneWav(tone, 440, 2.0));
    NotificationCenter center;
    InlinePreviewPlayback::Services services = InlinePreviewPlayback::Services::standard();
    services.stopInlinePlayer = [] {};
    services.center = &center;
    bool ended = false;
    QtPlaybackBackend* engine = nullptr;
    // The lambda fills in local variables by reference; they are declared before the playback and
    // so outlive it.
    services.makePlayer = [&] {
        auto made = MediaModule::makeBackend();
        // The cast is unchecked and relies on makeBackend() returning a QtPlaybackBackend; the
        // concrete type is needed for error() and player().
        engine = static_cast<QtPlaybackBackend*>(made.get());
        QObject::connect(made.get(), &PlaybackBackend::reachedEnd, [&ended] { ended = true; });
        return made;
    };
    InlinePreviewPlayback playback(services);
    playback.setPath(tone);
    playback.setDuration(2.0);
    playback.toggleAudioPlayback();
    ASSERT_NE(engine, nullptr);
    // An engine error ends the wait too, so a machine without working audio skips at once instead
    // of using up the time allowed.
    waitUntil([&] { return ended || engine->error().has_value(); }, 15000);
    if (const std::optional<QString> error = engine->error())
        GTEST_SKIP() << "no audio playback works here: " << error->toStdString();
    // Skips only if the time never moved. Playback that began but did not reach its end goes on to
    // fail at the next check.
    if (!ended && playback.time() == 0.0) GTEST_SKIP() << "the audio backend never started playing offscreen";
    ASSERT_TRUE(ended);
    EXPECT_EQ(engine->player()->mediaStatus(), QMediaPlayer::EndOfMedia);
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_TRUE(playback.hasPlayer());
    // The time is a periodic reading, so the last one may fall a little short of 2.0; the bound
    // leaves room for that.
    EXPECT_GT(playback.time(), 1.5);
}
