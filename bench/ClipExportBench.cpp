// Costs of the clip exporter's encoding session: seconds of media written
// per second of wall time ("x_realtime") for each quality on a 1080p30
// clip with stereo sound (the lossless copy should be bound by the disk),
// the same with a 9:16 framing and a caption, how long a cancel takes to
// stop the encoder and remove the scratch file, and the loudness
// measurement of a two-hour recording (at most 90 s are read). Fixtures are
// made once per run by ffmpeg in a private temporary folder.
#include "MediaBenchFixtures.h"
#include "media/ClipExportSession.h"
#include "media/LoudnessLevel.h"

#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using MediaBenchFixtures::ffmpeg;
using MediaBenchFixtures::scratch;

constexpr double clipSeconds = 10;

const QString& fullHd() {
    static const QString path = [] {
        const QString file = scratch().filePath("1080p30.mp4");
        ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(clipSeconds), "-f",
                "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(clipSeconds), "-ac", "2", "-c:v",
                "libx264", "-preset", "veryfast", "-g", "30", "-c:a", "aac", file});
        return file;
    }();
    return path;
}

const QString& twoHourRecording() {
    static const QString path = [] {
        const QString file = scratch().filePath("two-hours.m4a");
        ffmpeg({"-f", "lavfi", "-i", "sine=frequency=220:sample_rate=44100:duration=7200", "-c:a", "aac", "-b:a", "64k", file});
        return file;
    }();
    return path;
}

void runExport(benchmark::State& state, ExportQuality quality, AspectCropMode framing, std::optional<QString> caption) {
    const QString source = fullHd();
    const QString out = scratch().filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    for (auto _ : state) {
        ClipExportRequest request;
        request.pieces = {{source, 0, clipSeconds, 1.0f}};
        request.target = out + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".mp4");
        request.quality = quality;
        request.framing = framing;
        request.caption = caption;
        request.scratchFolder = out;
        ClipExportSession session(request);
        const ExportOutcome outcome = session.run();
        if (outcome.kind != ExportOutcome::Kind::success) state.SkipWithError(outcome.message.toStdString().c_str());
        state.PauseTiming();
        QFile::remove(outcome.outputPath);
        state.ResumeTiming();
    }
    state.counters["x_realtime"] =
        benchmark::Counter(clipSeconds * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ExportQuality(benchmark::State& state) {
    runExport(state, ExportQualities::all().at(state.range(0)), AspectCropMode::original, std::nullopt);
    state.SetLabel(ExportQualities::rawValue(ExportQualities::all().at(state.range(0))).toStdString());
}
BENCHMARK(BM_ExportQuality)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ExportVerticalWithCaption(benchmark::State& state) {
    runExport(state, ExportQuality::highQuality, AspectCropMode::vertical9x16, QStringLiteral("A caption on every frame"));
}
BENCHMARK(BM_ExportVerticalWithCaption)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// From cancel() to the session's return, with its scratch file gone.
void BM_CancelToStopped(benchmark::State& state) {
    const QString source = fullHd();
    const QString out = scratch().filePath(QStringLiteral("cancel"));
    QDir().mkpath(out);
    for (auto _ : state) {
        state.PauseTiming();
        ClipExportRequest request;
        request.pieces = {{source, 0, clipSeconds, 1.0f}};
        request.target = out + QStringLiteral("/never.mp4");
        request.scratchFolder = out;
        ClipExportSession session(request);
        std::thread worker([&] { session.run(); });
        while (session.progress() < 0.05) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        session.cancel();
        worker.join();
        if (QFile::exists(session.scratchPath()) || QFile::exists(request.target)) state.SkipWithError("a file was left");
    }
}
BENCHMARK(BM_CancelToStopped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoudnessOfTwoHours(benchmark::State& state) {
    const QString source = twoHourRecording();
    for (auto _ : state) benchmark::DoNotOptimize(LoudnessLevel::measureRms(source, 0, 7200));
}
BENCHMARK(BM_LoudnessOfTwoHours)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

// The caption is drawn with Qt's fonts, which want an application object.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
