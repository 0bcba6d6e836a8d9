// The engine's costs: reloading the vector matrix after indexing events,
// word searches on the keyword queue while meaning searches and reloads run
// on the search queue, the main thread's longest stall while a model file is
// copied and hashed, and setting up folder watching over many folders.
// Sizes are small by default; ENGINE_BENCH_LARGE=1 adds 1M segments, a 1 GB
// model file and 100k folders.
#include "Platform/FolderEvents.h"
#include "engine/Engine.h"
#include "engine/ModelDownload.h"
#include "index/IndexStore.h"
#include "search/Searcher.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

// Only the variable's presence counts, so ENGINE_BENCH_LARGE=0 selects the large sizes too.
bool large() { return qEnvironmentVariableIsSet("ENGINE_BENCH_LARGE"); }

// Draws 768 normal values and divides them by their length, giving a unit vector in a random
// direction. The caller's generator advances with each call, so successive vectors differ while a
// fixed seed repeats the same series.
std::vector<float> randomUnit(std::mt19937& generator) {
    std::normal_distribution<float> normal;
    std::vector<float> v(768);
    double sum = 0;
    for (float& x : v) {
        x = normal(generator);
        sum += double(x) * x;
    }
    for (float& x : v) x = float(x / std::sqrt(sum));
    return v;
}

// The modulus 16 used in file names, segment texts and queries is this array's length; change them
// together.
const char* const words[] = {"harbour", "invoice", "budget", "meeting", "garden", "mountain", "receipt", "contract",
                             "river", "engine", "window", "letter", "summer", "winter", "station", "ticket"};

// An index of `segments` vector rows, two per file, with a few words each;
// with `files`, the indexed files exist on disk too (searches drop missing ones).
QString buildIndex(const QString& folder, int segments, bool files = false) {
    // Two rows go to each file, so an odd count loses one: 5 segments give 2 files and 4 rows.
    if (files) {
        QDir().mkpath(folder + QStringLiteral("/docs"));
        for (int i = 0; i < segments / 2; ++i) {
            // The name must be built exactly as in the insert below, or the indexed path would
            // have no file behind it. For i = 17 both give docs/invoice_17.txt.
            QFile file(folder + QStringLiteral("/docs/%1_%2.txt").arg(QLatin1String(words[i % 16])).arg(i));
            file.open(QIODevice::WriteOnly);
        }
    }
    auto store = std::make_shared<IndexStore>(folder, IndexStore::mainFile);
    // A fixed seed gives the same vectors in every run, so timings compare like with like.
    std::mt19937 generator(7);
    std::vector<std::vector<float>> patterns;
    // Only 64 distinct vectors are made and then reused, which keeps building a large index cheap:
    // file 31 takes patterns 62 and 63, and file 32 starts again at 0.
    for (int i = 0; i < 64; ++i) patterns.push_back(randomUnit(generator));
    // One transaction spans all the inserts, sparing a commit per row.
    store->db().transaction([&] {
        for (int i = 0; i < segments / 2; ++i) {
            const auto id = store->insert(Candidate{folder + QStringLiteral("/docs/%1_%2.txt").arg(QLatin1String(words[i % 16])).arg(i),
                                                    FileKind::doc, 1000, double(1'600'000'000 + i), 0, 0});
            // For i = 5 the two texts are "mountain ticket notes" and "receipt ticket notes", so
            // neighbouring files share words and a one-word query matches many rows.
            for (int v = 0; v < 2; ++v)
                store->addSegment(id, SegmentKind::chunk, Modality::text, 1.0, std::nullopt, std::nullopt,
                                  QStringLiteral("%1 %2 notes").arg(QLatin1String(words[(i + v) % 16]), QLatin1String(words[(i * 3) % 16])),
                                  patterns[std::size_t((i * 2 + v) % 64)]);
            store->finish(id, QStringLiteral("done"), std::nullopt, {});
        }
    });
    return folder;
}

// Runs this thread's event loop until done() holds. There is no time limit, so the condition must
// become true on failure as well as success. The 200 µs sleep between rounds avoids a full spin
// and adds about that much to what callers time.
template <typename Predicate>
void pump(Predicate done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

void MatrixReload(benchmark::State& state) {
    QTemporaryDir folder;
    const int segments = int(state.range(0));
    buildIndex(folder.path(), segments);
    auto store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile, Database::Access::readOnly);
    Searcher searcher(store, true);
    for (auto _ : state) searcher.reload();
    state.counters["segments"] = double(searcher.vectorCount());
    // The inverted rate is elapsed time over iterations times rows, in seconds: 3 reloads of
    // 100,000 rows in 0.3 s give 1e-6.
    state.counters["ns_per_segment"] = benchmark::Counter(double(searcher.vectorCount()),
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void KeywordSearchUnderLoad(benchmark::State& state) {
    QTemporaryDir folder;
    buildIndex(folder.path(), 100'000, true);
    EngineSettings settings;
    settings.indexDirectory = folder.path();
    settings.roots = {folder.path()};
    EngineHost host;
    host.log = [](const QString&) {};
    Engine engine(settings, std::nullopt, std::nullopt, {}, host);
    // Load the vectors of the meaning searcher first.
    std::mt19937 generator(9);
    Engine::QueryVector vector{randomUnit(generator), QString()};
    std::atomic<bool> stop{false};
    std::atomic<int> meaning{0};
    std::vector<double> latencies;
    for (auto _ : state) {
        // The previous pass left this true, which would end the new chain of searches at once.
        stop = false;
        // Meaning searches and matrix reloads keep the search queue busy.
        std::function<void()> loadMeaning;
        // Each answer starts the next search, so the load sustains itself until stop is set. The
        // function captures itself by reference and must outlive every pending answer.
        loadMeaning = [&] {
            if (stop) return;
            engine.searchResult(QStringLiteral("budget"), vector, false, std::nullopt, std::nullopt, 60, false, false, {},
                                [&](Engine::SearchResult) {
                                    ++meaning;
                                    // As during indexing: file events, each asking for
                                    // a (throttled) reload of both searchers.
                                    engine.feedHelperOutputForTesting("{\"event\":\"file\",\"done\":1,\"total\":9}\n");
                                    loadMeaning();
                                });
        };
        loadMeaning();
        for (int i = 0; i < 60; ++i) {
            QElapsedTimer timer;
            timer.start();
            bool answered = false;
            engine.searchResult(QLatin1String(words[i % 16]), std::nullopt, true, std::nullopt, std::nullopt, 30, false,
                                false, {}, [&](Engine::SearchResult) { answered = true; });
            // The callback writes to a local of this round, so the round must not end before the
            // answer arrives.
            pump([&] { return answered; });
            latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Stop is set before draining, so an answer delivered meanwhile queues no further search.
        // Draining has to come before the pass ends, because the callbacks refer to loadMeaning,
        // which is destroyed there.
        stop = true;
        engine.drainForTesting();
    }
    // With 60 samples, p50 is the sorted element at index 30 and p95 the one at 60 * 95 / 100 =
    // 57.
    std::sort(latencies.begin(), latencies.end());
    state.counters["keyword_p50_ms"] = latencies[latencies.size() / 2];
    state.counters["keyword_p95_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
    state.counters["meaning_searches"] = meaning.load();
}

void MainThreadStallWhileHashing(benchmark::State& state) {
    QTemporaryDir folder;
    const qint64 blocks = large() ? 120 : 32;  // 8 MiB each: about 1 GB or 268 MB
    const qint64 bytes = blocks * 8 * 1024 * 1024;
    const QString source = folder.path() + QStringLiteral("/cache/model.gguf");
    QDir().mkpath(folder.path() + QStringLiteral("/cache"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        // The inner scope closes the file, flushing its buffered bytes before the download reads
        // it.
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QByteArray block(8 * 1024 * 1024, 'm');
        for (qint64 i = 0; i < blocks; ++i) {
            // A different first byte makes each block distinct. The hash takes the same bytes as
            // the file, so the digest below describes exactly what was written.
            block[0] = char(i);
            file.write(block);
            hash.addData(block);
        }
    }
    const ModelFiles::File model{QStringLiteral("model.gguf"), bytes, QString::fromLatin1(hash.result().toHex())};
    double worst = 0;
    for (auto _ : state) {
        // Without an empty target folder, a later pass could find the model already installed and
        // copy nothing.
        QDir(folder.path() + QStringLiteral("/models")).removeRecursively();
        ModelDownload::Config config;
        config.folder = folder.path() + QStringLiteral("/models");
        config.builtInEmbedder = false;
        config.files = {model};
        config.cachedCopy = [source](const ModelFiles::File&) { return std::optional<QString>(source); };
        config.legacyCopy = [](const ModelFiles::File&) { return std::nullopt; };
        config.log = [](const QString&) {};
        ModelDownload download(config);
        bool ready = false;
        download.onReady = [&] { ready = true; };
        // A failure also ends the wait; the "installed" counter then tells the two outcomes apart.
        QObject::connect(&download, &ModelDownload::changed, [&] {
            if (download.phase().kind == ModelDownload::Phase::Case::failed) ready = true;
        });
        QElapsedTimer gap;
        gap.start();
        double longest = 0;
        QTimer tick;
        // Each tick records the time since the last one. The figure includes the timer's own 1 ms
        // interval: a thread blocked for 40 ms shows as a gap of about 40 ms.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, double(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        // The timer runs before the download starts, so a stall inside start() itself is counted.
        tick.start(1);
        download.start();
        pump([&] { return ready; });
        worst = std::max(worst, longest);
    }
    state.counters["file_MB"] = double(bytes) / 1e6;
    state.counters["installed"] = QFile::exists(folder.path() + QStringLiteral("/models/model.gguf")) ? 1 : 0;
    state.counters["max_main_thread_gap_ms"] = worst;
}

// The second field of statm counts resident pages: 512 pages of 4096 bytes give 2048 kB. If the
// file can't be read, the result is 0.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void WatchSetup(benchmark::State& state) {
    QTemporaryDir folder;
    const int folders = int(state.range(0));
    // At most 100 folders share a parent: i = 250 becomes 2/50. The parents come on top of the
    // requested number, 200 of them for 20,000.
    for (int i = 0; i < folders; ++i) QDir().mkpath(folder.path() + QStringLiteral("/%1/%2").arg(i / 100).arg(i % 100));
    int watched = 0;
    long memory = 0;
    double setupSeconds = 0;
    for (auto _ : state) {
        const long before = residentKilobytes();
        QElapsedTimer timer;
        timer.start();
        FolderEvents events({folder.path()}, 1.0, [](const std::vector<FolderEvents::Event>&) {});
        setupSeconds = double(timer.nsecsElapsed()) / 1e9;
        // The count and the memory are read while the watcher is still alive; it is destroyed at
        // the end of the pass.
        watched = events.watchCount();
        memory = residentKilobytes() - before;
    }
    state.counters["folders_watched"] = watched;
    state.counters["resident_kB"] = double(memory);
    state.counters["setup_ms"] = setupSeconds * 1000;
    // The divisor is the number of watches reported, not the number requested, and is at least 1
    // to avoid dividing by zero.
    state.counters["us_per_folder"] = setupSeconds * 1e6 / std::max(watched, 1);
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before the benchmarks run, since they rely on its event
    // loop for timers and callbacks.
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("MatrixReload", MatrixReload)->Arg(100'000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (large())
        benchmark::RegisterBenchmark("MatrixReload", MatrixReload)->Arg(1'000'000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Wall-clock time is used because the main thread mostly sleeps in pump while it waits, which
    // CPU time would barely show.
    benchmark::RegisterBenchmark("KeywordSearchUnderLoad", KeywordSearchUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("MainThreadStallWhileHashing", MainThreadStallWhileHashing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("WatchSetup", WatchSetup)->Arg(large() ? 100'000 : 20'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
