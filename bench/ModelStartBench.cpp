// What a worker pays to start its sentence encoder, and the whole process up
// to its ready line:
//   encoder_from_pack  the encoder of the build tree made from its packed file
//                      (mapped, header checked), beside its floor: mapping the
//                      same file with every page populated (the least a start
//                      that uses the weights can cost); encoder_over_map
//   encoder_unremembered the same with the model files' checksum not
//                      remembered (a model just installed, or its entry gone
//                      from the checksum cache): the files hashed before the
//                      packed file is used, beside that floor plus one SHA-256
//                      of the same bytes through libcrypto; unremembered_over_floor
//   encoder_from_files the same with no packed file (the model's files read,
//                      the matrices packed, the packed file written)
//   worker_ready       `furrow worker --text-only` started until its ready
//                      line (p50 of 10), beside `furrow version` started the
//                      same way (the floor: starting the program at all);
//                      worker_over_version
// Skipped when the build found no model package. The checksum cache is a
// scratch folder's (XDG_CACHE_HOME), never the user's.
#include "Platform/MappedFile.h"
#include "worker/ModelChecksums.h"
#include "worker/SentenceEncoder.h"
#include "worker/TextModelFiles.h"

#include <QFile>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <openssl/evp.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool haveModel() { return QFile::exists(TextModelFiles::buildTreeFolder() + QStringLiteral("/model.safetensors")); }

void BM_EncoderFromPack(benchmark::State& state) {
    if (!haveModel()) {
        state.SkipWithError("no sentence encoder in the build tree");
        return;
    }
    QTemporaryDir scratch;
    const QString pack = scratch.filePath(QStringLiteral("encoder.bin"));
    { SentenceEncoder warm(TextModelFiles::buildTreeFolder(), pack); }
    std::vector<double> starts, maps;
    for (auto _ : state) {
        auto start = Clock::now();
        SentenceEncoder encoder(TextModelFiles::buildTreeFolder(), pack);
        starts.push_back(millisecondsSince(start));
        if (!encoder.fromPack()) state.SkipWithError("the packed file was not used");
        start = Clock::now();
        const auto mapped = MappedFile::open(pack, true);
        maps.push_back(millisecondsSince(start));
        benchmark::DoNotOptimize(mapped->data());
    }
    state.counters["encoder_from_pack_ms"] = median(starts);
    state.counters["map_floor_ms"] = median(maps);
    state.counters["encoder_over_map"] = median(starts) / median(maps);
}
BENCHMARK(BM_EncoderFromPack)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_EncoderUnremembered(benchmark::State& state) {
    if (!haveModel()) {
        state.SkipWithError("no sentence encoder in the build tree");
        return;
    }
    const QString folder = TextModelFiles::buildTreeFolder();
    QTemporaryDir scratch;
    const QString pack = scratch.filePath(QStringLiteral("encoder.bin"));
    { SentenceEncoder warm(folder, pack); }
    // The bytes the checksum covers, in its order.
    const QStringList files = SentenceEncoder::modelFiles();
    std::vector<double> starts, floors;
    for (auto _ : state) {
        QFile::remove(ModelChecksums::defaultFile());
        auto start = Clock::now();
        SentenceEncoder encoder(folder, pack);
        starts.push_back(millisecondsSince(start));
        if (!encoder.fromPack()) state.SkipWithError("the packed file was not used");
        start = Clock::now();
        const auto mapped = MappedFile::open(pack, true);
        benchmark::DoNotOptimize(mapped->data());
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr);
        for (const QString& name : files) {
            const auto file = MappedFile::open(folder + QLatin1Char('/') + name, true);
            if (file) EVP_DigestUpdate(digest.get(), file->data(), file->size());
        }
        unsigned char sum[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(digest.get(), sum, &length);
        benchmark::DoNotOptimize(sum);
        floors.push_back(millisecondsSince(start));
    }
    state.counters["encoder_unremembered_ms"] = median(starts);
    state.counters["map_and_digest_floor_ms"] = median(floors);
    state.counters["unremembered_over_floor"] = median(starts) / median(floors);
}
BENCHMARK(BM_EncoderUnremembered)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_EncoderFromFiles(benchmark::State& state) {
    if (!haveModel()) {
        state.SkipWithError("no sentence encoder in the build tree");
        return;
    }
    QTemporaryDir scratch;
    std::vector<double> starts;
    int run = 0;
    for (auto _ : state) {
        const QString pack = scratch.filePath(QStringLiteral("encoder-%1.bin").arg(run++));
        const auto start = Clock::now();
        SentenceEncoder encoder(TextModelFiles::buildTreeFolder(), pack);
        starts.push_back(millisecondsSince(start));
        QFile::remove(pack);
    }
    state.counters["encoder_from_files_ms"] = median(starts);
}
BENCHMARK(BM_EncoderFromFiles)->Iterations(5)->Unit(benchmark::kMillisecond);

// Milliseconds from the start of `furrow ARGUMENTS` to its first line that
// is not a starting line (with "worker": the ready line), or to its exit.
double untilReady(const QStringList& arguments) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(QStringLiteral(FURROW_PATH), arguments);
    double ready = -1;
    while (ready < 0 && process.waitForReadyRead(60000)) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            if (!line.contains("\"starting\"")) {
                ready = millisecondsSince(start);
                break;
            }
        }
    }
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return ready < 0 ? millisecondsSince(start) : ready;
}

void BM_WorkerReadyProcess(benchmark::State& state) {
    std::vector<double> worker, version;
    for (auto _ : state) {
        untilReady({QStringLiteral("worker"), QStringLiteral("--text-only")});  // the packed file in place
        for (int i = 0; i < 10; ++i) {
            worker.push_back(untilReady({QStringLiteral("worker"), QStringLiteral("--text-only")}));
            version.push_back(untilReady({QStringLiteral("version")}));
        }
    }
    state.counters["worker_ready_p50_ms"] = median(worker);
    state.counters["version_p50_ms"] = median(version);
    state.counters["worker_over_version"] = median(worker) / median(version);
}
BENCHMARK(BM_WorkerReadyProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
