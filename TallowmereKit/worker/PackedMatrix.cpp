#include "PackedMatrix.h"
#include "PanelEndAvx2.h"

#include "Platform/Error.h"

#include <QCryptographicHash>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int W = PackedMatrix::panelWidth;

std::atomic<int> kernelLimit{int(PackedMatrix::Kernels::avx512)};

// A kernel computes a block of up to its row count by one panel (two on
// AVX-512): a points at the block's first input row, b0 and b1 at the
// panels' first rows (b1 unused by one-panel kernels), each panel row
// `ldb` floats after the one before. Only the first `columns` columns of the
// block are stored (and read from the bias): the last panel of a matrix whose
// width is no multiple of 16 is zeros past its end. `residual`, when given,
// is added last, read with the same stride as `out`.
using Kernel = void (*)(const float* a, size_t lda, const float* b0, const float* b1, size_t ldb, int k, float* out, size_t ldo,
                        const float* bias, bool relu, int columns, const float* residual);

// One block of R rows times one panel, plain code: out[r][c] = sum over p of
// a[r][p]·b[p][c], fused, in increasing p.
template <int R>
void kernelPlain(const float* a, size_t lda, const float* panel, const float*, size_t ldb, int k, float* out, size_t ldo,
                 const float* bias, bool relu, int columns, const float* residual) {
    float acc[R][W] = {};
    for (int p = 0; p < k; ++p) {
        const float* b = panel + size_t(p) * ldb;
        for (int r = 0; r < R; ++r) {
            const float x = a[r * lda + size_t(p)];
            for (int c = 0; c < W; ++c) acc[r][c] = std::fma(x, b[c], acc[r][c]);
        }
    }
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < std::min(columns, W); ++c) {
            float value = bias ? acc[r][c] + bias[c] : acc[r][c];
            if (relu) value = std::max(value, 0.0f);
            if (residual) value = value + residual[r * ldo + size_t(c)];
            out[r * ldo + size_t(c)] = value;
        }
}

#if defined(__x86_64__)
// The accumulators are named, one variable each, not an array: GCC keeps an
// array of vectors in memory as well as in registers, and the stores back
// would outnumber the multiply-adds. Unused rows are never touched and
// vanish from the compiled kernel.
#define TALLOWMERE_ROWS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11)

// Up to 12 rows by two panels (32 columns): 24 accumulators, two panel rows
// and a broadcast in the 32 registers of AVX-512. Each pair of panel rows
// loaded serves 12 input rows: with 8, the loads of the panels from the
// second-level cache held the multiply-adds back.
template <int R, bool Two>
__attribute__((target("avx512f"))) void kernelAvx512(const float* a, size_t lda, const float* b0, const float* b1, size_t ldb, int k,
                                                     float* out, size_t ldo, const float* bias, bool relu, int columns,
                                                     const float* residual) {
    static_assert(R >= 1 && R <= 12);
    const __m512 zero = _mm512_setzero_ps();
#define DECLARE(i)                                                                                                              \
    __m512 c##i##0 = zero, c##i##1 = zero;                                                                                      \
    const float* a##i = a + (R > i ? size_t(i) * lda : 0);
    TALLOWMERE_ROWS(DECLARE)
#undef DECLARE
    for (int p = 0; p < k; ++p) {
        const __m512 p0 = _mm512_loadu_ps(b0 + size_t(p) * ldb);
        const __m512 p1 = Two ? _mm512_loadu_ps(b1 + size_t(p) * ldb) : zero;
#define STEP(i)                                                                                                                 \
    if constexpr (R > i) {                                                                                                      \
        const __m512 x = _mm512_set1_ps(a##i[p]);                                                                               \
        c##i##0 = _mm512_fmadd_ps(x, p0, c##i##0);                                                                              \
        if constexpr (Two) c##i##1 = _mm512_fmadd_ps(x, p1, c##i##1);                                                           \
    }
        TALLOWMERE_ROWS(STEP)
#undef STEP
    }
    // Lanes of the columns to keep, for a last panel cut short.
    const __mmask16 keep0 = columns >= W ? __mmask16(0xFFFF) : __mmask16((1u << std::max(columns, 0)) - 1);
    const __mmask16 keep1 = columns >= 2 * W ? __mmask16(0xFFFF) : __mmask16((1u << std::max(columns - W, 0)) - 1);
    const __m512 bias0 = bias ? _mm512_maskz_loadu_ps(keep0, bias) : zero;
    const __m512 bias1 = bias && Two ? _mm512_maskz_loadu_ps(keep1, bias + W) : zero;
#define STORE(i)                                                                                                                \
    if constexpr (R > i) {                                                                                                      \
        if (bias) {                                                                                                             \
            c##i##0 = _mm512_add_ps(c##i##0, bias0);                                                                            \
            if constexpr (Two) c##i##1 = _mm512_add_ps(c##i##1, bias1);                                                         \
        }                                                                                                                       \
        if (relu) {                                                                                                             \
            c##i##0 = _mm512_maskz_max_ps(0xFFFF, zero, c##i##0);                                                                   \
            if constexpr (Two) c##i##1 = _mm512_maskz_max_ps(0xFFFF, zero, c##i##1);                                                \
        }                                                                                                                       \
        if (residual) {                                                                                                         \
            c##i##0 = _mm512_add_ps(c##i##0, _mm512_maskz_loadu_ps(keep0, residual + size_t(i) * ldo));                          \
            if constexpr (Two) c##i##1 = _mm512_add_ps(c##i##1, _mm512_maskz_loadu_ps(keep1, residual + size_t(i) * ldo + W));  \
        }                                                                                                                       \
        _mm512_mask_storeu_ps(out + size_t(i) * ldo, keep0, c##i##0);                                                           \
        if constexpr (Two) _mm512_mask_storeu_ps(out + size_t(i) * ldo + W, keep1, c##i##1);                                    \
    }
    TALLOWMERE_ROWS(STORE)
#undef STORE
}
#undef TALLOWMERE_ROWS

PackedMatrix::Kernels machineKernels() {
    static const PackedMatrix::Kernels best = __builtin_cpu_supports("avx512f") ? PackedMatrix::Kernels::avx512
        : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")       ? PackedMatrix::Kernels::avx2
                                                                                : PackedMatrix::Kernels::plain;
    return best;
}
#else
PackedMatrix::Kernels machineKernels() { return PackedMatrix::Kernels::plain; }
#endif

template <template <int> class Make, int... Rows>
Kernel byRows(int rows, std::integer_sequence<int, Rows...>) {
    Kernel chosen = nullptr;
    ((rows == Rows + 1 ? (chosen = Make<Rows + 1>::kernel, 0) : 0), ...);
    return chosen;
}

template <int R>
struct Plain {
    static constexpr Kernel kernel = kernelPlain<R>;
};
#if defined(__x86_64__)
template <int R>
struct Avx512One {
    static constexpr Kernel kernel = kernelAvx512<R, false>;
};
template <int R>
struct Avx512Two {
    static constexpr Kernel kernel = kernelAvx512<R, true>;
};
#endif

// Rows per block of each set of kernels.
int blockRows(PackedMatrix::Kernels kernels) { return kernels == PackedMatrix::Kernels::avx512 ? 12 : 6; }

// The rows of the next block when `left` rows are left: a whole block,
// except that a block and one to three more go as two halves: a block of 1
// to 3 rows has too few sums (2 to 6 with AVX-512's two panels) to keep the
// multiply-add units busy while each waits on its previous step. The same
// sums either way. (AVX2's blocks: PackedMatrixSlabs.cpp.)
int nextBlockRows(int left, int block) { return left > block && left < block + 4 ? left / 2 : std::min(block, left); }

// The AVX-512 or the plain kernel.
Kernel kernelFor(PackedMatrix::Kernels kernels, int rows, bool twoPanels) {
#if defined(__x86_64__)
    if (kernels == PackedMatrix::Kernels::avx512)
        return twoPanels ? byRows<Avx512Two>(rows, std::make_integer_sequence<int, 12>())
                         : byRows<Avx512One>(rows, std::make_integer_sequence<int, 12>());
#endif
    (void)kernels;
    (void)twoPanels;
    return byRows<Plain>(rows, std::make_integer_sequence<int, 6>());
}

} // namespace

void PackedMatrix::Free::operator()(float* p) const { std::free(p); }

PackedMatrix PackedMatrix::inPlace(const float* rowMajor, int rows, int cols) {
    if (rows <= 0 || cols <= 0 || cols % W != 0)
        throw TallowmereError(QStringLiteral("a %1×%2 matrix can't be read in panels of %3 columns").arg(rows).arg(cols).arg(W));
    PackedMatrix matrix;
    matrix.m_rows = rows;
    matrix.m_cols = cols;
    matrix.m_source = rowMajor;
    return matrix;
}

PackedMatrix PackedMatrix::fromPacked(const float* packed, int rows, int cols) {
    if (rows <= 0 || cols <= 0)
        throw TallowmereError(QStringLiteral("a %1×%2 matrix can't be read in panels").arg(rows).arg(cols));
    PackedMatrix matrix;
    matrix.m_rows = rows;
    matrix.m_cols = cols;
    matrix.m_packed = packed;
    return matrix;
}

std::size_t PackedMatrix::packedFloats(int rows, int cols) { return std::size_t(rows) * std::size_t((cols + W - 1) / W) * W; }

std::span<const float> PackedMatrix::packed() const {
    if (!m_packed) return {};
    return {m_packed, packedFloats(m_rows, m_cols)};
}

PackedMatrix PackedMatrix::packedCopy() const {
    if (m_source) return PackedMatrix(m_source, m_rows, m_cols);
    PackedMatrix copy;
    copy.m_rows = m_rows;
    copy.m_cols = m_cols;
    if (!m_packed) return copy;
    const std::size_t count = packedFloats(m_rows, m_cols);
    void* memory = std::aligned_alloc(64, ((count * sizeof(float) + 63) / 64) * 64);
    if (!memory) throw std::bad_alloc();
    copy.m_data.reset(static_cast<float*>(memory));
    std::memcpy(copy.m_data.get(), m_packed, count * sizeof(float));
    copy.m_packed = copy.m_data.get();
    return copy;
}

QByteArray PackedMatrix::layout() {
    static const QByteArray digest = [] {
        // Tall and wide enough that any blocking of rows or columns shows.
        constexpr int rows = 517, cols = 8 * W + 5;
        std::vector<float> probe(size_t(rows) * cols);
        for (size_t i = 0; i < probe.size(); ++i) probe[i] = float(i);
        const PackedMatrix matrix(probe.data(), rows, cols);
        const std::span<const float> values = matrix.packed();
        // SHA-256 through the crypto library the model files are checked
        // with: the same digest as Qt's own, several times faster, and this
        // runs at every model start.
        unsigned char sum[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_Digest(values.data(), values.size_bytes(), sum, &length, EVP_sha256(), nullptr) == 1)
            return QByteArray(reinterpret_cast<const char*>(sum), int(length)).toHex();
        return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes())),
                                        QCryptographicHash::Sha256)
            .toHex();
    }();
    return digest;
}

PackedMatrix::PackedMatrix(const float* rowMajor, int rows, int cols) : m_rows(rows), m_cols(cols) {
    if (rows <= 0 || cols <= 0)
        throw TallowmereError(QStringLiteral("a %1×%2 matrix can't be packed").arg(rows).arg(cols));
    const int panels = (cols + W - 1) / W;
    const size_t count = size_t(rows) * size_t(panels) * W;
    void* memory = std::aligned_alloc(64, ((count * sizeof(float) + 63) / 64) * 64);
    if (!memory) throw std::bad_alloc();
    m_data.reset(static_cast<float*>(memory));
    m_packed = m_data.get();
    // Row by row, so the source (often a mapped file) is read in order; each
    // row's 16-column pieces go to their panels, which stay few enough pages
    // apart for the translation cache. A last panel cut short is zeros past
    // the matrix's last column.
    for (int p = 0; p < rows; ++p) {
        const float* from = rowMajor + size_t(p) * size_t(cols);
        float* to = m_data.get() + size_t(p) * W;
        for (int panel = 0; panel < panels; ++panel, from += W, to += size_t(rows) * W) {
            const int width = std::min(W, cols - panel * W);
            std::memcpy(to, from, size_t(width) * sizeof(float));
            std::fill(to + width, to + W, 0.0f);
        }
    }
}

PackedMatrix::Kernels PackedMatrix::kernels() {
    return Kernels(std::min(int(machineKernels()), kernelLimit.load(std::memory_order_relaxed)));
}

void PackedMatrix::setKernelLimitForTesting(Kernels limit) { kernelLimit.store(int(limit)); }

const char* PackedMatrix::name(Kernels kernels) {
    switch (kernels) {
    case Kernels::plain: return "plain";
    case Kernels::avx2: return "avx2";
    case Kernels::avx512: return "avx512";
    }
    return "?";
}

// A panel: 16 columns of every row, contiguous when packed, a row's length
// apart when read in place.
const float* PackedMatrix::panel(int index) const {
    return m_source ? m_source + size_t(index) * W : m_packed + size_t(index) * size_t(m_rows) * W;
}

size_t PackedMatrix::panelStride() const { return m_source ? size_t(m_cols) : size_t(W); }

namespace {

// out += residual over rows [rowBegin, rowEnd) and columns [columnBegin, columnEnd): after the AVX2 product of a small matrix.
void addResidual(float* out, const float* residual, size_t stride, int rowBegin, int rowEnd, int columnBegin, int columnEnd) {
    for (int row = rowBegin; row < rowEnd; ++row) {
        float* to = out + size_t(row) * stride;
        const float* from = residual + size_t(row) * stride;
        for (int c = columnBegin; c < columnEnd; ++c) to[c] = to[c] + from[c];
    }
}

} // namespace

void PackedMatrix::multiplyBlock(const float* in, size_t inStride, int rowBegin, int rowEnd, int panelBegin, int panelEnd, float* out,
                                 size_t outStride, const float* bias, Activation activation, Kernels kernels,
                                 const float* residual) const {
    const int block = blockRows(kernels);
    const int step = kernels == Kernels::avx512 ? 2 : 1;
    const bool relu = activation == Activation::relu;
    const size_t ldb = panelStride();
    // The rows go in chunks of about 256 KiB of input, which stay in the
    // core's own cache while every panel (or pair) of the matrix passes
    // over them: one window's tokens are one chunk of a 512-wide layer, a
    // convolution's pixels or a batch of windows many. Each output value is
    // the same sum in the same order however the rows are cut.
    // When the whole matrix stays in that cache too (a convolution's few
    // input channels), a block of rows meets every panel at once instead:
    // its rows stay in the first-level cache, and the output is written
    // row after row rather than in strips across a large chunk.
    constexpr int chunkBytes = 256 * 1024;
    const bool smallMatrix = size_t(m_rows) * size_t(panelEnd - panelBegin) * W * sizeof(float) <= size_t(16 * 1024);
    // Then, on AVX2, every panel in one call per block of rows: with a
    // convolution's few input channels a block by one panel is only a few
    // dozen multiply-adds per call.
    if (kernels == Kernels::avx2 && smallMatrix) {
        const float* const start = in;
        multiplyRunsAvx2(&start, 1, inStride, rowBegin, rowEnd, panelBegin, panelEnd, out, outStride, bias, relu);
        if (residual) addResidual(out, residual, outStride, rowBegin, rowEnd, panelBegin * W, std::min(m_cols, panelEnd * W));
        return;
    }
    if (kernels == Kernels::avx2) {
        multiplySlabsAvx2(in, inStride, rowBegin, rowEnd, panelBegin, panelEnd, out, outStride, bias, relu, residual);
        return;
    }
    const int chunk = smallMatrix ? block : std::max(block, chunkBytes / std::max(1, m_rows * int(sizeof(float))) / block * block);
    for (int start = rowBegin; start < rowEnd; start += chunk) {
        const int end = std::min(rowEnd, start + chunk);
        for (int first = panelBegin; first < panelEnd; first += step) {
            const bool two = step == 2 && first + 1 < panelEnd;
            const float* b0 = panel(first);
            const float* b1 = two ? panel(first + 1) : nullptr;
            const float* panelBias = bias ? bias + size_t(first) * W : nullptr;
            for (int row = start; row < end;) {
                const int rows = nextBlockRows(end - row, block);
                const int columns = std::min(m_cols - first * W, (two ? 2 : 1) * W);
                kernelFor(kernels, rows, two)(in + size_t(row) * inStride, inStride, b0, b1, ldb, m_rows,
                                                       out + size_t(row) * outStride + size_t(first) * W, outStride, panelBias,
                                                       relu, columns,
                                                       residual ? residual + size_t(row) * outStride + size_t(first) * W : nullptr);
                row += rows;
            }
        }
    }
}

void PackedMatrix::multiply(const float* in, size_t inStride, int m, float* out, size_t outStride, const float* bias,
                            Activation activation, const ParallelRun& parallel, const float* residual) const {
    if (m <= 0) return;
    const Kernels chosen = kernels();
    const int panels = (m_cols + W - 1) / W;
    // Small products stay on the calling thread: waking the pool costs more.
    const double work = double(m) * double(m_rows) * double(m_cols);
    const unsigned threads = work < double(1 << 20) ? 1u : parallel.threads();
    if (threads <= 1) {
        multiplyBlock(in, inStride, 0, m, 0, panels, out, outStride, bias, activation, chosen, residual);
        return;
    }
    // Rows are split first (each part then reads all of the matrix but only
    // its own rows, at least 64 of them); a few rows (one window) are split
    // by columns as well, in pairs of panels, the AVX-512 kernel's width.
    // About three parts per thread, taken in turn as threads come free: a
    // thread that other processes hold up leaves its parts to the rest.
    const int wanted = 3 * int(threads);
    const int rowParts = std::clamp(m / 64, 1, wanted);
    const int units = (panels + 1) / 2;
    const int colParts = std::clamp((wanted + rowParts - 1) / rowParts, 1, units);
    const int block = blockRows(chosen);
    const auto rowAt = [&](int part) { return part == rowParts ? m : (m * part / rowParts) / block * block; };
    parallel(unsigned(rowParts * colParts), [&](unsigned part) {
        const int r = int(part) / colParts;
        const int c = int(part) % colParts;
        const int panelBegin = std::min(panels, 2 * (units * c / colParts));
        const int panelEnd = std::min(panels, 2 * (units * (c + 1) / colParts));
        const int rowBegin = rowAt(r);
        const int rowEnd = rowAt(r + 1);
        if (rowBegin < rowEnd && panelBegin < panelEnd)
            multiplyBlock(in, inStride, rowBegin, rowEnd, panelBegin, panelEnd, out, outStride, bias, activation, chosen, residual);
    });
}
