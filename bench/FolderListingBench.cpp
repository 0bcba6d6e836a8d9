// The folder listing of the browsing window on 10,000 entries of which 1,000
// are subfolders (three entries each): its cost per entry, beside a floor of
// the same readdir and one stat per entry with nothing else, and how soon a
// stop request ends a running listing.
#include "Platform/FolderEntries.h"
#include "searchstate/FolderEnumerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int entries = 10'000;
constexpr int subfolders = 1'000;

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-bench-XXXXXX")};

    Fixture()
    {
        QDir root(folder.path());
        for (int i = 0; i < subfolders; ++i) {
            const QString name = QStringLiteral("folder%1").arg(i);
            root.mkdir(name);
            for (int j = 0; j < 3; ++j) {
                QFile file(root.filePath(name + QStringLiteral("/inner%1.txt").arg(j)));
                file.open(QIODevice::WriteOnly);
            }
        }
        for (int i = subfolders; i < entries; ++i) {
            QFile file(root.filePath(QStringLiteral("file%1.%2").arg(i).arg(i % 3 ? "txt" : "png")));
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void perEntry(benchmark::State& state)
{
    state.counters["per_entry"] =
        benchmark::Counter(double(state.iterations()) * entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: the same names read and each entry looked at once.
void BM_ReaddirAndStatFloor(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    for (auto _ : state) {
        const QStringList names = FolderEntries::names(root, entries + 1);
        for (const QString& name : names) {
            struct stat status {};
            benchmark::DoNotOptimize(stat(QFile::encodeName(root + QLatin1Char('/') + name).constData(), &status));
        }
    }
    perEntry(state);
}

void BM_FolderListing(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    for (auto _ : state) benchmark::DoNotOptimize(FolderEnumerator::list(root, {}));
    perEntry(state);
}

// Time from a stop request to the listing's return, the request made while
// the listing is under way.
void BM_FolderListingStopLatency(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    for (auto _ : state) {
        std::stop_source stop;
        std::chrono::steady_clock::time_point returned;
        std::thread worker([&] {
            FolderEnumerator::list(root, {}, stop.get_token());
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        const auto requested = std::chrono::steady_clock::now();
        stop.request_stop();
        worker.join();
        state.SetIterationTime(std::max(0.0, std::chrono::duration<double>(returned - requested).count()));
    }
}

} // namespace

BENCHMARK(BM_ReaddirAndStatFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderListingStopLatency)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
