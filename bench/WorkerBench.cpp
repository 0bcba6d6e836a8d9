// Costs of the built-in embedders behind `furrow worker`: text vectors per
// second (short queries, document chunks) and picture vectors per second
// (from memory, and from files of a few sizes, decode included).
#include "worker/BuiltinImageEmbedder.h"
#include "worker/BuiltinTextEmbedder.h"
#include "index/Model.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Measures how fast the text and picture embedders turn input into vectors. Helper functions build
// fixed, repeatable inputs, and two shared runners, for texts and for picture files, hold the
// timed loops that thin per-case functions call. Inputs and embedders are made before the timed
// loop starts, so their cost stays out of the figures. The registrations near the end hand the
// cases to Google Benchmark, which main runs after parsing its flags.
QString chunkText() {
    QString text;
    const char* sentences[] = {"The committee reviewed the quarterly budget and approved the new road works. ",
                               "Residents asked for more frequent buses on Sundays and longer library hours. ",
                               "Die Bürger wünschten sich mehr Grünflächen im Stadtzentrum. ",
                               "Le café près de la gare ouvrira de nouveau au printemps. "};
    // The length is tested before each append, so the text ends on a whole sentence at 1800 UTF-16
    // units or a little more, before the wrapper is added.
    for (int i = 0; text.size() < 1800; ++i) text += QString::fromUtf8(sentences[i % 4]);
    return Prompts::document(QStringLiteral("Council minutes"), QStringLiteral("Page 3"), text);
}

// A plain ASCII note like the ones of bench_IndexCommand: 120 words of a
// small vocabulary, in the document wrapper the indexer sends.
QString noteText() {
    const char* words[] = {"harbour", "bridge", "letter", "garden", "invoice", "recipe", "river", "meeting",
                           "budget", "journey", "mountain", "lantern", "orchard", "station", "concert", "winter"};
    QString text;
    // 7 shares no factor with 16, so the steps spread over the whole list, and w / 5 shifts the
    // pattern: w = 4 gives 28 % 16 = 12 (orchard), w = 5 gives 36 % 16 = 4 (invoice). Every
    // twelfth word ends a line, which makes ten lines.
    for (int w = 0; w < 120; ++w) text += QString::fromLatin1(words[(w * 7 + w / 5) % 16]) + QLatin1Char(w % 12 == 11 ? '\n' : ' ');
    return Prompts::document(QStringLiteral("note-12"), text);
}

QImage scene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The cast holds because Format_RGB32 stores each pixel as one 32-bit QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red grows to the right and green downwards, while blue flips in a checkerboard of
        // 64-pixel squares: (64, 0) gives 200, (64, 64) gives 40.
        for (int x = 0; x < width; ++x) line[x] = qRgb((x * 255) / width, (y * 255) / height, ((x ^ y) & 64) ? 200 : 40);
    }
    return image;
}

void textVectors(benchmark::State& state, const QString& text) {
    const BuiltinTextEmbedder embedder;
    for (auto _ : state) benchmark::DoNotOptimize(embedder.embed(text));
    // One text per iteration, so the reported items per second are vectors per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(text.size());
}

void BM_TextQuery(benchmark::State& state) { textVectors(state, Prompts::query(QStringLiteral("red leather boots for winter"))); }
void BM_TextChunk(benchmark::State& state) { textVectors(state, chunkText()); }
void BM_TextNote(benchmark::State& state) { textVectors(state, noteText()); }

void BM_PictureInMemory(benchmark::State& state) {
    const BuiltinImageEmbedder embedder;
    const QImage picture = scene(512, 384);
    for (auto _ : state) benchmark::DoNotOptimize(embedder.embed(picture));
    state.SetItemsProcessed(state.iterations());
}

void pictureFile(benchmark::State& state, const char* format) {
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tallowmere-bench-XXXXXX"));
    const int width = int(state.range(0));
    const QString path = folder.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
    // The height is cut to a whole number: 800 gives 533 and 4000 gives 2666. A failed save ends
    // the case before its loop.
    if (!scene(width, width * 2 / 3).save(path, format, 85)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    const BuiltinImageEmbedder embedder;
    // The path is passed, not an image, so reading and decoding are timed too. The folder must
    // live until the loop ends, as its destructor deletes the picture.
    for (auto _ : state) benchmark::DoNotOptimize(embedder.embed(path));
    state.SetItemsProcessed(state.iterations());
    state.counters["megapixels"] = double(width) * (width * 2 / 3) / 1e6;
}

void BM_PictureJpegFile(benchmark::State& state) { pictureFile(state, "jpg"); }
void BM_PicturePngFile(benchmark::State& state) { pictureFile(state, "png"); }

} // namespace

BENCHMARK(BM_TextQuery);
BENCHMARK(BM_TextChunk);
BENCHMARK(BM_TextNote);
BENCHMARK(BM_PictureInMemory);
BENCHMARK(BM_PictureJpegFile)->Arg(800)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturePngFile)->Arg(800)->Arg(4000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so whatever is left is a mistyped
    // option and nothing is run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
