// The card grid at 1,000, 10,000 and 100,000 rows (the first paint also at 20,000), flat, grouped by date
// and grouped by tags (every other row in two tag sections): the layout of
// every card (per row, against the floor of looking at each row's kind once,
// the least any layout of these rows does), the first paint of a 780 x 560
// viewport (the rows handed over as the window hands them, moved in; per
// row, it should fall as the rows grow, the paint being of the visible cards
// only), and a page of scrolling through the middle of the grid; the cards
// painted per paint must not grow with the rows.
#include "studio/canvas/CardGridLayout.h"
#include "studio/canvas/CardGridView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "WidgetBenchMain.h"

namespace {

std::vector<ResultRow> makeRows(int count)
{
    const FileKind kinds[] = {FileKind::image, FileKind::pdf, FileKind::doc, FileKind::video, FileKind::audio};
    std::vector<ResultRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ResultRow row;
        row.url = QStringLiteral("/bench/grid/file-%1").arg(i);
        row.id = row.url;
        row.name = QStringLiteral("file-%1").arg(i);
        row.kind = kinds[i % 5];
        row.modified = 1'800'000'000 - double(i) * 3'600;
        rows.push_back(row);
    }
    return rows;
}

// Rows split into date groups of about a month each, as a feed grouped by
// modification date shows them.
std::vector<CardGridSection> grouped(const std::vector<ResultRow>& rows)
{
    std::vector<CardGridSection> sections;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % 720 == 0) sections.push_back({QStringLiteral("Month %1").arg(i / 720), {}});
        sections.back().rows.push_back(rows[i]);
    }
    return sections;
}

// Rows filed under five tags, every other row under two of them, as a
// result list grouped by tags shows them (a row is listed in each of its tags).
std::vector<CardGridSection> byTags(const std::vector<ResultRow>& rows)
{
    std::vector<CardGridSection> sections(5);
    const char* names[] = {"Blue", "Green", "Orange", "Red", "Yellow"};
    for (int t = 0; t < 5; ++t) sections[size_t(t)].title = QString::fromLatin1(names[t]);
    for (size_t i = 0; i < rows.size(); ++i) {
        sections[i % 5].rows.push_back(rows[i]);
        if (i % 2 == 0) sections[(i + 2) % 5].rows.push_back(rows[i]);
    }
    return sections;
}

std::vector<CardGridSection> sectionsFor(const std::vector<ResultRow>& rows, int64_t grouping)
{
    if (grouping == 1) return grouped(rows);
    if (grouping == 2) return byTags(rows);
    return {{QString(), rows}};
}

const char* groupingLabel(int64_t grouping)
{
    return grouping == 1 ? "grouped by date" : grouping == 2 ? "grouped by tags" : "flat";
}

double cellHeight(double cardHeight) { return cardHeight + 40; }

void BM_CardGridLayout(benchmark::State& state)
{
    const auto rows = makeRows(int(state.range(0)));
    const bool group = state.range(1) != 0;
    const std::vector<CardGridSection> sections = sectionsFor(rows, state.range(1));
    CardGridPlacement placement;
    for (auto _ : state) {
        placement = CardGridLayout::place(sections, group, 780, 240, false, cellHeight);
        benchmark::DoNotOptimize(placement.contentHeight);
    }
    // The floor: one look at each row's kind.
    const int floorRounds = 50;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < floorRounds; ++i) {
        int audio = 0;
        for (const CardGridSection& section : sections)
            for (const ResultRow& row : section.rows) audio += row.kind == FileKind::audio;
        benchmark::DoNotOptimize(audio);
    }
    const double floorSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / floorRounds;
    state.SetItemsProcessed(state.iterations() * int64_t(rows.size()));
    state.counters["ns_per_row"] = benchmark::Counter(double(rows.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["floor_ns_per_row"] = floorSeconds * 1e9 / double(rows.size());
    state.counters["cells"] = double(placement.cells.size());
    state.SetLabel(groupingLabel(state.range(1)));
}
BENCHMARK(BM_CardGridLayout)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

void BM_CardGridFirstPaint(benchmark::State& state)
{
    const auto rows = makeRows(int(state.range(0)));
    const bool group = state.range(1) != 0;
    StudioWindowRig rig;
    CardGridView grid(*rig.context);
    grid.resize(780, 560);
    grid.show();
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ResultRow> flat = group ? std::vector<ResultRow>() : rows;
        std::vector<CardGridSection> sections = group ? grouped(rows) : std::vector<CardGridSection>();
        state.ResumeTiming();
        if (group)
            grid.setSections(std::move(sections));
        else
            grid.setRows(std::move(flat));
        grid.viewport()->grab();
        painted = grid.paintedCells();
    }
    state.counters["cells_painted"] = painted;
    state.counters["rows"] = double(rows.size());
    state.counters["ns_per_row"] = benchmark::Counter(double(rows.size()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(group ? "grouped" : "flat");
}
BENCHMARK(BM_CardGridFirstPaint)
    ->ArgsProduct({{1'000, 10'000, 20'000, 100'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One step of scrolling (a fifth of the viewport) through the middle of the
// grid, painted: the time per step and the cards each paint draws, which
// must stay the same at every number of rows (our own target: 16 ms a frame).
void BM_CardGridScrollPaint(benchmark::State& state)
{
    const auto rows = makeRows(int(state.range(0)));
    StudioWindowRig rig;
    CardGridView grid(*rig.context);
    grid.resize(780, 560);
    grid.show();
    grid.setSections(sectionsFor(rows, state.range(1)));
    QScrollBar* bar = grid.verticalScrollBar();
    const int middle = bar->maximum() / 2;
    const int step = grid.viewport()->height() / 5;
    bar->setValue(middle);
    grid.viewport()->grab();
    int painted = 0;
    int most = 0;
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + step) % (step * 50);
        bar->setValue(middle + offset);
        grid.viewport()->grab();
        painted = grid.paintedCells();
        most = std::max(most, painted);
    }
    state.counters["cells_painted"] = painted;
    state.counters["most_cells_painted"] = most;
    state.counters["rows"] = double(rows.size());
    state.SetLabel(groupingLabel(state.range(1)));
}
BENCHMARK(BM_CardGridScrollPaint)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
