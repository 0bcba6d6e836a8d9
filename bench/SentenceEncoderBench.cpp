// Costs of the worker's sentence encoder on one core: 128-token windows per
// second with the achieved GFLOP/s and its ratio to OpenBLAS sgemm's peak
// measured in the same run (single-threaded, on the encoder's largest matrix
// shape), the latency of a 5-word query through the whole text path (tokens,
// encoder, feature hash, mixing), and one 1,900-character chunk.
#include "worker/NeuralTextEmbedder.h"
#include "worker/PackedMatrix.h"
#include "worker/TextModelFiles.h"
#include "index/Model.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>

#ifdef TALLOWMERE_HAVE_OPENBLAS
#include <cblas.h>
extern "C" void openblas_set_num_threads(int);
#endif

namespace {

const NeuralTextEmbedder* embedder() {
    static const std::unique_ptr<NeuralTextEmbedder> instance = []() -> std::unique_ptr<NeuralTextEmbedder> {
        const auto folder = TextModelFiles::locate();
        return folder ? std::make_unique<NeuralTextEmbedder>(*folder) : nullptr;
    }();
    return instance.get();
}

QString chunkText() {
    const char* sentences[] = {"The committee reviewed the quarterly budget and approved the new road works. ",
                               "Residents asked for more frequent buses on Sundays and longer library hours. ",
                               "The tenant agrees to pay the monthly rent before the fifth day of each month. ",
                               "Photographs of the harbour at dusk were shown at the end of the meeting. "};
    QString text;
    for (int i = 0; text.size() < 1900; ++i) text += QString::fromUtf8(sentences[i % 4]);
    return text.left(1900);
}

// Floating-point operations per second of a multiply with M rows, K inner
// and N columns, run for at least `seconds`.
template <class Multiply>
double rate(int m, int k, int n, double seconds, Multiply multiply) {
    const auto start = std::chrono::steady_clock::now();
    long rounds = 0;
    double elapsed = 0;
    do {
        multiply();
        ++rounds;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < seconds);
    return 2.0 * m * k * n * double(rounds) / elapsed;
}

struct Shape {
    int m, k, n;
};
constexpr Shape largest{128, 512, 1536}; // a window through the feed-forward layer

std::vector<float> randomFloats(size_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& x : values) x = value(random);
    return values;
}

// OpenBLAS sgemm on one thread on the largest shape: the peak the encoder is measured against.
double sgemmPeak() {
#ifdef TALLOWMERE_HAVE_OPENBLAS
    static const double peak = [] {
        openblas_set_num_threads(1);
        const auto a = randomFloats(size_t(largest.m) * largest.k);
        const auto b = randomFloats(size_t(largest.k) * largest.n);
        std::vector<float> c(size_t(largest.m) * largest.n);
        return rate(largest.m, largest.k, largest.n, 1.0, [&] {
            cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, largest.m, largest.n, largest.k, 1.0f, a.data(), largest.k,
                        b.data(), largest.n, 0.0f, c.data(), largest.n);
            benchmark::DoNotOptimize(c.data());
        });
    }();
    return peak;
#else
    return 0.0;
#endif
}

void BM_SgemmPeak(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sgemmPeak());
    state.counters["GFLOPs"] = sgemmPeak() / 1e9;
}

void BM_PackedMultiply(benchmark::State& state) {
    const auto a = randomFloats(size_t(largest.m) * largest.k);
    const auto b = randomFloats(size_t(largest.k) * largest.n);
    const PackedMatrix matrix(b.data(), largest.k, largest.n);
    std::vector<float> c(size_t(largest.m) * largest.n);
    for (auto _ : state) {
        matrix.multiply(a.data(), size_t(largest.k), largest.m, c.data(), size_t(largest.n));
        benchmark::DoNotOptimize(c.data());
    }
    const double flops = 2.0 * largest.m * largest.k * largest.n;
    state.counters["GFLOPs"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
    const double peak = sgemmPeak();
    if (peak > 0) state.counters["of_sgemm_peak"] = benchmark::Counter(flops / peak, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_EncoderWindow(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-text-model.sh");
    std::vector<int32_t> ids(SentenceEncoder::maxTokens);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int32_t(6 + (i * 37) % 7000);
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->encoder().encode(ids));
    const double flops = embedder()->encoder().flops(SentenceEncoder::maxTokens);
    state.SetItemsProcessed(state.iterations()); // windows per second on this core
    state.counters["GFLOPs"] = benchmark::Counter(flops / 1e9, benchmark::Counter::kIsIterationInvariantRate);
    const double peak = sgemmPeak();
    if (peak > 0) state.counters["of_sgemm_peak"] = benchmark::Counter(flops / peak, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_QueryFiveWords(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-text-model.sh");
    const QString query = Prompts::query(QStringLiteral("red leather boots for winter"));
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->embed(query));
    state.SetItemsProcessed(state.iterations());
}

void BM_Chunk1900Characters(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-text-model.sh");
    const QString chunk = Prompts::document(QStringLiteral("Council minutes"), QStringLiteral("Page 3"), chunkText());
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->embed(chunk));
    state.SetItemsProcessed(state.iterations());
    state.counters["tokens"] = double(embedder()->encoder().tokenizer().encode(NeuralTextEmbedder::encoderText(chunk)).size());
}

} // namespace

BENCHMARK(BM_SgemmPeak)->Iterations(1);
BENCHMARK(BM_PackedMultiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFiveWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chunk1900Characters)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
