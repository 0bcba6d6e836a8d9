// Cost of the clipboard GIF of a matched moment (12 frames a second, 480
// pixels wide): the writer alone per frame (quantising and LZW coding a
// 480×270 frame of a smooth picture and of noise, the two ends of what
// compresses), against a memcpy of the same frame as the floor, and the
// whole three-second GIF from a generated video (decoding included), per
// frame. The "per_frame_vs_memcpy" counter is the writer's ratio to the floor.
#include "documents/AnimatedGIF.h"
#include "media/GifExport.h"

#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

QImage frame(bool noise)
{
    QImage image(480, 270, QImage::Format_RGB32);
    if (noise) {
        QRandomGenerator random(3);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) line[x] = random.generate() | 0xff000000u;
        }
        return image;
    }
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 270);
    gradient.setColorAt(0, QColor("#2E6F95"));
    gradient.setColorAt(1, QColor("#F2A541"));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(160, 60, 150, 150));
    return image;
}

double memcpySeconds(const QImage& image)
{
    std::vector<uchar> target(std::size_t(image.sizeInBytes()));
    const auto start = std::chrono::steady_clock::now();
    constexpr int rounds = 200;
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(target.data(), image.constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_EncodeFrame(benchmark::State& state)
{
    const QImage image = frame(state.range(0) == 1);
    const double floor = memcpySeconds(image);
    std::int64_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const QByteArray gif = AnimatedGIF::encode({image}, 12);
        bytes = gif.size();
        benchmark::DoNotOptimize(gif.data());
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(state.iterations());
    state.counters["per_frame_vs_memcpy"] = each / floor;
    state.counters["gif_bytes"] = double(bytes);
    state.SetLabel(state.range(0) == 1 ? "noise" : "smooth");
}
BENCHMARK(BM_EncodeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ThreeSecondGIF(benchmark::State& state)
{
    static QTemporaryDir scratch;
    const QString clip = scratch.filePath(QStringLiteral("clip.mp4"));
    if (!QFile::exists(clip)) {
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                      "testsrc=d=6:s=1280x720:r=30", "-c:v", "mpeg4", "-q:v", "5", clip});
        ffmpeg.waitForFinished(120000);
    }
    if (!QFile::exists(clip)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state) {
        const QByteArray gif = GifExport::encode(clip, 1, 4, 12, 480, {}, nullptr);
        benchmark::DoNotOptimize(gif.data());
    }
    state.counters["s_per_frame"] =
        benchmark::Counter(36.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreeSecondGIF)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
