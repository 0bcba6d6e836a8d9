// Costs of the rules that run once per file or folder of a crawl and once per
// changed path of the watchers: walking decisions, classification by name,
// machine-name patterns, folder-selection tests and suppression lookups.
#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "index/SafeSpecManager.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Inputs are built before the timed loop, and every result goes to DoNotOptimize so the compiler
// cannot drop the call. All but the folder-selection benchmark step through their samples by a
// running index modulo the list size, so their rates are averages over the mix and shift when a
// sample is added or removed. The paths are plain strings; nothing here creates those files.
const QString home = QStringLiteral("/home/ann");
const QString root = QStringLiteral("/home/ann/Documents");

// The counter gives each name its own project folder: the first path is
// /home/ann/Documents/projects/p0/src/report.pdf, the last ends in p11/src/README.
QStringList samplePaths() {
    QStringList paths;
    const char* names[] = {"report.pdf", "IMG_1234.JPG", "Screenshot 2024-05-01 at 10.00.00.png", "main.py",
                           "notes.md", "song.mp3", "clip.mov", "archive.zip", "id_rsa.pub", "data.json",
                           "frame_000123.png", "README"};
    int i = 0;
    for (const char* name : names)
        paths.append(root + QStringLiteral("/projects/p%1/src/").arg(i++) + QString::fromUtf8(name));
    return paths;
}

// Points the shared manager at a temporary folder, which is deleted with this object, so it has to
// outlive the calls that consult the manager.
struct ScratchInTemp {
    QTemporaryDir folder;
    ScratchInTemp() { SafeSpecManager::shared().setCustomScratchDirectory(folder.path()); }
};

void BM_IsWalked(benchmark::State& state) {
    // Static because the library may enter this function several times, for both arguments and
    // while it settles the iteration count; the folder is set once and stays.
    static ScratchInTemp scratch;
    const QStringList paths = samplePaths();
    // No sample lies under this folder, so the exclusion list never matches.
    const QStringList excluded{QStringLiteral("/home/ann/Documents/old")};
    const bool ignoreSuppression = state.range(0) != 0;
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rules::isWalked(paths[i++ % paths.size()], root, home, excluded, ignoreSuppression));
    }
    state.counters["paths/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IsWalked)->Arg(0)->Arg(1)->ArgName("ignoreSuppression");

void BM_ClassifyWithContentType(benchmark::State& state) {
    const QStringList paths = samplePaths();
    const IndexOptions options;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& path = paths[i++ % paths.size()];
        // The content type is worked out inside the loop, so the figure covers both calls.
        benchmark::DoNotOptimize(Rules::classify(path, Rules::contentType(path), options));
    }
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassifyWithContentType);

void BM_ClassifyCode(benchmark::State& state) {
    const QStringList paths = samplePaths();
    const IndexOptions options;
    qsizetype i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Rules::classifyCode(paths[i++ % paths.size()], options));
    state.counters["files/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassifyCode);

void BM_LooksMachineNamed(benchmark::State& state) {
    const QStringList stems{QStringLiteral("3f9a0c2e"), QStringLiteral("frame_000123"), QStringLiteral("holiday"),
                            QStringLiteral("IMG_1234"), QStringLiteral("a1b2c3d4-e5f6")};
    qsizetype i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Rules::looksMachineNamed(stems[i++ % stems.size()]));
    state.counters["names/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LooksMachineNamed);

void BM_IsSearched(benchmark::State& state) {
    QStringList roots, skipped;
    for (int i = 0; i < state.range(0); ++i) {
        roots.append(QStringLiteral("/home/ann/r%1").arg(i));
        skipped.append(QStringLiteral("/home/ann/r%1/cache").arg(i));
    }
    // The path lies under the last root and outside its skipped cache folder: for 10 roots it is
    // /home/ann/r9/a/b/c.txt. The argument must be at least 1, or the path would name r-1, which
    // is not in the list.
    const QString path = QStringLiteral("/home/ann/r%1/a/b/c.txt").arg(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(FolderSelection::isSearched(path, roots, skipped));
    state.counters["roots"] = double(state.range(0));
}
BENCHMARK(BM_IsSearched)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
