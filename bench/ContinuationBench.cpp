// The continuation of a long plain text: the cost of one 40-chunk step as
// the file grows. Each step reads from where the last one ended, so its time
// and the bytes it reads stay flat whatever the file's size. Reports seconds
// and bytes read per step, and bytes read per step as a share of the file.
// A stand-in embedder keeps the figures to reading and writing.
#include "extract/DocExtractor.h"
#include "index/IndexStore.h"
#include "indexing/Indexer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

class NullEmbedder : public Embedder {
public:
    NullEmbedder() { m_info = WorkerInfo{QStringLiteral("bench"), QStringLiteral("0000000"), QStringLiteral("builtin"), QStringLiteral("f32")}; }
    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        std::vector<float> v(768, 0.0f);
        v[0] = 1;
        return std::vector<std::vector<float>>(size_t(texts.size()), v);
    }
    std::vector<Embedding> embedImages(const QStringList& paths, int) override { return std::vector<Embedding>(size_t(paths.size())); }
    std::vector<Embedding> embedAudio(const QStringList& paths) override { return std::vector<Embedding>(size_t(paths.size())); }
    void close() override {}

private:
    WorkerInfo m_info;
};

void continuationStep(benchmark::State& state) {
    const qint64 megabytes = state.range(0);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/files/dump.txt");
    QDir().mkpath(folder.path() + QStringLiteral("/files"));
    {
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        QByteArray block;
        for (int i = 0; block.size() < (1 << 20); ++i) block += "token" + QByteArray::number(i % 977) + ' ';
        for (qint64 i = 0; i < megabytes; ++i) out.write(block);
    }
    constexpr int steps = 8;
    double seconds = 0, bytes = 0, measured = 0;
    for (auto _ : state) {
        QTemporaryDir index;
        auto store = std::make_shared<IndexStore>(index.path(), IndexStore::mainFile);
        Indexer indexer(store, IndexOptions(), [] { return std::make_unique<NullEmbedder>(); });
        indexer.pause = 0;
        indexer.sync({folder.path() + QStringLiteral("/files")});
        indexer.run(std::nullopt, std::nullopt, {}, {});
        int done = 0;
        const std::uint64_t before = DocExtractor::textBytesRead();
        const auto start = std::chrono::steady_clock::now();
        indexer.finishLongFiles([&] { return done >= steps; }, [&](const Indexer::Step&) { ++done; });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        bytes += double(DocExtractor::textBytesRead() - before);
        measured += done;
        indexer.finish();
    }
    state.counters["s_per_step"] = seconds / measured;
    state.counters["bytes_per_step"] = bytes / measured;
    state.counters["share_of_file_per_step"] = bytes / measured / double(megabytes << 20);
}

} // namespace

BENCHMARK(continuationStep)->Arg(8)->Arg(64)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
