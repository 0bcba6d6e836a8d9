// The settings page model under load, over a real engine and index of 20
// chosen folders:
// - RootSummaries: one engine summary of the 20 folders on the maintenance
//   queue, reported per indexed file (the refresh's expensive half);
// - StatusStorm: engine status changes at 10 Hz for 60 s (as while indexing)
//   into SettingsState::statusChanged on the live clock. Reports how many
//   refreshes ran (at most one per 2 s: 31 at most) and the main thread's
//   longest stall, measured by a 1 ms heartbeat; StatusStorm/0 runs the same
//   heartbeat without the storm, the floor that the machine alone gives.
// SETTINGS_BENCH_FILES sets the index size (200,000 files by default),
// SETTINGS_BENCH_STORM_SECONDS the storm's length (60 by default).
#include "engine/Engine.h"
#include "index/IndexStore.h"
#include "../tests/settings/RecordingSettingsBackend.h"
#include "settings/SettingsState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// An index of `files` rows spread over 20 folders, a fifth of them still
// pending, in one transaction.
struct Library {
    QTemporaryDir dir;
    QStringList roots;
    int files = 0;
    double buildSeconds = 0;

    explicit Library(int count) : files(count)
    {
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < 20; ++r) {
            roots << dir.filePath(QStringLiteral("root%1").arg(r, 2, 10, QLatin1Char('0')));
            QDir().mkpath(roots.back());
        }
        IndexStore store(dir.path(), IndexStore::mainFile);
        const FileKind kinds[] = {FileKind::doc, FileKind::image, FileKind::video, FileKind::audio};
        store.db().transaction([&] {
            for (int i = 0; i < files; ++i) {
                const QString path = roots[i % 20] + QStringLiteral("/sub%1/file%2.dat").arg(i % 97).arg(i);
                const auto id = store.insert(Candidate{path, kinds[i % 4], 1000 + i, double(1'600'000'000 + i), 0, 0});
                if (i % 5) store.finish(id, QStringLiteral("done"), std::nullopt, {});
            }
        });
        buildSeconds = double(timer.nsecsElapsed()) / 1e9;
    }
};

Library& library()
{
    static Library shared(envInt("SETTINGS_BENCH_FILES", 200'000));
    return shared;
}

Engine& engine()
{
    static Engine shared = [] {
        EngineSettings settings;
        settings.indexDirectory = library().dir.path();
        settings.roots = library().roots;
        EngineHost host;
        host.log = [](const QString&) {};
        return Engine(settings, std::nullopt, std::nullopt, {}, host);
    }();
    return shared;
}

// The page's backend with the engine's real summaries; the rest answers at once.
// The recording backend, with summaries from the benchmark's engine.
class EngineBackend : public RecordingSettingsBackend {
public:
    QString indexDirectory() override { return library().dir.path(); }
    void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) override
    {
        engine().rootSummaries(code, std::move(reply));
    }
};

template <typename Predicate>
void pump(Predicate done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(100);
    }
}

void RootSummaries(benchmark::State& state)
{
    Library& lib = library();
    std::int64_t counted = 0;
    for (auto _ : state) {
        bool answered = false;
        engine().rootSummaries(false, [&](std::vector<Engine::RootSummary> summaries) {
            counted = 0;
            for (const auto& summary : summaries) counted += summary.counts.files;
            answered = true;
        });
        pump([&] { return answered; });
    }
    state.counters["files"] = double(counted);
    state.counters["build_s"] = lib.buildSeconds;
    state.counters["ns_per_file"] =
        benchmark::Counter(double(counted), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void StatusStorm(benchmark::State& state)
{
    const int seconds = envInt("SETTINGS_BENCH_STORM_SECONDS", 60);
    EngineBackend backend;
    int refreshes = 0, stored = 0;
    qint64 longestStallNs = 0;
    for (auto _ : state) {
        SettingsState settings(backend);
        QObject::connect(&settings, &SettingsState::refreshStarted, &settings, [&](int) { ++refreshes; });
        QObject::connect(&settings, &SettingsState::summariesChanged, &settings, [&] { ++stored; });
        QTimer storm;
        storm.setTimerType(Qt::PreciseTimer);
        QObject::connect(&storm, &QTimer::timeout, &settings, &SettingsState::statusChanged);
        if (state.range(0)) storm.start(100);
        QElapsedTimer clock;
        clock.start();
        qint64 lastBeat = clock.nsecsElapsed();
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&heartbeat, &QTimer::timeout, &settings, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestStallNs = std::max(longestStallNs, now - lastBeat);
            lastBeat = now;
        });
        heartbeat.start(1);
        pump([&] { return clock.elapsed() >= seconds * 1000LL; });
        storm.stop();
        heartbeat.stop();
        engine().drainForTesting();
        QCoreApplication::processEvents();
    }
    state.counters["refreshes"] = refreshes;
    state.counters["summaries_stored"] = stored;
    state.counters["bound"] = state.range(0) ? seconds / 2 + 1 : 0;
    state.counters["longest_stall_ms"] = double(longestStallNs) / 1e6;
    state.counters["files"] = library().files;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    library();
    benchmark::RegisterBenchmark("RootSummaries", RootSummaries)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("StatusStorm", StatusStorm)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
