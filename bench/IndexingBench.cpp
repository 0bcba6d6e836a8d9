// Indexing throughput end to end: sync, reading, embedding with furrow's
// built-in worker, and writing, over a generated corpus of small text
// documents and pictures. Reports files per second and index bytes per file.
// The corpus size is the argument pair (documents, pictures); the full case
// (20,000 and 2,000) runs once. Each size runs with the worker's sentence
// encoder and without it (feature hashing alone), side by side.
#include "index/IndexStore.h"
#include "indexing/Indexer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {

const char* const words[] = {"harbour", "bridge", "letter", "garden", "invoice", "recipe", "river", "meeting",
                             "budget", "journey", "mountain", "lantern", "orchard", "station", "concert", "winter",
                             "ledger", "sketch", "village", "survey", "weather", "market", "museum", "harvest"};

void makeCorpus(const QString& root, int documents, int pictures) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    for (int i = 0; i < documents; ++i) {
        const QString folder = root + QStringLiteral("/docs/%1").arg(i / 500);
        if (i % 500 == 0) QDir().mkpath(folder);
        QString text;
        for (int w = 0; w < 120; ++w) text += QString::fromLatin1(words[pick(random)]) + QLatin1Char(w % 12 == 11 ? '\n' : ' ');
        QFile file(folder + QStringLiteral("/note-%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }
    for (int i = 0; i < pictures; ++i) {
        const QString folder = root + QStringLiteral("/pictures/%1").arg(i / 500);
        if (i % 500 == 0) QDir().mkpath(folder);
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 120 + i % 100, 200));
        for (int y = 0; y < 600; y += 50) for (int x = (i % 7) * 10; x < 800; x += 90) image.setPixel(x, y, 0);
        image.save(folder + QStringLiteral("/photo-%1.jpg").arg(i), "JPG", 85);
    }
}

void indexCorpus(benchmark::State& state) {
    const int documents = int(state.range(0));
    const int pictures = int(state.range(1));
    QTemporaryDir corpus;
    makeCorpus(corpus.path(), documents, pictures);
    double files = 0, bytes = 0, seconds = 0;
    for (auto _ : state) {
        QTemporaryDir index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        Indexer indexer(store, IndexOptions(), [hashingOnly = state.range(2) == 0] {
            WorkerConfig config = WorkerConfig::helper(QStringLiteral(FURROW_PATH));
            if (hashingOnly) config.environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
            return std::make_unique<EmbeddingWorker>(config, false);
        });
        indexer.pause = 0;
        const auto start = std::chrono::steady_clock::now();
        indexer.sync({corpus.path()});
        const auto counts = indexer.run(std::nullopt, std::nullopt, {}, {});
        indexer.finish();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        files = 0;
        for (const auto& [stateName, n] : counts) files += n;
        bytes = double(IndexStore::size(store->file()));
        state.SetIterationTime(seconds);
    }
    state.counters["files"] = files;
    state.counters["files_per_s"] = files / seconds;
    state.counters["index_bytes_per_file"] = bytes / std::max(1.0, files);
}

} // namespace

// The third argument: 1 with the sentence encoder, 0 with feature hashing alone (the figure before it).
BENCHMARK(indexCorpus)->Args({2000, 200, 0})->Args({2000, 200, 1})->Args({20000, 2000, 0})->Args({20000, 2000, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
