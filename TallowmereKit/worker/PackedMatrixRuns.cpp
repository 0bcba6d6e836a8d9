// PackedMatrix's product for rows read in runs (a convolution's patches where
// they lie in the picture) and for short rows: with K of 16 to 32 a block of
// 6 rows by one panel is only a few dozen multiply-adds per call, so here a
// block of rows meets every panel inside one call, its rows staying in the
// first-level cache. Each output value is the same sum as the other kernels
// make: the products in increasing K, each fused, then the bias, then the
// activation.
#include "PackedMatrix.h"
#include "PanelEndAvx2.h"

#include "Platform/Error.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int W = PackedMatrix::panelWidth;

#if defined(__x86_64__)
#define TALLOWMERE_RUN_ROWS(X) X(0) X(1) X(2) X(3) X(4) X(5)

// R rows (first at `offset` into each run) by one panel. `Half`: only the
// panel's first 8 columns are kept. A panel cut short is stored through a
// block on the stack and copied, as the one-panel kernel does.
template <int R, bool Half>
__attribute__((target("avx2,fma"), always_inline)) inline void panelRuns(const float* const* starts, int runs, int run, size_t offset,
                                                                        size_t step, const float* b, size_t ldb, float* out, size_t ldo,
                                                                        const float* bias, bool relu, int columns) {
    static_assert(R >= 1 && R <= 6);
    const __m256 zero = _mm256_setzero_ps();
#define DECLARE(i) __m256 c##i##0 = zero, c##i##1 = zero;
    TALLOWMERE_RUN_ROWS(DECLARE)
#undef DECLARE
    for (int j = 0; j < runs; ++j) {
        const float* a = starts[j] + offset;
#define POINTER(i) const float* a##i = a + (R > i ? size_t(i) * step : 0);
        TALLOWMERE_RUN_ROWS(POINTER)
#undef POINTER
        for (int p = 0; p < run; ++p, b += ldb) {
            const __m256 b0 = _mm256_loadu_ps(b);
            const __m256 b1 = Half ? zero : _mm256_loadu_ps(b + 8);
#define STEP(i)                                                                                                                 \
    if constexpr (R > i) {                                                                                                      \
        const __m256 x = _mm256_broadcast_ss(a##i + p);                                                                         \
        c##i##0 = _mm256_fmadd_ps(x, b0, c##i##0);                                                                              \
        if constexpr (!Half) c##i##1 = _mm256_fmadd_ps(x, b1, c##i##1);                                                         \
    }
            TALLOWMERE_RUN_ROWS(STEP)
#undef STEP
        }
    }
    const PanelEndAvx2::End end = PanelEndAvx2::prepare<Half>(bias, relu, columns);
#define STORE(i)                                                                                                                \
    if constexpr (R > i) PanelEndAvx2::store<Half>(end, c##i##0, c##i##1, out + size_t(i) * ldo);
    TALLOWMERE_RUN_ROWS(STORE)
#undef STORE
}
#undef TALLOWMERE_RUN_ROWS

// 12 rows by the first 8 columns of a panel (a last panel of 8 or fewer):
// one multiply-add per row and panel row, so 6 rows would leave the
// multiply-add units waiting on each sum's previous step; 12 sums keep them
// busy. The same sums as panelRuns<R, true>.
#define TALLOWMERE_HALF_ROWS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11)
__attribute__((target("avx2,fma"))) void halfPanelRuns12(const float* const* starts, int runs, int run, size_t offset, size_t step,
                                                         const float* b, size_t ldb, float* out, size_t ldo, const float* bias, bool relu,
                                                         int columns) {
    const __m256 zero = _mm256_setzero_ps();
#define DECLARE(i) __m256 c##i = zero;
    TALLOWMERE_HALF_ROWS(DECLARE)
#undef DECLARE
    for (int j = 0; j < runs; ++j) {
        const float* a = starts[j] + offset;
        const float* a6 = a + 6 * step;
        for (int p = 0; p < run; ++p, b += ldb) {
            const __m256 b0 = _mm256_loadu_ps(b);
#define STEP(i) c##i = _mm256_fmadd_ps(_mm256_broadcast_ss((i < 6 ? a : a6) + size_t(i % 6) * step + p), b0, c##i);
            TALLOWMERE_HALF_ROWS(STEP)
#undef STEP
        }
    }
    const PanelEndAvx2::End end = PanelEndAvx2::prepare<true>(bias, relu, columns);
#define STORE(i) PanelEndAvx2::store<true>(end, c##i, zero, out + size_t(i) * ldo);
    TALLOWMERE_HALF_ROWS(STORE)
#undef STORE
}
#undef TALLOWMERE_HALF_ROWS

// A block of R rows by panels [first, end).
struct Panels {
    const float* const* starts;
    int runs;
    int run;
    size_t step;
    const float* panels; // the first panel; panel i starts i·panelDistance floats on
    size_t panelDistance;
    size_t ldb;
    int cols;
    float* out;
    size_t ldo;
    const float* bias;
    bool relu;
};

template <int R>
__attribute__((target("avx2,fma"))) void blockRuns(const Panels& p, int row, int first, int end) {
    float* out = p.out + size_t(row) * p.ldo;
    for (int index = first; index < end; ++index) {
        const int columns = std::min(p.cols - index * W, W);
        const float* bias = p.bias ? p.bias + size_t(index) * W : nullptr;
        float* to = out + size_t(index) * W;
        const float* b = p.panels + size_t(index) * p.panelDistance;
        if (columns <= 8)
            panelRuns<R, true>(p.starts, p.runs, p.run, size_t(row) * p.step, p.step, b, p.ldb, to, p.ldo, bias, p.relu, columns);
        else
            panelRuns<R, false>(p.starts, p.runs, p.run, size_t(row) * p.step, p.step, b, p.ldb, to, p.ldo, bias, p.relu, columns);
    }
}
#endif

} // namespace

void PackedMatrix::multiplyRunsAvx2(const float* const* starts, int runs, size_t step, int rowBegin, int rowEnd, int panelBegin,
                                    int panelEnd, float* out, size_t outStride, const float* bias, bool relu) const {
#if defined(__x86_64__)
    const size_t panelDistance = m_source ? size_t(W) : size_t(m_rows) * W;
    const Panels p{starts, runs, m_rows / runs, step, panel(0), panelDistance, panelStride(), m_cols, out, outStride, bias, relu};
    int row = rowBegin;
    // A last panel of 8 or fewer columns: 12 rows at a time through it.
    const bool halfLast = panelBegin < panelEnd && panelEnd == (m_cols + W - 1) / W && m_cols - (panelEnd - 1) * W <= 8;
    if (halfLast) {
        const int last = panelEnd - 1;
        const float* b = p.panels + size_t(last) * p.panelDistance;
        const float* lastBias = bias ? bias + size_t(last) * W : nullptr;
        for (; row + 12 <= rowEnd; row += 12) {
            blockRuns<6>(p, row, panelBegin, last);
            blockRuns<6>(p, row + 6, panelBegin, last);
            halfPanelRuns12(starts, runs, p.run, size_t(row) * step, step, b, p.ldb, out + size_t(row) * outStride + size_t(last) * W,
                            outStride, lastBias, relu, m_cols - last * W);
        }
    }
    // Rows left over as 6 and 2 go as 4 and 4: 2 rows' 4 sums would leave
    // the multiply-add units waiting on each sum's previous step.
    for (; row + 6 <= rowEnd && rowEnd - row != 8; row += 6) blockRuns<6>(p, row, panelBegin, panelEnd);
    if (rowEnd - row == 8) {
        blockRuns<4>(p, row, panelBegin, panelEnd);
        row += 4;
    }
    switch (rowEnd - row) {
    case 5: blockRuns<5>(p, row, panelBegin, panelEnd); break;
    case 4: blockRuns<4>(p, row, panelBegin, panelEnd); break;
    case 3: blockRuns<3>(p, row, panelBegin, panelEnd); break;
    case 2: blockRuns<2>(p, row, panelBegin, panelEnd); break;
    case 1: blockRuns<1>(p, row, panelBegin, panelEnd); break;
    default: break;
    }
#else
    (void)starts, (void)runs, (void)step, (void)rowBegin, (void)rowEnd, (void)panelBegin, (void)panelEnd, (void)out, (void)outStride,
        (void)bias, (void)relu;
#endif
}

void PackedMatrix::multiplyRuns(const float* const* starts, int runs, size_t step, int m, float* out, size_t outStride, const float* bias,
                                Activation activation) const {
    if (m <= 0) return;
    if (runs <= 0 || m_rows % runs != 0)
        throw TallowmereError(QStringLiteral("%1 rows can't be read in %2 runs").arg(m_rows).arg(runs));
    const int panels = (m_cols + W - 1) / W;
    if (kernels() == Kernels::avx2) {
        multiplyRunsAvx2(starts, runs, step, 0, m, 0, panels, out, outStride, bias, activation == Activation::relu);
        return;
    }
    // Other kernels: the rows copied out, some at a time.
    const int run = m_rows / runs;
    constexpr int chunk = 64;
    std::vector<float> rows(size_t(std::min(m, chunk)) * size_t(m_rows));
    for (int first = 0; first < m; first += chunk) {
        const int count = std::min(chunk, m - first);
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < runs; ++j)
                std::memcpy(rows.data() + size_t(i) * size_t(m_rows) + size_t(j) * size_t(run), starts[j] + size_t(first + i) * step,
                            size_t(run) * sizeof(float));
        multiply(rows.data(), size_t(m_rows), count, out + size_t(first) * outStride, outStride, bias, activation);
    }
}
