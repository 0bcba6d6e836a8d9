// Thumbnails for 1,000 mixed files (photos of several sizes, SVG drawings,
// PDFs, text files nothing can draw) through the thumbnail service with the
// real renderers and a fresh disk cache: how many renders ran at once (never
// more than six) and the longest stall of the GUI thread while they ran,
// measured as the largest gap between ticks of a 1 ms timer on it.
#include "components/ThumbnailRenderers.h"
#include "components/Thumbnails.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>
#include <vector>
#include <benchmark/benchmark.h>

namespace {

struct Files {
    QTemporaryDir folder;
    QStringList paths;
    explicit Files(int count) {
        for (int i = 0; i < count; ++i) {
            const int kind = i % 20;
            QString path;
            if (kind < 12) {  // photos, 400 to 1,900 pixels wide
                QImage image(400 + (i * 37) % 1500, 300 + (i * 53) % 1100, QImage::Format_RGB32);
                image.fill(QColor::fromHsv((i * 13) % 360, 180, 200));
                QPainter painter(&image);
                painter.setPen(QPen(Qt::white, 9));
                painter.drawEllipse(image.rect().adjusted(40, 40, -40, -40));
                painter.end();
                path = folder.filePath(QStringLiteral("photo%1.%2").arg(i).arg(kind % 2 ? "png" : "jpg"));
                image.save(path);
            } else if (kind < 15) {
                path = folder.filePath(QStringLiteral("drawing%1.svg").arg(i));
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='300'>"
                                       "<circle cx='150' cy='150' r='120' fill='teal'/></svg>").arg(300 + i % 200).toUtf8());
            } else if (kind < 17) {
                path = folder.filePath(QStringLiteral("doc%1.pdf").arg(i));
                QPdfWriter writer(path);
                QPainter painter(&writer);
                painter.drawText(QPointF(200, 200), QStringLiteral("page of document %1").arg(i));
            } else {
                path = folder.filePath(QStringLiteral("notes%1.txt").arg(i));
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write("plain words with no picture\n");
            }
            paths << path;
        }
    }
};

void BM_ThumbnailsForMixedFiles(benchmark::State& state) {
    const int count = int(state.range(0));
    Files files(count);
    std::atomic<int> running{0}, peak{0};
    double worstGap = 0, perFile = 0, enqueueMs = 0;
    int longGaps = 0, ticks = 0;
    for (auto _ : state) {
        QTemporaryDir cacheFolder;
        ThumbnailDiskCache disk(cacheFolder.filePath(QStringLiteral("Thumbnails")));
        ThumbnailWorker worker([&](const QString& path, int bucket, const std::atomic<bool>& cancelled) {
            const int now = ++running;
            int seen = peak.load();
            while (now > seen && !peak.compare_exchange_weak(seen, now)) {
            }
            QImage image = ThumbnailRenderers::render(path, bucket, cancelled);
            --running;
            return image;
        });
        Thumbnails thumbnails(disk, worker, [](const QString&) { return false; });
        int done = 0;
        QElapsedTimer clock, gap;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double ms = double(gap.nsecsElapsed()) / 1e6;
            worstGap = std::max(worstGap, ms);
            longGaps += ms > 16 ? 1 : 0;
            ++ticks;
            gap.restart();
        });
        clock.start();
        // Asking for every picture at once is the caller's own work on the
        // GUI thread; it is reported apart from the gaps while renders run.
        for (const QString& path : files.paths)
            thumbnails.load(path, 128, 2, [&](const QImage&) { ++done; });
        enqueueMs = double(clock.nsecsElapsed()) / 1e6;
        gap.start();
        ticker.start();
        while (done < count)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        ticker.stop();
        perFile = double(clock.nsecsElapsed()) / 1e6 / count;
    }
    state.counters["max_concurrent_renders"] = peak.load();
    state.counters["max_gui_gap_ms"] = worstGap;
    state.counters["ms_per_file"] = perFile;
    state.counters["enqueue_ms_per_1000"] = enqueueMs / count * 1000;
    state.counters["gaps_over_16ms"] = longGaps;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_ThumbnailsForMixedFiles)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 1 ms ticker on an idle GUI thread for 5 s while six threads keep
// the processor busy: the gaps the machine itself causes, to read the
// figure above against.
void BM_GuiGapsUnderLoadAlone(benchmark::State& state) {
    double worstGap = 0;
    int longGaps = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> burners;
        for (int i = 0; i < 6; ++i)
            burners.emplace_back([&] {
                volatile double x = 0;
                while (!stop)
                    x = x + 1;
            });
        QElapsedTimer clock, gap;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double ms = double(gap.nsecsElapsed()) / 1e6;
            worstGap = std::max(worstGap, ms);
            longGaps += ms > 16 ? 1 : 0;
            gap.restart();
        });
        clock.start();
        gap.start();
        ticker.start();
        while (clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        stop = true;
        for (auto& thread : burners)
            thread.join();
    }
    state.counters["max_gui_gap_ms"] = worstGap;
    state.counters["gaps_over_16ms"] = longGaps;
}
BENCHMARK(BM_GuiGapsUnderLoadAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
