// Costs of the index store's bulk paths: writing files with vector segments,
// the status counts over a large index, moving a large folder, and widening
// stored half-precision vectors the way the searcher does for every query.
// The full-size cases run once each (they take seconds); figures are per row.
#include "index/HalfFloat.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "index/VectorStorage.h"
#include "index/Vectors.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the generator by reference, so successive calls continue its sequence and give different
// vectors, while the callers' fixed seeds repeat the same vectors in every run. Normally
// distributed components favour no direction.
std::vector<float> randomUnitVector(std::mt19937& random) {
    std::normal_distribution<float> normal;
    std::vector<float> v(Vectors::dimension);
    for (float& x : v) x = normal(random);
    return Vectors::normalize(v);
}

void insertFilesWithSegments(benchmark::State& state) {
    const int files = int(state.range(0));
    std::mt19937 random(1);
    std::vector<std::vector<float>> vectors;
    // Sixteen vectors made before the clock starts, so that drawing random numbers is not billed
    // to the store. Page p of file i takes vector (i + p) % 16: the five pages of file 14 get 15,
    // 0, 1, 2 and 3, all different.
    for (int i = 0; i < 16; ++i) vectors.push_back(randomUnitVector(random));
    for (auto _ : state) {
        // Each iteration fills a new, empty index. The folder is declared before the store because
        // destruction runs in reverse: the store goes first, then the folder under it.
        QTemporaryDir dir;
        IndexStore store(dir.path(), IndexStore::mainFile);
        // Started after the store is constructed, so the cost of opening it stays out of the
        // per-file figures.
        const auto start = Clock::now();
        // One transaction per 1,000 files spreads the commit cost over the batch; 100,000 files
        // make 100 transactions. The min() below trims the last one: 2,500 files would give
        // batches of 1,000, 1,000 and 500.
        for (int batch = 0; batch < files; batch += 1000) {
            store.db().transaction([&] {
                for (int i = batch; i < std::min(files, batch + 1000); ++i) {
                    const std::int64_t id = store.insert(Candidate{QStringLiteral("/bench/docs/folder%1/file%2.pdf").arg(i / 100).arg(i),
                                                                   FileKind::pdf, 1000, 1.7e9 + i, std::uint64_t(i), 1});
                    for (int page = 1; page <= 5; ++page)
                        store.addSegment(id, SegmentKind::page, Modality::text, page, std::nullopt,
                                         QStringLiteral("page %1").arg(page),
                                         QStringLiteral("The text of page %1 of file %2, a few words long.").arg(page).arg(i),
                                         vectors[std::size_t((i + page) % 16)]);
                    store.finish(id, QStringLiteral("done"), std::nullopt, {{"pages", "5"}});
                }
            });
        }
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        state.counters["us_per_file"] = seconds * 1e6 / files;
        // The same total as above spread over five segments a file, so it includes the file's own
        // insert and finish(), not the cost of addSegment() alone.
        state.counters["us_per_segment"] = seconds * 1e6 / (files * 5.0);
        state.counters["MB_on_disk"] = double(IndexStore::size(store.file())) / 1e6;
    }
}

void countsOnLargeIndex(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    QTemporaryDir dir;
    IndexStore store(dir.path(), IndexStore::mainFile);
    // SQL generates the rows without going through insert(). Kind repeats every 7 rows and state
    // every 10, so every pairing occurs within 70 rows. Row 11 is a partial audio file with
    // reading progress in info; row 12 is a failed video and not browsable. Each file gets one
    // segment, with a vector on even rows and NULL on odd ones. The single arg() fills both %1
    // markers and leaves printf's %08d alone, since it replaces the lowest-numbered marker.
    store.db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO files(id, path, kind, size, mtime, inode, device, state, browsable, info) "
        "SELECT i, printf('/bench/f%08d', i), "
        "CASE i % 7 WHEN 0 THEN 'screenshot' WHEN 1 THEN 'image' WHEN 2 THEN 'pdf' WHEN 3 THEN 'doc' "
        "WHEN 4 THEN 'audio' WHEN 5 THEN 'video' ELSE 'code' END, 1, i, i, 1, "
        "CASE i % 10 WHEN 0 THEN 'pending' WHEN 1 THEN 'partial' WHEN 2 THEN 'failed' ELSE 'done' END, "
        "i % 10 != 2, "
        "CASE i % 10 WHEN 1 THEN '{\"read_end\":\"50\",\"read_to\":\"30\"}' END FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO segments(file, kind, modality, vec) SELECT i, 'page', 'text', "
        "CASE WHEN i % 2 = 0 THEN zeroblob(1536) END FROM n;")
                           .arg(rows));
    IndexStore::Counts counts;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        counts = store.counts();
        benchmark::DoNotOptimize(counts);
        seconds += secondsSince(start);
    }
    // Uses the loop's own sum of seconds, which covers all iterations, hence the division by both:
    // three passes over 1,000,000 rows taking 0.3 s in all give 100 ns per row.
    state.counters["ns_per_row"] = seconds * 1e9 / (double(rows) * double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * rows);
}

void moveFolder(benchmark::State& state) {
    const int rows = int(state.range(0));
    for (auto _ : state) {
        // Moving changes the stored paths, so every iteration needs a newly filled store; the
        // pause keeps that filling out of the library's timers. The reported time is the one set
        // by hand below.
        state.PauseTiming();
        QTemporaryDir dir;
        IndexStore store(dir.path(), IndexStore::mainFile);
        store.db().transaction([&] {
            for (int i = 0; i < rows; ++i)
                store.insert(Candidate{QStringLiteral("/bench/Projects/Old/sub%1/file%2.txt").arg(i / 500).arg(i),
                                       FileKind::doc, 10, 1.7e9, std::uint64_t(i), 1});
            // "/bench/Projects/Old" is also a plain string prefix of "/bench/Projects/Old2", so a
            // move that matched by prefix without the separator would take these too.
            for (int i = 0; i < 1000; ++i) // neighbours that must not move
                store.insert(Candidate{QStringLiteral("/bench/Projects/Old2/file%1.txt").arg(i), FileKind::doc, 10,
                                       1.7e9, std::uint64_t(i), 1});
        });
        state.ResumeTiming();
        const auto start = Clock::now();
        const auto moved = store.moveItems(QStringLiteral("/bench/Projects/Old"), QStringLiteral("/bench/Archive/New"));
        const double seconds = secondsSince(start);
        state.SetIterationTime(seconds);
        // With 50,000 rows a result of 51,000 would mean that the neighbours were moved as well; a
        // wrong count turns the figure into an error.
        if (moved.size() != std::size_t(rows)) state.SkipWithError("wrong number of rows moved");
        state.counters["us_per_row"] = seconds * 1e6 / rows;
    }
}

// The widening routine is chosen at compile time, so the two variants share all other code and the
// loop carries no test for it.
template <bool portable>
void widenVectors(benchmark::State& state) {
    const std::int64_t rows = state.range(0);
    auto storage = VectorStorage::create(rows);
    if (!storage) {
        state.SkipWithError("cannot map the vector storage");
        return;
    }
    std::mt19937 random(3);
    const std::vector<float> sample = randomUnitVector(random);
    // Encoded once and copied into every row, which spares the setup a million conversions.
    const QByteArray encoded = Vectors::half(sample);
    for (std::int64_t r = 0; r < rows; ++r) {
        // Vary rows cheaply so that no page is shared.
        std::memcpy(storage->halves + r * Vectors::dimension, encoded.constData(), std::size_t(encoded.size()));
        // Flips the lowest bit of one component, a different one in each neighbouring row:
        // component 0 in row 0, component 1 in row 1, wrapping round at the dimension.
        storage->halves[r * Vectors::dimension + std::size_t(r % Vectors::dimension)] ^= 1;
    }
    for (auto _ : state) {
        // Every step below overwrites the same storage->block, so the lock is held for the whole
        // pass.
        std::lock_guard lock(storage->blockLock);
        for (std::int64_t first = 0; first < rows; first += VectorStorage::blockRows) {
            // Counts components, not rows. The last block may be short: with blocks of 1,000 rows,
            // 2,500 rows would end with 500 times the dimension.
            const std::int64_t count = std::min(VectorStorage::blockRows, rows - first) * Vectors::dimension;
            const std::uint16_t* from = storage->halves + first * Vectors::dimension;
            if constexpr (portable) HalfFloat::widenPortable(from, storage->block, std::size_t(count));
            else Vectors::floats(from, count, storage->block);
            // Makes the compiler treat the block as read; otherwise it could drop writes that the
            // next round overwrites.
            benchmark::ClobberMemory();
        }
    }
    const double vectors = double(rows) * double(state.iterations());
    state.counters["vectors_per_s"] = benchmark::Counter(vectors, benchmark::Counter::kIsRate);
    // Bytes written as single precision per second, in GB.
    state.counters["GBps_out"] = benchmark::Counter(vectors * Vectors::dimension * 4 / 1e9, benchmark::Counter::kIsRate);
    state.counters["GBps_in"] = benchmark::Counter(vectors * Vectors::dimension * 2 / 1e9, benchmark::Counter::kIsRate);
    // The portable variant reports 0 whatever the machine offers.
    state.counters["accelerated"] = portable ? 0 : HalfFloat::acceleratedAvailable();
}

} // namespace

BENCHMARK(insertFilesWithSegments)->Arg(100'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(countsOnLargeIndex)->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(moveFolder)->Arg(50'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(widenVectors<false>)->Name("widenVectors/accelerated")->Arg(1'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(widenVectors<true>)->Name("widenVectors/portable")->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so anything left is a mistyped or foreign one
    // and ends the run before the long cases start.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
