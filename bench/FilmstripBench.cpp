// Cost of a 12-frame filmstrip against the video's length: cheap videos of
// 1 minute, 10 minutes and 1 hour (tiny frames at 5 per second, a key frame
// every 5 s) are made once per run, and each strip is drawn with the cache
// cleared. A strip seeks once per frame, so its time must stay flat as the
// video grows; the "s_per_frame" counter and the ratio between the rows show
// it. The fixtures live in a private temporary folder.
#include "documents/FilmstripThumbnailGenerator.h"
#include "extract/libraries/MediaReader.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

QTemporaryDir& scratch() {
    static QTemporaryDir folder;  // mode 0700, removed at exit
    return folder;
}

QString videoOf(int seconds) {
    static std::map<int, QString> made;
    if (auto found = made.find(seconds); found != made.end()) return found->second;
    const QString file = scratch().filePath(QStringLiteral("video-%1s.mp4").arg(seconds));
    QProcess ffmpeg;
    ffmpeg.setProgram("ffmpeg");
    ffmpeg.setArguments({"-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                         QStringLiteral("testsrc=d=%1:s=96x54:r=5").arg(seconds), "-c:v", "mpeg4", "-g", "25", "-q:v",
                         "10", file});
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.start();
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0) return made[seconds] = QString();
    return made[seconds] = file;
}

// Arg: the video's length in seconds.
void BM_TwelveFrameFilmstrip(benchmark::State& state) {
    const QString path = videoOf(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    PowerState calm([] { return PowerReadings{}; });
    FilmstripThumbnailGenerator generator(calm);
    for (auto _ : state) {
        generator.clearCache();
        const std::vector<QImage> strip = generator.generateStrip(path, 12, 0);
        if (strip.size() != 12) {
            state.SkipWithError("the strip is short");
            return;
        }
        benchmark::DoNotOptimize(strip.data());
    }
    state.counters["video_minutes"] = double(state.range(0)) / 60.0;
    state.counters["s_per_frame"] =
        benchmark::Counter(double(state.iterations()) * 12.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Wall-clock time: the frames are decoded on a thread of their own.
BENCHMARK(BM_TwelveFrameFilmstrip)->Arg(60)->Arg(600)->Arg(3600)->UseRealTime()->Unit(benchmark::kMillisecond);

// Arg: the video's length in seconds. Only opening the file and reading its
// length: the container's sample index, which grows with the number of
// frames, is the part of a strip's cost that a longer video may add.
void BM_OpenVideo(benchmark::State& state) {
    const QString path = videoOf(int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the video");
        return;
    }
    for (auto _ : state) {
        MediaReader reader(path);
        benchmark::DoNotOptimize(reader.duration());
    }
    state.counters["video_minutes"] = double(state.range(0)) / 60.0;
}
BENCHMARK(BM_OpenVideo)->Arg(60)->Arg(600)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
