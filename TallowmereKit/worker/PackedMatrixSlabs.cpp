// PackedMatrix's AVX2 product of stored rows: blocks of 6 rows by one panel,
// the rows in chunks of about 256 KiB of input that stay in the core's own
// cache while every panel passes over them, a deep matrix (the encoder's
// 1,536-wide way down) taken in slabs of its rows so a chunk holds 168 input
// rows whatever the depth, each block's rows of a slab copied side by side
// (one stream for the kernel to read, not six rows a row's length apart),
// and each panel's next slab fetched ahead while the blocks before it are
// computed. Tuned for the encoder's passes of one to
// a few windows per core, with every core running its own: there the weights
// stream from the shared cache or memory, and a panel that arrives only when
// the block asks for it held the multiply-adds back by a sixth. Each output
// value is the same sum as the other kernels make: the products in
// increasing K, each fused (a slab's sums are stored and taken up again
// exactly), then the bias, the activation, the residual.
#include "PackedMatrix.h"
#include "PanelEndAvx2.h"

#include <algorithm>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int W = PackedMatrix::panelWidth;
constexpr int blockRows = 6;

#if defined(__x86_64__)
// One call: a block of rows by one panel over the matrix rows of one slab.
struct Slab {
    const float* a;      // the block's rows of the slab, side by side: step p's R values, then p + 1's

    const float* b;      // the panel's first row of the slab
    size_t ldb;
    int depth;           // rows of the slab
    float* partial;      // the sums of the slabs before, and of this one when it isn't the last
    size_t partialStride;
    float* out;          // the last slab's values
    size_t outStride;
    const float* bias;   // the panel's columns, or null
    bool relu;
    int columns;         // of the panel kept
    const float* residual; // read with outStride, or null
    const float* ahead;  // lines of the next panel to fetch, one per step, or null
    int aheadLines;
};

#define TALLOWMERE_SLAB_ROWS(X) X(0) X(1) X(2) X(3) X(4) X(5)

// R rows by one panel. `Half`: only the panel's first 8 columns are kept (a
// last panel of 8 or fewer), so the other 8 are neither computed nor stored.
// `Resume`: the sums start from the partial ones; `Last`: the values are
// finished and stored, else the sums are stored as they are.
template <int R, bool Half, bool Resume, bool Last>
__attribute__((target("avx2,fma"))) void slabKernel(const Slab& s) {
    static_assert(R >= 1 && R <= blockRows);
    const __m256 zero = _mm256_setzero_ps();
    const float* b = s.b;
    const size_t ldb = s.ldb;
#define DECLARE(i)                                                                                                              \
    __m256 c##i##0 = zero, c##i##1 = zero;                                                                                      \
    if constexpr (Resume && R > i) {                                                                                            \
        c##i##0 = _mm256_loadu_ps(s.partial + size_t(i) * s.partialStride);                                                     \
        if constexpr (!Half) c##i##1 = _mm256_loadu_ps(s.partial + size_t(i) * s.partialStride + 8);                            \
    }                                                                                                                           \
    const float* a##i = s.a + (R > i ? i : 0);
    TALLOWMERE_SLAB_ROWS(DECLARE)
#undef DECLARE
    // The steps that fetch a line of the next panel ahead, then the rest:
    // two loops, so neither tests at every step whether to fetch.
    const int depth = s.depth;
    const int aheadLines = std::min(s.aheadLines, depth);
    const float* ahead = s.ahead;
#define STEP(i)                                                                                                                 \
    if constexpr (R > i) {                                                                                                      \
        const __m256 x = _mm256_broadcast_ss(a##i + size_t(p) * R);                                                             \
        c##i##0 = _mm256_fmadd_ps(x, b0, c##i##0);                                                                              \
        if constexpr (!Half) c##i##1 = _mm256_fmadd_ps(x, b1, c##i##1);                                                         \
    }
    int p = 0;
    for (; p < aheadLines; ++p) {
        const __m256 b0 = _mm256_loadu_ps(b + size_t(p) * ldb);
        const __m256 b1 = Half ? zero : _mm256_loadu_ps(b + size_t(p) * ldb + 8);
        _mm_prefetch(reinterpret_cast<const char*>(ahead + size_t(p) * ldb), _MM_HINT_T0);
        TALLOWMERE_SLAB_ROWS(STEP)
    }
    for (; p < depth; ++p) {
        const __m256 b0 = _mm256_loadu_ps(b + size_t(p) * ldb);
        const __m256 b1 = Half ? zero : _mm256_loadu_ps(b + size_t(p) * ldb + 8);
        TALLOWMERE_SLAB_ROWS(STEP)
    }
#undef STEP
    if constexpr (Last) {
        const PanelEndAvx2::End end = PanelEndAvx2::prepare<Half>(s.bias, s.relu, s.columns);
#define STORE(i)                                                                                                                \
    if constexpr (R > i) PanelEndAvx2::store<Half>(end, c##i##0, c##i##1, s.out + size_t(i) * s.outStride);
        TALLOWMERE_SLAB_ROWS(STORE)
#undef STORE
        if (s.residual)
            for (int r = 0; r < R; ++r) {
                float* to = s.out + size_t(r) * s.outStride;
                const float* from = s.residual + size_t(r) * s.outStride;
                for (int c = 0; c < end.kept; ++c) to[c] = to[c] + from[c];
            }
    } else {
#define STORE(i)                                                                                                                \
    if constexpr (R > i) {                                                                                                      \
        _mm256_storeu_ps(s.partial + size_t(i) * s.partialStride, c##i##0);                                                     \
        if constexpr (!Half) _mm256_storeu_ps(s.partial + size_t(i) * s.partialStride + 8, c##i##1);                            \
    }
        TALLOWMERE_SLAB_ROWS(STORE)
#undef STORE
    }
}
#undef TALLOWMERE_SLAB_ROWS

using SlabKernel = void (*)(const Slab&);

template <bool Half, bool Resume, bool Last, int... Rows>
SlabKernel byRows(int rows, std::integer_sequence<int, Rows...>) {
    SlabKernel chosen = nullptr;
    ((rows == Rows + 1 ? (chosen = slabKernel<Rows + 1, Half, Resume, Last>, 0) : 0), ...);
    return chosen;
}

// R rows of `depth` values (row r at in + r·stride) side by side: the
// values of step p at to + p·R.
template <int R>
void interleave(const float* in, size_t stride, int depth, float* to) {
    for (int p = 0; p < depth; ++p, to += R)
        for (int r = 0; r < R; ++r) to[r] = in[size_t(r) * stride + size_t(p)];
}

template <int... Rows>
void interleaveRows(int rows, const float* in, size_t stride, int depth, float* to, std::integer_sequence<int, Rows...>) {
    ((rows == Rows + 1 ? (interleave<Rows + 1>(in, stride, depth, to), 0) : 0), ...);
}

template <bool Half>
SlabKernel slabKernelFor(int rows, bool resume, bool last) {
    constexpr auto all = std::make_integer_sequence<int, blockRows>();
    if (resume) return last ? byRows<Half, true, true>(rows, all) : byRows<Half, true, false>(rows, all);
    return last ? byRows<Half, false, true>(rows, all) : byRows<Half, false, false>(rows, all);
}
#endif

// The rows of the next block when `left` rows are left: a whole block,
// except that a block and one to three more go as two halves: a block of 1
// to 3 rows has too few sums (2 to 6) to keep the multiply-add units busy
// while each waits on its previous step. The same sums either way.
int nextBlockRows(int left) { return left > blockRows && left < blockRows + 4 ? left / 2 : std::min(blockRows, left); }

} // namespace

void PackedMatrix::multiplySlabsAvx2(const float* in, size_t inStride, int rowBegin, int rowEnd, int panelBegin, int panelEnd, float* out,
                                     size_t outStride, const float* bias, bool relu, const float* residual) const {
#if defined(__x86_64__)
    // A slab's panel rows (24 KiB) stay in the first-level cache while the
    // chunk's blocks pass over them; the chunk's input (168 rows of a slab)
    // in the second. A slab's sums make one round trip through memory per
    // 384 steps, against 168 rows of panel each chunk no longer fetches.
    constexpr int slabDepth = 384;
    constexpr int chunkBytes = 256 * 1024;
    // Lines of the next panel each block fetches ahead, at least: spread
    // over the chunk's first blocks, so the fetches never pile up in one.
    // Only for chunks of a few blocks or more: a panel that meets only one
    // or two blocks (a query's few tokens) is streamed at the rate it is
    // read, which the processor's own fetching ahead keeps up with.
    constexpr int leastAheadLines = 48;
    constexpr int leastAheadBlocks = 8;
    const int slabs = (m_rows + slabDepth - 1) / slabDepth;
    const int depth = (m_rows + slabs - 1) / slabs;
    const int chunk = std::max(blockRows, chunkBytes / (depth * int(sizeof(float))) / blockRows * blockRows);
    const size_t ldb = panelStride();
    const int lastColumns = m_cols - (panelEnd - 1) * W;
    // The chunk's rows of a slab, side by side block by block; and the sums
    // of a last panel cut short between its slabs (its columns past the
    // matrix's own are no place to store them). Kept by each thread: they
    // only ever grow.
    thread_local std::vector<float> rows, cutPartial;
    if (rows.size() < size_t(chunk) * size_t(depth)) rows.resize(size_t(chunk) * size_t(depth));
    if (slabs > 1 && lastColumns < W && cutPartial.size() < size_t(chunk) * W) cutPartial.resize(size_t(chunk) * W);
    for (int start = rowBegin; start < rowEnd; start += chunk) {
        const int end = std::min(rowEnd, start + chunk);
        const int blocks = (end - start + blockRows - 1) / blockRows;
        for (int from = 0; from < m_rows; from += depth) {
            const int slabEnd = std::min(m_rows, from + depth);
            const bool resume = from > 0, last = slabEnd == m_rows;
            const int aheadLines = blocks < leastAheadBlocks ? 0 : std::max(leastAheadLines, (slabEnd - from + blocks - 1) / blocks);
            for (int row = start; row < end;) {
                const int count = nextBlockRows(end - row);
                interleaveRows(count, in + size_t(row) * inStride + size_t(from), inStride, slabEnd - from,
                               rows.data() + size_t(row - start) * size_t(depth), std::make_integer_sequence<int, blockRows>());
                row += count;
            }
            for (int index = panelBegin; index < panelEnd; ++index) {
                const int columns = std::min(m_cols - index * W, W);
                const bool cut = columns < W;
                Slab s{};
                s.b = panel(index) + size_t(from) * ldb;
                s.ldb = ldb;
                s.depth = slabEnd - from;
                s.partialStride = cut ? size_t(W) : outStride;
                s.outStride = outStride;
                s.bias = bias ? bias + size_t(index) * W : nullptr;
                s.relu = relu;
                s.columns = columns;
                const float* next = index + 1 < panelEnd ? panel(index + 1) + size_t(from) * ldb : nullptr;
                int fetched = 0;
                for (int row = start; row < end;) {
                    const int count = nextBlockRows(end - row);
                    s.a = rows.data() + size_t(row - start) * size_t(depth);
                    s.out = out + size_t(row) * outStride + size_t(index) * W;
                    s.partial = cut ? cutPartial.data() + size_t(row - start) * W : s.out;
                    s.residual = residual ? residual + size_t(row) * outStride + size_t(index) * W : nullptr;
                    s.aheadLines = next ? std::clamp(s.depth - fetched, 0, aheadLines) : 0;
                    s.ahead = s.aheadLines > 0 ? next + size_t(fetched) * ldb : nullptr;
                    fetched += s.aheadLines;
                    (columns <= 8 ? slabKernelFor<true>(count, resume, last) : slabKernelFor<false>(count, resume, last))(s);
                    row += count;
                }
            }
        }
    }
#else
    (void)in, (void)inStride, (void)rowBegin, (void)rowEnd, (void)panelBegin, (void)panelEnd, (void)out, (void)outStride, (void)bias,
        (void)relu, (void)residual;
#endif
}
