// How often the inline player tells its views something: 10 s playing, then
// 10 s paused, on a fake engine driven by a fake clock in 0.1 s steps (the
// real engine's tick). While playing, every tick moves the time; while
// paused, the engine keeps reporting a position that wobbles by up to 0.03 s
// and a rate that wobbles near zero, as a paused decoder does, and none of
// that may reach the views. Reported per 20-s run: the signals while playing
// and while paused (counted from the pause on), the time updates among them,
// and the cost of one tick. Expected: 100 time updates playing, the one
// play-state change of the pause and nothing else while paused.
#include "WidgetBenchMain.h"
#include "playback/FakePlaybackBackend.h"

#include "components/ResultRow.h"
#include "playback/PreviewPlayback.h"
#include "appcore/AppLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Fake seconds, moved by hand; the engine's position follows it while it runs.
struct FakeClock {
    double now = 0;
};

// Counts every signal the service sends.
struct SignalCounter {
    long count = 0;
    long timeUpdates = 0;
    void watch(PreviewPlayback& playback)
    {
        auto hit = [this] { ++count; };
        QObject::connect(&playback, &PreviewPlayback::ownerChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::currentRowChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::playingKeyChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::isPlayingChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::durationChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::playbackErrorChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::mutedChanged, hit);
        QObject::connect(&playback, &PreviewPlayback::timeChanged, [this] {
            ++count;
            ++timeUpdates;
        });
    }
};

void BM_TenSecondsPlayingTenPaused(benchmark::State& state)
{
    AppLog::shared().setEchoToStandardError(false);  // one "preview: playing" line per run
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("talk.m4a"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("sound");
    file.close();
    ResultRow row;
    row.id = row.url = path;
    row.name = QStringLiteral("talk.m4a");
    row.kind = FileKind::audio;
    row.segment = SegmentKind::audio;
    row.loc = 30;
    row.info.insert(QStringLiteral("duration"), QStringLiteral("600"));

    auto fake = std::make_unique<FakePlaybackBackend>();
    FakePlaybackBackend* engine = fake.get();
    PreviewPlayback playback(std::move(fake));
    SignalCounter counter;
    counter.watch(playback);

    long playingSignals = 0, playingTimes = 0, pausedSignals = 0, pausedTimes = 0, ticks = 0;
    double tickNanoseconds = 0;
    for (auto _ : state) {
        FakeClock clock;
        playback.play(row, PlaybackOwner::studio);
        QCoreApplication::processEvents();  // the start runs on the next turn
        counter.count = counter.timeUpdates = 0;
        const auto started = std::chrono::steady_clock::now();
        double position = 30;
        for (int step = 0; step < 100; ++step) {
            clock.now += 0.1;
            position = 30 + clock.now;
            if (step % 7 == 3) engine->changeRate(0.999);  // a rate that wobbles but plays
            engine->advance(position);
        }
        playingSignals += counter.count;
        playingTimes += counter.timeUpdates;

        counter.count = counter.timeUpdates = 0;
        playback.pause();
        for (int step = 0; step < 100; ++step) {
            clock.now += 0.1;
            const double wobble = ((step * 37) % 7 - 3) * 0.01;  // -0.03 to 0.03
            if (step % 9 == 4) engine->changeRate(0.004);        // near zero: still paused
            engine->advance(position + wobble);
        }
        const auto finished = std::chrono::steady_clock::now();
        pausedSignals += counter.count;
        pausedTimes += counter.timeUpdates;
        ticks += 200;
        tickNanoseconds += std::chrono::duration<double, std::nano>(finished - started).count();
        playback.stop();
    }
    const double runs = double(state.iterations());
    state.counters["signals_playing"] = double(playingSignals) / runs;
    state.counters["time_updates_playing"] = double(playingTimes) / runs;
    state.counters["signals_paused"] = double(pausedSignals) / runs;
    state.counters["time_updates_paused"] = double(pausedTimes) / runs;
    state.counters["ns_per_tick"] = tickNanoseconds / double(ticks);
}
BENCHMARK(BM_TenSecondsPlayingTenPaused)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
