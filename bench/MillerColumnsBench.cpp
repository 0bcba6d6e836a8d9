// The column browser on a folder of 20,000 entries, 2,000 of them
// subfolders: the time from opening the folder to its rows on screen, beside
// the bare listing of the same folder (the floor the column cannot beat);
// the longest stall of the GUI thread meanwhile, seen by a 5 ms heartbeat
// timer; and how many times an open column reads its folder again while the
// index's searchable count changes ten times a second for three seconds.
#include "appcore/AppModel.h"
#include "searchstate/FolderEnumerator.h"
#include "studio/views/columns/MillerColumn.h"
#include "studio/views/columns/MillerDirectoryColumn.h"
#include "studio/views/columns/StudioMillerColumnView.h"
#include "studiowindow/StudioWindowRig.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "WidgetBenchMain.h"

namespace {

constexpr int entries = 20'000;
constexpr int subfolders = 2'000;

struct Fixture {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-columns-XXXXXX")};

    Fixture()
    {
        QDir root(folder.path());
        for (int i = 0; i < subfolders; ++i) {
            const QString name = QStringLiteral("folder%1").arg(i);
            root.mkdir(name);
            QFile inner(root.filePath(name + QStringLiteral("/inner.txt")));
            inner.open(QIODevice::WriteOnly);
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

// The longest gap between the ticks of a 5 ms timer while it runs.
struct Heartbeat {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    Heartbeat()
    {
        timer.setInterval(5);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
    double worstMs() const { return double(worst) / 1e6; }
};

AppSettings rootSettings()
{
    AppSettings settings;
    settings.roots = {fixture().folder.path()};
    return settings;
}

void BM_BareListingFloor(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    for (auto _ : state) benchmark::DoNotOptimize(FolderEnumerator::list(root, {}));
    state.counters["per_entry"] = benchmark::Counter(double(state.iterations()) * entries,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ColumnTimeToRows(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    // The floor measured in the same run, for the ratio.
    QElapsedTimer floorClock;
    floorClock.start();
    constexpr int floorRuns = 3;
    for (int i = 0; i < floorRuns; ++i) benchmark::DoNotOptimize(FolderEnumerator::list(root, {}));
    const double floorMs = double(floorClock.nsecsElapsed()) / 1e6 / floorRuns;

    double worstStall = 0;
    double total = 0;
    for (auto _ : state) {
        StudioWindowRig rig({}, rootSettings());
        StudioMillerColumnView view(*rig.context);
        view.resize(1200, 800);
        view.show();
        QApplication::processEvents();
        Heartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        rig.search->setNavSection(StudioNavSection::folder(root));
        while (view.column(0)->rows().size() < size_t(entries)) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (clock.elapsed() > 60'000) {
                state.SkipWithError("the rows never arrived");
                return;
            }
        }
        view.column(0)->list()->viewport()->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        worstStall = std::max(worstStall, heartbeat.worstMs());
    }
    const double meanMs = total / double(state.iterations());
    state.counters["time_to_rows_ms"] = meanMs;
    state.counters["bare_listing_ms"] = floorMs;
    state.counters["ratio_to_listing"] = meanMs / floorMs;
    state.counters["worst_stall_ms"] = worstStall;
}

void BM_RelistingsWhileSearchableTicks(benchmark::State& state)
{
    const QString root = fixture().folder.path();
    for (auto _ : state) {
        StudioWindowRig rig({}, rootSettings());
        StudioMillerColumnView view(*rig.context);
        view.resize(1200, 800);
        view.show();
        rig.search->setNavSection(StudioNavSection::folder(root));
        while (!view.loader(0) || view.loader(0)->isLoading()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        const int before = view.loader(0)->listingsStarted();
        Heartbeat heartbeat;
        // Ten changes a second for three seconds, as while indexing.
        QElapsedTimer clock;
        clock.start();
        qint64 count = 0;
        while (clock.elapsed() < 3'000) {
            rig.appModel->editStatus([&count](IndexStatus& status) { status.searchable = ++count; });
            const qint64 next = clock.elapsed() + 100;
            while (clock.elapsed() < next) QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.counters["searchable_changes"] = double(count);
        state.counters["relistings"] = double(view.loader(0)->listingsStarted() - before);
        state.counters["worst_stall_ms"] = heartbeat.worstMs();
    }
}

} // namespace

BENCHMARK(BM_BareListingFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ColumnTimeToRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_RelistingsWhileSearchableTicks)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
