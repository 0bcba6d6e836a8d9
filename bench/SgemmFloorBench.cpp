// The floor the worker's math is measured against: OpenBLAS sgemm at the
// sentence encoder's shapes (every dense product of its two layers for M
// token rows), on one core and on every core the process may use, as GFLOP/s over the whole mix.
// (The object detector's benchmark calls OpenBLAS itself, at its own shapes.)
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

} // namespace

BENCHMARK_MAIN();
