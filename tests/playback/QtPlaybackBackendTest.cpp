// The inline player over the real Qt Multimedia engine, headless: a short
// generated tone plays from its moment and its length is found, a seek on
// the player itself reaches the service's time, the end keeps the item and
// its last position, a second file played straight after the first plays; a file that
// is not media ends in a stopped state with the engine's message; without
// the media module every file fails with a message that names it. Skipped,
// with the reason, where the GStreamer plug-ins are not installed.
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "playback/MediaModule.h"
#include "playback/module/QtPlaybackBackend.h"
#include "support/TestSupport.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QThread>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace {

// Ends the program with the test's name and every thread's stack when a test
// runs far past its time: a media engine that stops answering then fails at
// once, and says where, instead of at the suite's time-out.
class Watchdog {
public:
    // The thread starts inside the initializer list and uses the mutex, the condition and the flag
    // at once, so m_thread must stay the last member: the others are then complete before it runs.
    explicit Watchdog(int seconds = 120)
        : m_thread([this, seconds] {
              std::unique_lock lock(m_mutex);
              // Gives true as soon as the flag is set and false when the time is up. Testing the
              // flag also covers a test that ended before the wait began, and a wake-up without a
              // cause.
              if (m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) return;
              // There is no current test outside a running one, and the pointer is then null,
              // hence the question marks below.
              const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
              std::fprintf(stderr, "\n%s.%s did not finish in %d s: the media engine hung. Threads:\n",
                           test ? test->test_suite_name() : "?", test ? test->name() : "?", seconds);
              std::fflush(stderr);
              // Where the kernel lets a process be traced only by its ancestors, gdb could not
              // attach, because it is started as a child of this one. This permits any process to
              // trace it.
              prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
              // The order of the redirections counts: the stacks on gdb's standard output go to
              // this program's standard error first, and only then is gdb's own error output
              // dropped. Reading from /dev/null keeps gdb from waiting for an answer.
              const std::string dump = "gdb -p " + std::to_string(getpid()) +
                                       " -batch -nx -ex 'thread apply all bt' 1>&2 2>/dev/null </dev/null";
              if (std::system(dump.c_str()) != 0) std::fprintf(stderr, "(no stacks: gdb could not attach)\n");
              std::fflush(stderr);
              // Leaves without running static destructors or exit handlers, which could block on
              // the same engine that hangs.
              std::_Exit(3);
          })
    {
    }
    ~Watchdog()
    {
        {
            // The flag is set under the lock, so the change cannot fall between the thread's check
            // and its wait and be missed. The lock is given up before the notification, so the
            // woken thread can take it straight away.
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_ended.notify_one();
        // The thread uses the members and has to be gone before they are destroyed; destroying a
        // thread that is still joinable would also end the program.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    std::thread m_thread;
};

// A mono 16-bit PCM WAV file of a 440 Hz tone.
QString writeTone(const QString& path, double seconds)
{
    const int rate = 8000;
    // 2.0 s gives 16000 samples. At two bytes each, the data chunk is 32000 bytes long and the
    // RIFF size field holds 32036.
    const int samples = int(seconds * rate);
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    // The tags are written raw, because the stream operator for text would put a length before
    // them and a zero byte after them.
    out.writeRawData("RIFF", 4);
    // 36 is what follows this field ahead of the samples: 4 bytes for WAVE, 8 + 16 for the format
    // chunk and 8 for the head of the data chunk.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // In order: chunk length, PCM, one channel, samples per second, bytes per second, bytes per
    // sample frame, bits per sample. The two byte counts follow from mono with 16 bits and must
    // change along with them.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // The peak of 8000 is about a quarter of the 16-bit range, so no sample overflows.
    for (int i = 0; i < samples; ++i) out << qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    QFile file(path);
    // A failure to open or a short write gives an empty string, which the tests check before they
    // play anything.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return {};
    return path;
}

ResultRow audioRow(const QString& path, std::optional<double> moment)
{
    ResultRow r;
    r.id = r.url = path;
    r.name = QFileInfo(path).fileName();
    r.kind = FileKind::audio;
    r.segment = SegmentKind::audio;
    r.loc = moment;
    return r;
}

// Recognizes a missing GStreamer plug-in by the wording of the engine's message, so the caller can
// skip instead of fail. Without an error it gives false. Callers ask this before they assert that
// there is no error.
bool missingPlugin(const std::optional<QString>& error)
{
    return error && (error->contains(QStringLiteral("plugin"), Qt::CaseInsensitive) ||
                     error->contains(QStringLiteral("element"), Qt::CaseInsensitive));
}

} // namespace

TEST(QtPlaybackBackend, PlaysAGeneratedToneHeadless)
{
    // Declared first and so destroyed last: its time also covers taking down the player at the end
    // of the test, where an engine can hang too.
    const Watchdog watchdog;
    TempFolder folder;
    const QString tone = writeTone(folder.file(QStringLiteral("tone.wav")), 2.0);
    ASSERT_FALSE(tone.isEmpty());
    PreviewPlayback playback(MediaModule::makeBackend());
    ASSERT_TRUE(MediaModule::isLoaded()) << "the engine comes from " << MediaModule::location().toStdString();
    // The cast is not checked at run time. It relies on the module making this very type, which is
    // why the module is asserted to be loaded first.
    auto* engine = static_cast<QtPlaybackBackend*>(playback.backend());

    playback.play(audioRow(tone, 0.5), PlaybackOwner::panel);
    ASSERT_TRUE(engine->player());
    if (!engine->player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";

    // The item starts at 0.5, so a time above 0.7 cannot come from the seek alone; the engine must
    // really have played. An error ends the wait early, and the checks below sort out which of the
    // two it was.
    const bool moved = waitForEvents([&] { return playback.time() > 0.7 || playback.playbackError(); }, 15000, 20, 5);
    if (missingPlugin(playback.playbackError()))
        GTEST_SKIP() << "a GStreamer plug-in is missing (install gstreamer1.0-plugins-good): "
                     << playback.playbackError()->toStdString();
    ASSERT_FALSE(playback.playbackError()) << playback.playbackError()->toStdString();
    ASSERT_TRUE(moved) << "the tone never started";
    EXPECT_TRUE(playback.isPlaying());
    EXPECT_GE(playback.time(), 0.5) << "it started from the moment, not from the start";
    EXPECT_TRUE(waitForEvents([&] { return playback.duration() > 0; }, 10000, 20, 5));
    EXPECT_NEAR(playback.duration(), 2.0, 0.2);

    playback.pause();
    // The engine pauses on its own time. The seek below must come after that, or ticks of the
    // still running tone would move the time as well.
    EXPECT_TRUE(waitForEvents([&] { return engine->player()->playbackState() != QMediaPlayer::PlayingState; }, 10000, 20, 5));
    // A small seek made on the player itself (the video surface's track)
    // while paused: too small for the paused tick, taken as a jump.
    waitForEvents([] { return false; }, 300, 20, 5);
    // Rounded to whole milliseconds, the unit of the player's position: a time of 0.712 gives
    // 0.742 and a position of 742. The step of 0.03 s is below the 0.05 s that a paused tick must
    // exceed.
    const double target = std::round((playback.time() + 0.03) * 1000) / 1000;
    engine->player()->setPosition(qint64(std::llround(target * 1000)));
    // The tolerance of 0.005 is much smaller than the step of 0.03, so the old position cannot
    // pass for the new one.
    EXPECT_TRUE(waitForEvents([&] { return std::abs(playback.time() - target) < 0.005; }, 10000, 20, 5))
        << playback.time() << " instead of " << target;
    EXPECT_FALSE(playback.isPlaying());
    playback.stop();
    EXPECT_FALSE(engine->player());
    EXPECT_FALSE(playback.currentRow());
}

TEST(QtPlaybackBackend, TheEndKeepsTheItemAndItsLastPosition)
{
    const Watchdog watchdog;
    TempFolder folder;
    const QString tone = writeTone(folder.file(QStringLiteral("short.wav")), 1.0);
    ASSERT_FALSE(tone.isEmpty());
    PreviewPlayback playback(MediaModule::makeBackend());
    auto* engine = static_cast<QtPlaybackBackend*>(playback.backend());
    // Starting at 0.6 of a tone one second long leaves 0.4 s to play, which keeps the wait for the
    // end short.
    playback.play(audioRow(tone, 0.6), PlaybackOwner::studio);
    if (!engine->player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";
    ASSERT_TRUE(waitForEvents([&] { return playback.time() > 0.65 || playback.playbackError(); }, 15000, 20, 5));
    if (missingPlugin(playback.playbackError())) GTEST_SKIP() << playback.playbackError()->toStdString();
    ASSERT_TRUE(waitForEvents([&] { return !playback.isPlaying(); }, 10000, 20, 5)) << "the item never ended";
    waitForEvents([] { return false; }, 400, 20, 5);  // a few more ticks after the end
    EXPECT_FALSE(playback.isPlaying()) << "no loop, no restart";
    // 0.85 lies between the start at 0.6 and the end at 1.0, so a jump back to either the
    // beginning or the moment would be noticed.
    EXPECT_GT(playback.time(), 0.85) << "the position stays near the end";
    EXPECT_TRUE(playback.currentRow());
    EXPECT_FALSE(playback.playbackError());
}

TEST(QtPlaybackBackend, AnotherFileRightAfterTheFirstOpensOnceTheFirstIsGoneAndPlays)
{
    const Watchdog watchdog;
    TempFolder folder;
    const QString first = writeTone(folder.file(QStringLiteral("first.wav")), 2.0);
    const QString second = writeTone(folder.file(QStringLiteral("second.wav")), 2.0);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    PreviewPlayback playback(MediaModule::makeBackend());
    auto* engine = static_cast<QtPlaybackBackend*>(playback.backend());
    playback.play(audioRow(first, 0.2), PlaybackOwner::panel);
    if (!engine->player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";
    ASSERT_TRUE(waitForEvents([&] { return playback.time() > 0.3 || playback.playbackError(); }, 15000, 20, 5));
    if (missingPlugin(playback.playbackError())) GTEST_SKIP() << playback.playbackError()->toStdString();
    ASSERT_FALSE(playback.playbackError()) << playback.playbackError()->toStdString();

    // Straight on to the next file, as a click on another result does: its
    // player waits for the first one to go, then opens and plays from its moment.
    const QPointer<QMediaPlayer> retired = engine->player();
    playback.play(audioRow(second, 0.5), PlaybackOwner::panel);
    ASSERT_TRUE(engine->player());
    // The first player is retired but not yet deleted here, and the new one is a separate object
    // rather than the old one with another source.
    EXPECT_NE(engine->player(), retired.data());
    EXPECT_TRUE(engine->player()->source().isEmpty()) << "opened at once, beside the first pipeline";
    // The source is set only when the file is really opened, so it serves as the sign that the
    // wait for the first player is over.
    ASSERT_TRUE(waitForEvents([&] { return !engine->player()->source().isEmpty(); }, 10000, 20, 5)) << "the file never opened";
    // A QPointer turns null when its object is deleted, so this proves the order: first player
    // gone, then second file opened.
    EXPECT_TRUE(retired.isNull()) << "the second file opened while the first player was still there";
    EXPECT_TRUE(waitForEvents([&] { return playback.time() > 0.7 && playback.isPlaying(); }, 15000, 20, 5))
        << "the second file never played (" << playback.time() << " s)";
    EXPECT_FALSE(playback.playbackError());
    ASSERT_TRUE(playback.currentRow());
    EXPECT_EQ(playback.currentRow()->url, second);
    EXPECT_EQ(engine->player()->source(), QUrl::fromLocalFile(second));
}

TEST(QtPlaybackBackend, AFileThatIsNotMediaEndsStoppedWithAMessage)
{
    const Watchdog watchdog;
    TempFolder folder;
    const QString junk = folder.write(QStringLiteral("broken.mp3"), QByteArray(4096, 'x'));
    PreviewPlayback playback(MediaModule::makeBackend());
    auto* engine = static_cast<QtPlaybackBackend*>(playback.backend());
    // Shorter than the 12000 allowed for the wait below, so a file on which the engine gives no
    // answer can still be reported as failed within that wait.
    engine->setLoadLimit(8000);

    playback.play(audioRow(junk, 1.0), PlaybackOwner::panel);
    if (!engine->player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";
    ASSERT_TRUE(waitForEvents([&] { return playback.playbackError().has_value(); }, 12000, 20, 5))
        << "a broken file must fail, not hang";
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_FALSE(playback.playbackError()->isEmpty());
    EXPECT_TRUE(playback.currentRow());
    // Leaves time for late events of the engine, which might otherwise start the item again
    // unnoticed after the test has ended.
    waitForEvents([] { return false; }, 300, 20, 5);
    EXPECT_FALSE(playback.isPlaying()) << "nothing restarts after the failure";
}

TEST(QtPlaybackBackend, TheFloatingPlayerPlaysAToneFromItsMomentAtTheChosenSpeed)
{
    const Watchdog watchdog;
    TempFolder folder;
    const QString tone = writeTone(folder.file(QStringLiteral("tone.wav")), 2.0);
    ASSERT_FALSE(tone.isEmpty());
    // Declared before the controller and the model, because the services hold a plain pointer to
    // it, and it must outlive both.
    PreviewPlayback inlinePlayer(MediaModule::makeBackend());
    FloatingReferenceController::Services services;
    services.inlinePlayer = &inlinePlayer;  // the real engine and the real prober otherwise
    FloatingReferenceController controller(services);
    FloatingPlayerModel model(controller);

    // The setup alone starts the item; no separate call to play follows.
    model.setup(audioRow(tone, 0.5));
    auto* engine = static_cast<QtPlaybackBackend*>(model.player());
    ASSERT_TRUE(engine && engine->player());
    if (!engine->player()->isAvailable()) GTEST_SKIP() << "Qt Multimedia has no media backend on this machine";
    // The error is read from the engine itself, since PreviewPlayback does not stand between it
    // and the model here.
    const bool moved = waitForEvents([&] { return model.time() > 0.7 || engine->error(); }, 15000, 20, 5);
    if (missingPlugin(engine->error())) GTEST_SKIP() << "a GStreamer plug-in is missing: " << engine->error()->toStdString();
    ASSERT_FALSE(engine->error()) << engine->error()->toStdString();
    ASSERT_TRUE(moved) << "the tone never started";
    EXPECT_TRUE(model.isPlaying());
    EXPECT_TRUE(waitForEvents([&] { return model.duration() > 0; }, 10000, 20, 5)) << "the length comes from the prober";
    EXPECT_NEAR(model.duration(), 2.0, 0.2);

    // One step from the initial speed leads to 1.25, and the player that is already running takes
    // it over without being loaded again.
    model.cycleSpeed();
    EXPECT_DOUBLE_EQ(engine->player()->playbackRate(), 1.25);
    model.teardown();
    EXPECT_FALSE(model.player());
}

// In a process of its own, which has not loaded the module yet.
TEST(MediaModuleDeathTest, WithoutTheModuleAFileFailsWithAMessageNamingIt)
{
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning, so it inherits neither the module nor the engine threads of the tests before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const QString tone = writeTone(folder.file(QStringLiteral("tone.wav")), 1.0);
    ASSERT_FALSE(tone.isEmpty());
    const QString missing = folder.file(QStringLiteral("lib/tallowmere/libtallowmere-media.so"));
    // The variable is set inside the child, before the backend is made, so the tests in this
    // process still find the real module. The child builds a scratch folder of its own, which is
    // why the pattern leaves the start of the path open. It reports through standard error and
    // leaves with status 0, so only the text tells whether the failure was handled as expected.
    EXPECT_EXIT(
        {
            qputenv("TALLOWMERE_MEDIA_MODULE", missing.toUtf8());
            PreviewPlayback playback(MediaModule::makeBackend());
            playback.play(audioRow(tone, 0.5), PlaybackOwner::panel);
            waitForEvents([&] { return playback.playbackError().has_value(); }, 15000, 20, 5);
            const std::optional<QString> error = playback.playbackError();
            std::fprintf(stderr, "error: %s; playing: %d; loaded: %d\n",
                         error ? qPrintable(*error) : "none", int(playback.isPlaying()), int(MediaModule::isLoaded()));
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "error: The media module .*/lib/tallowmere/libtallowmere-media.so cannot be loaded: No such file or "
        "directory; playing: 0; loaded: 0");
}
