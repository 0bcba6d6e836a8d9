// Thumbnails for 1,000 mixed files (photos of several sizes, SVG drawings,
// PDFs, text files nothing can draw) through the thumbnail service with the
// real renderers and a fresh disk cache: how many renders ran at once (never
// more than six) and how long the GUI thread went without answering while
// they ran. A 1 ms timer on the GUI thread measures the gaps between its
// ticks twice: in wall time (what a user would feel, including the time the
// machine gave other processes) and in the GUI thread's own processor time
// (the work our code did on it, whatever the machine's load). The same run
// first measures a baseline of the same length with six low-priority
// threads keeping the processor as busy as the renders do, so the figure of
// the render phase reads as a difference and a ratio against the machine's
// own gaps, not as an absolute that depends on the load of the moment.
#include "components/ThumbnailRenderers.h"
#include "components/Thumbnails.h"
#include "Platform/CPUPriority.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <ctime>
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

// Ticks a 1 ms timer on the GUI thread and keeps the longest gaps between
// ticks, in wall time and in the GUI thread's processor time.
class GapProbe {
public:
    GapProbe() {
        m_ticker.setInterval(1);
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        m_wall.start();
        m_cpu = threadCpuMs();
        m_delay = runDelayMs();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double worstWallMs = 0, worstCpuMs = 0, worstRunDelayMs = 0, worstBlockedMs = 0;
    int wallOver16 = 0, cpuOver16 = 0, ticks = 0;

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    // Time the GUI thread spent ready to run but waiting for a processor
    // (the kernel's schedstat run delay).
    static double runDelayMs() {
        QFile file(QStringLiteral("/proc/thread-self/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = file.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toDouble() / 1e6 : 0;
    }
    void tick() {
        const double wall = double(m_wall.nsecsElapsed()) / 1e6;
        const double cpuNow = threadCpuMs();
        const double delayNow = runDelayMs();
        const double cpu = cpuNow - m_cpu;
        const double delay = delayNow - m_delay;
        worstWallMs = std::max(worstWallMs, wall);
        worstCpuMs = std::max(worstCpuMs, cpu);
        worstRunDelayMs = std::max(worstRunDelayMs, delay);
        // Neither running nor waiting for a processor: asleep, which beyond
        // the timer's own millisecond means blocked (a lock, a read).
        worstBlockedMs = std::max(worstBlockedMs, wall - cpu - delay);
        wallOver16 += wall > 16 ? 1 : 0;
        cpuOver16 += cpu > 16 ? 1 : 0;
        ++ticks;
        m_wall.restart();
        m_cpu = threadCpuMs();
        m_delay = runDelayMs();
    }
    QTimer m_ticker;
    QElapsedTimer m_wall;
    double m_cpu = 0, m_delay = 0;
};

// Six threads at the render pool's low priority, spinning until stopped.
class Burners {
public:
    Burners() {
        for (int i = 0; i < 6; ++i)
            m_threads.emplace_back([this] {
                CPUPriority::lowerCallingThread();
                volatile double x = 0;
                while (!m_stop)
                    x = x + 1;
            });
    }
    ~Burners() {
        m_stop = true;
        for (auto& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void BM_ThumbnailsForMixedFiles(benchmark::State& state) {
    const int count = int(state.range(0));
    Files files(count);
    std::atomic<int> running{0}, peak{0};
    double perFile = 0, enqueueMs = 0, renderPhaseMs = 0;
    GapProbe baseline, rendering;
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
        QElapsedTimer clock;
        clock.start();
        // Asking for every picture at once is the caller's own work on the
        // GUI thread; it is reported apart from the gaps while renders run.
        // A real event loop, which sleeps when there is nothing to do, so
        // the GUI thread's processor time is the work done on it.
        QEventLoop loop;
        for (const QString& path : files.paths)
            thumbnails.load(path, 128, 2, [&](const QImage&) {
                if (++done == count)
                    loop.quit();
            });
        enqueueMs = double(clock.nsecsElapsed()) / 1e6;
        QElapsedTimer phase;
        phase.start();
        rendering.start();
        if (done < count)
            loop.exec();
        rendering.stop();
        renderPhaseMs = double(phase.nsecsElapsed()) / 1e6;
        perFile = double(clock.nsecsElapsed()) / 1e6 / count;
        worker.waitForDone();

        // The baseline, as long as the render phase, under the same load.
        {
            Burners burners;
            QEventLoop idle;
            QTimer::singleShot(std::max(1000, int(renderPhaseMs)), &idle, &QEventLoop::quit);
            baseline.start();
            idle.exec();
            baseline.stop();
        }
    }
    state.counters["max_concurrent_renders"] = peak.load();
    state.counters["ms_per_file"] = perFile;
    state.counters["enqueue_ms_per_1000"] = enqueueMs / count * 1000;
    state.counters["gui_gap_ms_rendering"] = rendering.worstWallMs;
    state.counters["gui_gap_ms_baseline"] = baseline.worstWallMs;
    state.counters["gui_gap_excess_ms"] = rendering.worstWallMs - baseline.worstWallMs;
    state.counters["gui_gap_ratio"] = baseline.worstWallMs > 0 ? rendering.worstWallMs / baseline.worstWallMs : 0;
    state.counters["gui_cpu_gap_ms_rendering"] = rendering.worstCpuMs;
    state.counters["gui_cpu_gap_ms_baseline"] = baseline.worstCpuMs;
    state.counters["gui_wait_for_cpu_ms_rendering"] = rendering.worstRunDelayMs;
    state.counters["gui_wait_for_cpu_ms_baseline"] = baseline.worstRunDelayMs;
    state.counters["gui_blocked_ms_rendering"] = rendering.worstBlockedMs;
    state.counters["gui_blocked_ms_baseline"] = baseline.worstBlockedMs;
    state.counters["gaps_over_16ms_rendering"] = rendering.wallOver16;
    state.counters["gaps_over_16ms_baseline"] = baseline.wallOver16;
    state.counters["cpu_gaps_over_16ms_rendering"] = rendering.cpuOver16;
}
BENCHMARK(BM_ThumbnailsForMixedFiles)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
