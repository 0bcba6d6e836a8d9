// Costs of the worker's sentence encoder against OpenBLAS sgemm's best rate
// at the encoder's shapes, measured in the same run (SgemmFloor): the packed
// multiply alone with each kernel the machine has, one 128-token window on
// one core, a batch of 64 windows on one core and on every core (the
// worker's way: the windows stacked, each multiply split over the pool),
// then the latency of a 5-word query through the whole text path and one
// 1,900-character chunk.
// Printed: GFLOPs_per_busy_core (per second of processor time) and of_floor
// (its ratio to the one-core floor), and for every core GFLOPs_wall,
// of_all_core_floor and busy_cores.
#include "SgemmFloor.h"

#include "index/Model.h"
#include "index/ScanPool.h"
#include "worker/NeuralTextEmbedder.h"
#include "worker/PackedMatrix.h"
#include "worker/TextModelFiles.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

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

std::vector<float> randomFloats(size_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& x : values) x = value(random);
    return values;
}

// Full windows of made-up pieces.
std::vector<std::vector<int32_t>> windows(int count) {
    std::vector<std::vector<int32_t>> all(size_t(count), std::vector<int32_t>(SentenceEncoder::windowPieces));
    for (size_t w = 0; w < all.size(); ++w)
        for (size_t i = 0; i < all[w].size(); ++i) all[w][i] = int32_t(1000 + (i * 37 + w * 101) % 28000);
    return all;
}

const ParallelRun& pool() {
    static const ParallelRun run(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    return run;
}

// GFLOPs per busy core (per second of processor time) and its ratio to the
// one-core floor; with every core, also the wall rate, its ratio to the
// all-core floor and the cores kept busy on average.
void report(benchmark::State& state, double flops, const BusyClock& clock, bool allCores) {
    const double total = flops * double(state.iterations());
    // Read before the floor, which is measured on first use.
    const double busySeconds = clock.busySeconds(), wallSeconds = clock.wallSeconds();
    const SgemmFloor& floor = SgemmFloor::measured();
    const double perBusyCore = total / busySeconds / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (floor.oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / floor.oneCoreGflops;
    if (!allCores) return;
    const double wall = total / wallSeconds / 1e9;
    state.counters["GFLOPs_wall"] = wall;
    state.counters["busy_cores"] = busySeconds / wallSeconds;
    if (floor.allCoresGflops > 0) state.counters["of_all_core_floor"] = wall / floor.allCoresGflops;
}

void BM_SgemmFloor(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SgemmFloor::measured());
    const SgemmFloor& floor = SgemmFloor::measured();
    if (floor.oneCoreGflops <= 0) return state.SkipWithError("bench_SgemmFloor gave no figures");
    state.counters["one_core_GFLOPs"] = floor.oneCoreGflops;
    state.counters["all_cores_GFLOPs"] = floor.allCoresGflops;
    state.counters["all_cores_per_busy_core"] = floor.allCoresPerBusyCore;
    state.SetLabel(("one core " + floor.oneCoreType + ", all cores " + floor.allCoresType).toStdString());
}

// 128×256×1024 (a window through a 256-wide layer) and 128×512×1536 (the
// feed-forward layer), and the encoder's other products of a window, per
// kernel (AVX2 and AVX-512): 256×768 (the first layer's queries, keys and
// values), 256×512 (its output and widened residual), 512×512 (the second
// layer's output) and 1536×512 (both feed-forward layers' way down).
void BM_PackedMultiply(benchmark::State& state) {
    const auto kernels = PackedMatrix::Kernels(state.range(0));
    const int m = 128, k = int(state.range(1)), n = int(state.range(2));
    if (int(kernels) > int(PackedMatrix::kernels())) return state.SkipWithError("the processor lacks these instructions");
    const auto a = randomFloats(size_t(m) * k);
    const auto b = randomFloats(size_t(k) * n);
    const PackedMatrix matrix(b.data(), k, n);
    std::vector<float> c(size_t(m) * n);
    PackedMatrix::setKernelLimitForTesting(kernels);
    const BusyClock clock;
    for (auto _ : state) {
        matrix.multiply(a.data(), size_t(k), m, c.data(), size_t(n));
        benchmark::DoNotOptimize(c.data());
    }
    PackedMatrix::setKernelLimitForTesting(PackedMatrix::Kernels::avx512);
    report(state, 2.0 * m * k * n, clock, false);
    state.SetLabel(PackedMatrix::name(kernels));
}

void BM_EncoderWindow(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-models.sh");
    const auto ids = windows(1).front();
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->encoder().encode(ids));
    state.SetItemsProcessed(state.iterations()); // windows per second on this core
    report(state, embedder()->encoder().flops(SentenceEncoder::maxTokens), clock, false);
}

// A batch of windows stacked, on one core (threads 0) or every core.
void BM_EncoderBatch(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-models.sh");
    const int count = int(state.range(0));
    const bool allCores = state.range(1) != 0;
    const auto all = windows(count);
    const std::vector<std::span<const int32_t>> spans(all.begin(), all.end());
    const ParallelRun serial;
    const ParallelRun& parallel = allCores ? pool() : serial;
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->encoder().encodeMany(spans, parallel));
    state.SetItemsProcessed(state.iterations() * count);
    report(state, count * embedder()->encoder().flops(SentenceEncoder::maxTokens), clock, allCores);
}

void BM_QueryFiveWords(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-models.sh");
    const QString query = Prompts::query(QStringLiteral("red leather boots for winter"));
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->embed(query));
    state.SetItemsProcessed(state.iterations());
}

void BM_Chunk1900Characters(benchmark::State& state) {
    if (!embedder()) return state.SkipWithError("no sentence encoder: run scripts/fetch-models.sh");
    const QString chunk = Prompts::document(QStringLiteral("Council minutes"), QStringLiteral("Page 3"), chunkText());
    for (auto _ : state) benchmark::DoNotOptimize(embedder()->embed(chunk));
    state.SetItemsProcessed(state.iterations());
    state.counters["tokens"] = double(embedder()->encoder().tokenizer().encode(NeuralTextEmbedder::encoderText(chunk)).size());
}

} // namespace

BENCHMARK(BM_SgemmFloor)->Iterations(1);
BENCHMARK(BM_PackedMultiply)
    ->ArgsProduct({{int(PackedMatrix::Kernels::avx2), int(PackedMatrix::Kernels::avx512)}, {256}, {1024}})
    ->ArgsProduct({{int(PackedMatrix::Kernels::avx2), int(PackedMatrix::Kernels::avx512)}, {512}, {1536}})
    ->ArgsProduct({{int(PackedMatrix::Kernels::avx2), int(PackedMatrix::Kernels::avx512)}, {256}, {768, 512}})
    ->ArgsProduct({{int(PackedMatrix::Kernels::avx2), int(PackedMatrix::Kernels::avx512)}, {512}, {512}})
    ->ArgsProduct({{int(PackedMatrix::Kernels::avx2), int(PackedMatrix::Kernels::avx512)}, {1536}, {512}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderBatch)->Args({64, 0})->Args({64, 1})->Args({256, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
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
