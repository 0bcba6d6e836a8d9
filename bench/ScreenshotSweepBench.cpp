// The retention sweep over 5,000 screenshots in one folder (the pause after
// each settled file left out): a first sweep that judges every file, and a
// later one over files it already settled (one signature lookup each), per
// file. The verdict is a fixed answer, so this measures the sweep's own
// listing, file reads and memory, not text recognition.
#include "capture/ScreenshotRetentionSweep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int count = 5000;

const QString& folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int index = 0; index < count; ++index) {
            QFile file(dir.filePath(QStringLiteral("Screenshot %1.png").arg(index, 5, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(600, 'x'));
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

ScreenshotServices services() {
    ScreenshotServices made;
    made.isScreenshot = [](const QString&) { return true; };
    made.now = [] { return 1'800'000'000.0; };
    made.power = [] { return PowerConditions{}; };
    made.evaluate = [](const QString&, ScreenshotRetentionHorizon, bool, bool, double) {
        return RetentionDecision::of(RetentionDecision::Kind::unverified);
    };
    made.sweepPauseSeconds = 0;
    return made;
}

void BM_FirstSweep(benchmark::State& state) {
    const ScreenshotServices rules = services();
    for (auto _ : state) {
        ScreenshotSweepCancel cancel;
        auto memory = ScreenshotRetentionSweep::run({folder(), ScreenshotRetentionHorizon::oneWeek, true, true, {}},
                                                    rules, {}, cancel);
        benchmark::DoNotOptimize(memory);
    }
    state.counters["per_file_us"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirstSweep)->Unit(benchmark::kMillisecond);

void BM_SettledSweep(benchmark::State& state) {
    const ScreenshotServices rules = services();
    ScreenshotSweepCancel first;
    const ScreenshotSignatureMemory settled = ScreenshotRetentionSweep::run(
        {folder(), ScreenshotRetentionHorizon::oneWeek, true, true, {}}, rules, {}, first);
    for (auto _ : state) {
        ScreenshotSweepCancel cancel;
        auto memory = ScreenshotRetentionSweep::run({folder(), ScreenshotRetentionHorizon::oneWeek, true, true, settled},
                                                    rules, {}, cancel);
        benchmark::DoNotOptimize(memory);
    }
    state.counters["per_file_us"] =
        benchmark::Counter(double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettledSweep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
