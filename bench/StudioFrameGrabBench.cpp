// The moment studio's "Copy Frame" and "Save Frame as PNG…": the exact frame
// under the playhead at full size from a 4K (3840 × 2160) H.264 recording
// with a key frame every 2 s, decoded and encoded as PNG as the frame
// actions do off the GUI thread. The worst case sits just before the next
// key frame (1.9 s: 57 frames decoded past the key frame); the floor is the
// key-frame grab of the same picture (one decode), so "x_keyframe" tells what
// exactness costs. The fixture is made once per run by ffmpeg.
#include "extract/libraries/MediaReader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

const QString& fourK() {
    static const QString path = [] {
        const QString file = scratch().filePath("4k-gop2s.mp4");
        QProcess process;
        process.start(QStringLiteral("ffmpeg"),
                      {"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                       "testsrc2=size=3840x2160:rate=30:duration=6", "-c:v", "libx264", "-preset", "ultrafast", "-g", "60",
                       "-pix_fmt", "yuv420p", file});
        process.waitForFinished(600000);
        return file;
    }();
    return path;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void ExactFrameGrab4K(benchmark::State& state) {
    const QString path = fourK();
    double exact = 0, key = 0, encode = 0;
    int rounds = 0;
    for (auto _ : state) {
        MediaReader reader(path);
        const auto t0 = std::chrono::steady_clock::now();
        const auto frame = reader.exactFrame(1.9, 0);
        const auto t1 = std::chrono::steady_clock::now();
        const QByteArray bytes = frame ? png(frame->image) : QByteArray();
        const auto t2 = std::chrono::steady_clock::now();
        MediaReader floorReader(path);
        const auto t3 = std::chrono::steady_clock::now();
        const auto keyFrame = floorReader.keyFrame(1.9, 0);
        const auto t4 = std::chrono::steady_clock::now();
        if (!frame || bytes.isEmpty() || !keyFrame) {
            state.SkipWithError("no frame");
            return;
        }
        benchmark::DoNotOptimize(bytes.size());
        exact += seconds(t1 - t0);
        encode += seconds(t2 - t1);
        key += seconds(t4 - t3);
        ++rounds;
    }
    if (rounds == 0) return;
    state.counters["exact_ms"] = 1000 * exact / rounds;
    state.counters["png_ms"] = 1000 * encode / rounds;
    state.counters["keyframe_ms"] = 1000 * key / rounds;
    state.counters["x_keyframe"] = exact / key;
}
BENCHMARK(ExactFrameGrab4K)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
