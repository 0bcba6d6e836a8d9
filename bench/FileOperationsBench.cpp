// The file operation service on 250, 500 and 2,000 files: a move into a folder, its undo,
// a move to the Trash and its undo, each as one batch. Reports items per
// second and the worst stall of the GUI thread (a 5 ms heartbeat timer),
// once with an idle GUI thread and once with a busy one (a timer that keeps
// it working 4 ms of every 5; the worker waits for each progress update
// there), and the cost per item against the floor of a bare rename(2) of
// the same files there and back.
#include "WidgetBenchMain.h"

#include "Platform/Trash.h"
#include "files/FileOperationManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {


// Stores that keep no paths: the benchmark measures the service.
class NoStores : public PathKeepingStores {
public:
    void updateCollections(const MovedPaths&) override {}
    void updatePinned(const MovedPaths&) override {}
    void updateRecents(const MovedPaths&) override {}
    void updateStaging(const QString&, const QString&) override {}
    void removeRecent(const QString&) override {}
};

QStringList makeFiles(const QString& folder, int itemCount) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < itemCount; ++i) {
        const QString path = folder + QStringLiteral("/file-%1.txt").arg(i);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write("x");
        paths << path;
    }
    return paths;
}

// Runs the event loop until `done` is called; gives the worst gap between
// heartbeats beyond their 5 ms, in milliseconds.
double runWatched(const std::function<void(std::function<void()>)>& start, bool busy) {
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceBeat;
    double worst = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        worst = std::max(worst, double(sinceBeat.nsecsElapsed()) / 1e6 - 5.0);
        sinceBeat.restart();
    });
    QTimer load;
    load.setTimerType(Qt::PreciseTimer);
    QObject::connect(&load, &QTimer::timeout, [] {
        QElapsedTimer spin;
        spin.start();
        while (spin.nsecsElapsed() < 4'000'000) {
        }
    });
    bool finished = false;
    sinceBeat.start();
    heartbeat.start(5);
    if (busy) load.start(5);
    start([&finished] { finished = true; });
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return std::max(0.0, worst);
}

void TrashMoveAndUndo(benchmark::State& state) {
    const int itemCount = int(state.range(0));
    const bool busy = state.range(1) != 0;
    QTemporaryDir scratch;
    FileOperationManager files([trash = scratch.path() + QStringLiteral("/Trash")](const QString& path) {
        return Trash::moveToTrash(path, trash, true).trashedPath;
    });
    files.setStores(std::make_shared<NoStores>());
    double seconds[4] = {};
    double worst = 0;
    double floorSeconds = 0;
    int rounds = 0;
    for (auto _ : state) {
        const QString in = scratch.path() + QStringLiteral("/in%1").arg(rounds);
        const QString out = scratch.path() + QStringLiteral("/out%1").arg(rounds);
        const QStringList paths = makeFiles(in, itemCount);
        QDir().mkpath(out);

        // The floor: one rename(2) there and one back per file, on this thread.
        QElapsedTimer floor;
        floor.start();
        for (const QString& path : paths) {
            const QByteArray from = QFile::encodeName(path);
            const QByteArray to = QFile::encodeName(out + u'/' + QFileInfo(path).fileName());
            std::rename(from.constData(), to.constData());
            std::rename(to.constData(), from.constData());
        }
        floorSeconds += double(floor.nsecsElapsed()) / 1e9;

        const std::function<void(std::function<void()>)> phases[4] = {
            [&](std::function<void()> done) { files.moveItemsAsync(paths, out, [done](MoveOutcome) { done(); }); },
            [&](std::function<void()> done) { files.undoLastMoveAsync([done](RestoreOutcome) { done(); }); },
            [&](std::function<void()> done) { files.trashItemsAsync(paths, [done](TrashOutcome) { done(); }); },
            [&](std::function<void()> done) { files.undoLastTrashAsync([done](RestoreOutcome) { done(); }); },
        };
        for (int i = 0; i < 4; ++i) {
            QElapsedTimer phase;
            phase.start();
            worst = std::max(worst, runWatched(phases[i], busy));
            seconds[i] += double(phase.nsecsElapsed()) / 1e9;
        }
        ++rounds;
        state.SetIterationTime(seconds[0] + seconds[1] + seconds[2] + seconds[3]);
    }
    const char* names[4] = {"move_items_per_s", "undo_move_items_per_s", "trash_items_per_s", "restore_items_per_s"};
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = itemCount * rounds / seconds[i];
        total += seconds[i];
    }
    state.counters["worst_stall_ms"] = worst;
    // A move and its undo against two bare renames per file.
    state.counters["move_and_undo_us_per_item"] = (seconds[0] + seconds[1]) / (itemCount * rounds) * 1e6;
    state.counters["floor_two_renames_us_per_item"] = floorSeconds / (itemCount * rounds) * 1e6;
    state.counters["move_and_undo_to_floor"] = (seconds[0] + seconds[1]) / floorSeconds;
    state.counters["all_four_us_per_item"] = total / (itemCount * rounds) * 1e6;
}

// Every suppression rewrites the suppression ledger with all live entries,
// so a batch costs more per item the larger it is: sizes side by side.
BENCHMARK(TrashMoveAndUndo)
    ->ArgsProduct({{250, 500, 2000}, {0, 1}})
    ->ArgNames({"items", "busy_gui"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
