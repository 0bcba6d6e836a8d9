// The browsing window model's two per-call costs on the main thread:
// - LateResultRenames: bringing a late result set of 120 rows up to date
//   with 500 remembered renames (what every publish pays during the 30 s
//   after a burst of renames), per publish and per row × rename, against a
//   floor of one string-prefix test per row × rename.
// - QueryPictureStall: the main-thread time of starting a search by a 24 MP
//   picture in hand, against a memcpy of the picture's pixels; the PNG
//   encoding the start hands to a pool thread is timed beside it for scale.
#include "components/QueryImageSource.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "QuietPanelFakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

struct Model {
    QTemporaryDir dir;
    UserDefaults defaults{QStringLiteral("bench"), dir.path()};
    SilentEngine engine;
    SearchModel model{engine, PanelClock::live(), defaults};
};

ResultSet lateResults(int rows)
{
    std::vector<SearchHit> hits;
    for (int i = 0; i < rows; ++i) {
        SearchHit hit;
        // A few rows lie in renamed folders; most do not.
        hit.path = i % 10 == 0 ? QStringLiteral("/home/u/project%1/notes/file%2.txt").arg(i * 4).arg(i)
                               : QStringLiteral("/home/u/documents/archive/file%1.txt").arg(i);
        hits.push_back(hit);
    }
    return ResultSet(hits, QString(), rows);
}

void LateResultRenames(benchmark::State& state)
{
    const int renames = int(state.range(0));
    const int rows = int(state.range(1));
    Model m;
    for (int i = 0; i < renames; ++i)
        m.model.handleFileRenamed(QStringLiteral("/home/u/project%1").arg(i), QStringLiteral("/home/u/moved%1").arg(i));
    const ResultSet late = lateResults(rows);
    int rowCount = int(late.ranked.size() + late.weaker.size());
    for (const ResultGroup& group : late.groups) rowCount += int(group.rows.size());
    for (auto _ : state) benchmark::DoNotOptimize(m.model.applyingRecentRenames(late));
    const double pairs = double(renames) * rowCount;
    state.counters["ns_per_row_rename"] =
        benchmark::Counter(pairs * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rows_walked"] = rowCount;

    // The floor: one prefix test per row × rename, nothing rewritten.
    std::vector<QString> paths;
    for (const ResultRow& row : late.ranked) paths.push_back(row.url);
    while (int(paths.size()) < rowCount) paths.push_back(paths[paths.size() % late.ranked.size()]);
    QElapsedTimer timer;
    timer.start();
    int repeats = 0;
    std::size_t hits = 0;
    while (timer.nsecsElapsed() < 200'000'000) {
        for (int i = 0; i < renames; ++i) {
            const QString from = QStringLiteral("/home/u/project%1").arg(i);
            for (const QString& path : paths) hits += path.startsWith(from);
        }
        ++repeats;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["floor_ns_per_row_rename"] = double(timer.nsecsElapsed()) / (double(repeats) * pairs);
}

void QueryPictureStall(benchmark::State& state)
{
    Model m;
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (auto _ : state) {
        m.model.setQueryImage(picture);
        state.PauseTiming();
        // Let the pool finish this start's encoding before the next start.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The floor: one copy of the picture's pixels.
    std::vector<uchar> copy(picture.sizeInBytes());
    QElapsedTimer timer;
    timer.start();
    constexpr int copies = 5;
    for (int i = 0; i < copies; ++i) {
        std::memcpy(copy.data(), picture.constBits(), copy.size());
        benchmark::ClobberMemory();
    }
    state.counters["floor_memcpy_ms"] = double(timer.nsecsElapsed()) / copies / 1e6;
}

// What the start would stall for if it encoded on the main thread.
void PictureEncodingMovedOff(benchmark::State& state)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (auto _ : state) benchmark::DoNotOptimize(QueryImageSource::pngData(picture));
}

} // namespace

int main(int argc, char** argv)
{
    // Renames reach the shared stores; they keep their files in a scratch folder.
    QTemporaryDir scratch;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, scratch.filePath(QString::fromLatin1(name)).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("LateResultRenames", LateResultRenames)
        ->Args({500, 120})
        ->Unit(benchmark::kMicrosecond);
    // Each start's encoding is waited for outside the timing: a few starts.
    benchmark::RegisterBenchmark("QueryPictureStall/24MP", QueryPictureStall)
        ->Iterations(8)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PictureEncodingMovedOff/24MP", PictureEncodingMovedOff)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
