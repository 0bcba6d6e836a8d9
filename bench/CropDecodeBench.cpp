// The crop sheet's decode of a 50-megapixel JPEG (8660 × 5776), as the sheet
// loads a picture file: upright, at most 3200 pixels on the longer side,
// scaled while decoding. The JPEG is made once by ffmpeg (a child process,
// so this process never holds a full-size picture either) in a private
// scratch folder. Reports the time per decode and the peak resident memory
// the decode added: the peak is reset before the decode (clear_refs) and
// read after it (VmHWM). A full-size RGB32 buffer alone would be 200 MiB.
#include "integration/CropImageLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int jpegWidth = 8660;
constexpr int jpegHeight = 5776;

// Peak resident set size of this process in KiB, from /proc.
double peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    return -1;
}
double residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    return -1;
}
// Resets the peak to the current resident size (Linux 4.0 and later).
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

const QString& fiftyMegapixelJpeg() {
    static QTemporaryDir scratch;
    static const QString path = [] {
        const QString out = scratch.filePath(QStringLiteral("fifty-megapixels.jpg"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("testsrc2=size=%1x%2:rate=1").arg(jpegWidth).arg(jpegHeight), "-frames:v", "1",
                      "-q:v", "3", out});
        ffmpeg.waitForFinished(300000);
        return ffmpeg.exitCode() == 0 && QFile::exists(out) ? out : QString();
    }();
    return path;
}

void BM_CropDecodeFiftyMegapixels(benchmark::State& state) {
    const QString& path = fiftyMegapixelJpeg();
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the JPEG");
        return;
    }
    const CropImageLoader::Sources sources = CropImageLoader::applicationSources();
    const std::atomic_bool notCancelled{false};
    const CropImageLoader::Request request{path, std::nullopt, std::nullopt};
    double addedPeak = 0;
    QSize decoded;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentKiB();
        resetPeak();
        state.ResumeTiming();
        const auto picture = CropImageLoader::load(request, sources, notCancelled);
        state.PauseTiming();
        addedPeak = std::max(addedPeak, peakKiB() - before);
        if (picture) decoded = picture->bitmap.size();
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = double(QFile(path).size()) / (1 << 20);
    state.counters["decoded_w"] = decoded.width();
    state.counters["decoded_h"] = decoded.height();
    state.counters["peak_added_MiB"] = addedPeak / 1024;
    state.counters["full_size_rgb32_MiB"] = double(jpegWidth) * jpegHeight * 4 / (1 << 20);
}
BENCHMARK(BM_CropDecodeFiftyMegapixels)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
