// Costs of the tag and provenance calls made per visible row and per name
// row: reading a file's tags (cached and from the file), inspecting
// provenance (cached and fresh) and building search tokens.
#include "Platform/FileAttributes.h"
#include "tags/FinderTag.h"
#include "tags/ProvenanceInspector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Temporary files that carry tag and origin attributes. They last as long as this object, since
// QTemporaryDir deletes its folder when destroyed.
struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-bench-XXXXXX")};
    QStringList files;
    bool attributes = false;

    // XDG_DATA_HOME is redirected before the first file is written, so lookups through that
    // variable land in the temporary folder.
    explicit Fixture(int count) {
        ::setenv("XDG_DATA_HOME", folder.path().toUtf8().constData(), 1);
        for (int i = 0; i < count; ++i) {
            const QString path = folder.path() + QStringLiteral("/file%1.txt").arg(i);
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write("x");
            out.close();
            attributes = FileAttributes::write(path, "user.xdg.tags", "Work,Red,Project") == 0 &&
                         FileAttributes::write(path, "user.xdg.origin.url", "https://cdn.example.com/f.zip") == 0 &&
                         FileAttributes::write(path, "user.xdg.referrer.url", "https://www.github.com/a/b") == 0;
            files << path;
        }
    }
};

// Built on the first call and shared by the four file benchmarks. Each calls it before its timed
// loop, so writing the 512 files is not measured.
Fixture& fixture() {
    static Fixture instance(512);
    return instance;
}

void BM_ReadTagsCached(benchmark::State& state) {
    Fixture& f = fixture();
    // Untimed warm-up: one read per file, so the loop below measures repeat reads even when this
    // benchmark runs alone.
    for (const QString& path : f.files) FinderTag::readTags(path);
    qsizetype i = 0;
    // The index wraps, so iteration 512 returns to file 0.
    for (auto _ : state) benchmark::DoNotOptimize(FinderTag::readTags(f.files.at(i++ % f.files.size())));
    // Inverting the rate gives time per call: 1000 iterations in 0.002 s report 2 µs.
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadTagsFromFile(benchmark::State& state) {
    Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state) {
        // Emptied on each pass because the index comes back to files already read. The emptying is
        // inside the timed loop and counts in the result.
        FinderTag::invalidateTagCache();
        benchmark::DoNotOptimize(FinderTag::readTags(f.files.at(i++ % f.files.size())));
    }
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InspectCached(benchmark::State& state) {
    Fixture& f = fixture();
    for (const QString& path : f.files) ProvenanceInspector::inspect(path);
    qsizetype i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ProvenanceInspector::inspect(f.files.at(i++ % f.files.size())));
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InspectFresh(benchmark::State& state) {
    Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& path = f.files.at(i++ % f.files.size());
        // Drops the entry of this path alone, just before its inspection; this call is timed too.
        ProvenanceInspector::invalidateCache(path);
        benchmark::DoNotOptimize(ProvenanceInspector::inspect(path));
    }
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Needs no files: the data is filled once before the loop, so only building the tokens is timed.
void BM_SearchTokens(benchmark::State& state) {
    ProvenanceData data;
    data.whereFroms = {"https://cdn.example.com/f.zip", "https://www.github.com/a/b"};
    data.domains = {"cdn.example.com", "github.com"};
    for (auto _ : state) benchmark::DoNotOptimize(data.searchTokens());
    state.counters["per_row"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ReadTagsCached);
BENCHMARK(BM_ReadTagsFromFile);
BENCHMARK(BM_InspectCached);
BENCHMARK(BM_InspectFresh);
BENCHMARK(BM_SearchTokens);
BENCHMARK_MAIN();
