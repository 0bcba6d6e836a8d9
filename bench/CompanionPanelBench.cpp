// The companion panel over a 20,000-file Downloads folder on tmpfs (a tenth
// of them partial downloads, 2,000 pictures in Pictures, 200 screenshots on
// the Desktop): the GUI thread's cost of building and showing the panel
// (budget 16 ms; the scan runs on the pool), the three scans, how soon a
// cancelled scan returns, and that attributes are read once per candidate
// only (`stats` equals `candidates`).
//
// The first opening in a process is reported on its own (`first_open_ms`):
// cold by default, and with TALLOWMERE_BENCH_WARM_UP=1 after the warm-up the
// tray item runs once the application has started (the panel's fonts loaded
// on the pool; `warm_up_ms` is that pool task, `warm_up_gui_ms` the GUI
// thread's share of it).
#include "WidgetBenchMain.h"

#include "companion/MenuBarCompanionView.h"
#include "files/ClipboardHistoryStore.h"
#include "files/HistoryPasteboard.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A clipboard that is always empty and never changes: the count stays at 0, there is no content to
// read, and a write drops its data and reports success. The history store in the panel benchmark
// therefore runs without the desktop's own clipboard.
class MemoryPasteboard : public HistoryPasteboard {
public:
    int changeCount() const override { return 0; }
    const QMimeData* contents() const override { return nullptr; }
    bool write(std::unique_ptr<QMimeData>) override { return true; }
};

// Builds the folder tree that the benchmarks scan. Names and times follow from the loop index, so
// the newest files and the number of candidates are known in advance.
struct Fixture {
    Fixture() : dir(QStringLiteral("/dev/shm/companion-bench-XXXXXX"))
    {
        folders.home = dir.path();
        folders.downloads = dir.filePath(QStringLiteral("Downloads"));
        folders.desktop = dir.filePath(QStringLiteral("Desktop"));
        folders.pictures = dir.filePath(QStringLiteral("Pictures"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        auto make = [&](const QString& folder, const QString& name, int index) {
            QFile file(folder + QLatin1Char('/') + name);
            file.open(QIODevice::WriteOnly);
            file.write("x");
            // The byte has to reach the file before the time is set; left in QFile's buffer, it
            // would be written at close and move the modification time back to now.
            file.flush();
            // Each index is 7 seconds older than the one before, so index 0 is the newest. The
            // 20,000 downloads reach back 19,999 * 7 = 139,993 seconds, about 39 hours.
            file.setFileTime(now.addSecs(-index * 7), QFileDevice::FileModificationTime);
        };
        // Opening a QFile for writing doesn't create parent folders, so these must exist before
        // the first make().
        for (const QString& folder : {folders.downloads, folders.desktop, folders.pictures}) QDir().mkpath(folder);
        static const char* extensions[] = {"pdf", "zip", "png", "docx", "mp4", "txt", "jpg", "tar.gz", "mp3"};
        for (int i = 0; i < 20000; ++i) {
            // Every tenth index is a partial download: 10 gives file10.crdownload, while 11 gives
            // file11.png (11 % 9 = 2). That leaves 18,000 of the 20,000 as candidates.
            const bool partial = i % 10 == 0;
            const QString name = partial ? QStringLiteral("file%1.crdownload").arg(i)
                                         : QStringLiteral("file%1.%2").arg(i).arg(QLatin1String(extensions[i % 9]));
            make(folders.downloads, name, i);
            if (!partial) ++downloadCandidates;
        }
        for (int i = 0; i < 2000; ++i) make(folders.pictures, QStringLiteral("photo%1.jpg").arg(i), i);
        for (int i = 0; i < 200; ++i) make(folders.desktop, QStringLiteral("Screenshot %1.png").arg(i), i);
    }

    // The live provider, counting attribute reads.
    RecentFileProvider counting()
    {
        RecentFileProvider files = RecentFileProvider::live();
        auto attributes = files.attributes;
        // The wrapper calls the copy taken above and holds a pointer to this fixture, so the
        // provider must not outlive it. Relaxed order is enough because only the total matters.
        files.attributes = [this, attributes](const QString& path) {
            stats.fetch_add(1, std::memory_order_relaxed);
            return attributes(path);
        };
        return files;
    }

    // Runs the three scans one after another on the calling thread, all with the same cancel
    // check. Only the limit is read from the request, so all three run whatever else it holds.
    RecentFileLists scan(const RecentScanRequest& request, const RecentScanCancelled& isCancelled)
    {
        const RecentFileProvider files = RecentFileProvider::live();
        RecentFileLists lists;
        lists.downloadsFolder = folders.downloads;
        lists.downloads = RecentDownloadsScanner::fetch(request.limit, folders, files, isCancelled);
        lists.screenshots = RecentScreenshotsScanner::fetch(request.limit, folders.desktop, folders, files, isCancelled);
        lists.images = RecentImagesScanner::fetch(request.limit, folders, files, isCancelled);
        return lists;
    }

    QTemporaryDir dir;
    RecentFolders folders;
    qint64 downloadCandidates = 0;
    std::atomic<qint64> stats{0};
};

// Made on the first call and shared by the benchmarks, so the 22,200 files are written once. Each
// benchmark calls this before its loop, which keeps that work out of the timings.
Fixture& fixture()
{
    static Fixture* made = new Fixture;
    return *made;
}

void BM_OpenPanel(benchmark::State& state)
{
    Fixture& f = fixture();
    MemoryPasteboard pasteboard;
    ClipboardHistoryStore clipboard(pasteboard, [] { return true; });
    StagingShelfStore shelf;
    AppModel model{AppSettings{}};
    // A pool of its own, so that waitForDone() below waits for the panel's work and not for
    // unrelated tasks on the global pool.
    QThreadPool pool;
    std::vector<double> times;
    bool filled = true;
    const bool warm = qEnvironmentVariableIntValue("TALLOWMERE_BENCH_WARM_UP") == 1;
    double warmUpMs = 0, warmUpGuiMs = 0;
    if (warm) {
        QElapsedTimer gui;
        gui.start();
        const QList<QFont> fonts = MenuBarCompanionView::warmUpFonts();
        std::atomic<bool> done{false};
        QThreadPool::globalInstance()->start([&] {
            QElapsedTimer timer;
            timer.start();
            MenuBarCompanionView::warmUp(fonts);
            warmUpMs = timer.nsecsElapsed() / 1e6;
            // Set last: once the loop below sees it, warmUpMs has been written and the task no
            // longer uses the locals it captured by reference.
            done = true;
        });
        // Taken before the wait, so it covers collecting the fonts and queueing the task, not the
        // task itself.
        warmUpGuiMs = gui.nsecsElapsed() / 1e6;
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (auto _ : state) {
        MenuBarCompanionView::Environment environment;
        environment.clipboard = &clipboard;
        environment.shelf = &shelf;
        environment.pool = &pool;
        // Keeps the loading of thumbnails out of the measured opening.
        environment.cards.loadsThumbnails = false;
        environment.scan = [&f](const RecentScanRequest& request, const RecentScanCancelled& isCancelled) {
            return f.scan(request, isCancelled);
        };
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<MenuBarCompanionView>(model, MenuBarCompanionCategory::downloads,
                                                           CompanionActions{}, environment);
        view->show();
        // Handles the events that show() left pending, so their cost on the GUI thread counts
        // towards the opening.
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        // The library expects seconds here, hence the division.
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
        state.PauseTiming();
        // Let the scan finish and the panel fill, outside the measured part.
        QElapsedTimer wait;
        wait.start();
        while (view->isLoading() && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // One opening that times out or doesn't list exactly three downloads turns this false for
        // the whole run.
        filled = filled && !view->isLoading() && view->recentDownloads().size() == 3;
        // The view goes first, then the pool is drained, so no work from this opening runs into
        // the next one's timing.
        view.reset();
        pool.waitForDone();
        state.ResumeTiming();
    }
    // The first opening also loads fonts (unless warmed up) and renders
    // symbols once.
    state.counters["first_open_ms"] = times.front();
    state.counters["warmed_up"] = warm ? 1 : 0;
    state.counters["warm_up_ms"] = warmUpMs;
    state.counters["warm_up_gui_ms"] = warmUpGuiMs;
    // Sorting loses the order of the openings, so the first one is read above. Afterwards the last
    // element is the slowest, and with 20 openings the median is the one at index 10.
    std::sort(times.begin(), times.end());
    state.counters["median_open_ms"] = times[times.size() / 2];
    state.counters["first_or_worst_open_ms"] = times.back();
    state.counters["filled"] = filled ? 1 : 0;
}
BENCHMARK(BM_OpenPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScanDownloads(benchmark::State& state)
{
    Fixture& f = fixture();
    const RecentFileProvider files = f.counting();
    qint64 statsPerScan = 0;
    for (auto _ : state) {
        // Reset in each iteration, so the counter reports a single scan however many iterations
        // the library chooses.
        f.stats = 0;
        benchmark::DoNotOptimize(RecentDownloadsScanner::fetch(3, f.folders, files));
        statsPerScan = f.stats;
    }
    // Both counters should read 18,000. A value of 20,000 here would mean that the partial
    // downloads had their attributes read too.
    state.counters["stats"] = double(statsPerScan);
    state.counters["candidates"] = double(f.downloadCandidates);
    state.counters["entries"] = 20000;
}
BENCHMARK(BM_ScanDownloads)->Unit(benchmark::kMillisecond);

void BM_ScanAllThree(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.scan({3, true, true, true}, {}));
}
BENCHMARK(BM_ScanAllThree)->Unit(benchmark::kMillisecond);

// From the cancel to the scan's return, with the scan well under way.
void BM_CancelledScanReturns(benchmark::State& state)
{
    Fixture& f = fixture();
    const RecentFileProvider live = RecentFileProvider::live();
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> cancelled{false};
        std::atomic<int> entries{0};
        std::chrono::steady_clock::time_point returned;
        std::thread scan([&] {
            // The check doubles as a progress counter: the main thread waits for 2,000 calls
            // before it cancels, so the scan must poll at least that often for the wait to end.
            const auto lists = RecentDownloadsScanner::fetch(3, f.folders, live, [&] {
                entries.fetch_add(1, std::memory_order_relaxed);
                return cancelled.load(std::memory_order_relaxed);
            });
            // Written on the scan thread and read only after join(), which orders the two. Taking
            // the time here leaves the thread's own shutdown out of the figure.
            returned = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(lists);
        });
        while (entries < 2000) std::this_thread::yield();
        // Taken before the flag is set, so the figure includes the time the scan needs to notice
        // it.
        const auto cancelledAt = std::chrono::steady_clock::now();
        cancelled = true;
        scan.join();
        const double ms = std::chrono::duration<double, std::milli>(returned - cancelledAt).count();
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
    }
    state.counters["worst_return_ms"] = worst;
}
BENCHMARK(BM_CancelledScanReturns)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
