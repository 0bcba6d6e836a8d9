// The result list with 10,000 tagged rows (one to three tags each), flat
// and grouped by tags (a row of two tags listed in both sections): scrolled
// end to end a quarter page per frame inside the event loop while a 5 ms
// heartbeat timer runs, reporting the 95th-percentile and worst frame, the
// heartbeat's worst gap (a GUI stall shows there) and the ratio of the p95
// frame to our budget of 16 ms; the floor is a paint of the same viewport
// filled and nothing else. Also the rebuild of the list after new results.
#include "components/RowFactsCache.h"
#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include "WidgetBenchMain.h"

namespace {

constexpr int rowCount = 10'000;

std::vector<ResultRow> makeRows()
{
    const FileKind kinds[] = {FileKind::image, FileKind::pdf, FileKind::doc, FileKind::video, FileKind::code};
    const char* extensions[] = {"png", "pdf", "docx", "mov", "cpp"};
    std::vector<ResultRow> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        ResultRow row;
        row.url = QStringLiteral("/bench/list/file-%1.%2").arg(i).arg(QLatin1String(extensions[i % 5]));
        row.id = row.url;
        row.name = row.url.section(u'/', -1);
        row.kind = kinds[i % 5];
        row.size = 1'000 + qint64(i) * 37;
        row.modified = 1'800'000'000 - double(i) * 3'600;
        rows.push_back(row);
    }
    return rows;
}

QList<FileTag> tagsOf(const QString& path)
{
    static const FileTag palette[] = {{QStringLiteral("Red"), 6},  {QStringLiteral("Blue"), 4},
                                      {QStringLiteral("Green"), 2}, {QStringLiteral("Work"), 0},
                                      {QStringLiteral("Yellow"), 5}};
    const int n = int(qHash(path) % 997);
    QList<FileTag> tags{palette[n % 5]};
    if (n % 2 == 0) tags.append(palette[(n + 2) % 5]);
    if (n % 3 == 0) tags.append(palette[(n + 4) % 5]);
    return tags;
}

struct ListBench {
    explicit ListBench(ItemGroupMode mode)
        : cache([](const QString& path) { return tagsOf(path); },
                [](const QString&) { return std::optional<QString>(); }, true)
    {
        RowFactsCache::installShared(&cache);
        rig.search->setGroupMode(mode);
        rig.search->setQuery(QStringLiteral("file"));
        ResultSet set;
        set.ranked = makeRows();
        rig.search->setResults(set);
        rig.search->setHasResults(true);
    }
    ~ListBench() { RowFactsCache::installShared(nullptr); }

    RowFactsCache cache;
    StudioWindowRig rig;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// One scroll from the top to the end, a quarter page per frame, each frame
// painted at once, inside the event loop beside a 5 ms heartbeat.
void BM_ListScrollEndToEnd(benchmark::State& state)
{
    ListBench bench(state.range(0) == 0 ? ItemGroupMode::none : ItemGroupMode::tags);
    StudioMultiColumnListView view(*bench.rig.context, StudioMultiColumnListView::Rows::results());
    view.resize(900, 600);
    view.show();
    view.reload();
    QListView* list = view.list();
    list->viewport()->repaint();
    QScrollBar* bar = list->verticalScrollBar();
    const int step = std::max(1, list->viewport()->height() / 4);

    std::vector<double> frames;
    double worstGap = 0;
    int framesPerScroll = 0;
    for (auto _ : state) {
        bar->setValue(0);
        QEventLoop loop;
        QElapsedTimer beat;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            if (beat.isValid()) worstGap = std::max(worstGap, double(beat.nsecsElapsed()) / 1e6);
            beat.restart();
        });
        QTimer scroller;
        scroller.setInterval(0);
        int count = 0;
        QObject::connect(&scroller, &QTimer::timeout, [&] {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(bar->value() + step);
            list->viewport()->repaint();
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            ++count;
            if (bar->value() >= bar->maximum()) loop.quit();
        });
        heartbeat.start();
        scroller.start();
        loop.exec();
        framesPerScroll = count;
    }

    // The floor: the same viewport painted with one fill.
    QWidget plain;
    plain.resize(list->viewport()->size());
    QImage canvas(plain.size() * plain.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer floorTimer;
    floorTimer.start();
    const int floorRounds = 50;
    for (int i = 0; i < floorRounds; ++i) {
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), Qt::white);
    }
    const double floorMs = double(floorTimer.nsecsElapsed()) / 1e6 / floorRounds;

    const double p95 = percentile(frames, 0.95);
    state.counters["p95_frame_ms"] = p95;
    state.counters["worst_frame_ms"] = percentile(frames, 1.0);
    state.counters["heartbeat_worst_gap_ms"] = worstGap;
    state.counters["p95_over_16ms_budget"] = p95 / 16.0;
    state.counters["fill_floor_ms"] = floorMs;
    state.counters["p95_over_fill_floor"] = floorMs > 0 ? p95 / floorMs : 0;
    state.counters["frames_per_scroll"] = framesPerScroll;
    state.counters["entries"] = double(view.entries().rowCount());
    state.SetLabel(state.range(0) == 0 ? "flat" : "grouped by tags");
}
BENCHMARK(BM_ListScrollEndToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// New results: the list's sections and entries made again, per row.
void BM_ListRebuild(benchmark::State& state)
{
    ListBench bench(state.range(0) == 0 ? ItemGroupMode::none : ItemGroupMode::tags);
    StudioMultiColumnListView view(*bench.rig.context, StudioMultiColumnListView::Rows::results());
    view.resize(900, 600);
    view.show();
    const std::vector<ResultRow> rows = makeRows();
    bool flip = false;
    for (auto _ : state) {
        // Alternate the sort so every round really rebuilds.
        flip = !flip;
        bench.rig.search->setSortOrder(flip ? StudioSortOrder::nameAsc : StudioSortOrder::sizeDesc);
        view.reload();
        view.list()->viewport()->repaint();
    }
    state.counters["us_per_row"] = benchmark::Counter(double(rows.size()) * double(state.iterations()) / 1e6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(state.range(0) == 0 ? "flat" : "grouped by tags");
}
BENCHMARK(BM_ListRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
