// The card stills of the browsing window's grids:
// - TransparencyScanStall: a 24-megapixel still with an alpha channel (every
//   pixel clear, so the scan reads the whole plane) handed to a card. The GUI
//   thread's share (asking for the still and taking the loaded picture) is
//   timed apart from the scan on the pool thread; the GUI share must stay
//   near 0 however large the picture. Floor: one memcpy of the picture.
// - StillLoadsPerScroll: a grid of 1,000 / 10,000 / 100,000 picture cards
//   scrolled one viewport at a time through the cards' painter: the cells
//   painted and the still loads started per scroll step must not grow with
//   the rows; the time per step is set against a 16 ms frame.
#include "studio/canvas/CardGridLayout.h"
#include "studio/canvas/CardGridView.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridCellPictures.h"
#include "studio/results/MomentStillLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>
#include "WidgetBenchMain.h"

namespace {

ResultRow pictureRow(int i)
{
    ResultRow row;
    row.url = QStringLiteral("/bench/cards/picture-%1.png").arg(i);
    row.id = row.url;
    row.name = QStringLiteral("picture-%1.png").arg(i);
    row.folder = QStringLiteral("~/bench/cards");
    row.kind = FileKind::image;
    row.modified = 1'800'000'000 - double(i) * 60;
    row.size = 1'000'000 + i;
    return row;
}

bool spinUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void TransparencyScanStall(benchmark::State& state)
{
    QImage picture(6000, 4000, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    double guiSeconds = 0;
    double totalSeconds = 0;
    bool transparent = false;
    int round = 0;
    for (auto _ : state) {
        bool arrived = false;
        MomentStillLoader loader(
            [&](const QString&) { arrived = true; }, [](const ResultRow&, double, double) { return QImage(); },
            [&](const ResultRow&, double, double, std::function<void(const QImage&)> done) { done(picture); });
        const ResultRow row = pictureRow(round++);
        QElapsedTimer clock;
        clock.start();
        loader.still(row.id, row, 200, 2);  // starts the load, which answers at once
        const qint64 gui = clock.nsecsElapsed();
        spinUntil([&] { return arrived; }, 60'000);
        totalSeconds += clock.nsecsElapsed() / 1e9;
        guiSeconds += gui / 1e9;
        transparent = loader.still(row.id, row, 200, 2).transparent;
    }
    // The floor: copying the picture's bytes once.
    std::vector<uchar> copy(size_t(picture.sizeInBytes()));
    QElapsedTimer floorClock;
    floorClock.start();
    const int floorRounds = 5;
    for (int i = 0; i < floorRounds; ++i) {
        std::memcpy(copy.data(), picture.constBits(), copy.size());
        benchmark::ClobberMemory();
    }
    const double floorSeconds = floorClock.nsecsElapsed() / 1e9 / floorRounds;
    const double rounds = double(state.iterations());
    state.counters["gui_thread_ms"] = guiSeconds / rounds * 1e3;
    state.counters["scan_and_handover_ms"] = totalSeconds / rounds * 1e3;
    state.counters["memcpy_floor_ms"] = floorSeconds * 1e3;
    state.counters["scan_vs_memcpy"] = (totalSeconds / rounds) / floorSeconds;
    state.counters["transparent"] = transparent ? 1 : 0;
}
BENCHMARK(TransparencyScanStall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void StillLoadsPerScroll(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<ResultRow> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) rows.push_back(pictureRow(i));
    const std::vector<CardGridSection> sections{{QString(), rows}};
    GridCellSettings settings;
    settings.studio = true;
    const double cardSize = 240;
    const auto cellHeight = [&](double h) { return GridCell::cellHeight(h, settings); };
    const CardGridPlacement placement = CardGridLayout::place(sections, false, 780, cardSize, false, cellHeight);
    // Every still answers "none" at once: the cost is the cards' own.
    GridCellPictures pictures([](const QString&) {});
    QImage viewport(780, 560, QImage::Format_ARGB32_Premultiplied);
    double top = 0;
    int painted = 0;
    int loads = 0;
    const double lastTop = std::max(0.0, placement.contentHeight - viewport.height());
    for (auto _ : state) {
        const int loadsBefore = pictures.stills().loadsStarted();
        viewport.fill(Qt::white);
        QPainter painter(&viewport);
        painter.translate(0, -top);
        const auto [first, last] = placement.cellsBetween(top, top + viewport.height());
        painted = 0;
        for (size_t i = first; i < last; ++i) {
            const CardGridCell& cell = placement.cells[i];
            const ResultRow& row = rows[size_t(cell.row)];
            GridCell::paint(painter, cell.rect, row, GridCellState{}, settings, CardGridLayout::cardHeight(row, cardSize),
                            pictures);
            ++painted;
        }
        painter.end();
        loads = std::max(loads, pictures.stills().loadsStarted() - loadsBefore);
        top = top + viewport.height() > lastTop ? 0 : top + viewport.height();
    }
    state.counters["rows"] = count;
    state.counters["cells_painted_per_scroll"] = painted;
    state.counters["max_still_loads_per_scroll"] = loads;
    state.counters["frame_budget_ms"] = 16;
}
BENCHMARK(StillLoadsPerScroll)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
