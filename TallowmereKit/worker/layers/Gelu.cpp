/*
 * Applies GELU in place to the rows of a matrix. geluOf() holds the arithmetic once for every
 * vector width, geluRows() walks the rows with it, and thin wrappers build that walk for each
 * instruction set. gelu() picks a wrapper by PackedMatrix::kernels() and hands it ranges of rows.
 */
#include "Gelu.h"

#include "RowRanges.h"
#include "worker/PackedMatrix.h"

namespace {

template <typename V>
inline __attribute__((always_inline)) V geluOf(V x) {
    const V half = x * 0.5f;
    V t = x * 0.70710678118654752f;
    // The clamp works lane by lane, and V{} + 4.0f spreads the limit over a whole vector for it.
    // `half` keeps the unclamped x, so x = 6 gives t = 4 and about 3 · (1 + 1) = 6. A NaN fails
    // both comparisons and passes through.
    t = t > 4.0f ? V{} + 4.0f : t;
    t = t < -4.0f ? V{} - 4.0f : t;
    const V t2 = t * t;
    V p = t2 * -2.72614225801306e-10f + 2.77068142495902e-08f;
    p = p * t2 + -2.10102402082508e-06f;
    p = p * t2 + -5.69250639462346e-05f;
    p = p * t2 + -7.34990630326855e-04f;
    p = p * t2 + -2.95459980854025e-03f;
    p = p * t2 + -1.60960333262415e-02f;
    p = p * t;
    // All of q's coefficients are negative and t2 is not, so q stays below zero and the division
    // never meets a zero.
    V q = t2 * -1.45660718464996e-05f + -2.13374055278905e-04f;
    q = q * t2 + -1.68282697438203e-03f;
    q = q * t2 + -7.37332916720468e-03f;
    q = q * t2 + -1.42647390514189e-02f;
    return half * (p / q + 1.0f);
}

using Lanes = float __attribute__((vector_size(64)));
using LanesInMemory = float __attribute__((vector_size(64), aligned(4), may_alias));
using HalfLanes = float __attribute__((vector_size(32)));
using HalfLanesInMemory = float __attribute__((vector_size(32), aligned(4), may_alias));
using One = float __attribute__((vector_size(4)));

// A lane at a time within vectors of V (sixteen lanes, or eight in the AVX2
// build, whose registers hold eight: GCC splits sixteen there through the
// stack), then the row's last values one by one through the very same
// operations; every lane's steps are the same, so the same bits.
template <typename V, typename VInMemory>
inline __attribute__((always_inline)) void geluRows(float* values, int begin, int end, int width, size_t stride) {
    constexpr int lanes = int(sizeof(V) / sizeof(float));
    // With a width of 20, sixteen values go through whole vectors and the last four singly; values
    // between `width` and `stride` are not touched.
    const int whole = width / lanes * lanes;
    for (int r = begin; r < end; ++r) {
        float* row = values + size_t(r) * stride;
        for (int c = 0; c < whole; c += lanes) {
            VInMemory& at = *reinterpret_cast<VInMemory*>(row + c);
            at = geluOf<V>(at);
        }
        for (int c = whole; c < width; ++c) row[c] = geluOf<One>(One{row[c]})[0];
    }
}

void geluRowsPlain(float* values, int begin, int end, int width, size_t stride) {
    geluRows<Lanes, LanesInMemory>(values, begin, end, width, stride);
}

#if defined(__x86_64__)
// geluRows() is always inlined, so it is built for this wrapper's target. The wrapper must run
// only where the machine has these instructions, which the switch in gelu() decides.
__attribute__((target("avx2"))) void geluRowsAvx2(float* values, int begin, int end, int width, size_t stride) {
    geluRows<HalfLanes, HalfLanesInMemory>(values, begin, end, width, stride);
}

__attribute__((target("avx512f"))) void geluRowsAvx512(float* values, int begin, int end, int width, size_t stride) {
    geluRows<Lanes, LanesInMemory>(values, begin, end, width, stride);
}
#endif

} // namespace

namespace Layers {

void gelu(float* values, int n, int width, size_t stride, const ParallelRun& parallel) {
    auto rows = geluRowsPlain;
#if defined(__x86_64__)
    switch (PackedMatrix::kernels()) {
    case PackedMatrix::Kernels::avx512: rows = geluRowsAvx512; break;
    case PackedMatrix::Kernels::avx2: rows = geluRowsAvx2; break;
    case PackedMatrix::Kernels::plain: break;
    }
#endif
    forRowRanges(parallel, n, [&](int begin, int end) { rows(values, begin, end, width, stride); });
}

float gelu(float x) { return geluOf<One>(One{x})[0]; }

} // namespace Layers
