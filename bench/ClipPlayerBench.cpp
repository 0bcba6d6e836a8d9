// Costs around the clip preview and the trim timeline, on fixtures made once
// per run by ffmpeg in a private temporary folder:
// - the longest stall of the GUI thread while an export and while a GIF run,
//   seen by a 5 ms heartbeat timer ("max_stall_ms"; the budget is 16 ms);
// - seek accuracy of the preview's engine (Qt Multimedia): on a video whose
//   every frame has its own grey level (frame N is Y = 16 + 2N, coded
//   losslessly), each seek to the middle of frame N while paused must show
//   frame N in the video sink ("exact_share", 1 is every seek; "frame_error"
//   the mean distance in frames; "latency_ms" from the seek to its frame);
// - one paint of the trim timeline zoomed 12x on a two-hour file with its 16
//   frames and 128 levels (ms per paint, and its share of a 60 Hz frame);
// - loading the timeline's 16 frames and 128 levels of a two-hour 4K file,
//   cold (each iteration asks for a stretch the caches have not seen).
#include "MediaBenchFixtures.h"
#include "WidgetBenchMain.h"

#include "documents/FilmstripThumbnailGenerator.h"
#include "extract/AudioWaveformExtractor.h"
#include "media/TrimTimelineView.h"
#include "media/VideoExporter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QProcess>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using MediaBenchFixtures::ffmpeg;
using MediaBenchFixtures::scratch;

bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

const QString& fullHd() {
    static const QString path = [] {
        const QString file = scratch().filePath("1080p30.mp4");
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=10", "-f", "lavfi", "-i",
                "sine=frequency=440:duration=10", "-ac", "2", "-c:v", "libx264", "-preset", "veryfast", "-g", "30", "-c:a",
                "aac", file});
        return file;
    }();
    return path;
}

// Frame N (25 a second, 4 s) is the grey Y = 16 + 2N, coded without loss.
const QString& numberedFrames() {
    static const QString path = [] {
        const QString file = scratch().filePath("numbered.mp4");
        ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=160x120:r=25:d=4,format=gray,geq=lum='16+2*N'", "-c:v", "libx264",
                "-preset", "ultrafast", "-qp", "0", "-g", "25", "-pix_fmt", "yuv420p", file});
        return file;
    }();
    return path;
}

// Two hours of 4K at one frame a second with sound: one minute made, then
// joined 120 times without re-encoding.
const QString& twoHours4K() {
    static const QString path = [] {
        const QString minute = scratch().filePath("minute4k.mp4");
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=1:duration=60", "-f", "lavfi", "-i",
                "sine=frequency=220:sample_rate=48000:duration=60", "-c:v", "libx264", "-preset", "ultrafast", "-g", "10",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "64k", minute});
        const QString list = scratch().filePath("minutes.txt");
        QFile text(list);
        if (text.open(QIODevice::WriteOnly))
            for (int i = 0; i < 120; ++i) text.write("file 'minute4k.mp4'\n");
        text.close();
        const QString file = scratch().filePath("two-hours-4k.mp4");
        ffmpeg({"-f", "concat", "-safe", "0", "-i", list, "-c", "copy", file});
        return file;
    }();
    return path;
}

// Runs `work` (which starts something that finishes on the GUI thread and
// sets its flag) while a 5 ms heartbeat measures the longest gap.
double longestStall(const std::function<void(bool& finished)>& work) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start();
    bool finished = false;
    work(finished);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (finished) loop.quit();
    });
    poll.start(5);
    loop.exec();
    heartbeat.stop();
    return double(longest);
}

// The floor: the same heartbeat with nothing else running, for 3 s (on a
// loaded machine the scheduler alone makes gaps).
void BM_GuiStallIdle(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, longestStall([](bool& finished) {
            QTimer::singleShot(3000, [&finished] { finished = true; });
        }));
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_GuiStallIdle)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GuiStallDuringExport(benchmark::State& state) {
    const QString source = fullHd();
    const QString out = scratch().filePath("stall");
    QDir().mkpath(out);
    double worst = 0;
    for (auto _ : state) {
        VideoExporter exporter;
        exporter.setScratchFolder(out);
        VideoExporter::Segment segment;
        segment.source = source;
        segment.start = 1;
        segment.end = 6;
        segment.destination = out + QStringLiteral("/clip.mp4");
        segment.quality = ExportQuality::highQuality;
        segment.normalizeAudio = true;
        worst = std::max(worst, longestStall([&](bool& finished) {
            QObject::connect(&exporter, &VideoExporter::runFinished, [&finished] { finished = true; });
            exporter.exportSegment(segment);
        }));
        QFile::remove(exporter.status().outputPath);
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_GuiStallDuringExport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GuiStallDuringGIF(benchmark::State& state) {
    const QString source = fullHd();
    double worst = 0;
    for (auto _ : state) {
        VideoExporter exporter;
        worst = std::max(worst, longestStall([&](bool& finished) {
            exporter.generateGIF(source, 2, 5, 12, 480, [&finished](const VideoExporter::GifResult&) { finished = true; });
        }));
    }
    state.counters["max_stall_ms"] = worst;
}
BENCHMARK(BM_GuiStallDuringGIF)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SeekAccuracy(benchmark::State& state) {
    const QString source = numberedFrames();
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoOutput(&sink);
    QImage frame;
    int frames = 0;
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& f) {
        if (!f.isValid()) return;
        frame = f.toImage();
        ++frames;
    });
    player.setSource(QUrl::fromLocalFile(source));
    if (!runUntil([&] { return player.mediaStatus() == QMediaPlayer::LoadedMedia || player.mediaStatus() == QMediaPlayer::InvalidMedia; }, 20000) ||
        player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        state.SkipWithError("the media engine cannot open the fixture");
        return;
    }
    player.pause();  // prerolls: the paused picture reaches the sink
    runUntil([&] { return frames > 0; }, 10000);
    const int targets[] = {37, 5, 80, 12, 99, 50, 63, 1, 74, 26, 88, 44};
    int seeks = 0, exact = 0;
    double error = 0, latency = 0;
    for (auto _ : state) {
        for (const int n : targets) {
            const int before = frames;
            QElapsedTimer clock;
            clock.start();
            player.setPosition(qint64(std::llround((n + 0.5) * 40)));
            if (!runUntil([&] { return frames > before; }, 5000)) continue;
            latency += double(clock.nsecsElapsed()) / 1e6;
            // Later frames of the same seek (a preroll after the flush) settle it.
            runUntil([] { return false; }, 60);
            const QRgb pixel = frame.pixel(frame.width() / 2, frame.height() / 2);
            // The grey fixture is tagged full range: the sink's red is the coded level itself.
            const int shown = int(std::lround((qRed(pixel) - 16) / 2.0));
            ++seeks;
            if (qEnvironmentVariableIsSet("CLIP_BENCH_VERBOSE")) fprintf(stderr, "seek %d -> shown %d (red %d)\n", n, shown, qRed(pixel));
            exact += shown == n;
            error += std::abs(shown - n);
        }
    }
    state.counters["exact_share"] = seeks ? double(exact) / seeks : 0;
    state.counters["frame_error"] = seeks ? error / seeks : 0;
    state.counters["latency_ms"] = seeks ? latency / seeks : 0;
    state.counters["seeks"] = seeks;
}
BENCHMARK(BM_SeekAccuracy)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_TimelinePaintZoomed12OnTwoHours(benchmark::State& state) {
    TrimTimelineView view;
    view.resize(560, TrimTimelineView::canvasHeight + TrimTimelineView::readoutHeight);
    view.setTotalDuration(7200);
    view.setRange(3000, 3090);
    view.setCurrentTime(3040);
    std::vector<QImage> frames;
    for (int i = 0; i < 16; ++i) {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 22, 160, 200));
        frames.push_back(image);
    }
    std::vector<float> levels;
    for (int i = 0; i < 128; ++i) levels.push_back(0.2f + 0.7f * float(std::abs(std::sin(i * 0.37))));
    view.setMedia(frames, levels);
    view.zoomTo(12, 280);
    QImage target(view.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        target.fill(Qt::transparent);
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    const double perPaint = double(clock.nsecsElapsed()) / 1e6 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_paint"] = perPaint;
    state.counters["share_of_60Hz_frame"] = perPaint / (1000.0 / 60);
    state.counters["zoom"] = view.model().zoomScale;
}
BENCHMARK(BM_TimelinePaintZoomed12OnTwoHours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimelineMediaLoadTwoHours4K(benchmark::State& state) {
    const QString source = twoHours4K();
    int run = 0;
    std::size_t frames = 0, levels = 0;
    for (auto _ : state) {
        // A stretch a millisecond later each time: nothing comes from the caches.
        const double start = 0.001 * ++run;
        frames = FilmstripThumbnailGenerator::shared().generateStrip(source, 16, start, std::nullopt).size();
        levels = AudioWaveformExtractor::shared().extractWaveform(source, 128, start).size();
    }
    state.counters["frames"] = double(frames);
    state.counters["levels"] = double(levels);
}
BENCHMARK(BM_TimelineMediaLoadTwoHours4K)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [](QTemporaryDir&) {
        // The application's media engine (see QtPlaybackBackend), without a sound device.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
        if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK")) qputenv("GST_PLUGIN_FEATURE_RANK", "openalsink:NONE");
    });
}
