// The duplicate cleaner's costs at 10,000 groups: writing and loading the
// cache file (per group, and as a ratio to copying the same bytes with
// memcpy), and the derived queue for each sort order and for a search
// (milliseconds; the screen wants at most 16).
#include "workflows/duplicates/DuplicateCacheFile.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int groupCount = 10000;

std::vector<DuplicateGroup> makeGroups() {
    std::vector<DuplicateGroup> groups;
    groups.reserve(groupCount);
    std::int64_t id = 1;
    for (int g = 0; g < groupCount; ++g) {
        DuplicateGroup group;
        group.id = QStringLiteral("exact-%1").arg(g, 12, 16, QLatin1Char('0'));
        group.kind = g % 5 == 0 ? DuplicateGroup::MatchKind::perceptual : DuplicateGroup::MatchKind::exact;
        group.similarity = group.kind == DuplicateGroup::MatchKind::exact ? 1.0 : 0.9;
        const int copies = 2 + g % 3;
        for (int c = 0; c < copies; ++c)
            group.files.push_back({id++, QStringLiteral("/home/user/Pictures/Folder %1/copy %2 of IMG_%3.jpg").arg(g % 97).arg(c).arg(g),
                                   20000 + g * 13, 1.7e9 + g + c, 4032, 3024});
        groups.push_back(std::move(group));
    }
    return groups;
}

void CacheWrite(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = 1.8e9;
    payload.groups = makeGroups();
    QTemporaryDir dir;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray text = DuplicateCacheFile::encode(payload);
        QFile file(dir.filePath("duplicate_cache.json"));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        bytes = std::size_t(text.size());
    }
    // Seconds per group: the counter's rate, inverted.
    state.counters["s_per_group"] = benchmark::Counter(double(groupCount),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes);
}

void CacheLoad(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = 1.8e9;
    payload.groups = makeGroups();
    const QByteArray text = DuplicateCacheFile::encode(payload);
    for (auto _ : state) benchmark::DoNotOptimize(DuplicateCacheFile::decode(text));
    state.counters["s_per_group"] = benchmark::Counter(double(groupCount),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}

// The floor: copying the cache's bytes once.
void CacheMemcpyFloor(benchmark::State& state) {
    DuplicateCacheFile::Payload payload;
    payload.groups = makeGroups();
    const QByteArray text = DuplicateCacheFile::encode(payload);
    std::vector<char> copy(std::size_t(text.size()));
    for (auto _ : state) {
        std::memcpy(copy.data(), text.constData(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
}

void DerivedQueue(benchmark::State& state) {
    QTemporaryDir dir;
    DuplicateCacheFile::Payload payload;
    payload.lastScanDate = 1.8e9;
    payload.groups = makeGroups();
    QFile file(dir.filePath("duplicate_cache.json"));
    file.open(QIODevice::WriteOnly);
    file.write(DuplicateCacheFile::encode(payload));
    file.close();
    DuplicateScanStore::Options options;
    options.directory = dir.path();
    DuplicateScanStore store(options);
    DuplicateCleanerModel::Environment environment;
    environment.toast = [](const DuplicateCleanerModel::Toast&) {};
    DuplicateCleanerModel model(store, environment);
    const int order = int(state.range(0));
    if (order < 4) model.setSortOrder(DuplicateSortOrder(order));
    int flip = 0;
    for (auto _ : state) {
        // A changed input each time: the snapshot is computed, not cached.
        if (order < 4) model.setShowSmallFiles(++flip % 2 == 0);
        else model.setSearchQuery(++flip % 2 == 0 ? QStringLiteral("folder 4") : QStringLiteral("folder 5"));
        benchmark::DoNotOptimize(model.derived().filteredGroups.size());
    }
    state.SetLabel(order == 0 ? "largestSavings" : order == 1 ? "mostCopies" : order == 2 ? "name" : order == 3 ? "newest" : "search");
}

} // namespace

BENCHMARK(CacheWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheMemcpyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(DerivedQueue)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
