// Costs of the look-alike scan's picture model against OpenBLAS sgemm's
// one-core rate measured in the same run (SgemmFloor): the packed multiply
// alone at the model's shapes (a picture's 257 tokens through its products),
// one picture through the whole forward pass on one core, and one feature
// print as indexing makes it (the picture's three turns, its colour grid)
// on one core.
// Printed: ms per picture, GFLOPs_per_busy_core (per second of processor
// time) and of_floor (its ratio to the one-core floor).
#include "SgemmFloor.h"

#include "extract/PictureFeaturePrinter.h"
#include "worker/Dinov2Encoder.h"
#include "worker/ModelFolders.h"
#include "worker/PackedMatrix.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

QString folder() { return ModelFolders::buildTreeFolder(PictureFeaturePrinter::folderName); }

const Dinov2Encoder* encoder() {
    static const std::unique_ptr<Dinov2Encoder> instance = []() -> std::unique_ptr<Dinov2Encoder> {
        try {
            return std::make_unique<Dinov2Encoder>(folder());
        } catch (const std::exception&) {
            return nullptr;
        }
    }();
    return instance.get();
}

std::vector<float> randomFloats(size_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& x : values) x = value(random);
    return values;
}

std::vector<std::uint8_t> pictureBytes() {
    std::vector<std::uint8_t> rgb(Dinov2Encoder::inputBytes);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t((i * 131) % 251);
    return rgb;
}

void report(benchmark::State& state, double flops, const BusyClock& clock) {
    const double busySeconds = clock.busySeconds();
    const SgemmFloor& floor = SgemmFloor::measured();
    const double perBusyCore = flops * double(state.iterations()) / busySeconds / 1e9;
    state.counters["GFLOPs_per_busy_core"] = perBusyCore;
    if (floor.oneCoreGflops > 0) state.counters["of_floor"] = perBusyCore / floor.oneCoreGflops;
    state.counters["floor_GFLOPs"] = floor.oneCoreGflops;
}

// A picture's products: 256 patches × 588 values × 384 (the patch
// embedding), then 257 tokens × 384 × 1152 (queries, keys and values), × 384
// × 384 (the attention's output), × 384 × 1536 and × 1536 × 384 (the
// feed-forward block), with the machine's best kernel.
void BM_Dinov2Products(benchmark::State& state) {
    const int m = int(state.range(0)), k = int(state.range(1)), n = int(state.range(2));
    const auto a = randomFloats(size_t(m) * k);
    const auto b = randomFloats(size_t(k) * n);
    const PackedMatrix matrix(b.data(), k, n);
    std::vector<float> c(size_t(m) * n);
    const BusyClock clock;
    for (auto _ : state) {
        matrix.multiply(a.data(), size_t(k), m, c.data(), size_t(n));
        benchmark::DoNotOptimize(c.data());
    }
    report(state, 2.0 * m * k * n, clock);
    state.SetLabel(PackedMatrix::name(PackedMatrix::kernels()));
}

// One picture through the forward pass on one core: its products' rate
// (the attention's own products counted too) against the floor.
void BM_Dinov2Picture(benchmark::State& state) {
    if (!encoder()) return state.SkipWithError("no DINOv2 model: run scripts/fetch-models.sh");
    const auto rgb = pictureBytes();
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(encoder()->encode(rgb));
    state.SetItemsProcessed(state.iterations());
    report(state, encoder()->productFlops() + encoder()->attentionFlops(), clock);
    state.counters["GFLOP_per_picture"] = (encoder()->productFlops() + encoder()->attentionFlops()) / 1e9;
}

// A feature print as indexing makes it, from a decoded 1,024 × 768 picture.
void BM_FeaturePrintOfPicture(benchmark::State& state) {
    static const PictureFeaturePrinter printer(folder());
    static const std::string why = printer.error().toStdString();
    if (!printer.available()) return state.SkipWithError(why.c_str());
    QImage picture(1024, 768, QImage::Format_RGB32);
    picture.fill(QColor(120, 170, 220));
    QPainter painter(&picture);
    painter.setBrush(QColor(200, 80, 40));
    painter.drawEllipse(200, 150, 400, 300);
    painter.end();
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(printer.printOf(picture));
    state.SetItemsProcessed(state.iterations());
    if (encoder()) report(state, PictureFeaturePrint::turns * (encoder()->productFlops() + encoder()->attentionFlops()), clock);
}

} // namespace

BENCHMARK(BM_Dinov2Products)
    ->Args({256, 588, 384})
    ->Args({257, 384, 1152})
    ->Args({257, 384, 384})
    ->Args({257, 384, 1536})
    ->Args({257, 1536, 384})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dinov2Picture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeaturePrintOfPicture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
