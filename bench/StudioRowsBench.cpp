// The browsing window's row lists: the cost of painting's selection sweep
// (isSelected for every shown row) over grouped lists, and of the seven
// orders with and without grouping, per row. The name orders are also set
// against the plain floor of one collator comparison per sort comparison.
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "Platform/UserDefaults.h"
#include "components/RowFactsCache.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioRowOrder.h"
#include "QuietPanelFakes.h"

#include <QCollator>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

const QStringList tagNames{"Red", "Blue", "Green", "Work", "Travel", "Receipts", "Family", "Drafts"};

// `count` rows with made-up names ("Photo 12", "report-3 final"), dates over
// the last two years, sizes from bytes to gigabytes, and 0 to 2 tags each.
std::vector<ResultRow> makeRows(int count, QHash<QString, QList<FileTag>>* tags = nullptr)
{
    std::mt19937 random(7);
    const char* const stems[] = {"Photo", "photo", "report", "Invoice", "notes", "Übersicht", "x", "Draft", "scan"};
    std::vector<ResultRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.id = QStringLiteral("/bench/%1").arg(i);
        row.url = row.id;
        row.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(stems[random() % 9])).arg(random() % 500).arg(i);
        row.modified = 1'800'000'000 - double(random() % (2 * 365 * 86400));
        row.size = qint64(random() % 4'000'000'000ull);
        row.kind = FileKind::image;
        if (tags) {
            QList<FileTag> list;
            for (unsigned t = 0, n = random() % 3; t < n; ++t)
                list.append(FileTag{tagNames[random() % tagNames.size()], 0});
            tags->insert(row.url, list);
        }
        rows.push_back(row);
    }
    return rows;
}

struct Bench {
    QHash<QString, QList<FileTag>> tags;
    RowFactsCache facts{[this](const QString& path) { return tags.value(path); },
                        [](const QString&) { return std::optional<QString>{}; }, true};
    QTemporaryDir dir;
    UserDefaults defaults{QStringLiteral("bench"), dir.path()};
    SilentEngine engine;
    StillClock clock;
    std::unique_ptr<SearchModel> model;

    Bench()
    {
        RowFactsCache::installShared(&facts);
        model = std::make_unique<SearchModel>(engine, clock, defaults);
    }
    ~Bench()
    {
        model.reset();
        RowFactsCache::installShared(nullptr);
    }
};

// One paint's selection test of every shown row. `changed`: a field the
// lists read changed just before (the lists are built once in the sweep);
// otherwise the lists of the previous sweep still hold.
void selectionSweep(benchmark::State& state, ItemGroupMode mode, bool changed)
{
    Bench bench;
    ResultSet set;
    set.ranked = makeRows(int(state.range(0)), &bench.tags);
    bench.model->setGroupMode(mode);
    bench.model->setHasResults(true);
    bench.model->setResults(set);
    const std::vector<ResultRow> shown = bench.model->currentRows();
    for (auto _ : state) {
        if (changed)
            bench.model->invalidateRows();
        int selected = 0;
        for (const ResultRow& row : shown)
            selected += bench.model->isSelected(row);
        benchmark::DoNotOptimize(selected);
    }
    state.counters["shown"] = double(shown.size());
    state.counters["time_per_row"] = benchmark::Counter(double(shown.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert,
                                                      benchmark::Counter::OneK::kIs1000);
}

void BM_SelectionSweepTagsAfterChange(benchmark::State& s) { selectionSweep(s, ItemGroupMode::tags, true); }
void BM_SelectionSweepDateAfterChange(benchmark::State& s) { selectionSweep(s, ItemGroupMode::dateModified, true); }
void BM_SelectionSweepTagsRepaint(benchmark::State& s) { selectionSweep(s, ItemGroupMode::tags, false); }
void BM_SelectionSweepDateRepaint(benchmark::State& s) { selectionSweep(s, ItemGroupMode::dateModified, false); }
BENCHMARK(BM_SelectionSweepTagsAfterChange)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSweepDateAfterChange)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSweepTagsRepaint)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionSweepDateRepaint)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// applySort and displayOrder (grouped by date) of one list, per row, with
// the model's one collator.
void BM_SortAndDisplayOrder(benchmark::State& state)
{
    Bench bench;
    const auto order = StudioSortOrder(state.range(0));
    const std::vector<ResultRow> rows = makeRows(int(state.range(1)));
    bench.model->setSortOrder(order);
    bench.model->setGroupMode(ItemGroupMode::dateModified);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.model->applySort(rows));
        benchmark::DoNotOptimize(bench.model->displayOrder(rows));
    }
    state.SetLabel(std::array{"relevance", "dateDesc", "dateAsc", "sizeDesc", "sizeAsc", "nameAsc", "nameDesc"}
                       [state.range(0)]);
    state.counters["time_per_row"] = benchmark::Counter(double(rows.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert,
                                                      benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_SortAndDisplayOrder)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {120, 1000, 10000}})
    ->Unit(benchmark::kMicrosecond);

// applySort alone (no grouping), per row.
void BM_ApplySort(benchmark::State& state)
{
    Bench bench;
    const std::vector<ResultRow> rows = makeRows(int(state.range(1)));
    bench.model->setSortOrder(StudioSortOrder(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.model->applySort(rows));
    state.SetLabel(std::array{"relevance", "dateDesc", "dateAsc", "sizeDesc", "sizeAsc", "nameAsc", "nameDesc"}
                       [state.range(0)]);
    state.counters["time_per_row"] = benchmark::Counter(double(rows.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate
                                                            | benchmark::Counter::kInvert,
                                                        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_ApplySort)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {120, 1000, 10000}})->Unit(benchmark::kMicrosecond);

// The name order as the sorter does it, against the floor of a bare stable
// sort of the rows that asks the collator once per comparison.
void nameSort(benchmark::State& state, bool rowOrder)
{
    // A real locale, as users have (the C locale has no collation rules).
    const QCollator collator = StudioRowOrder::nameCollator(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<ResultRow> rows = makeRows(int(state.range(0)));
    for (auto _ : state) {
        if (rowOrder) {
            benchmark::DoNotOptimize(StudioRowOrder::sorted(rows, StudioSortOrder::nameAsc, collator));
        } else {
            std::vector<ResultRow> copy = rows;
            std::stable_sort(copy.begin(), copy.end(), [&](const ResultRow& a, const ResultRow& b) {
                return collator.compare(a.name, b.name) < 0;
            });
            benchmark::DoNotOptimize(copy);
        }
    }
    state.counters["time_per_row"] = benchmark::Counter(double(rows.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert,
                                                      benchmark::Counter::OneK::kIs1000);
}
void BM_NameSortRowOrder(benchmark::State& s) { nameSort(s, true); }
void BM_NameSortCompareFloor(benchmark::State& s) { nameSort(s, false); }
BENCHMARK(BM_NameSortRowOrder)->Arg(120)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameSortCompareFloor)->Arg(120)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The model's stores read their files from a folder of this run.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
