// The floor the worker's math is measured against: OpenBLAS sgemm at the
// sentence encoder's shapes (every dense product of its two layers for M
// token rows), on one core and on every core the process may use, as GFLOP/s over the whole mix;
// and at the object detector's shapes (every convolution of a 512×512
// picture as the product of its output pixels by its patches' values by its
// output channels), likewise.
// OpenBLAS picks its kernel by the core type it detects or is told
// (OPENBLAS_CORETYPE); the other benchmarks run this program once per core
// type worth trying (SgemmFloor.h) and keep the best figure.
// Printed per row count: GFLOPs (wall) and GFLOPs_per_busy_core (per second
// of the process's processor time).
#include "SgemmFloor.h"

#include "Platform/ProcessorCount.h"

#include <benchmark/benchmark.h>
#include <cblas.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

extern "C" void openblas_set_num_threads(int);

namespace {

struct Shape {
    int k, n;
};
// qkv, output, widen, up, down of the first layer (256 wide), then of the second (512).
constexpr Shape encoderShapes[] = {{256, 768}, {256, 256}, {256, 512}, {512, 1536}, {1536, 512},
                                   {512, 1536}, {512, 512}, {512, 1536}, {1536, 512}};

void EncoderShapes(benchmark::State& state) {
    const int m = int(state.range(0));
    const int threads = state.range(1) == 0 ? 1 : int(ProcessorCount::usable());
    openblas_set_num_threads(threads);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> a(size_t(m) * 1536), b(size_t(1536) * 1536), c(size_t(m) * 1536);
    for (float& x : a) x = value(random);
    for (float& x : b) x = value(random);
    double flops = 0;
    for (const Shape& shape : encoderShapes) flops += 2.0 * m * shape.k * shape.n;
    const BusyClock clock;
    for (auto _ : state) {
        for (const Shape& shape : encoderShapes)
            cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, shape.n, shape.k, 1.0f, a.data(), shape.k, b.data(), shape.n, 0.0f,
                        c.data(), shape.n);
        benchmark::DoNotOptimize(c.data());
    }
    const double total = flops * double(state.iterations());
    state.counters["GFLOPs"] = total / clock.wallSeconds() / 1e9;
    // Per second of processor time: what each busy core achieved (for one
    // thread, the core's rate whatever else the machine runs).
    state.counters["GFLOPs_per_busy_core"] = total / clock.busySeconds() / 1e9;
    state.counters["threads"] = threads;
    state.counters["rows"] = m;
}
// One window, a pass of eight; on one core, then on all of them.
BENCHMARK(EncoderShapes)->Args({128, 0})->Args({1024, 0})->Args({1024, 1})->Args({4096, 1})->UseRealTime()->MinTime(0.5)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// The detector's products for one 512×512 picture: output pixels × values
// per patch (kernel rows × kernel columns × input channels) × output
// channels. A layer whose product has the same inner and outer widths as
// another's is given with it as one taller product (no easier for the
// library than the two apart). The depthwise filters are no products and are
// left out.
struct Product {
    int m, k, n;
};
constexpr Product detectorProducts[] = {
    {65536, 27, 16}, {65536, 16, 16}, {65536, 16, 64}, {16384, 64, 24}, {32768, 24, 72}, {16384, 72, 24}, {16384, 72, 18},
    {16384, 18, 64}, {4096, 72, 32},  {8192, 32, 96},  {8192, 96, 32},  {4096, 96, 24},  {4096, 24, 96},  {4096, 32, 192},
    {9216, 192, 64}, {1024, 64, 160}, {1024, 160, 64}, {2048, 64, 144}, {2048, 144, 64}, {1024, 64, 384}, {1024, 384, 88},
    {2048, 88, 528}, {1024, 528, 88}, {1024, 88, 22},  {1024, 22, 128}, {256, 528, 120}, {512, 120, 720}, {512, 720, 120},
    {256, 120, 480}, {512, 480, 128}, {2048, 256, 96}, {16384, 128, 80}, {16384, 128, 4},
    // The squeeze-and-excite products of one pixel.
    {1, 72, 24}, {1, 24, 72}, {2, 96, 24}, {2, 24, 96}, {1, 384, 96}, {1, 96, 384}, {2, 528, 136}, {2, 136, 528}, {2, 720, 184},
    {2, 184, 720}, {1, 128, 32}, {1, 32, 128}};

// One picture's products with their own matrices.
struct Picture {
    std::vector<float> a, b, c;
    explicit Picture(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        size_t largestA = 0, largestB = 0, largestC = 0;
        for (const Product& p : detectorProducts) {
            largestA = std::max(largestA, size_t(p.m) * size_t(p.k));
            largestB = std::max(largestB, size_t(p.k) * size_t(p.n));
            largestC = std::max(largestC, size_t(p.m) * size_t(p.n));
        }
        a.resize(largestA), b.resize(largestB), c.resize(largestC);
        for (float& x : a) x = value(random);
        for (float& x : b) x = value(random);
    }
    void multiply() {
        for (const Product& p : detectorProducts)
            cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, p.m, p.n, p.k, 1.0f, a.data(), p.k, b.data(), p.n, 0.0f, c.data(), p.n);
        benchmark::DoNotOptimize(c.data());
    }
};

// Argument 0: one picture on one core; 1: on all of them, the library's
// threads splitting each product; 2: every core its own picture at once
// (the library on one thread in each), as the detector's pool runs, so the
// cores share their caches and memory as the detector's do.
void DetectorShapes(benchmark::State& state) {
    const bool each = state.range(0) == 2;
    const int threads = state.range(0) == 0 ? 1 : int(ProcessorCount::usable());
    openblas_set_num_threads(each ? 1 : threads);
    double flops = 0;
    for (const Product& p : detectorProducts) flops += 2.0 * p.m * p.k * p.n;
    std::vector<Picture> pictures;
    for (int t = 0; t < (each ? threads : 1); ++t) pictures.emplace_back(unsigned(5 + t));
    const BusyClock clock;
    for (auto _ : state) {
        if (!each) {
            pictures[0].multiply();
            continue;
        }
        std::vector<std::thread> workers;
        for (Picture& picture : pictures) workers.emplace_back([&picture] { picture.multiply(); });
        for (std::thread& worker : workers) worker.join();
    }
    const double total = flops * double(pictures.size()) * double(state.iterations());
    state.counters["GFLOPs"] = total / clock.wallSeconds() / 1e9;
    state.counters["GFLOPs_per_busy_core"] = total / clock.busySeconds() / 1e9;
    state.counters["threads"] = threads;
    // Never zero: a counter that is zero in every repetition has no
    // coefficient of variation, and the NaN printed for it spoils the JSON.
    state.counters["pictures_at_once"] = double(pictures.size());
}
BENCHMARK(DetectorShapes)->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->MinTime(0.5)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
