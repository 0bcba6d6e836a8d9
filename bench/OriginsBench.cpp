// The origins store's costs on a generated tree of 3 roots of 20,000 files
// each, one of them holding a 50,000-file node_modules: the full scan (time
// per item and entries visited, which must stop at the walk's limits), the
// longest stall of the GUI thread's 5 ms heartbeat while a scan runs, one
// 200-path incremental update against 10,000 items, and decoding plus
// filtering a 10,000-item cache. The floor is a bare readdir walk of the same
// tree, so the scan's ratio shows what its limits save.
#include "origins/OriginsCacheFile.h"
#include "origins/OriginsScanner.h"
#include "origins/OriginsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The generated files on disk, removed again with dir when the object is destroyed. Each root
// holds 200 folders of 100 files, which makes 20,000; the second root also gets 500 package
// folders of 100 files, another 50,000. The benchmarks below rely on these names and counts.
struct Tree {
    QTemporaryDir dir;
    QStringList roots;
    Tree()
    {
        // Files are created empty, since only their names and metadata are wanted. The descriptor
        // is closed at once, otherwise 110,000 files would run into the process's limit on open
        // files.
        const auto make = [](const QString& path) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        };
        for (int r = 0; r < 3; ++r) {
            const QString root = dir.filePath(r == 0 ? QStringLiteral("Downloads") : QStringLiteral("Root%1").arg(r));
            roots << root;
            for (int d = 0; d < 200; ++d) {
                const QString folder = QStringLiteral("%1/d%2").arg(root).arg(d);
                QDir().mkpath(folder);
                for (int f = 0; f < 100; ++f) make(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
            }
        }
        // roots[1] is Root1, so Downloads and Root2 stay free of node_modules.
        for (int d = 0; d < 500; ++d) {
            const QString folder = QStringLiteral("%1/node_modules/p%2").arg(roots[1]).arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < 100; ++f) make(QStringLiteral("%1/i%2.js").arg(folder).arg(f));
        }
    }
};

// The tree is built on the first call and then shared by every caller, so benchmarks must only
// read it. It is deleted when the process exits.
Tree& tree()
{
    static Tree made;
    return made;
}

// Counts the entries below a folder, depth first, folders included. A folder that cannot be opened
// adds 0 for its contents, though its parent has already counted the folder itself. One directory
// handle stays open per level, at most three in this tree.
qint64 bareWalk(const QByteArray& folder)
{
    qint64 entries = 0;
    DIR* handle = ::opendir(folder.constData());
    if (!handle) return 0;
    while (const dirent* entry = ::readdir(handle)) {
        // This skips "." and "..", without which the recursion would never end, and hidden names
        // along with them.
        if (entry->d_name[0] == '.') continue;
        ++entries;
        // Only real directories are entered: a symbolic link has a type of its own, so it is
        // counted but not followed.
        if (entry->d_type == DT_DIR) entries += bareWalk(folder + '/' + entry->d_name);
    }
    ::closedir(handle);
    return entries;
}

void BM_BareWalkFloor(benchmark::State& state)
{
    qint64 entries = 0;
    for (auto _ : state) {
        // Reset on each pass so that the counter reports one walk, not the sum of all iterations.
        // For the full tree that is 3 × 20,200 entries plus 50,501 for node_modules and what it
        // holds, 111,101 in all.
        entries = 0;
        for (const QString& root : tree().roots) entries += bareWalk(QFile::encodeName(root));
    }
    state.counters["entries"] = double(entries);
}
BENCHMARK(BM_BareWalkFloor)->Unit(benchmark::kMillisecond);

void BM_FullScan(benchmark::State& state)
{
    OriginsScanInput input;
    input.roots = tree().roots;
    OriginsScanHooks hooks;
    // A constant clock gives each pass the same notion of the present, whenever the benchmark
    // runs.
    hooks.now = [] { return 0.0; };
    std::atomic_bool cancelled{false};
    qint64 items = 0;
    for (auto _ : state) {
        const OriginsScanOutcome outcome = OriginsScanner::scan(input, cancelled, hooks);
        items = 0;
        for (const auto& cluster : outcome.clusters) items += cluster.count();
    }
    state.counters["items"] = double(items);  // 1000 + 500 + 500: the limits hold
    // The inverted rate yields seconds per item: 20 ms for a scan that finds 2,000 items comes out
    // as 10 µs. It divides by items found, not by entries visited.
    state.counters["us_per_item"] =
        benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullScan)->Unit(benchmark::kMillisecond);

// Runs the scan through the store while this thread keeps turning its event loop, and reports the
// worst delay over all iterations rather than an average.
void BM_GuiStallDuringScan(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        OriginsStore store(std::nullopt, {});
        QElapsedTimer beat;
        double longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            // The gap between two beats minus the 5 ms that were asked for: a gap of 12 ms counts
            // as a stall of 7 ms. Starting from 0, longest never goes negative when a beat comes
            // early.
            longest = std::max(longest, double(beat.nsecsElapsed()) / 1e6 - 5.0);
            beat.restart();
        });
        bool done = false;
        QObject::connect(&store, &OriginsStore::scanFinished, [&] { done = true; });
        // The clock starts before the timer and the scan, so time spent inside startScan itself
        // shows up in the first beat.
        beat.start();
        heartbeat.start();
        store.startScan(tree().roots, false, true);
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        worst = std::max(worst, longest);
    }
    state.counters["longest_stall_ms"] = worst;
}
BENCHMARK(BM_GuiStallDuringScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds a single cluster of count items with distinct paths, ids and rising modification times.
// Nothing is created on disk.
QList<DiscoveredSourceCluster> manyItems(int count, const QString& folder)
{
    QList<SourceFileItem> items;
    for (int i = 0; i < count; ++i) {
        SourceFileItem item;
        item.id = QUuid::createUuid();
        item.path = QStringLiteral("%1/f%2.txt").arg(folder).arg(i);
        item.name = item.path.section(u'/', -1);
        item.url = QStringLiteral("file://") + item.path;
        item.modified = 1e9 + i;
        item.source = DiscoveredSource::other();
        items << item;
    }
    return {{DiscoveredSource::other(), items}};
}

// Each iteration reads the changed paths twice: once directly, to time that work alone, and once
// through the store. The benchmark's own time therefore covers both; the counters tell them apart.
void BM_IncrementalUpdate200Of10k(benchmark::State& state)
{
    const QString folder = tree().roots[2] + QStringLiteral("/d0");
    QStringList changed;
    // These 100 paths exist on disk and also match the first 100 seeded items; the gone ones below
    // have no file.
    for (int i = 0; i < 100; ++i) changed << QStringLiteral("%1/f%2.txt").arg(folder).arg(i);      // present
    for (int i = 0; i < 100; ++i) changed << QStringLiteral("%1/gone%2.txt").arg(folder).arg(i);  // removed
    double workerMs = 0;
    double longest = 0;
    const auto seeded = manyItems(10'000, folder);
    for (auto _ : state) {
        // Seeding 10,000 items is kept out of the measured time, and a new store per iteration
        // means no update starts from an earlier one's result.
        state.PauseTiming();
        OriginsStore store(std::nullopt, {});
        store.setClusters(seeded);
        state.ResumeTiming();
        QElapsedTimer worker;
        worker.start();
        std::atomic_bool cancelled{false};
        OriginsScanHooks hooks;
        hooks.now = [] { return 0.0; };
        benchmark::DoNotOptimize(OriginsScanner::readChangedPaths(changed, false, cancelled, hooks));
        // Overwritten each time, so the counter shows the last iteration, whereas longest keeps
        // the maximum over all of them.
        workerMs = double(worker.nsecsElapsed()) / 1e6;
        bool applied = false;
        // Connected before applyChangedPaths so that the signal cannot be missed, which would
        // leave the wait below without an end.
        QObject::connect(&store, &OriginsStore::deltaApplied, [&] { applied = true; });
        QElapsedTimer beat;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longest = std::max(longest, double(beat.nsecsElapsed()) / 1e6 - 5.0);
            beat.restart();
        });
        beat.start();
        heartbeat.start();
        store.applyChangedPaths(changed, false);
        while (!applied) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The merge's own time on the GUI thread, up to the next beat.
        longest = std::max(longest, double(beat.nsecsElapsed()) / 1e6 - 5.0);
    }
    state.counters["worker_ms"] = workerMs;
    state.counters["longest_gui_stall_ms"] = longest;
}
BENCHMARK(BM_IncrementalUpdate200Of10k)->Unit(benchmark::kMillisecond);

// The main thread's part of an update: the same re-grouping of 10,000 items
// that a merge does, timed on its own (removePaths runs it synchronously).
void BM_MainThreadRegroup200Of10k(benchmark::State& state)
{
    const QString folder = QStringLiteral("/home/u/Downloads");
    const auto seeded = manyItems(10'000, folder);
    QStringList gone;
    // Every 50th item, f0 to f9950, so the removals are spread over the whole list and 9,800 items
    // remain.
    for (int i = 0; i < 200; ++i) gone << QStringLiteral("%1/f%2.txt").arg(folder).arg(i * 50);
    for (auto _ : state) {
        state.PauseTiming();
        OriginsStore store(std::nullopt, {});
        store.setClusters(seeded);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.removePaths(gone));
    }
}
BENCHMARK(BM_MainThreadRegroup200Of10k)->Unit(benchmark::kMillisecond);

void BM_LoadAndFilter10kCache(benchmark::State& state)
{
    OriginsCachePayload payload;
    payload.lastScanDate = 1e9;
    payload.clusters = manyItems(10'000, QStringLiteral("/home/u/Downloads"));
    payload.scannedRootPaths = QStringList{QStringLiteral("/home/u/Downloads")};
    // Encoded once outside the loop, so only decoding and filtering are timed.
    const QByteArray bytes = OriginsCacheFile::encode(payload);
    for (auto _ : state) {
        auto decoded = OriginsCacheFile::decode(bytes);
        // All the items lie under the one root passed here, so the filter has to look at the full
        // 10,000.
        benchmark::DoNotOptimize(OriginsCacheFile::filtered(decoded->clusters, {QStringLiteral("/home/u/Downloads")}));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadAndFilter10kCache)->Unit(benchmark::kMillisecond);

} // namespace

// The application object must exist before the benchmarks run, because their timers and event
// processing depend on it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the tree up front; otherwise the first benchmark to use it would be charged for
    // creating 110,000 files.
    tree();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
