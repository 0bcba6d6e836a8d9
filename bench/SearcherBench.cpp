// Costs of the searcher's two hot paths.
//
// Meaning search: a synthetic matrix of 100k, 500k and 1M half-float rows held
// in one VectorStorage, scored against a query the way every meaning search
// does (one block-scoring pass on all cores, then the z-scores per modality).
// Reported: ms per query, GB/s of half-float rows scanned, the machine's
// memory-copy bandwidth measured in the same run, their ratio, and the
// storage's bytes per row.
//
// Word search: a real index with 200k full-text rows (100k files, each with
// its name row and one text chunk), searched by the full word path of
// `Searcher::search` with different query words; p50 and p95 in ms.
#include "index/IndexStore.h"
#include "index/VectorStorage.h"
#include "index/Vectors.h"
#include "indexing/Candidate.h"
#include "index/BlockScoring.h"
#include "search/RankFusion.h"
#include "search/Searcher.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Bytes per second that memcpy moves between two buffers far larger than
// the caches, best of a few runs, copying with every core as the scoring does.
double memoryCopyBandwidth()
{
    static const double measured = [] {
        const std::size_t bytes = std::size_t(1) << 30;
        std::vector<char> from(bytes, 1), to(bytes, 0);
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        double best = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = Clock::now();
            std::vector<std::thread> workers;
            for (unsigned t = 0; t < threads; ++t)
                workers.emplace_back([&, t] {
                    const std::size_t first = bytes * t / threads, last = bytes * (t + 1) / threads;
                    std::memcpy(to.data() + first, from.data() + first, last - first);
                });
            for (auto& worker : workers)
                worker.join();
            best = std::max(best, double(bytes) / seconds(Clock::now() - start));
        }
        benchmark::DoNotOptimize(to.data());
        return best;
    }();
    return measured;
}

std::vector<float> randomUnit(std::mt19937& generator)
{
    std::normal_distribution<float> normal;
    std::vector<float> v(Vectors::dimension);
    double norm = 0;
    for (float& x : v) {
        x = normal(generator);
        norm += double(x) * x;
    }
    for (float& x : v)
        x = float(x / std::sqrt(norm));
    return v;
}

std::unique_ptr<VectorStorage> syntheticMatrix(std::int64_t rows)
{
    auto storage = VectorStorage::create(rows);
    std::mt19937 generator(7);
    // A few hundred distinct rows repeated keep the setup fast; the scan reads
    // every byte of every row all the same.
    std::vector<std::vector<char>> patterns;
    for (int i = 0; i < 256; ++i) {
        const QByteArray half = Vectors::half(randomUnit(generator));
        patterns.emplace_back(half.begin(), half.end());
    }
    for (std::int64_t r = 0; r < rows; ++r)
        std::memcpy(storage->halves + r * Vectors::dimension, patterns[std::size_t(r % 256)].data(),
                    std::size_t(VectorStorage::rowBytes));
    return storage;
}

void MeaningSearch(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const auto storage = syntheticMatrix(rows);
    std::mt19937 generator(11);
    const std::vector<float> query = randomUnit(generator);
    std::vector<Modality> modalities(std::size_t(rows), Modality::image);
    for (std::int64_t r = 0; r < rows; r += 3)
        modalities[std::size_t(r)] = Modality::text;
    std::vector<float> scores(static_cast<std::size_t>(rows));
    std::vector<double> z;
    double scanSeconds = 0, totalSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            std::lock_guard lock(storage->blockLock);
            BlockScoring::scoreRows(storage->halves, std::size_t(rows), Vectors::dimension, query.data(),
                                    scores.data(), storage->block, std::size_t(VectorStorage::blockRows));
        }
        scanSeconds += seconds(Clock::now() - start);
        RankFusion::meaning(scores, modalities, {}, z);
        benchmark::DoNotOptimize(z.data());
        totalSeconds += seconds(Clock::now() - start);
    }
    const double perQueryScan = scanSeconds / double(state.iterations());
    const double scanned = double(rows) * double(VectorStorage::rowBytes);
    const double achieved = scanned / perQueryScan;
    const double bandwidth = memoryCopyBandwidth();
    state.counters["ms_per_query"] = totalSeconds / double(state.iterations()) * 1000;
    state.counters["scan_ms"] = perQueryScan * 1000;
    state.counters["scan_GBps"] = achieved / 1e9;
    state.counters["memcpy_GBps"] = bandwidth / 1e9;
    state.counters["bandwidth_over_scan"] = bandwidth / achieved;
    state.counters["bytes_per_row"] =
        double(storage->bytes - VectorStorage::blockBytes) / double(storage->rows);
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(MeaningSearch)->Arg(100'000)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The portable path on one core, for comparison with the vector path.
void MeaningScanPortableOneCore(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const auto storage = syntheticMatrix(rows);
    std::mt19937 generator(11);
    const std::vector<float> query = randomUnit(generator);
    std::vector<float> scores(static_cast<std::size_t>(rows));
    for (auto _ : state)
        BlockScoring::scoreRows(BlockScoring::Path::portable, storage->halves, std::size_t(rows), Vectors::dimension,
                                query.data(), scores.data(), storage->block, std::size_t(VectorStorage::blockRows), 1);
    state.counters["scan_GBps"] = benchmark::Counter(double(rows) * double(VectorStorage::rowBytes) / 1e9,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MeaningScanPortableOneCore)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole meaning search of the searcher (scoring, z-scores, best row per
// file, candidates, fusion and result assembly) over a real index of 100k
// vector rows: 50k files with two vectors each.
void SearcherMeaningSearch(benchmark::State& state)
{
    QTemporaryDir folder;
    auto store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
    std::mt19937 generator(5);
    std::vector<std::vector<float>> patterns;
    for (int i = 0; i < 64; ++i)
        patterns.push_back(randomUnit(generator));
    store->db().transaction([&] {
        for (int i = 0; i < 50'000; ++i) {
            const auto id = store->insert(Candidate{folder.path() + QStringLiteral("/p/%1.jpg").arg(i), FileKind::image,
                                                    1000, double(i), 0, 0});
            for (int v = 0; v < 2; ++v)
                store->addSegment(id, SegmentKind::image, Modality::image, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, patterns[std::size_t((i * 2 + v) % 64)]);
            store->finish(id, QStringLiteral("done"), std::nullopt, {});
        }
    });
    const auto loadStart = Clock::now();
    Searcher searcher(store, true);
    const double loadSeconds = seconds(Clock::now() - loadStart);
    const std::vector<float> query = patterns[3];
    std::size_t found = 0;
    for (auto _ : state) {
        const auto hits = searcher.search(QString(), query, std::nullopt, std::nullopt, 60, 2.0);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["rows"] = double(searcher.vectorCount());
    state.counters["hits"] = double(found);
    state.counters["load_ms"] = loadSeconds * 1000;
}
BENCHMARK(SearcherMeaningSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* const vocabulary[] = {
    "harbour", "invoice", "budget", "meeting", "garden", "mountain", "receipt", "contract", "river", "engine",
    "window", "letter", "summer", "winter", "station", "ticket", "doctor", "market", "planet", "silver",
    "camera", "forest", "island", "kitchen", "library", "museum", "number", "orange", "pocket", "rocket",
    "school", "theatre", "valley", "wallet", "yellow", "zebra", "anchor", "bridge", "castle", "desert"};

struct WordIndex {
    QTemporaryDir folder;
    std::shared_ptr<IndexStore> store;
    std::unique_ptr<Searcher> searcher;

    WordIndex()
    {
        store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
        std::mt19937 generator(3);
        std::uniform_int_distribution<int> word(0, int(std::size(vocabulary)) - 1);
        std::uniform_int_distribution<int> serial(0, 999'999);
        store->db().transaction([&] {
            for (int i = 0; i < 100'000; ++i) {
                const QString name = QStringLiteral("%1_%2_%3.txt")
                                         .arg(QLatin1String(vocabulary[word(generator)]))
                                         .arg(serial(generator))
                                         .arg(i);
                const auto id = store->insert(Candidate{folder.path() + "/docs/" + name, FileKind::doc, 1000,
                                                        double(1'600'000'000 + i), 0, 0});
                QStringList words;
                for (int w = 0; w < 40; ++w)
                    words.append(QLatin1String(vocabulary[word(generator)]) + QString::number(w % 7));
                words.append(QLatin1String(vocabulary[word(generator)]));
                store->addSegment(id, SegmentKind::chunk, Modality::none, 1.0, std::nullopt, std::nullopt,
                                  words.join(' '), std::nullopt);
                store->finish(id, QStringLiteral("done"), std::nullopt, {});
            }
        });
        searcher = std::make_unique<Searcher>(store, false);
    }
};

void WordSearch(benchmark::State& state)
{
    static WordIndex index;
    const QStringList queries{"harbour", "invoice budget", "meet", "rocket engine", "zebra3", "silver wallet",
                              "kitchen garden", "xylophone", "museum ticket", "reciept"};
    std::vector<double> latencies;
    for (auto _ : state) {
        for (const QString& query : queries) {
            const auto start = Clock::now();
            const auto hits = index.searcher->search(query, std::nullopt, std::nullopt, std::nullopt, 60, 2.0,
                                                     std::nullopt, true);
            latencies.push_back(seconds(Clock::now() - start) * 1000);
            if (qEnvironmentVariableIsSet("SEARCHER_BENCH_VERBOSE"))
                fprintf(stderr, "%-16s %8.1f ms %zu hits\n", qPrintable(query), latencies.back(), hits.size());
            benchmark::DoNotOptimize(hits.data());
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, std::size_t(q * double(latencies.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["fts_rows"] = 200'000;
}
BENCHMARK(WordSearch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
