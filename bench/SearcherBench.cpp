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
// `Searcher::search` with different query words; p50 and p95 in ms, beside
// the bare FTS5 ranking of the same words (MATCH ... ORDER BY bm25 LIMIT 20)
// and the ratios to it.
#include "index/IndexStore.h"
#include "Platform/ProcessorCount.h"
#include "index/Statement.h"
#include "index/VectorStorage.h"
#include "index/Vectors.h"
#include "indexing/Candidate.h"
#include "index/BlockScoring.h"
#include "index/ScanPool.h"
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

#include <immintrin.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Bytes per second that memcpy moves between two buffers far larger than
// the caches, best of a few runs, copying with every core as the scoring does.
// Sum of 32-byte loads over a range, so that every byte is read once.
__attribute__((target("avx2"))) double readRange(const char* data, std::size_t bytes)
{
    __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
    for (std::size_t i = 0; i + 64 <= bytes; i += 64) {
        a = _mm256_add_epi64(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)));
        b = _mm256_add_epi64(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32)));
    }
    alignas(32) long long lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(a, b));
    return double(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}

double memoryCopyBandwidth()
{
    static const double measured = [] {
        const std::size_t bytes = std::size_t(1) << 30;
        std::vector<char> from(bytes, 1), to(bytes, 0);
        const unsigned threads = ProcessorCount::usable();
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
    state.counters["threads"] = double(ProcessorCount::usable());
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

// Bytes per second one pass of plain 32-byte loads reads from a buffer far
// larger than the caches, on `threads` cores: the floor of a scan.
double readBandwidth(unsigned threads)
{
    const std::size_t bytes = std::size_t(1) << 30;
    static std::vector<char> buffer(bytes, 1);
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        std::vector<double> sums(threads);
        const auto start = Clock::now();
        ScanPool::shared().run(threads, [&](unsigned t) {
            const std::size_t first = bytes * t / threads, last = bytes * (t + 1) / threads;
            sums[t] = readRange(buffer.data() + first, last - first);
        });
        best = std::max(best, double(bytes) / seconds(Clock::now() - start));
        benchmark::DoNotOptimize(sums.data());
    }
    return best;
}

// The fused reference: widen eight halves and multiply-add them, one running
// sum, no prefetch; split over the same pool as the scan.
__attribute__((target("avx2,f16c,fma"))) void referenceRange(const uint16_t* halves, std::size_t first,
                                                             std::size_t last, const float* query, float* out)
{
    for (std::size_t r = first; r < last; ++r) {
        const uint16_t* row = halves + r * Vectors::dimension;
        __m256 sum = _mm256_setzero_ps();
        for (std::size_t i = 0; i < std::size_t(Vectors::dimension); i += 8)
            sum = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i))),
                                  _mm256_loadu_ps(query + i), sum);
        __m128 half = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
        half = _mm_add_ps(half, _mm_movehl_ps(half, half));
        half = _mm_add_ss(half, _mm_shuffle_ps(half, half, 1));
        out[r] = _mm_cvtss_f32(half);
    }
}

// The scan of BlockScoring against the fused reference loop and the read
// bandwidth, on one core (threads=1) and on every core of the pool
// (threads=0). Reported: scan and reference ms, scan/reference, GB/s of the
// scan and of plain reads, read/scan.
void MeaningScanAgainstReference(benchmark::State& state)
{
    const std::int64_t rows = state.range(0);
    const unsigned threads = state.range(1) == 0 ? ScanPool::shared().size() : unsigned(state.range(1));
    const auto storage = syntheticMatrix(rows);
    std::mt19937 generator(11);
    const std::vector<float> query = randomUnit(generator);
    std::vector<float> scores(static_cast<std::size_t>(rows)), reference(scores.size());
    double scanSeconds = 0, referenceSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        BlockScoring::scoreRows(storage->halves, std::size_t(rows), Vectors::dimension, query.data(), scores.data(),
                                storage->block, std::size_t(VectorStorage::blockRows), threads);
        scanSeconds += seconds(Clock::now() - start);
        start = Clock::now();
        ScanPool::shared().run(threads, [&](unsigned t) {
            referenceRange(storage->halves, std::size_t(rows) * t / threads, std::size_t(rows) * (t + 1) / threads,
                           query.data(), reference.data());
        });
        referenceSeconds += seconds(Clock::now() - start);
        benchmark::DoNotOptimize(scores.data());
        benchmark::DoNotOptimize(reference.data());
    }
    const double n = double(state.iterations());
    const double bytes = double(rows) * double(VectorStorage::rowBytes);
    const double read = readBandwidth(threads);
    state.counters["threads"] = threads;
    state.counters["scan_ms"] = scanSeconds / n * 1000;
    state.counters["reference_ms"] = referenceSeconds / n * 1000;
    state.counters["scan_over_reference"] = scanSeconds / referenceSeconds;
    state.counters["scan_GBps"] = bytes / (scanSeconds / n) / 1e9;
    state.counters["read_GBps"] = read / 1e9;
    state.counters["read_over_scan"] = read / (bytes / (scanSeconds / n));
}
BENCHMARK(MeaningScanAgainstReference)
    ->Args({16'384, 1})->Args({16'384, 0})->Args({50'000, 1})->Args({50'000, 0})->Args({100'000, 1})->Args({100'000, 0})
    ->Args({1'000'000, 1})->Args({1'000'000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole meaning search of the searcher (scoring, z-scores, best row per
// file, candidates, fusion and result assembly) over a real index of vector
// rows, two per file: 200k rows by default, MEANING_BENCH_ROWS=1000000 for
// the large size. Reported beside the bare scan of the same matrix:
// search_over_scan.
void SearcherMeaningSearch(benchmark::State& state)
{
    const int rowCount = qEnvironmentVariableIntValue("MEANING_BENCH_ROWS") > 0
                             ? qEnvironmentVariableIntValue("MEANING_BENCH_ROWS")
                             : 200'000;
    QTemporaryDir folder;
    auto store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
    std::mt19937 generator(5);
    std::vector<std::vector<float>> patterns;
    for (int i = 0; i < 64; ++i)
        patterns.push_back(randomUnit(generator));
    store->db().transaction([&] {
        for (int i = 0; i < rowCount / 2; ++i) {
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
    // The first search after a load also starts the scan pool and touches
    // the per-search buffers: timed on its own, so that eight iterations
    // measure searches in their steady state.
    const auto firstStart = Clock::now();
    benchmark::DoNotOptimize(searcher.search(QString(), query, std::nullopt, std::nullopt, 60, 2.0).data());
    const double firstSeconds = seconds(Clock::now() - firstStart);
    std::size_t found = 0;
    double searchSeconds = 0, scanSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const auto hits = searcher.search(QString(), query, std::nullopt, std::nullopt, 60, 2.0);
        searchSeconds += seconds(Clock::now() - start);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
        start = Clock::now();
        const auto scores = searcher.score(query);
        scanSeconds += seconds(Clock::now() - start);
        benchmark::DoNotOptimize(scores.data());
    }
    const double n = double(state.iterations());
    state.counters["search_ms"] = searchSeconds / n * 1000;
    state.counters["scan_ms"] = scanSeconds / n * 1000;
    state.counters["search_over_scan"] = searchSeconds / scanSeconds;
    state.counters["rows"] = double(searcher.vectorCount());
    state.counters["hits"] = double(found);
    state.counters["load_ms"] = loadSeconds * 1000;
    state.counters["first_search_ms"] = firstSeconds * 1000;
}
BENCHMARK(SearcherMeaningSearch)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::vector<double> latencies, floor;
    for (auto _ : state) {
        for (const QString& query : queries) {
            // The floor: the bare full-text ranking of the same words.
            if (const auto match = Searcher::ftsQuery(query, true)) {
                const auto floorStart = Clock::now();
                std::vector<std::int64_t> top;
                index.store->db().query(
                    QStringLiteral("SELECT rowid FROM fts WHERE fts MATCH ? ORDER BY bm25(fts) LIMIT 20"),
                    {SQLValue(*match)}, [&](Statement& row) { top.push_back(row.int64(0)); });
                floor.push_back(seconds(Clock::now() - floorStart) * 1000);
                benchmark::DoNotOptimize(top.data());
            }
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
    std::sort(floor.begin(), floor.end());
    const auto at = [](const std::vector<double>& values, double q) {
        return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
    };
    state.counters["p50_ms"] = at(latencies, 0.50);
    state.counters["p95_ms"] = at(latencies, 0.95);
    state.counters["floor_p50_ms"] = at(floor, 0.50);
    state.counters["floor_p95_ms"] = at(floor, 0.95);
    state.counters["p50_ratio"] = at(latencies, 0.50) / at(floor, 0.50);
    state.counters["p95_ratio"] = at(latencies, 0.95) / at(floor, 0.95);
    state.counters["fts_rows"] = 200'000;
}
BENCHMARK(WordSearch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
