// Costs of the media readers on large inputs: the colour palette of a
// 24-megapixel JPEG (decoded as a small thumbnail) and the loudness outline of
// a two-hour recording (probe windows, never the whole file). The fixtures are
// made once per run in a private temporary folder.
#include "extract/AudioWaveformExtractor.h"
#include "extract/ColorPalette.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Made on the first call and shared by both fixtures, so their file names must differ.
QTemporaryDir& scratch() {
    static QTemporaryDir folder;  // mode 0700, removed at exit
    return folder;
}

// The picture is drawn on the first call and its path kept, because the library may enter a
// benchmark function several times while settling the number of iterations.
const QString& bigPhoto() {
    static const QString path = [] {
        const QString file = scratch().filePath("photo24mp.jpg");
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor(20, 90, 200));
        gradient.setColorAt(0.6, QColor(240, 160, 20));
        gradient.setColorAt(1, QColor(30, 30, 30));
        painter.fillRect(image.rect(), gradient);
        // Painting must end before the image is saved, so that everything drawn is in it.
        painter.end();
        image.save(file, "JPG", 90);
        return file;
    }();
    return path;
}

// Returns an empty path when ffmpeg cannot be started, fails or takes more than ten minutes. That
// result is kept as well: later callers see the empty path without another attempt.
const QString& twoHourRecording() {
    static const QString path = [] {
        const QString file = scratch().filePath("two-hours.m4a");
        QProcess ffmpeg;
        ffmpeg.setProgram("ffmpeg");
        ffmpeg.setArguments({"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                             "sine=frequency=220:sample_rate=8000:duration=7200", "-af", "volume=0.5", "-ac", "1",
                             "-c:a", "aac", "-b:a", "24k", file});
        ffmpeg.setStandardInputFile(QProcess::nullDevice());
        ffmpeg.start();
        if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) return QString();
        return file;
    }();
    return path;
}

void BM_PaletteOf24MegapixelJpeg(benchmark::State& state) {
    const QString& path = bigPhoto();
    int buckets = 0;
    for (auto _ : state) {
        // Without this, iterations after the first could be answered from the cache instead of
        // decoding the JPEG. The clearing itself is inside the timed loop.
        ColorPaletteExtractor::clearCache();
        const auto palette = ColorPaletteExtractor::extract(path);
        if (!palette) {
            state.SkipWithError("no palette");
            return;
        }
        buckets = int(palette->buckets.size());
    }
    // 6000 × 4000 pixels are 24 megapixels; change this factor together with the size in
    // bigPhoto().
    state.counters["megapixels_per_s"] = benchmark::Counter(24.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["buckets"] = buckets;
}
BENCHMARK(BM_PaletteOf24MegapixelJpeg)->Unit(benchmark::kMillisecond);

void BM_CachedPalette(benchmark::State& state) {
    const QString& path = bigPhoto();
    // Fills the cache before timing starts, so the loop measures repeated lookups of an unchanged
    // file.
    ColorPaletteExtractor::extract(path);
    for (auto _ : state) benchmark::DoNotOptimize(ColorPaletteExtractor::extract(path));
}
BENCHMARK(BM_CachedPalette)->Unit(benchmark::kMicrosecond);

// Arg 0: normal conditions (96 windows); 1: Low Power Mode (48 windows).
void BM_WaveformOfTwoHourRecording(benchmark::State& state) {
    const QString& path = twoHourRecording();
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the recording");
        return;
    }
    const bool lowPower = state.range(0) == 1;
    // The power conditions come from the benchmark's argument, so the result does not depend on
    // the state of the machine it runs on.
    AudioWaveformExtractor extractor([lowPower] { return PowerConditions{ThermalState::nominal, lowPower}; });
    AudioWaveformExtractor::DecodeReport report;
    for (auto _ : state) {
        extractor.clearCache();
        const auto values = extractor.extractWaveform(path, 128, 0, std::nullopt, nullptr, &report);
        benchmark::DoNotOptimize(values.data());
    }
    // Must match the duration and sample rate given to ffmpeg: 7200 s at 8000 Hz are 57,600,000
    // samples, so 576,000 decoded ones would show as 1 percent. The report read here is that of
    // the last iteration.
    const double totalSamples = 7200.0 * 8000.0;
    state.counters["windows"] = report.windowCount;
    state.counters["decoded_samples"] = double(report.decodedSamples);
    state.counters["decoded_share_pct"] = 100.0 * double(report.decodedSamples) / totalSamples;
}
BENCHMARK(BM_WaveformOfTwoHourRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
