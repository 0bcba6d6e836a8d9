// Dropping 30 video files on the moment studio: the time from the drop to
// the staging toast, the longest stall of the GUI thread meanwhile (a 5 ms
// heartbeat timer; the goal is at most 16 ms), and the cost per file against
// the floor of one bare header read of the same file (MediaStreamProbe).
#include "WidgetBenchMain.h"

#include "extract/libraries/MediaStreamProbe.h"
#include "media/MomentStudioStaging.h"
#include "media/MomentStudioState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QString makeClip(const QString& folder)
{
    const QString path = folder + QStringLiteral("/seed.mp4");
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                   "testsrc2=size=640x360:rate=25:duration=3", "-f", "lavfi", "-i", "sine=frequency=440:duration=3",
                   "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest", path});
    process.waitForFinished(120000);
    return process.exitCode() == 0 ? path : QString();
}

void BM_DropThirtyFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString seed = makeClip(dir.path());
    if (seed.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    QList<QUrl> urls;
    for (int i = 0; i < 30; ++i) {
        const QString copy = dir.path() + QStringLiteral("/clip %1.mp4").arg(i);
        QFile::copy(seed, copy);
        urls << QUrl::fromLocalFile(copy);
    }
    // The floor: one bare header read, after a warming pass (the files and FFmpeg's tables cached).
    for (const QUrl& url : urls) MediaStreamProbe::probe(url.toLocalFile());
    QElapsedTimer floorClock;
    floorClock.start();
    for (const QUrl& url : urls) MediaStreamProbe::probe(url.toLocalFile());
    const double floorPerFile = floorClock.nsecsElapsed() / 1e6 / urls.size();

    double toToast = 0;
    double stall = 0;
    for (auto _ : state) {
        MomentStudioState studio;
        bool toasted = false;
        MomentStudioStaging staging(studio, [&](const MomentStudioMath::StudioToastFeedback&) { toasted = true; });
        QElapsedTimer clock;
        QElapsedTimer beat;
        double longest = 0;
        QTimer heartbeat;
        heartbeat.setInterval(5);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longest = std::max(longest, beat.nsecsElapsed() / 1e6);
            beat.restart();
        });
        heartbeat.start();
        beat.start();
        clock.start();
        staging.handleDroppedURLs(urls);
        while (!toasted && clock.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        toToast = clock.nsecsElapsed() / 1e6;
        heartbeat.stop();
        // The heartbeat's own 5 ms period is not a stall.
        stall = std::max(longest - 5.0, 0.0);
        state.SetIterationTime(toToast / 1000);
        if (studio.stagedClips().size() != 30) state.SkipWithError("not every file was staged");
    }
    state.counters["to_toast_ms"] = toToast;
    state.counters["longest_gui_stall_ms"] = stall;
    state.counters["per_file_ms"] = toToast / urls.size();
    state.counters["per_file_x_probe_floor"] = toToast / urls.size() / floorPerFile;
}
BENCHMARK(BM_DropThirtyFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
