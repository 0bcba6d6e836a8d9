// The floating player's model over a fake engine: where it starts and how
// it takes over from the inline player, seeking and speeds, the media
// exclusivity notifications, the end of the item, the video's upright shape
// reported to the panel, and teardown in any state.
#include "FloatingRig.h"
#include "playback/FloatingPlayerModel.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"

#include <gtest/gtest.h>

// Drives FloatingPlayerModel through a FloatingRig, whose fake engine, inline player and
// controller the tests can both command and read. `setup` takes a result, settles its start time
// and mute state and begins playing; later calls change the time, speed or play state, and the
// outcome is read from the model, the engine or both. The mute preference and the notification
// centre are reached through static calls rather than through the rig, so a test that changes the
// preference sets it back.
TEST(FloatingPlayerModel, StartsAtTheMomentOrWhereTheInlinePlayerWas)
{
    FloatingRig r;
    GeneralPreferences::setMuteVideoPreviewsByDefault(true);
    FloatingPlayerModel model(*r.controller);

    // The 75 is the moment inside the video this result points at; `setup` turns it into a single
    // seek.
    const ResultRow video = r.row(QStringLiteral("talk.mp4"), FileKind::video, 75, SegmentKind::frame);
    model.setup(video);
    ASSERT_TRUE(r.engine);
    EXPECT_EQ(r.engine->seeks, QList<double>{75});
    EXPECT_DOUBLE_EQ(model.time(), 75);
    EXPECT_TRUE(model.isMuted()) << "a video follows the mute preference";
    EXPECT_TRUE(model.isPlaying());
    EXPECT_TRUE(r.engine->running);

    const ResultRow song = r.row(QStringLiteral("song.mp3"), FileKind::audio);
    model.setup(song);
    // The list covers this setup alone: the 75 sought for the video before it is not in it.
    EXPECT_TRUE(r.engine->seeks.isEmpty()) << "no moment: starts at 0 without a seek";
    EXPECT_FALSE(model.isMuted()) << "sound always starts unmuted";

    // The same result playing inline: its time and mute state carry over
    // and the inline player pauses.
    const ResultRow lecture = r.row(QStringLiteral("lecture.m4a"), FileKind::audio, 30, SegmentKind::audio);
    // The row's own moment is 30 but the inline player has moved on to 42, and 42 wins. Muting it
    // matters too: sound otherwise starts unmuted, so a muted model can only have taken that state
    // over.
    r.inlinePlayer->play(lecture, PlaybackOwner::panel);
    r.inlineEngine->advance(42);
    r.inlinePlayer->setMuted(true);
    model.setup(lecture);
    EXPECT_DOUBLE_EQ(model.time(), 42);
    EXPECT_TRUE(model.isMuted());
    EXPECT_FALSE(r.inlinePlayer->isPlaying());
    GeneralPreferences::setMuteVideoPreviewsByDefault(false);
}

TEST(FloatingPlayerModel, SeeksWithinTheLengthAndCyclesSpeeds)
{
    FloatingRig r;
    FloatingPlayerModel model(*r.controller);
    model.seek(10);  // no player: nothing
    EXPECT_DOUBLE_EQ(model.time(), 0);

    model.setup(r.row(QStringLiteral("song.mp3"), FileKind::audio));
    model.seek(500);
    EXPECT_DOUBLE_EQ(model.time(), 500) << "unknown length: no upper bound";
    // From here the length bounds a seek: 500 becomes 300, and below, -4 becomes 0.
    r.engine->durationFound(300);
    model.seek(500);
    EXPECT_DOUBLE_EQ(model.time(), 300);
    model.seek(-4);
    EXPECT_DOUBLE_EQ(model.time(), 0);
    // The engine is given the bounded 0, not the -4 that was asked for.
    EXPECT_EQ(r.engine->seeks.back(), 0);

    // The step after 1 is 1.25, while 2 wraps round to 1 and 0.5 goes straight to 1.
    EXPECT_DOUBLE_EQ(FloatingPlayerModel::nextSpeed(1), 1.25);
    EXPECT_DOUBLE_EQ(FloatingPlayerModel::nextSpeed(2), 1);
    EXPECT_DOUBLE_EQ(FloatingPlayerModel::nextSpeed(0.5), 1);
    model.cycleSpeed();
    EXPECT_DOUBLE_EQ(model.playbackRate(), 1.25);
    EXPECT_DOUBLE_EQ(r.engine->rate, 1.25) << "a playing sound changes speed at once";
    model.togglePlayPause();
    EXPECT_FALSE(model.isPlaying());
    // FakePlaybackBackend's playAtRate also plays, so passing the new speed on while paused would
    // start the sound again. The model keeps 1.5 to itself and hands it over when playing resumes.
    model.cycleSpeed();
    EXPECT_DOUBLE_EQ(model.playbackRate(), 1.5);
    EXPECT_DOUBLE_EQ(r.engine->rate, 1.25) << "paused: only the chosen speed changes";
    model.togglePlayPause();
    EXPECT_DOUBLE_EQ(r.engine->rate, 1.5);
}

TEST(FloatingPlayerModel, ExclusivityEndAndTeardown)
{
    FloatingRig r;
    FloatingPlayerModel model(*r.controller);
    model.teardown();  // before any setup: harmless
    int stops = 0;
    ObserverToken stopWatch = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::stopAllMediaPlayback, [&](const QString&, const NotificationCenter::Payload&) { ++stops; });

    const ResultRow lecture = r.row(QStringLiteral("lecture.m4a"), FileKind::audio);
    // Another file plays inline, so there is no time to carry over and `setup` has just the
    // pausing to do.
    r.inlinePlayer->play(r.row(QStringLiteral("other.m4a"), FileKind::audio), PlaybackOwner::studio);
    // Zeroed after the inline player starts, so that the count covers `setup` and nothing posted
    // earlier.
    stops = 0;
    model.setup(lecture);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(r.inlinePlayer->isPlaying()) << "starting pauses the inline player";

    // The model posts this notification itself when it starts, so reacting to it would stop its
    // own playback. Pausing it from outside takes pauseFloatingPlayer, posted next.
    NotificationCenter::defaultCenter().post(CoreNotifications::stopAllMediaPlayback);
    EXPECT_TRUE(model.isPlaying()) << "its own notification does not pause it";
    NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_FALSE(r.engine->running);

    model.togglePlayPause();
    EXPECT_TRUE(model.isPlaying());
    r.engine->advance(12);
    // Reaching the end clears the playing state and leaves the time at 12 rather than going back
    // to 0.
    r.engine->reachedEnd();
    EXPECT_FALSE(model.isPlaying());
    EXPECT_DOUBLE_EQ(model.time(), 12) << "the end leaves the time where it is";

    // The second call finds the player already gone and must do nothing. The notification posted
    // afterwards checks that the observer went with it.
    model.teardown();
    model.teardown();
    EXPECT_FALSE(model.player());
    NotificationCenter::defaultCenter().post(CoreNotifications::pauseFloatingPlayer);  // no observer left
}

TEST(FloatingPlayerModel, ReportsTheUprightShapeOfThePinnedVideo)
{
    FloatingRig r;
    MediaStreamFacts facts;
    facts.durationSeconds = 90;
    facts.video = MediaStreamFacts::Video{};
    facts.video->width = 1920;
    facts.video->height = 1080;
    // One quarter turn swaps the sides, so 1920 × 1080 is shown as 1080 × 1920 and the ratio is
    // 1080 / 1920 = 0.5625.
    facts.video->quarterTurns = 1;
    // Handed to the rig before `show`, since showing the video is what sets off the reading of its
    // facts.
    r.facts = facts;
    const ResultRow video = r.row(QStringLiteral("phone.mov"), FileKind::video);
    r.controller->show(video);
    auto* model = r.controller->panel()->findChild<FloatingPlayerModel*>();
    ASSERT_TRUE(model);
    // The facts arrive some time after `show`, so the test waits for the ratio to leave its 16:9
    // starting value.
    ASSERT_TRUE(FloatingRig::waitFor([&] { return r.controller->currentAspectRatio() != 16.0 / 9.0; }));
    EXPECT_NEAR(r.controller->currentAspectRatio(), 0.5625, 1e-9);
    EXPECT_DOUBLE_EQ(model->duration(), 90);
}
