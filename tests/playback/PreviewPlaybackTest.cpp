// The inline player's rules over a fake engine: where a row starts, who may
// stop it, toggling, pausing before the start, the end of an item, failures
// and the mute preference, the running threshold of the engine's rate, time
// jumps and the log; and the moment and page of a result row.
#include "FakePlaybackBackend.h"
#include "components/ToastManager.h"
#include "playback/PlaybackBackend.h"
#include "playback/PreviewPlayback.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "appcore/AppLog.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The id and the url are both the path, so two rows of one file differ only in segment and loc.
// What loc means depends on the kind: seconds in audio and video, a page number in a PDF.
ResultRow row(const QString& path, FileKind kind, SegmentKind segment, std::optional<double> loc)
{
    ResultRow r;
    r.id = path;
    r.url = path;
    r.name = QFileInfo(path).fileName();
    r.kind = kind;
    r.segment = segment;
    r.loc = loc;
    return r;
}

// Lets a queued start run, along with what it queues in turn. It does not wait: a timer that is
// not yet due stays pending, so a test must not rely on it for elapsed time.
void settle()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The member order matters. The preferences need the folder's path, the override needs both the
// preferences and their notification center, and the spy appends to posts, so each is declared
// after what it uses and destroyed before it.
class PreviewPlaybackTest : public ::testing::Test {
protected:
    PreviewPlaybackTest()
        : defaults("Tallowmere", folder.path()), override(defaults, prefCenter, nullptr),
          spy(NotificationCenter::defaultCenter().addObserver(
              QString(), [this](const QString& name, const NotificationCenter::Payload&) {
                  // The observer is registered without a name and picks out these two itself.
                  // Other notifications stay out of posts, so the tests can compare the whole
                  // list, order included.
                  if (name == CoreNotifications::pauseFloatingPlayer ||
                      name == CoreNotifications::stopAllMediaPlayback)
                      posts << name;
              }))
    {
        auto fake = std::make_unique<FakePlaybackBackend>();
        // The raw pointer must be taken before the move, which leaves the unique_ptr null. The
        // service owns the engine from then on, so the pointer is good for as long as playback
        // lives.
        engine = fake.get();
        playback = std::make_unique<PreviewPlayback>(std::move(fake));
        // Both files have to exist, because play() reports a missing one instead of loading it.
        // Their content is no real media, which is enough for the fake engine.
        song = folder.write("talk.m4a", "sound");
        film = folder.write("clip.mp4", "video");
        // The toast manager is shared by the tests of the process, so a toast left by an earlier
        // one would otherwise be taken for this test's.
        ToastManager::shared().dismiss();
    }

    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter prefCenter;
    PreferenceStorage::Override override;
    QStringList posts;
    ObserverToken spy;
    FakePlaybackBackend* engine = nullptr;
    std::unique_ptr<PreviewPlayback> playback;
    QString song;
    QString film;
};

} // namespace

TEST(ResultRowMoment, MomentAndPageFollowKindAndSegment)
{
    struct Case {
        FileKind kind;
        SegmentKind segment;
        std::optional<double> loc;
        std::optional<double> moment;
        std::optional<int> page;
    };
    // A moment needs an audio or video file and an audio or frame segment; a page needs a PDF and
    // a page or pageImage segment. A page number is cut, not rounded: 3.9 gives page 3. Without a
    // loc there is neither, and a video found by its name has no moment even with loc 4.
    const Case cases[] = {
        {FileKind::audio, SegmentKind::audio, 12.5, 12.5, std::nullopt},
        {FileKind::video, SegmentKind::frame, 90, 90, std::nullopt},
        {FileKind::video, SegmentKind::audio, 3, 3, std::nullopt},
        {FileKind::video, SegmentKind::name, 4, std::nullopt, std::nullopt},
        {FileKind::audio, SegmentKind::audio, std::nullopt, std::nullopt, std::nullopt},
        {FileKind::pdf, SegmentKind::page, 3.9, std::nullopt, 3},
        {FileKind::pdf, SegmentKind::pageImage, 1, std::nullopt, 1},
        {FileKind::pdf, SegmentKind::chunk, 2, std::nullopt, std::nullopt},
        {FileKind::doc, SegmentKind::page, 2, std::nullopt, std::nullopt},
        {FileKind::image, SegmentKind::frame, 5, std::nullopt, std::nullopt},
        {FileKind::pdf, SegmentKind::page, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const ResultRow r = row(QStringLiteral("/x/f"), c.kind, c.segment, c.loc);
        EXPECT_EQ(r.moment(), c.moment) << int(c.kind) << " " << int(c.segment);
        EXPECT_EQ(r.page(), c.page) << int(c.kind) << " " << int(c.segment);
    }
}

TEST_F(PreviewPlaybackTest, PlaysFromTheMomentOrFromTheStart)
{
    int rowChanges = 0;
    QObject::connect(playback.get(), &PreviewPlayback::currentRowChanged, [&] { ++rowChanges; });
    const ResultRow atMoment = row(song, FileKind::audio, SegmentKind::audio, 12.5);
    playback->play(atMoment, PlaybackOwner::panel);
    EXPECT_EQ(engine->loaded, song);
    // The seek is made inside play(), before the event loop turns, and the time already reads 12.5
    // although the engine has not sent a tick.
    EXPECT_EQ(engine->seeks, QList<double>{12.5});
    EXPECT_EQ(playback->time(), 12.5);
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_EQ(playback->owner(), PlaybackOwner::panel);
    EXPECT_TRUE(playback->isCurrent(atMoment));
    // Both posts are made once and in this order, and they too come before the engine starts.
    EXPECT_EQ(posts, (QStringList{CoreNotifications::pauseFloatingPlayer, CoreNotifications::stopAllMediaPlayback}));
    EXPECT_FALSE(engine->running) << "the engine starts on the next turn of the event loop";
    settle();
    EXPECT_TRUE(engine->running);
    EXPECT_GE(rowChanges, 1);
    ASSERT_TRUE(playback->currentRow());
    EXPECT_EQ(playback->currentRow()->url, song);

    // No moment, or moment 0: no seek at all.
    engine->seeks.clear();
    playback->play(row(song, FileKind::audio, SegmentKind::name, std::nullopt), PlaybackOwner::studio);
    // Played straight after the row before it, without a turn of the event loop between them. The
    // time must come out as 0, not as the 12.5 left from the first item.
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 0), PlaybackOwner::studio);
    settle();
    EXPECT_TRUE(engine->seeks.isEmpty());
    EXPECT_TRUE(engine->running);
    EXPECT_EQ(playback->time(), 0);
}

TEST_F(PreviewPlaybackTest, ToggleResumesTheSameMomentAndRestartsAnother)
{
    const ResultRow first = row(song, FileKind::audio, SegmentKind::audio, 10);
    const ResultRow second = row(song, FileKind::audio, SegmentKind::audio, 40);
    playback->toggle(first, PlaybackOwner::panel);
    settle();
    ASSERT_TRUE(playback->isPlaying());

    // A toggle of the current row pauses at once and keeps the row loaded. The resume below is
    // immediate as well: unlike a first play, neither needs settle() before the engine's state is
    // checked.
    playback->toggle(first, PlaybackOwner::panel);
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_FALSE(engine->running);
    EXPECT_TRUE(playback->isCurrent(first));

    // Emptied so that the comparison below sees only what the resume posts, not the posts of the
    // first play.
    posts.clear();
    playback->toggle(first, PlaybackOwner::studio);
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_TRUE(engine->running);
    EXPECT_EQ(playback->owner(), PlaybackOwner::studio) << "a resume for another surface hands it over";
    EXPECT_EQ(posts, (QStringList{CoreNotifications::pauseFloatingPlayer, CoreNotifications::stopAllMediaPlayback}));

    // The same file at another moment is another item: it plays anew.
    EXPECT_FALSE(playback->isCurrent(second));
    // Both rows have the same id and url, so only the moment, 10 against 40, tells them apart. Had
    // the second been taken for the first, the toggle would have paused or resumed without a seek.
    engine->seeks.clear();
    playback->toggle(second, PlaybackOwner::panel);
    EXPECT_EQ(engine->seeks, QList<double>{40});
    EXPECT_TRUE(playback->isCurrent(second));
    EXPECT_FALSE(playback->isCurrent(first));

    // Play and pause of whatever is loaded.
    settle();
    playback->togglePlayPause();
    EXPECT_FALSE(playback->isPlaying());
    playback->togglePlayPause();
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_EQ(playback->owner(), PlaybackOwner::panel) << "a resume without a surface keeps the holder";
}

TEST_F(PreviewPlaybackTest, OnlyTheHolderOrNobodyStops)
{
    playback->play(row(film, FileKind::video, SegmentKind::frame, 5), PlaybackOwner::studio);
    // A stop in the name of a surface that does not hold the player is ignored without any error,
    // so a panel that closes cannot end what the studio plays.
    playback->stop(PlaybackOwner::panel);
    EXPECT_TRUE(playback->currentRow());
    EXPECT_TRUE(playback->isPlaying());

    // The holder's stop resets the row, the owner, the time and the engine together.
    playback->stop(PlaybackOwner::studio);
    EXPECT_FALSE(playback->currentRow());
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_FALSE(playback->owner());
    EXPECT_EQ(playback->time(), 0);
    EXPECT_FALSE(engine->isLoaded());

    playback->play(row(film, FileKind::video, SegmentKind::frame, 5), PlaybackOwner::panel);
    // Without an owner the stop applies whoever holds the player, here the panel.
    playback->stop();
    EXPECT_FALSE(playback->currentRow());

    // Nothing loaded: toggling play and pause does nothing.
    playback->togglePlayPause();
    EXPECT_FALSE(playback->isPlaying());
}

TEST_F(PreviewPlaybackTest, APauseBeforeTheStartKeepsItPaused)
{
    // The fake engine now keeps the completion of a seek until finishSeek() is called. This puts
    // the pause between play() and the start, so the start has to notice that it is no longer
    // wanted.
    engine->holdSeeks = true;
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 30), PlaybackOwner::panel);
    playback->pause();
    engine->finishSeek();
    settle();
    EXPECT_FALSE(engine->running);
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_TRUE(playback->currentRow());

    // The start of an item that was replaced meanwhile does not start the next one.
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 50), PlaybackOwner::panel);
    // The completion of the replaced item is taken out before the next play() stores its own in
    // the same place. The member is then emptied explicitly, because a move does not promise what
    // it leaves behind.
    auto replaced = std::move(engine->pendingSeek);
    engine->pendingSeek = {};
    playback->play(row(film, FileKind::video, SegmentKind::frame, 20), PlaybackOwner::panel);
    playback->pause();
    // The film's own seek is still held at this point, so if the engine ran now, only the replaced
    // item's completion could have started it.
    replaced();
    settle();
    EXPECT_FALSE(engine->running);
}

TEST_F(PreviewPlaybackTest, TimeDurationEndAndSeekLimits)
{
    ResultRow r = row(song, FileKind::audio, SegmentKind::audio, 2);
    playback->play(r, PlaybackOwner::panel);
    settle();
    // A duration of 0 means that the length is not known yet, not that the item is empty.
    EXPECT_EQ(playback->duration(), 0);
    engine->durationFound(60);
    EXPECT_EQ(playback->duration(), 60);

    engine->advance(3.2);
    EXPECT_DOUBLE_EQ(playback->time(), 3.2);
    // With a length of 60 the target is kept within 0 to 60: 90 becomes 60, and -3 becomes 0.
    playback->seek(90);
    EXPECT_EQ(playback->time(), 60);
    playback->seek(-3);
    EXPECT_EQ(playback->time(), 0);

    // While paused, ticks that barely move are dropped.
    playback->pause();
    // The time is 0 after the last seek, so this tick moves it by 0.03 s, less than the 0.05 s a
    // paused tick must exceed. The next one moves it by a whole second and is taken.
    engine->advance(0.03);
    EXPECT_EQ(playback->time(), 0);
    engine->advance(1);
    EXPECT_EQ(playback->time(), 1);

    playback->resume();
    engine->advance(59.9);
    // Reaching the end stops playing but neither rewinds nor unloads: the time stays at the last
    // tick, 59.9.
    engine->reachedEnd();
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_DOUBLE_EQ(playback->time(), 59.9);
    EXPECT_TRUE(playback->currentRow());

    // A row that carries its length keeps it; the engine's is not taken.
    r.info.insert(QStringLiteral("duration"), QStringLiteral("125"));
    // The length is carried as text in the row's info, and 125 wins over the 126 the engine
    // reports afterwards.
    playback->play(r, PlaybackOwner::panel);
    engine->durationFound(126);
    EXPECT_EQ(playback->duration(), 125);

    // Without a known length any non-negative target is used as given.
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 0), PlaybackOwner::panel);
    // The new row has no length, and the 125 of the item before must not linger: it would cut the
    // target of 500 down to 125.
    playback->seek(500);
    EXPECT_EQ(playback->time(), 500);
}

TEST_F(PreviewPlaybackTest, EngineFailuresStopWithTheirMessage)
{
    const ResultRow r = row(film, FileKind::video, SegmentKind::frame, 0);
    playback->play(r, PlaybackOwner::panel);
    settle();
    ASSERT_TRUE(engine->running);
    // One failure has three effects: playing stops, the engine's text is kept unchanged as the
    // error, and a toast shows the same text behind a prefix.
    engine->fail(QStringLiteral("No decoder for video/x-h265"));
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("No decoder for video/x-h265"));
    ASSERT_TRUE(ToastManager::shared().currentToast());
    EXPECT_EQ(ToastManager::shared().currentToast()->message, QStringLiteral("Playback failed: No decoder for video/x-h265"));
    EXPECT_EQ(ToastManager::shared().currentToast()->icon, QStringLiteral("exclamationmark.triangle"));
    EXPECT_TRUE(playback->currentRow()) << "the failed row stays loaded until the next play or stop";

    // The message outlives a stop and goes with the next play.
    playback->stop();
    EXPECT_EQ(playback->playbackError(), QStringLiteral("No decoder for video/x-h265"));
    // The start queued here is still pending when the failure is set below, so the error is there
    // before the engine is told to play.
    playback->play(r, PlaybackOwner::panel);
    EXPECT_FALSE(playback->playbackError());

    // A file that fails while opening: the start finds the error and does not play.
    engine->failure = QStringLiteral("Not a media file");
    // The pending start runs in this call and has to look for an error before it plays.
    settle();
    EXPECT_FALSE(engine->running);
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("Not a media file"));
}

TEST_F(PreviewPlaybackTest, AVanishedFileIsReportedAndNothingLoads)
{
    // folder.file() only gives the path. No file is written there, in contrast to folder.write()
    // in the fixture.
    const ResultRow gone = row(folder.file(QStringLiteral("gone.mp3")), FileKind::audio, SegmentKind::audio, 8);
    playback->play(gone, PlaybackOwner::panel);
    EXPECT_FALSE(engine->isLoaded());
    EXPECT_FALSE(playback->isPlaying());
    // Being the current row and having a loaded player are separate states. The row and its owner
    // are kept for a file that could not be loaded, so the surface can show the error next to it.
    EXPECT_FALSE(playback->hasPlayer());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("File not found"));
    EXPECT_TRUE(playback->isCurrent(gone));
    EXPECT_EQ(playback->owner(), PlaybackOwner::panel);
    ASSERT_TRUE(ToastManager::shared().currentToast());
    EXPECT_EQ(ToastManager::shared().currentToast()->message, QStringLiteral("Cannot play recording: File not found"));

    // Toggling it again tries again rather than resuming nothing.
    playback->toggle(gone, PlaybackOwner::panel);
    // The row is current but has no player, so toggle() has to go the way of play() and check for
    // the file again.
    EXPECT_FALSE(engine->isLoaded());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("File not found"));
}

TEST_F(PreviewPlaybackTest, AudioIsNeverMutedVideoFollowsThePreference)
{
    // Set before the audio file is played, so its unmuted state shows that the preference is
    // passed over for audio rather than merely switched off.
    GeneralPreferences::setMuteVideoPreviewsByDefault(true);
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 0), PlaybackOwner::panel);
    EXPECT_FALSE(playback->muted());
    EXPECT_FALSE(engine->isMuted);

    playback->play(row(film, FileKind::video, SegmentKind::frame, 0), PlaybackOwner::panel);
    EXPECT_TRUE(playback->muted());
    EXPECT_TRUE(engine->isMuted);

    // The change reaches the video already loaded, with no new play().
    GeneralPreferences::setMuteVideoPreviewsByDefault(false);
    EXPECT_FALSE(playback->muted());
    EXPECT_FALSE(engine->isMuted);

    playback->toggleMute();
    EXPECT_TRUE(engine->isMuted);
    // The opposite direction: here the engine reports a change, and the service follows it instead
    // of setting it.
    engine->mutedChanged(false);
    EXPECT_FALSE(playback->muted()) << "a mute change made on the engine's own controls is taken over";
}

TEST_F(PreviewPlaybackTest, AStartFromTheEnginesOwnControlsCounts)
{
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 0), PlaybackOwner::panel);
    settle();
    playback->pause();
    posts.clear();
    // Called on the engine directly, past the service, which learns of the start only from the
    // engine's report. It then posts just the pause of the floating player, while its own resume()
    // posts both notifications.
    engine->play();
    EXPECT_TRUE(playback->isPlaying());
    EXPECT_EQ(posts, QStringList{CoreNotifications::pauseFloatingPlayer});
}

TEST(PreviewPlaybackRate, RunningMeansARateAboveOneHundredth)
{
    struct Case {
        double rate;
        bool running;
    };
    // The limit itself does not count as running. 0.0100000001 is above 0.01 as a double but
    // rounds to the same float, and it must not count either, so a plain comparison of doubles
    // would fail that case. A negative rate is not running.
    const Case cases[] = {{1, true}, {0.5, true}, {0.0101, true}, {0.01, false}, {0.0100000001, false},
                          {0.004, false}, {0, false}, {-1, false}};
    for (const Case& c : cases) EXPECT_EQ(PlaybackBackend::runsAt(c.rate), c.running) << c.rate;
}

TEST_F(PreviewPlaybackTest, RateChangesThatDoNotCrossTheThresholdAreIgnored)
{
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 0), PlaybackOwner::panel);
    settle();
    ASSERT_TRUE(playback->isPlaying());
    // Connected only after the start has settled, so the change to playing made by play() is not
    // counted.
    int changes = 0;
    QObject::connect(playback.get(), &PreviewPlayback::isPlayingChanged, [&] { ++changes; });
    posts.clear();

    // Each step: the engine's new rate, then whether the service plays, how
    // many play-state changes it made so far and whether a start was posted.
    struct Step {
        double rate;
        bool playing;
        int changes;
        bool postsPause;
    };
    // The rate begins above the limit. 0.999 and 2 stay above it, 0.005 crosses down and makes the
    // first change, 0.008 and 0 stay below, and 0.5 crosses up, which makes the second change and
    // the only post.
    const Step steps[] = {
        {0.999, true, 0, false}, {2, true, 0, false},  {0.005, false, 1, false},
        {0.008, false, 1, false}, {0, false, 1, false}, {0.5, true, 2, true},
    };
    for (const Step& s : steps) {
        engine->changeRate(s.rate);
        EXPECT_EQ(playback->isPlaying(), s.playing) << s.rate;
        EXPECT_EQ(changes, s.changes) << s.rate;
        EXPECT_EQ(posts.contains(CoreNotifications::pauseFloatingPlayer), s.postsPause) << s.rate;
        EXPECT_FALSE(posts.contains(CoreNotifications::stopAllMediaPlayback)) << s.rate;
        // The posts are judged step by step and therefore emptied here, while the count of changes
        // runs on over all steps.
        posts.clear();
    }

    // Reports of an engine that no longer holds a file change nothing.
    playback->stop();
    engine->changeRate(1);
    EXPECT_FALSE(playback->isPlaying());
}

TEST_F(PreviewPlaybackTest, AJumpOnTheEnginesOwnControlsLandsAtOnce)
{
    playback->play(row(film, FileKind::video, SegmentKind::frame, 10), PlaybackOwner::studio);
    settle();
    playback->pause();
    // 0.02 s away from the moment 10, so the paused service drops it. The jump to 10.04 is also
    // closer than 0.05 s but arrives by another path, which has no such limit.
    engine->advance(10.02);
    EXPECT_EQ(playback->time(), 10) << "a paused tick within 0.05 s is dropped";
    engine->jump(10.04);
    EXPECT_DOUBLE_EQ(playback->time(), 10.04) << "a jump is taken however small";
    // A NaN must be kept out of the time: every later ordering comparison with it would be false,
    // and so would a test for equality.
    engine->jump(std::nan(""));
    EXPECT_DOUBLE_EQ(playback->time(), 10.04);

    playback->stop();
    engine->jump(33);
    EXPECT_EQ(playback->time(), 0) << "the unloaded file's jumps are not the next item's";
    engine->durationFound(90);
    EXPECT_EQ(playback->duration(), 0);
}

TEST_F(PreviewPlaybackTest, TheKeyTellsMomentsApartAndIsAnnounced)
{
    QStringList keys;
    // The slot reads the key when the signal arrives, so the service has to store the new key
    // before it emits.
    QObject::connect(playback.get(), &PreviewPlayback::playingKeyChanged,
                     [&] { keys << playback->playingKey().value_or(QStringLiteral("none")); });
    const ResultRow at10 = row(song, FileKind::audio, SegmentKind::audio, 10);
    playback->play(at10, PlaybackOwner::panel);
    playback->pause();
    playback->resume();
    playback->play(row(song, FileKind::audio, SegmentKind::audio, 12.5), PlaybackOwner::panel);
    playback->stop();
    // A key is the path, a bar and the moment with one decimal, so 10 is written as 10.0. The
    // first key appears once although its item is paused and resumed, and a none stands between
    // the two items.
    EXPECT_EQ(keys, (QStringList{song + "|10.0", "none", song + "|12.5", "none"}));
}

TEST_F(PreviewPlaybackTest, TickFailuresAndEndFailuresReportDifferently)
{
    // A failure found by the periodic tick: message, no toast.
    playback->play(row(film, FileKind::video, SegmentKind::frame, 0), PlaybackOwner::panel);
    settle();
    ToastManager::shared().dismiss();
    // The failure is set without telling the service, which finds it only when the next tick
    // arrives. The tick must check for an error before it takes over the position, or the time
    // would read 1.
    engine->failure = QStringLiteral("Internal data stream error");
    engine->advance(1);
    EXPECT_FALSE(playback->isPlaying());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("Internal data stream error"));
    EXPECT_FALSE(ToastManager::shared().currentToast());
    EXPECT_EQ(playback->time(), 0) << "the failed tick's position is not taken";

    // A failure to play to the end without a message of its own.
    playback->play(row(film, FileKind::video, SegmentKind::frame, 0), PlaybackOwner::panel);
    settle();
    engine->fail(QString());
    EXPECT_EQ(playback->playbackError(), QStringLiteral("Playback failed"));
    ASSERT_TRUE(ToastManager::shared().currentToast());
    // The words appear twice because the fallback message gets the same prefix as a message from
    // the engine.
    EXPECT_EQ(ToastManager::shared().currentToast()->message, QStringLiteral("Playback failed: Playback failed"));
    EXPECT_TRUE(playback->currentRow());
    EXPECT_EQ(playback->owner(), PlaybackOwner::panel);
}

TEST_F(PreviewPlaybackTest, PlayingIsLoggedWithItsStartClock)
{
    // The log is shared by the whole process, so it is pointed at the scratch folder, and the echo
    // switched off here is switched on again at the end.
    AppLog::shared().open(folder.file(QStringLiteral("logs")));
    AppLog::shared().setEchoToStandardError(false);
    struct Case {
        ResultRow row;
        QString line;
    };
    // The clock drops the fraction, so 12.5 s is 0:12, and shows hours only when there are any:
    // 3725 s is 3600 + 2 * 60 + 5, thus 1:02:05. A row without a moment is logged from 0:00.
    const Case cases[] = {
        {row(song, FileKind::audio, SegmentKind::audio, 12.5), QStringLiteral("preview: playing talk.m4a from 0:12")},
        {row(film, FileKind::video, SegmentKind::frame, 3725), QStringLiteral("preview: playing clip.mp4 from 1:02:05")},
        {row(film, FileKind::video, SegmentKind::name, std::nullopt), QStringLiteral("preview: playing clip.mp4 from 0:00")},
        {row(folder.file(QStringLiteral("gone.mp3")), FileKind::audio, SegmentKind::audio, 4),
         QStringLiteral("preview: cannot play gone.mp3: file not found")},
    };
    // The items replace each other without a turn of the event loop, so the line has to be written
    // by play() itself and not by the queued start.
    for (const Case& c : cases) playback->play(c.row, PlaybackOwner::studio);
    QFile file(AppLog::shared().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    for (const Case& c : cases) EXPECT_EQ(log.count(c.line), 1) << c.line.toStdString();
    AppLog::shared().setEchoToStandardError(true);
}
