// The hover scrub of video cards: the pointer-to-time table, the half-second
// buckets and their cache keys, and the grabs with
// a scripted grabber on a pool of its own (one at a time, none inside a
// bucket or for a cached one, late and stale answers, a file changed on
// disk), the media reader's grab on a generated clip, and the play button.
#include "FakePlaybackBackend.h"
#include "ScrubFixtures.h"
#include "playback/HoverScrubPreview.h"
#include "playback/PreviewPlayback.h"
#include "playback/VideoScrubCache.h"
#include "Platform/NotificationCenter.h"
#include "prefs/CoreNotifications.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"
#include "../extract/MediaFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// A grabber that answers a picture whose width names the second asked for,
// and, while `hold` is set, waits for a release before answering.
struct ScriptedGrabber {
    // Four threads leave room for grabs to overlap, so a `most` of 1 shows that the preview holds
    // them back and not the pool.
    ScriptedGrabber() { pool.setMaxThreadCount(4); }
    // Frees the grabs still held at the gate, then waits for them to end. The lambda reaches
    // `mutex` and `asked` through `this`, and members are destroyed in reverse order, so both
    // would be gone before `pool` while a grab still used them. Waiting before the release would
    // hang on a held grab.
    ~ScriptedGrabber()
    {
        gate.release(100);
        pool.waitForDone();
    }
    HoverScrubPreview::Grabber grabber()
    {
        // Captures a bare `this`, so the script has to outlive the previews built on it; the tests
        // declare it before them, which destroys it after them.
        return [this](const QString&, double seconds) {
            const int now = ++running;
            int seen = most.load();
            // Raises `most` to `now` without a lock. A failed exchange reloads `seen` and the
            // comparison runs again, so a larger count stored by another thread is not overwritten
            // with a smaller one.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            {
                QMutexLocker lock(&mutex);
                // Noted before the gate, so a held grab is listed from its start and not from its
                // answer.
                asked << seconds;
            }
            // One permit lets one grab through. `running` goes down after this, so a held grab
            // still counts as under way.
            if (hold) gate.acquire();
            --running;
            // A null picture is how a grab reports failure.
            if (fail) return QImage();
            // Neighbouring half-second buckets differ in width by 1: 100.5 s gives 202 and 102 s
            // gives 205. The added 1 keeps the picture for 0 s from being null.
            QImage frame(int(seconds * 2) + 1, 10, QImage::Format_RGB32);
            frame.fill(Qt::darkCyan);
            return frame;
        };
    }
    // Copies the list under the lock, since a pool thread may be adding to it at the same time.
    QList<double> askedFor()
    {
        QMutexLocker lock(&mutex);
        return asked;
    }
    QThreadPool pool;
    VideoScrubCache cache;
    QSemaphore gate;
    // `hold` and `fail` are set by the test while grabs may read them on pool threads, hence
    // atomic.
    std::atomic<bool> hold{false};
    std::atomic<bool> fail{false};
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    QMutex mutex;
    QList<double> asked;
};

// The picture the scripted grabber makes for `seconds`.
int widthFor(double seconds) { return int(seconds * 2) + 1; }

} // namespace

TEST(HoverScrubPreview, PointerTimeBucketKeyAndLabel)
{
    struct Case {
        std::optional<double> moment, end;
        double fraction;
        double time, bucket;
        const char* label;
    };
    // With a moment and an end, the card's width spans from 2 s before the moment to 2 s after the
    // end: 100 to 104 gives 98 to 106, so 0.3 is 98 + 0.3 × 8 = 100.4. With neither, the rows lie
    // on a line from −2 to 10, cut at 0: 0.5 gives 4 and 1/6 gives 0. Fractions outside 0 to 1
    // count as the nearer edge. The label drops the part of a second, so 1.45 reads 0:01.
    const Case cases[] = {
        {100, 104, 0.0, 98, 98, "1:38"},     {100, 104, 0.5, 102, 102, "1:42"},
        {100, 104, 1.0, 106, 106, "1:46"},   {100, 104, 0.3, 100.4, 100.5, "1:40"},
        {100, 130, 1.0, 132, 132, "2:12"},   {100, 130, 0.5, 115, 115, "1:55"},
        {{}, {}, 0.0, 0, 0, "0:00"},         {{}, {}, 1.0 / 6, 0, 0, "0:00"},
        {{}, {}, 0.5, 4, 4, "0:04"},         {{}, {}, 1.0, 10, 10, "0:10"},
        {{}, {}, 0.2875, 1.45, 1.5, "0:01"}, {1, 2, 0.0, 0, 0, "0:00"},  // the window starts before 0
        {100, 104, 1.7, 106, 106, "1:46"},   {100, 104, -0.4, 98, 98, "1:38"},
    };
    for (const Case& c : cases) {
        const ResultRow row = scrubVideoRow(QStringLiteral("/videos/talk.mov"), c.moment, c.end);
        // The time is compared with a tolerance because products such as 0.3 × 8 are not exact in
        // binary; buckets are multiples of one half, which are.
        const double t = HoverScrubPreview::scrubTime(row, c.fraction);
        EXPECT_NEAR(t, c.time, 1e-9) << c.fraction;
        EXPECT_DOUBLE_EQ(HoverScrubPreview::bucket(t), c.bucket) << c.fraction;
        EXPECT_EQ(ResultRow::clock(t), QLatin1String(c.label)) << c.fraction;
    }

    struct Rounding {
        double seconds, bucket;
    };
    // A time halfway between two buckets goes to the later one: 0.25 gives 0.5 and 0.75 gives 1.
    // Times below 0 land in bucket 0.
    for (const Rounding& r : {Rounding{0.24, 0}, Rounding{0.25, 0.5}, Rounding{0.75, 1}, Rounding{1.74, 1.5},
                              Rounding{12.6, 12.5}, Rounding{-0.1, 0}})
        EXPECT_DOUBLE_EQ(HoverScrubPreview::bucket(r.seconds), r.bucket) << r.seconds;

    // The key carries one decimal even for whole seconds, so 3 is written 3.0 and a bucket has a
    // single spelling.
    EXPECT_EQ(VideoScrubCache::key(QStringLiteral("/videos/talk.mov"), 12.5), QStringLiteral("/videos/talk.mov:12.5"));
    EXPECT_EQ(VideoScrubCache::key(QStringLiteral("/videos/talk.mov"), 3), QStringLiteral("/videos/talk.mov:3.0"));
    // Rounding −0.2 can yield a negative zero, which compares equal to 0 in the checks above but
    // would print as −0.0 and make a second key for the first bucket.
    EXPECT_EQ(VideoScrubCache::key(QStringLiteral("/v/a b.mp4"), HoverScrubPreview::bucket(-0.2)),
              QStringLiteral("/v/a b.mp4:0.0"));

    // The pointer's share of the width; a picture under 1 wide divides by 1.
    EXPECT_DOUBLE_EQ(HoverScrubPreview::fraction(75, 300), 0.25);
    // A pointer beyond either edge is held to that edge. In the last check, 0.4 over 0.5 would be
    // 0.8 without the least width of 1.
    EXPECT_DOUBLE_EQ(HoverScrubPreview::fraction(400, 300), 1.0);
    EXPECT_DOUBLE_EQ(HoverScrubPreview::fraction(-5, 300), 0.0);
    EXPECT_DOUBLE_EQ(HoverScrubPreview::fraction(0.4, 0.5), 0.4);
}

TEST(HoverScrubPreview, GrabsOncePerBucketAndServesCachedBucketsWithoutDecoding)
{
    ScriptedGrabber script;
    HoverScrubPreview scrub(script.grabber(), script.cache, &script.pool);
    const ResultRow row = scrubVideoRow(QStringLiteral("/videos/talk.mov"), 100, 104);

    scrub.hover(row, 0.3);  // 100.4 s → 100.5
    EXPECT_EQ(scrub.grabsStarted(), 1);
    ASSERT_TRUE(waitForEvents([&] { return !scrub.scrubbedImage().isNull(); }, 30000, 10));
    // The grabber is asked for the bucket and not for the pointer's own time: 100.5 gives width
    // 202, while 100.4 would give 201.
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(100.5));
    EXPECT_EQ(script.cache.count(), 1);

    // Inside the bucket: the time follows the pointer, nothing is grabbed.
    scrub.hover(row, 0.31);
    // 98 + 0.31 × 8 = 100.48, which still rounds to 100.5.
    EXPECT_NEAR(*scrub.scrubbedTime(), 100.48, 1e-9);
    EXPECT_EQ(scrub.grabsStarted(), 1);

    scrub.hover(row, 0.5);  // 102
    EXPECT_EQ(scrub.grabsStarted(), 2);
    ASSERT_TRUE(waitForEvents([&] { return scrub.scrubbedImage().width() == widthFor(102); }, 30000, 10));

    // Back into a bucket held: shown at once, no grab.
    scrub.hover(row, 0.3);
    // Checked without running events first, so the cached frame has to be in place when `hover`
    // returns.
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(100.5));
    EXPECT_EQ(scrub.grabsStarted(), 2);
    EXPECT_FALSE(scrub.isGrabbing());

    // Another view (another card, another window) shares the frames.
    HoverScrubPreview other(script.grabber(), script.cache, &script.pool);
    // The second preview has its own grab count but the same cache, so 0 grabs with a picture
    // shown means the frame came from the cache.
    other.hover(row, 0.5);
    EXPECT_EQ(other.scrubbedImage().width(), widthFor(102));
    EXPECT_EQ(other.grabsStarted(), 0);

    // Leaving clears the frame, the time and the bucket; the fraction stays.
    scrub.endHover();
    EXPECT_FALSE(scrub.isHovering());
    EXPECT_TRUE(scrub.scrubbedImage().isNull());
    EXPECT_FALSE(scrub.scrubbedTime());
    EXPECT_FALSE(scrub.lastBucket());
    EXPECT_DOUBLE_EQ(scrub.hoverFraction(), 0.3);
}

TEST(HoverScrubPreview, OneGrabAtATimeLateFramesCachedButNotShown)
{
    ScriptedGrabber script;
    // Set before the first hover, so the grab for 98 is sure to be still under way when the
    // pointer moves on.
    script.hold = true;
    HoverScrubPreview scrub(script.grabber(), script.cache, &script.pool);
    const ResultRow row = scrubVideoRow(QStringLiteral("/videos/talk.mov"), 100, 104);

    scrub.hover(row, 0.0);  // 98, grabbing
    scrub.hover(row, 0.5);  // 102, waits
    scrub.hover(row, 1.0);  // 106, replaces 102
    EXPECT_EQ(scrub.grabsStarted(), 1);
    // A single permit finishes 98 and leaves the following grab held at the gate. That makes the
    // checks below steady: nothing for 106 can arrive before the second release.
    script.gate.release();  // 98 lands after the pointer moved on
    ASSERT_TRUE(waitForEvents([&] { return scrub.grabsStarted() == 2; }, 30000, 10));
    EXPECT_TRUE(scrub.scrubbedImage().isNull()) << "a late frame is not shown";
    EXPECT_FALSE(script.cache.frame(VideoScrubCache::key(row.url, 98), row.modified).isNull()) << "but kept";
    script.gate.release();
    ASSERT_TRUE(waitForEvents([&] { return !scrub.scrubbedImage().isNull(); }, 30000, 10));
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(106));
    EXPECT_EQ(script.askedFor(), (QList<double>{98, 106})) << "the bucket passed over is never grabbed";
    // The pool could have run four at once, so this limit is the preview's own.
    EXPECT_EQ(script.most.load(), 1);

    // Hovering the late bucket now shows it from the cache.
    scrub.hover(row, 0.0);
    // The gate is still closed, so a grab here could not answer in time; the picture can come only
    // from the cache.
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(98));
    EXPECT_EQ(scrub.grabsStarted(), 2);
}

TEST(HoverScrubPreview, LeavingDropsTheGrabUnderWay)
{
    ScriptedGrabber script;
    script.hold = true;
    HoverScrubPreview scrub(script.grabber(), script.cache, &script.pool);
    const ResultRow talk = scrubVideoRow(QStringLiteral("/videos/talk.mov"), 100, 104);
    const ResultRow walk = scrubVideoRow(QStringLiteral("/videos/walk.mov"), 10);

    scrub.hover(talk, 0.5);
    // The hover ends while the grab is held, so its answer arrives when no card is hovered.
    scrub.endHover();
    script.gate.release();
    ASSERT_TRUE(waitForEvents([&] { return !scrub.isGrabbing(); }, 30000, 10));
    EXPECT_EQ(script.cache.count(), 0) << "a cancelled grab caches nothing";
    EXPECT_TRUE(scrub.scrubbedImage().isNull());

    // Moving straight onto another card ends the first card's hover: its
    // answer is dropped and the new card's bucket is grabbed next.
    scrub.hover(talk, 0.5);
    scrub.hover(walk, 0.0);
    EXPECT_EQ(scrub.hoveredKey(), walk.previewKey());
    // One permit for the dropped grab of the first card and one for the grab that follows it.
    script.gate.release(2);
    ASSERT_TRUE(waitForEvents([&] { return !scrub.scrubbedImage().isNull(); }, 30000, 10));
    // The second row has a moment of 10 and no end, and its window also begins 2 s before the
    // moment: fraction 0 asks for 8, a width of 17.
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(8));
    // Unlike a frame that is late within the same card, which is kept, an answer for a card
    // already left is not cached.
    EXPECT_TRUE(script.cache.frame(VideoScrubCache::key(talk.url, 102), talk.modified).isNull());
}

TEST(HoverScrubPreview, FailedGrabsKeepWhatIsShownAndChangedFilesMiss)
{
    ScriptedGrabber script;
    HoverScrubPreview scrub(script.grabber(), script.cache, &script.pool);
    ResultRow row = scrubVideoRow(QStringLiteral("/videos/talk.mov"), 100, 104);

    scrub.hover(row, 0.5);
    ASSERT_TRUE(waitForEvents([&] { return !scrub.scrubbedImage().isNull(); }, 30000, 10));
    script.fail = true;
    scrub.hover(row, 1.0);
    ASSERT_TRUE(waitForEvents([&] { return !scrub.isGrabbing(); }, 30000, 10));
    EXPECT_EQ(scrub.scrubbedImage().width(), widthFor(102)) << "the last frame stays";
    // The time moves on to 106 although the picture is still that of 102, so the two may differ
    // after a failure.
    EXPECT_DOUBLE_EQ(*scrub.scrubbedTime(), 106);
    // The failure leaves no entry behind, so the count is still the one good frame.
    EXPECT_EQ(script.cache.count(), 1);

    // The file changed on disk since: its old frames are not shown.
    script.fail = false;
    scrub.endHover();
    // The path and the bucket stay the same, so the modification time alone tells the old frame
    // from a current one.
    row.modified += 60;
    scrub.hover(row, 0.5);
    EXPECT_TRUE(scrub.scrubbedImage().isNull());
    // The third grab: 102, the failed 106, and 102 again for the changed file.
    EXPECT_EQ(scrub.grabsStarted(), 3);
    ASSERT_TRUE(waitForEvents([&] { return !scrub.scrubbedImage().isNull(); }, 30000, 10));
}

TEST(HoverScrubPreview, MediaReaderGrabIsSmallAndUpright)
{
    TempFolder folder;
    const QString wide = MediaFixtures::video(folder.file(QStringLiteral("wide.mp4")), 3, false, QStringLiteral("1280x720"));
    if (wide.isEmpty()) GTEST_SKIP() << "ffmpeg cannot write the clip";
    const QString tall = folder.file(QStringLiteral("tall.mp4"));
    // A landscape picture stored with a quarter turn plays as portrait.
    ASSERT_TRUE(MediaFixtures::runFFmpeg({"-i", wide, "-c", "copy", "-metadata:s:v:0", "rotate=90", tall}));

    struct Case {
        QString path;
        QSize size;
    };
    // Both sizes fit a box of 320 × 200 with their proportions kept: 1280 × 720 is limited by the
    // width and gives 320 × 180, while 720 × 1280 is limited by the height and gives 112.5 × 200.
    // The tolerance of one pixel covers the rounding.
    for (const Case& c : {Case{wide, {320, 180}}, Case{tall, {113, 200}}}) {
        const QImage frame = HoverScrubPreview::grabWithMediaReader(c.path, 1.5);
        ASSERT_FALSE(frame.isNull()) << c.path.toStdString();
        EXPECT_NEAR(frame.width(), c.size.width(), 1) << c.path.toStdString();
        EXPECT_NEAR(frame.height(), c.size.height(), 1) << c.path.toStdString();
    }
    // A missing file and a file that holds no video both come back as a null picture, the same
    // sign of failure that the scripted grabber gives.
    EXPECT_TRUE(HoverScrubPreview::grabWithMediaReader(folder.file(QStringLiteral("gone.mp4")), 1).isNull());
    EXPECT_TRUE(HoverScrubPreview::grabWithMediaReader(folder.write(QStringLiteral("fake.mp4"), "not a video"), 1).isNull());
}

TEST(HoverScrubPreview, PlayButtonPlaysFromTheMomentOrTogglesTheLoadedResult)
{
    auto fake = std::make_unique<FakePlaybackBackend>();
    // Taken before the move, after which `fake` is empty. The player owns the engine, so the
    // pointer is good while `playback` lives.
    FakePlaybackBackend* engine = fake.get();
    PreviewPlayback playback(std::move(fake));
    TempFolder folder;
    const ResultRow row = scrubVideoRow(folder.write(QStringLiteral("talk.mp4"), "x"), 40, 44);
    QStringList revealed;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::revealMediaPreview, [&](const QString&, const NotificationCenter::Payload& payload) {
            revealed << payload.value(CoreNotifications::objectKey).value<ResultRow>().url;
        });

    HoverScrubPreview::activate(row, playback);
    EXPECT_TRUE(playback.isCurrent(row));
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(playback.owner(), PlaybackOwner::studio);
    // Playback starts at the moment itself, without the 2 s of lead that the scrub window has.
    EXPECT_EQ(engine->seeks, QList<double>{40}) << "from the matched moment";
    EXPECT_TRUE(HoverScrubPreview::playsHere(row, playback));

    HoverScrubPreview::activate(row, playback);
    EXPECT_FALSE(playback.isPlaying());
    // Loads the row again for another owner and pauses it, so the next activation has to resume a
    // loaded result and change its owner as well.
    playback.stop();
    playback.play(row, PlaybackOwner::panel);
    playback.pause();
    HoverScrubPreview::activate(row, playback);
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_EQ(playback.owner(), PlaybackOwner::studio) << "resumed as the card's surface";
    // One reveal for each of the three activations, the one that paused included; the direct calls
    // to `play` and `pause` add none.
    EXPECT_EQ(revealed, QStringList(3, row.url));
}
