// The stale cleaner page under load, offscreen:
// - a Downloads scan of a 10,000-file folder with a fake application
//   catalogue (200 entries): wall time per file, against a bare listing of
//   the same folder with one stat per file, and the longest gap of a 1 ms
//   GUI heartbeat while the scan runs (target: no gap over 16 ms);
// - the Down arrow held (auto-repeat, paced at 30 Hz) on 10,000 rows of the
//   list with the inspector drawer: the time from the key to the repainted
//   page per step (target: 16 ms);
// - the grid of 2,000 real screenshots scrolled 120 px a frame from a cold
//   thumbnail cache: the frame time (scroll, deliveries, repaint) and the
//   cost per painted card, against a memcpy of one frame's pixels.
#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/UserDefaults.h"
#include "workflows/stale/StaleCleanerItemsView.h"
#include "workflows/stale/StaleCleanerModel.h"
#include "workflows/stale/StaleCleanerView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double day = 86'400;

double nowSeconds() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// Created on first use and kept until static destruction, when the folder and everything the
// benchmarks put in it are removed. main() asks for it before the QApplication exists, and it
// outlives that object.
QTemporaryDir& root() {
    static QTemporaryDir dir;
    return dir;
}

// Turns the event loop for a fixed time. processEvents() returns as soon as nothing is pending, so
// this spins rather than sleeps, and a single slow handler can carry it past the limit.
void processFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// Tests the condition before handling events, so a condition that already holds costs nothing.
// After the time limit it returns just as it does on success; a caller that must know the
// difference has to test the condition again.
template <typename Condition>
void processUntil(Condition condition, int milliseconds = 120'000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

// 10,000 small old files of the usual kinds.
const QString& downloadsFolder() {
    // Built once per process by whichever benchmark asks first. Callers fetch the folder before
    // their timed loop, or the first pass would include writing 10,000 files.
    static const QString folder = [] {
        const QString made = root().filePath(QStringLiteral("Downloads"));
        QDir().mkpath(made);
        static const char* kinds[] = {"pdf", "zip", "deb", "png", "txt", "AppImage", "iso", "docx", "mp4", "tar.gz"};
        const double now = nowSeconds();
        for (int index = 0; index < 10'000; ++index) {
            // The number is padded to five digits and the kind repeats every ten files: index 7
            // gives "download-00007.docx".
            const QString path = made + QStringLiteral("/download-%1.%2").arg(index, 5, 10, QLatin1Char('0')).arg(kinds[index % 10]);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) continue;
            file.write("data");
            // Grows the file past its four written bytes without writing the rest. Sizes run from
            // 1,024 to 370,987 bytes, a different one for each index.
            file.resize(1024 + index * 37);
            file.close();
            // Ages run from 40 to 399 days and then start over: index 359 is 399 days old, index
            // 360 is 40 again.
            const double when = now - (40 + index % 360) * day;
            // The first entry is the access time and the second the modification time. Both are
            // equal, so no file looks opened after it was last changed. They are set after the
            // close, as a later write would move the modification time to the present.
            const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        }
        return made;
    }();
    return folder;
}

// A made-up list, so the matching work does not vary with what the machine has installed. The
// entries are filled by position and have to follow the field order of AppEntry.
QList<ApplicationCatalog::AppEntry> fakeCatalogue() {
    QList<ApplicationCatalog::AppEntry> apps;
    for (int index = 0; index < 200; ++index)
        apps.push_back({QStringLiteral("Application %1").arg(index),
                        QStringLiteral("/usr/share/applications/app-%1.desktop").arg(index), std::nullopt,
                        QStringLiteral("1.%1").arg(index), 0, 0});
    return apps;
}

// Owns one cleaner page and what it depends on. The model's environment holds a plain pointer to
// the store and the view is given the defaults by reference, so both are declared first and
// destroyed last.
struct Page {
    std::unique_ptr<IgnoredDownloadsStore> store;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<StaleCleanerModel> model;
    std::unique_ptr<StaleCleanerView> view;

    // The caller fills in the scan functions; the store and a silent toast are added here, before
    // env is moved into the model. The name gives each page its own subfolder, so ignored items
    // and settings do not leak from one benchmark into another.
    Page(StaleCleanerTab tab, StaleCleanerModel::Environment env, const QString& name) {
        const QString base = root().filePath(name);
        store = std::make_unique<IgnoredDownloadsStore>(base + QStringLiteral("/store"));
        defaults = std::make_unique<UserDefaults>(QStringLiteral("StaleCleanerBench"), base + QStringLiteral("/defaults"));
        env.ignoredStore = store.get();
        env.toast = [](const QString&, const QString&, std::optional<ToastStyle>) {};
        model = std::make_shared<StaleCleanerModel>(std::move(env), tab);
        view = std::make_unique<StaleCleanerView>(model, nullptr, *defaults, StudioPageCallbacks{}, true, false);
        view->resize(1100, 700);
    }
    // Waits for the first load to finish, then gives the work queued behind it another 50 ms, so
    // that it does not fall into the first measured step.
    void show() {
        view->show();
        processUntil([this] { return !model->isLoading(); });
        processFor(50);
    }
};

void BM_DownloadsScan10k(benchmark::State& state) {
    const QString folder = downloadsFolder();
    const auto apps = fakeCatalogue();
    StaleCleanerModel::Environment env;
    // The folder and the catalogue are captured by value, so the function does not depend on this
    // benchmark's locals when the model calls it.
    env.scanDownloads = [folder, apps](const DownloadScanMode& mode, double now, const std::atomic<bool>* cancelled) {
        StaleAssetsScanner::DownloadScanOptions options;
        options.installedApps = apps;
        // Points away from the user's own list of recent files, whose contents would otherwise
        // change the result from machine to machine.
        options.recentlyUsedFile = QStringLiteral("/nonexistent/recently-used.xbel");
        options.cancelled = cancelled;
        return StaleAssetsScanner::scanSmartDownloadsChecked(folder, mode, now, options);
    };
    env.scanScreenshots = [](double, StaleCleanerModel::ScreenshotReply reply) { reply(std::vector<StaleScreenshotItem>{}); };
    Page page(StaleCleanerTab::downloads, std::move(env), QStringLiteral("scan"));
    page.model->setViewMode(StudioViewMode::list);
    page.show();
    // The second wait covers a reload, should the change of horizon start one; the timed scans
    // then begin from a settled page.
    page.model->setDownloadHorizon(DownloadAgeHorizon::all);
    processUntil([&] { return !page.model->isLoading(); });
    double worstGap = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        QElapsedTimer wall, beat;
        double gap = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        // A tick can run only when the GUI thread is back in its event loop, so the time between
        // two ticks shows how long it was held up: a handler that blocks for 20 ms shows as a gap
        // of at least 20 ms.
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            gap = std::max(gap, double(beat.nsecsElapsed()) / 1e6);
            beat.restart();
        });
        wall.start();
        beat.start();
        heartbeat.start();
        // The wait below relies on isLoading() being true by the time this returns; otherwise it
        // would end at once and the scan would go unmeasured.
        page.model->rescanCurrentTab(true);
        processUntil([&] { return !page.model->isLoading(); });
        processFor(20);  // the page's queued refresh after the results
        heartbeat.stop();
        // Closes the last interval, which no tick has ended; a block just before the stop would be
        // missed without it.
        gap = std::max(gap, double(beat.nsecsElapsed()) / 1e6);
        // Takes the fixed 20 ms of processFor() back out: 95 ms on the wall is reported as 75 ms.
        // The two have to be changed together.
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9 - 0.020);
        worstGap = std::max(worstGap, gap);
        listed = page.model->downloads().size();
    }
    state.counters["files"] = 10'000;
    state.counters["listed"] = double(listed);
    // An inverted rate gives time per file: a pass of 0.2 s over 10,000 files comes to 20 µs.
    state.counters["per_file_us"] = benchmark::Counter(10'000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heartbeat_max_gap_ms"] = worstGap;
}
BENCHMARK(BM_DownloadsScan10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same folder listed with one stat per file.
void BM_ListFolderFloor(benchmark::State& state) {
    const QString folder = downloadsFolder();
    for (auto _ : state) {
        // Adding up size and modification time forces the metadata of the entries to be read. The
        // sum itself means nothing; DoNotOptimize keeps the compiler from dropping the work.
        // entryInfoList() also sorts by name, QDir's default, so that is part of the floor.
        qint64 bytes = 0;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            bytes += info.size() + info.lastModified().toSecsSinceEpoch();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["per_file_us"] = benchmark::Counter(10'000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListFolderFloor)->Unit(benchmark::kMillisecond);

// Rows without files behind them: the paths lead into a folder the benchmark does not create.
// Values come from the index, so runs differ just in the ids and the current time. Kind and
// category both repeat every five rows, so a given extension keeps the same category.
std::vector<StaleDownloadItem> syntheticDownloads(int count) {
    std::vector<StaleDownloadItem> items;
    const double now = nowSeconds();
    static const char* kinds[] = {"pdf", "zip", "deb", "png", "txt"};
    for (int index = 0; index < count; ++index) {
        StaleDownloadItem item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("download-%1.%2").arg(index, 5, 10, QLatin1Char('0')).arg(kinds[index % 5]);
        item.url = root().filePath(QStringLiteral("absent/")) + item.name;
        // Sizes go from 1 KiB to 900 KiB, ages below from 30 to 329 days and scores from 1 to 9.
        item.size = 1024 * (1 + index % 900);
        item.dateAdded = now - (30 + index % 300) * day;
        item.category = DownloadStaleCategory(index % 5);
        item.flagReasons = {DownloadFlagReason::neverOpened};
        item.cleanupScore = 1 + index % 9;
        item.suggestionTier = DownloadSuggestionTier(index % 3);
        items.push_back(item);
    }
    return items;
}

void BM_HeldDownArrow10k(benchmark::State& state) {
    const auto items = syntheticDownloads(10'000);
    StaleCleanerModel::Environment env;
    // Replaces the disk scan with a copy of the prepared rows, so the key steps are measured
    // without file access.
    env.scanDownloads = [items](const DownloadScanMode&, double, const std::atomic<bool>*) {
        return DownloadScanReport{items, {}, int(items.size())};
    };
    env.scanScreenshots = [](double, StaleCleanerModel::ScreenshotReply reply) { reply(std::vector<StaleScreenshotItem>{}); };
    Page page(StaleCleanerTab::downloads, std::move(env), QStringLiteral("keys"));
    page.model->setViewMode(StudioViewMode::list);
    page.show();
    page.view->setFocus();
    double worst = 0, keyPart = 0, refreshPart = 0, paintPart = 0;
    for (auto _ : state) {
        QElapsedTimer step;
        step.start();
        // The final true marks the press as an auto-repeat, as from a key held down; no release is
        // sent between steps.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(page.view.get(), &press);
        const qint64 keyed = step.nsecsElapsed();
        QCoreApplication::processEvents();  // the page's queued refresh
        const qint64 refreshed = step.nsecsElapsed();
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it out of the time read next.
        page.view->repaint();
        const double taken = double(step.nsecsElapsed()) / 1e9;
        // The readings are cumulative, so each part is the difference from the one before: keyed
        // at 1 ms, refreshed at 4 ms and 10 ms in total give 1, 3 and 6 ms.
        keyPart += double(keyed) / 1e6;
        refreshPart += double(refreshed - keyed) / 1e6;
        paintPart += taken * 1000 - double(refreshed) / 1e6;
        state.SetIterationTime(taken);
        worst = std::max(worst, taken * 1000);
        // 30 Hz: the rest of the 33 ms goes to whatever else arrives.
        state.PauseTiming();
        // A step of 12.4 ms leaves 33 - 12 = 21 ms of waiting; one longer than 33 ms is followed
        // by no wait. The wait does not enter the result, which comes from SetIterationTime().
        processFor(std::max(0, 33 - int(taken * 1000)));
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["rows"] = 10'000;
    const double steps = std::max<double>(1, double(state.iterations()));
    state.counters["key_ms"] = keyPart / steps;
    state.counters["refresh_ms"] = refreshPart / steps;
    state.counters["paint_ms"] = paintPart / steps;
}
// At one row per press, 120 presses stay far from the end of the 10,000 rows, where the selection
// could no longer move.
BENCHMARK(BM_HeldDownArrow10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

// Draws and saves the pictures once per process. Drawing text needs the application's fonts, so
// the first call has to come after main() has created the QApplication.
const std::vector<StaleScreenshotItem>& screenshotFiles() {
    static const std::vector<StaleScreenshotItem> made = [] {
        const QString folder = root().filePath(QStringLiteral("Screenshots"));
        QDir().mkpath(folder);
        std::vector<StaleScreenshotItem> items;
        const double now = nowSeconds();
        for (int index = 0; index < 2'000; ++index) {
            QImage picture(640, 400, QImage::Format_RGB32);
            // Background hue, band position and band hue vary with the index, so neighbouring
            // cards need different thumbnails: index 100 has background hue 340, its band at y =
            // 140 and band hue 220.
            picture.fill(QColor::fromHsv(index * 7 % 360, 60, 235));
            QPainter painter(&picture);
            painter.fillRect(40, 40 + index % 200, 560, 40, QColor::fromHsv(index * 13 % 360, 160, 120));
            painter.drawText(60, 300, QStringLiteral("Window %1").arg(index));
            painter.end();
            StaleScreenshotItem item;
            item.id = index + 1;
            item.path = folder + QStringLiteral("/Screenshot from 2024-05-01 %1.png").arg(index, 4, 10, QLatin1Char('0'));
            picture.save(item.path);
            // Read after the save, as the size of the compressed file is not known before.
            item.size = QFileInfo(item.path).size();
            // Sets the age in the record alone, from 20 to 119 days; the file on disk keeps the
            // time it was written.
            item.modified = now - (20 + index % 100) * day;
            item.width = 640;
            item.height = 400;
            item.safetyVerified = true;
            items.push_back(item);
        }
        return items;
    }();
    return made;
}

void BM_GridScroll2000(benchmark::State& state) {
    const auto& items = screenshotFiles();
    StaleCleanerModel::Environment env;
    // A reference is enough here: the list is a static inside screenshotFiles() and outlives the
    // page.
    env.scanScreenshots = [&items](double, StaleCleanerModel::ScreenshotReply reply) { reply(items); };
    env.scanDownloads = [](const DownloadScanMode&, double, const std::atomic<bool>*) { return DownloadScanReport{}; };
    Page page(StaleCleanerTab::screenshots, std::move(env), QStringLiteral("grid"));
    page.show();
    StaleCleanerItemsView* grid = page.view->itemsView();
    if (!grid) {
        state.SkipWithError("no grid");
        return;
    }
    QScrollBar* bar = grid->verticalScrollBar();
    double worst = 0, frames = 0, cards = 0, scrollPart = 0, deliveryPart = 0, paintPart = 0;
    // Used for an estimate of the cards painted, not a count. The row height has to agree with the
    // grid's real layout, or cards_per_frame drifts without any failure.
    const int columns = StaleCleanerItemsView::gridColumns(grid->viewport()->width(), 240);
    const double rowHeight = StaleCleanerItemsView::cardHeight(240) + 34 + 12;
    for (auto _ : state) {
        QElapsedTimer frame;
        frame.start();
        // Jumps back to the top when the next step would reach the end: with a maximum of 1,000,
        // position 880 goes to 0. Frames after a jump show cards that have been on screen before.
        bar->setValue(bar->value() + 120 >= bar->maximum() ? 0 : bar->value() + 120);
        const qint64 scrolled = frame.nsecsElapsed();
        QCoreApplication::processEvents();  // thumbnails that arrived
        const qint64 delivered = frame.nsecsElapsed();
        // A scroll area draws its contents on the viewport, so that is the widget to repaint.
        grid->viewport()->repaint();
        const double taken = double(frame.nsecsElapsed()) / 1e9;
        scrollPart += double(scrolled) / 1e6;
        deliveryPart += double(delivered - scrolled) / 1e6;
        paintPart += taken * 1000 - double(delivered) / 1e6;
        state.SetIterationTime(taken);
        worst = std::max(worst, taken * 1000);
        frames += 1;
        // The extra one stands for a partly visible row: 4 columns in a viewport of 640 px with
        // rows of 200 px give 4 * (3.2 + 1) = 16.8 cards.
        cards += columns * (grid->viewport()->height() / rowHeight + 1);
        state.PauseTiming();
        // Thumbnails delivered during this wait are handled outside the frame's time; those still
        // pending at the next scroll count towards delivery_ms.
        processFor(std::max(0, 16 - int(taken * 1000)));
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    state.counters["cards_per_frame"] = cards / std::max(1.0, frames);
    // A value of 0 would mean that the content fitted the viewport and nothing was scrolled.
    state.counters["scroll_max_px"] = bar->maximum();
    state.counters["scroll_ms"] = scrollPart / std::max(1.0, frames);
    state.counters["delivery_ms"] = deliveryPart / std::max(1.0, frames);
    state.counters["paint_ms"] = paintPart / std::max(1.0, frames);
}
BENCHMARK(BM_GridScroll2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The floor of a frame: one memcpy of a 1100×700 frame's pixels at scale 1.
void BM_FrameCopyFloor(benchmark::State& state) {
    // Both buffers, 3,080,000 bytes each, are filled here, so their memory pages are already in
    // use when the timing starts.
    std::vector<char> from(std::size_t(1100) * 700 * 4, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_FrameCopyFloor)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Both variables have to be set before the QApplication is constructed, as it picks its
    // platform plugin then. The cache folder lies in this run's new temporary folder, so
    // thumbnails from an earlier run are not found.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A cold thumbnail cache of the benchmark's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root().filePath(QStringLiteral("cache"))));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
