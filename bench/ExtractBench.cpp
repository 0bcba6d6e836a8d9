// Costs of the content readers: chunking long texts (which must stay linear in
// the text's length) and sampling key frames of a two-hour video.
#include "extract/DocExtractor.h"
#include "extract/VideoExtractor.h"
#include "extract/libraries/MediaReader.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About `megabytes` MB of prose-like text: words of varying length, sentences,
// paragraphs and the odd run of blank lines, with some non-ASCII letters.
QString prose(int megabytes) {
    static const char* const words[] = {"index", "the", "of", "tallow", "café", "candle", "wick", "über", "and",
                                        "searching", "a", "documents", "naïve", "light", "extraordinarily"};
    QString text;
    const qsizetype target = qsizetype(megabytes) * 1024 * 1024;
    text.reserve(target + 64);
    unsigned seed = 7;
    while (text.size() < target) {
        seed = seed * 1103515245u + 12345u;
        text += QString::fromUtf8(words[(seed >> 16) % 15]);
        const unsigned r = (seed >> 8) % 100;
        text += r < 2 ? QStringLiteral(".\n\n \n") : r < 8 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

void chunking(benchmark::State& state) {
    const int megabytes = int(state.range(0));
    const QString text = prose(megabytes);
    qsizetype chunks = 0;
    for (auto _ : state) {
        const QStringList pieces = DocExtractor::chunks(text, 1800, 200, 1000000);
        chunks = pieces.size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["MB"] = megabytes;
    state.counters["chunks"] = double(chunks);
    // Seconds per megabyte: equal across sizes when the pass is linear.
    state.counters["s_per_MB"] = benchmark::Counter(double(megabytes), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(chunking)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

// A tiny, low-frame-rate two-hour video, made once into a private folder.
struct LongVideo {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/tallowmere-bench-XXXXXX")};
    QString path;
    bool ok = false;
    LongVideo() {
        if (!folder.isValid()) return;
        path = folder.filePath(QStringLiteral("two-hours.mp4"));
        QProcess ffmpeg;
        ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                     {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=96x54:rate=2:duration=7200"), QStringLiteral("-c:v"),
                      QStringLiteral("mpeg4"), QStringLiteral("-g"), QStringLiteral("10"), QStringLiteral("-q:v"),
                      QStringLiteral("10"), path});
        ok = ffmpeg.waitForFinished(600000) && ffmpeg.exitCode() == 0;
    }
};

void keyframesOfTwoHours(benchmark::State& state) {
    static LongVideo video;
    if (!video.ok) {
        state.SkipWithError("could not make the two-hour video");
        return;
    }
    QTemporaryDir out{QDir::tempPath() + QStringLiteral("/tallowmere-bench-XXXXXX")};
    qsizetype kept = 0;
    const auto requested = VideoExtractor::requestTimes(7200, 3, 1200).size();
    for (auto _ : state) {
        const auto result = VideoExtractor::keyframes(video.path, 3, 1024, 1200, out.path());
        kept = result.frames.size();
    }
    // Seeks: one per requested time, counted by a reader doing the same walk.
    MediaReader reader(video.path);
    for (double t : VideoExtractor::requestTimes(7200, 3, 1200)) reader.keyFrame(t, 1024);
    state.counters["requested"] = double(requested);
    state.counters["kept"] = double(kept);
    state.counters["seeks"] = reader.seeks();
    state.counters["s_per_frame"] =
        benchmark::Counter(double(requested), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(keyframesOfTwoHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
