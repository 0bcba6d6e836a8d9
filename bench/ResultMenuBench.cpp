// The result menu's cost to the window: the GUI thread's stall when a tag is
// chosen for 500 selected files (the writes run on a worker, so the stall is
// the hand-off alone), against the floor of writing those tags in place, and
// the cost of building the item list of a menu on three selected files.
#include "studio/menus/ResultFilingMenus.h"
#include "files/SelectionActions.h"
#include "studiowindow/StudioWindowRig.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct Files {
    QTemporaryDir folder;
    QStringList paths;
    explicit Files(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString path = folder.filePath(QStringLiteral("file%1.txt").arg(i));
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            out.write("x");
            paths << path;
        }
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One choice of "Green" for 500 files: the GUI thread's share, then (not
// timed) the worker's writes and the hand-back. The floor is the same
// writes done in place, measured in the same run.
void BM_TagToggleStall(benchmark::State& state)
{
    const int count = int(state.range(0));
    Files files(count);
    StudioWindowRig rig;
    double stall = 0, floor = 0;
    long rounds = 0;
    for (auto _ : state) {
        bool finished = false;
        const auto start = std::chrono::steady_clock::now();
        ResultFilingMenus::toggleTag(QStringLiteral("Green"), 2, files.paths, files.paths.front(),
                                     [&finished](const ResultFilingMenus::TagOutcome&) { finished = true; });
        const auto handedOff = std::chrono::steady_clock::now();
        state.PauseTiming();
        StudioWindowRig::spinUntil([&finished] { return finished; }, 120'000);
        const auto inPlace = std::chrono::steady_clock::now();
        ResultFilingMenus::applyTag(QStringLiteral("Green"), 2, files.paths, files.paths.front());
        floor += seconds(std::chrono::steady_clock::now() - inPlace);
        stall += seconds(handedOff - start);
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["gui_stall_us"] = stall / double(rounds) * 1e6;
    state.counters["in_place_writes_ms"] = floor / double(rounds) * 1e3;
    state.counters["stall_to_writes_ratio"] = floor > 0 ? stall / floor : 0;
}
BENCHMARK(BM_TagToggleStall)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(10);

// The item list of a menu opened on one of three selected files.
void BM_MenuItems(benchmark::State& state)
{
    std::vector<ResultRow> rows;
    for (const QString& name : {QStringLiteral("a.png"), QStringLiteral("b.pdf"), QStringLiteral("c.mp4")}) {
        ResultRow row;
        row.url = QStringLiteral("/bench/") + name;
        row.id = row.url;
        row.name = name;
        row.kind = name.endsWith(QStringLiteral("png")) ? FileKind::image
                   : name.endsWith(QStringLiteral("pdf")) ? FileKind::pdf
                                                          : FileKind::video;
        rows.push_back(row);
    }
    SelectionFacts facts;
    facts.tags = SelectionActions::tagsFor({}, [](const QString&) { return false; });
    for (auto _ : state) {
        const ContextualFileActionResolver set(rows[1], rows);
        benchmark::DoNotOptimize(SelectionActions::items(set, facts));
    }
}
BENCHMARK(BM_MenuItems)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
