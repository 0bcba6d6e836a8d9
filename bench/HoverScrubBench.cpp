// The hover scrub of video cards over a generated 60-second 1080p H.264
// clip (x264 defaults, so a key frame every 10 s, and a 2-second group of
// pictures as cameras and phones write):
// - GrabLatency: one frame grab per half-second bucket asked for (40
//   buckets spread over the clip), each through the media reader with its
//   0.5 s tolerance and the 320 × 200 limit: p50 and p95 in milliseconds.
// - ReturnToCachedBuckets: a pointer sweeps 20 buckets (each grabbed once),
//   then moves inside one bucket and sweeps back: the grabs (each one a
//   decode) inside the bucket and on the way back must be 0, and a cached
//   bucket is shown within the hover call (microseconds on the GUI thread).
#include "extract/libraries/MediaReader.h"
#include "playback/HoverScrubPreview.h"
#include "playback/VideoScrubCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <vector>
#include "WidgetBenchMain.h"

namespace {

QTemporaryDir& clipFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The clip with a key frame every `gopSeconds` (made once per run).
QString clip(int gopSeconds)
{
    const QString path = clipFolder().filePath(QStringLiteral("clip-gop%1.mp4").arg(gopSeconds));
    if (QFileInfo::exists(path)) return path;
    QProcess ffmpeg;
    ffmpeg.setProgram(QStringLiteral("ffmpeg"));
    ffmpeg.setArguments({"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=1920x1080:rate=25:duration=60", "-c:v", "libx264", "-preset", "veryfast",
                         "-g", QString::number(gopSeconds * 25), "-pix_fmt", "yuv420p", path});
    ffmpeg.start();
    if (!ffmpeg.waitForFinished(600'000) || ffmpeg.exitCode() != 0) return {};
    return path;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

ResultRow clipRow(const QString& path)
{
    ResultRow row;
    row.id = row.url = path;
    row.name = QStringLiteral("clip.mp4");
    row.kind = FileKind::video;
    row.segment = SegmentKind::frame;
    row.loc = 20;
    row.locEnd = 50;  // a 34-second window: 68 buckets across the picture
    row.modified = 1'800'000'000;
    return row;
}

void GrabLatency(benchmark::State& state)
{
    const QString path = clip(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg cannot write the clip");
        return;
    }
    std::vector<double> ms;
    int largest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            // Spread over the clip, never on a key frame.
            const double bucket = HoverScrubPreview::bucket(0.7 + i * 1.47);
            QElapsedTimer clock;
            clock.start();
            const QImage frame = HoverScrubPreview::grabWithMediaReader(path, bucket);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            largest = std::max({largest, frame.width(), frame.height()});
            if (frame.isNull()) state.SkipWithError("no frame");
        }
    }
    state.counters["grab_p50_ms"] = percentile(ms, 0.5);
    state.counters["grab_p95_ms"] = percentile(ms, 0.95);
    state.counters["largest_side_px"] = largest;
    state.counters["gop_s"] = double(state.range(0));
}
BENCHMARK(GrabLatency)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void ReturnToCachedBuckets(benchmark::State& state)
{
    const QString path = clip(2);
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg cannot write the clip");
        return;
    }
    const ResultRow row = clipRow(path);
    std::atomic<int> grabs{0};
    VideoScrubCache cache;
    HoverScrubPreview scrub(
        [&grabs](const QString& file, double seconds) {
            ++grabs;
            return HoverScrubPreview::grabWithMediaReader(file, seconds);
        },
        cache, nullptr);
    const int steps = 20;
    auto fractionOf = [](int step) { return (step + 0.5) / 68.0; };  // one bucket per step
    double sweptGrabs = 0, backGrabs = 0, withinGrabs = 0, hoverMicros = 0;
    for (auto _ : state) {
        cache.clear();
        scrub.endHover();
        grabs = 0;
        for (int step = 0; step < steps; ++step) {
            scrub.hover(row, fractionOf(step));
            QElapsedTimer wait;
            wait.start();
            while ((scrub.isGrabbing() || scrub.scrubbedImage().isNull()) && wait.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        const int swept = grabs.load();
        sweptGrabs = swept;
        for (int wiggle = 0; wiggle < 50; ++wiggle) scrub.hover(row, fractionOf(steps - 1) + wiggle * 1e-5);
        withinGrabs = grabs.load() - swept;
        QElapsedTimer clock;
        clock.start();
        for (int step = steps - 1; step >= 0; --step) scrub.hover(row, fractionOf(step));
        hoverMicros = double(clock.nsecsElapsed()) / 1e3 / steps;
        QCoreApplication::processEvents();
        backGrabs = grabs.load() - swept - withinGrabs;
    }
    state.counters["buckets"] = steps;
    state.counters["grabs_sweeping"] = sweptGrabs;
    state.counters["grabs_within_bucket"] = withinGrabs;
    state.counters["grabs_returning"] = backGrabs;
    state.counters["hover_us_cached"] = hoverMicros;
}
BENCHMARK(ReturnToCachedBuckets)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
