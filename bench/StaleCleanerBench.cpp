// The cleaner's list work: filterAndSort + groupedSections over 20,000
// synthetic downloads for each sort column (the target is 10 ms for the
// whole), reported per item and as a ratio to a bare std::stable_sort of
// 20,000 64-bit keys on the same machine.
#include "workflows/stale/ForgottenDownloadsEngine.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <algorithm>

namespace {

constexpr double now = 1'800'000'000;
constexpr int count = 20'000;

const std::vector<StaleDownloadItem>& items() {
    static const std::vector<StaleDownloadItem> made = [] {
        QRandomGenerator random(20);
        std::vector<StaleDownloadItem> list;
        for (int index = 0; index < count; ++index) {
            StaleDownloadItem item;
            item.id = QUuid::createUuid();
            item.name = QStringLiteral("Download %1 report.pdf").arg(random.bounded(100000));
            item.size = std::int64_t(random.bounded(2000)) * 1'048'576;
            item.dateAdded = now - random.bounded(365) * 86'400.0;
            if (random.bounded(2)) item.lastAccessDate = item.dateAdded + random.bounded(100) * 86'400.0;
            item.category = DownloadStaleCategory(random.bounded(5));
            if (random.bounded(3)) item.flagReasons.push_back(DownloadFlagReason(random.bounded(6)));
            item.cleanupScore = random.bounded(1, 10);
            item.suggestionTier = DownloadSuggestionTier(random.bounded(3));
            list.push_back(item);
        }
        return list;
    }();
    return made;
}

void BM_FilterSortSections(benchmark::State& state) {
    const auto column = DownloadSortColumn(state.range(0));
    ForgottenDownloadsEngine::Filter filter;
    filter.sortColumn = column;
    for (auto _ : state) {
        auto visible = ForgottenDownloadsEngine::filterAndSort(items(), {}, filter, now);
        auto sections = ForgottenDownloadsEngine::groupedSections(std::move(visible), column, false);
        benchmark::DoNotOptimize(sections);
    }
    state.SetLabel(StaleCleaner::toText(column).toStdString());
    state.counters["per_item_ns"] =
        benchmark::Counter(double(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterSortSections)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// What the cleaner's model does per change: the visible list and its
// sections as places in the scanned list, no item copied.
void BM_FilterSortSectionIndices(benchmark::State& state) {
    const auto column = DownloadSortColumn(state.range(0));
    ForgottenDownloadsEngine::Filter filter;
    filter.sortColumn = column;
    for (auto _ : state) {
        auto visible = ForgottenDownloadsEngine::filterAndSortIndices(items(), {}, filter, now);
        auto sections = ForgottenDownloadsEngine::groupedSectionIndices(items(), visible, column, false);
        benchmark::DoNotOptimize(sections);
    }
    state.SetLabel(StaleCleaner::toText(column).toStdString());
    state.counters["per_item_ns"] =
        benchmark::Counter(double(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterSortSectionIndices)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The same with the name places the model makes once per scan.
void BM_FilterSortSectionIndicesRanked(benchmark::State& state) {
    const auto column = DownloadSortColumn(state.range(0));
    ForgottenDownloadsEngine::Filter filter;
    filter.sortColumn = column;
    static const std::vector<std::uint32_t> ranks = ForgottenDownloadsEngine::nameRanks(items());
    for (auto _ : state) {
        auto visible = ForgottenDownloadsEngine::filterAndSortIndices(items(), {}, filter, now, &ranks);
        auto sections = ForgottenDownloadsEngine::groupedSectionIndices(items(), visible, column, false);
        benchmark::DoNotOptimize(sections);
    }
    state.SetLabel(StaleCleaner::toText(column).toStdString());
    state.counters["per_item_ns"] =
        benchmark::Counter(double(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterSortSectionIndicesRanked)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The once-per-scan cost of the name places (on the scan's worker).
void BM_NameRanks(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ForgottenDownloadsEngine::nameRanks(items()));
}
BENCHMARK(BM_NameRanks)->Unit(benchmark::kMillisecond);

// The floor: a stable sort of as many plain keys.
void BM_StableSortFloor(benchmark::State& state) {
    std::vector<std::int64_t> keys;
    for (const auto& item : items()) keys.push_back(item.size);
    for (auto _ : state) {
        auto copy = keys;
        std::stable_sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_StableSortFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
