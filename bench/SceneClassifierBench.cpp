// Costs of the worker's scene classifier (ViT-Base/16, one 224×224 picture:
// 197 tokens through 12 layers 768 wide) on one core, against OpenBLAS sgemm
// on one core at the network's own products, measured in the same run: each
// product (197 rows by 768×2304, 768×768, 768×3072, 3072×768, the patches'
// 768×768 and the classifier's one row by 768×1000) through the packed
// multiply and through cblas_sgemm, then the whole picture (the scaling to
// 224×224, the forward pass, the softmax). Also the floor of the encoder's
// benchmark (SgemmFloor, OpenBLAS's best core type at the encoder's shapes),
// so the figures compare with the other models'.
// Printed: ms per picture, GFLOPs_per_busy_core and of_floor (the ratio to
// OpenBLAS at the same shapes on one core); for the picture also
// of_encoder_floor.
#include "SgemmFloor.h"

#include "worker/PackedMatrix.h"
#include "worker/SceneClassifier.h"

#include <QCoreApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <memory>
#include <random>

namespace {

const SceneClassifier* classifier() {
    static const std::unique_ptr<SceneClassifier> instance = []() -> std::unique_ptr<SceneClassifier> {
        const auto folder = SceneClassifier::locate();
        return folder ? std::make_unique<SceneClassifier>(*folder) : nullptr;
    }();
    return instance.get();
}

struct Product {
    int m, k, n, perPicture;
};
// One picture's products: per layer the fused queries, keys and values, the
// attention's output, the feed-forward block's way up and down (12 layers);
// the patch embedding and the classifier once.
constexpr Product products[] = {{197, 768, 2304, 12}, {197, 768, 768, 12}, {197, 768, 3072, 12},
                                {197, 3072, 768, 12}, {196, 768, 768, 1},  {1, 768, 1000, 1}};

std::vector<float> randomFloats(size_t count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& x : values) x = value(random);
    return values;
}

double productFlops() {
    double flops = 0;
    for (const Product& p : products) flops += 2.0 * p.m * p.k * p.n * p.perPicture;
    return flops;
}

// OpenBLAS on one thread over one picture's products, per busy core.
double openBlasOneCore() {
    static const double rate = [] {
        openblas_set_num_threads(1);
        std::vector<std::vector<float>> a, b, c;
        for (const Product& p : products) {
            a.push_back(randomFloats(size_t(p.m) * p.k));
            b.push_back(randomFloats(size_t(p.k) * p.n));
            c.emplace_back(size_t(p.m) * p.n);
        }
        double best = 0;
        for (int round = 0; round < 5; ++round) {
            const BusyClock clock;
            for (size_t i = 0; i < std::size(products); ++i)
                for (int r = 0; r < products[i].perPicture; ++r)
                    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, products[i].m, products[i].n, products[i].k, 1.0f, a[i].data(),
                                products[i].k, b[i].data(), products[i].n, 0.0f, c[i].data(), products[i].n);
            best = std::max(best, productFlops() / clock.busySeconds() / 1e9);
        }
        return best;
    }();
    return rate;
}

void BM_OpenBlasOneCore(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(openBlasOneCore());
    state.counters["GFLOPs_per_busy_core"] = openBlasOneCore();
    state.SetLabel(openblas_get_corename());
}

// One picture's products through the packed multiply, one core.
void BM_PackedProducts(benchmark::State& state) {
    std::vector<std::vector<float>> a, c;
    std::vector<PackedMatrix> b;
    for (const Product& p : products) {
        a.push_back(randomFloats(size_t(p.m) * p.k));
        const auto weights = randomFloats(size_t(p.k) * p.n);
        b.emplace_back(weights.data(), p.k, p.n);
        c.emplace_back(size_t(p.m) * p.n);
    }
    const BusyClock clock;
    for (auto _ : state) {
        for (size_t i = 0; i < std::size(products); ++i)
            for (int r = 0; r < products[i].perPicture; ++r)
                b[i].multiply(a[i].data(), size_t(products[i].k), products[i].m, c[i].data(), size_t(products[i].n));
        benchmark::DoNotOptimize(c.front().data());
    }
    const double rate = productFlops() * double(state.iterations()) / clock.busySeconds() / 1e9;
    state.counters["GFLOPs_per_busy_core"] = rate;
    state.counters["of_floor"] = rate / openBlasOneCore();
    state.SetLabel(PackedMatrix::name(PackedMatrix::kernels()));
}

// A whole picture on one core: scaled to the input, the forward pass, the
// scenes above the floor.
void BM_Picture(benchmark::State& state) {
    if (!classifier()) return state.SkipWithError("no scene classifier: run scripts/fetch-models.sh");
    QImage picture(640, 480, QImage::Format_RGB32);
    const auto noise = randomFloats(size_t(640) * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int v = int(128 + 100 * noise[size_t(y) * 640 + size_t(x)]);
            picture.setPixel(x, y, qRgb(v, (v + 2 * x) & 255, (v + y) & 255));
        }
    const BusyClock clock;
    for (auto _ : state) benchmark::DoNotOptimize(classifier()->classify(picture));
    const double seconds = clock.busySeconds() / double(state.iterations());
    const double rate = classifier()->network().flops() / seconds / 1e9;
    state.counters["ms_per_picture"] = seconds * 1e3;
    state.counters["GFLOPs_per_busy_core"] = rate;
    state.counters["of_floor"] = rate / openBlasOneCore();
    const SgemmFloor& floor = SgemmFloor::measured();
    if (floor.oneCoreGflops > 0) state.counters["of_encoder_floor"] = rate / floor.oneCoreGflops;
    state.counters["GFLOP_per_picture"] = classifier()->network().flops() / 1e9;
}

} // namespace

BENCHMARK(BM_OpenBlasOneCore)->Iterations(1);
BENCHMARK(BM_PackedProducts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Picture)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
