// Costs of keeping an index in step with a large tree: a crawl of 100,000
// files, and a sync that finds nothing changed (the common case: the helper
// re-syncs after every burst of folder events). The tree and its index are
// made once in a private folder (mode 0700, random name) under the user's
// runtime or cache folder and removed at exit. Figures are per file; peak
// memory is the process's maximum resident set.
#include "Platform/AppPaths.h"
#include "index/IndexStore.h"
#include "index/SafeSpecManager.h"
#include "indexing/Crawler.h"
#include "indexing/IndexerSync.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int fileCount = 100'000;
constexpr int filesPerFolder = 100;

double peakMegabytes() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes on Linux
}

// The private folder, the generated tree and an index that already holds it.
struct Fixture {
    QString base;
    QString tree;
    std::unique_ptr<SafeSpecManager> suppression;
    std::unique_ptr<IndexStore> store;
    Crawler::Environment environment;

    Fixture() {
        QString parent = AppPaths::runtimeFolder();
        if (parent.isEmpty()) parent = AppPaths::caches();
        QDir().mkpath(parent);
        QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/crawl-bench-XXXXXX"));
        if (!mkdtemp(pattern.data())) std::abort();  // mkdtemp makes it 0700 with a random name
        base = QFile::decodeName(pattern);
        tree = base + QStringLiteral("/tree");
        suppression = std::make_unique<SafeSpecManager>();
        suppression->setCustomScratchDirectory(base + QStringLiteral("/scratch"));
        environment.suppression = suppression.get();
        environment.home = base;

        const char* kinds[] = {".txt", ".pdf", ".jpg", ".mp3", ".md"};
        for (int folder = 0; folder < fileCount / filesPerFolder; ++folder) {
            const QString path = tree + QStringLiteral("/group%1/folder%2").arg(folder / 50).arg(folder);
            QDir().mkpath(path);
            for (int i = 0; i < filesPerFolder; ++i) {
                const QByteArray name =
                    QFile::encodeName(path + QStringLiteral("/note %1").arg(i)) + kinds[i % 5];
                const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                if (fd < 0 || write(fd, "some words\n", 11) != 11) std::abort();
                close(fd);
            }
        }
        store = std::make_unique<IndexStore>(base + QStringLiteral("/index"), IndexStore::mainFile);
        const SyncSummary first = IndexerSync::sync(*store, {tree}, IndexOptions(), environment);
        if (first.added != fileCount) {
            std::fprintf(stderr, "expected %d new files, the sync added %d\n", fileCount, first.added);
            std::abort();
        }
    }
    ~Fixture() { QDir(base).removeRecursively(); }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void crawlOnly(benchmark::State& state) {
    Fixture& f = fixture();
    std::size_t found = 0;
    for (auto _ : state) {
        const CrawlReport report = Crawler::crawl({f.tree}, IndexOptions(), f.environment);
        found = report.candidates.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["files"] = double(found);
    state.counters["per_file"] =
        benchmark::Counter(double(found) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakMegabytes();
}

void noChangeResync(benchmark::State& state) {
    Fixture& f = fixture();
    SyncSummary summary;
    for (auto _ : state) {
        summary = IndexerSync::sync(*f.store, {f.tree}, IndexOptions(), f.environment);
        benchmark::DoNotOptimize(summary.unchanged);
    }
    if (summary.unchanged != fileCount || summary.added + summary.changed + summary.removed + summary.moved != 0)
        state.SkipWithError("the resync found changes");
    state.counters["files"] = double(summary.unchanged);
    state.counters["per_file"] = benchmark::Counter(double(summary.unchanged) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(crawlOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(noChangeResync)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
