#include "PackedMatrix.h"

#include "Platform/Error.h"

#include <QCryptographicHash>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int W = PackedMatrix::panelWidth;
constexpr int blockRows = 6; // rows per kernel call: 12 accumulators, 2 panel loads and a broadcast fit 16 registers

std::atomic<bool> vectorAllowed{true};

// One block of R rows times one panel, plain code: out[r][c] = sum over p of
// a[r][p]·b[p][c], fused, in increasing p.
template <int R>
void kernelPlain(const float* a, size_t lda, const float* panel, size_t ldb, int k, float* out, size_t ldo, const float* bias) {
    float acc[R][W] = {};
    for (int p = 0; p < k; ++p) {
        const float* b = panel + size_t(p) * ldb;
        for (int r = 0; r < R; ++r) {
            const float x = a[r * lda + size_t(p)];
            for (int c = 0; c < W; ++c) acc[r][c] = std::fma(x, b[c], acc[r][c]);
        }
    }
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < W; ++c) out[r * ldo + size_t(c)] = bias ? acc[r][c] + bias[c] : acc[r][c];
}

#if defined(__x86_64__)
template <int R>
__attribute__((target("avx2,fma"))) void kernelAvx2(const float* a, size_t lda, const float* panel, size_t ldb, int k, float* out,
                                                    size_t ldo, const float* bias) {
    __m256 lo[R], hi[R];
    for (int r = 0; r < R; ++r) lo[r] = hi[r] = _mm256_setzero_ps();
    for (int p = 0; p < k; ++p) {
        const __m256 b0 = _mm256_loadu_ps(panel + size_t(p) * ldb);
        const __m256 b1 = _mm256_loadu_ps(panel + size_t(p) * ldb + 8);
        for (int r = 0; r < R; ++r) {
            const __m256 x = _mm256_broadcast_ss(a + r * lda + size_t(p));
            lo[r] = _mm256_fmadd_ps(x, b0, lo[r]);
            hi[r] = _mm256_fmadd_ps(x, b1, hi[r]);
        }
    }
    for (int r = 0; r < R; ++r) {
        if (bias) {
            lo[r] = _mm256_add_ps(lo[r], _mm256_loadu_ps(bias));
            hi[r] = _mm256_add_ps(hi[r], _mm256_loadu_ps(bias + 8));
        }
        _mm256_storeu_ps(out + r * ldo, lo[r]);
        _mm256_storeu_ps(out + r * ldo + 8, hi[r]);
    }
}

bool cpuHasAvx2Fma() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}
#else
bool cpuHasAvx2Fma() { return false; }
#endif

using Kernel = void (*)(const float*, size_t, const float*, size_t, int, float*, size_t, const float*);


Kernel plainKernel(int rows) {
    switch (rows) {
    case 1: return kernelPlain<1>;
    case 2: return kernelPlain<2>;
    case 3: return kernelPlain<3>;
    case 4: return kernelPlain<4>;
    case 5: return kernelPlain<5>;
    default: return kernelPlain<6>;
    }
}

#if defined(__x86_64__)
Kernel avx2Kernel(int rows) {
    switch (rows) {
    case 1: return kernelAvx2<1>;
    case 2: return kernelAvx2<2>;
    case 3: return kernelAvx2<3>;
    case 4: return kernelAvx2<4>;
    case 5: return kernelAvx2<5>;
    default: return kernelAvx2<6>;
    }
}
#endif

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
    if (rows <= 0 || cols <= 0 || cols % W != 0)
        throw TallowmereError(QStringLiteral("a %1×%2 matrix can't be read in panels of %3 columns").arg(rows).arg(cols).arg(W));
    PackedMatrix matrix;
    matrix.m_rows = rows;
    matrix.m_cols = cols;
    matrix.m_packed = packed;
    return matrix;
}

std::size_t PackedMatrix::packedFloats(int rows, int cols) { return std::size_t(rows) * std::size_t(cols); }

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
        constexpr int rows = 517, cols = 8 * W;
        std::vector<float> probe(size_t(rows) * cols);
        for (size_t i = 0; i < probe.size(); ++i) probe[i] = float(i);
        const PackedMatrix matrix(probe.data(), rows, cols);
        const std::span<const float> values = matrix.packed();
        return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(values.data()), qsizetype(values.size_bytes())),
                                        QCryptographicHash::Sha256)
            .toHex();
    }();
    return digest;
}

PackedMatrix::PackedMatrix(const float* rowMajor, int rows, int cols) : m_rows(rows), m_cols(cols) {
    if (rows <= 0 || cols <= 0 || cols % W != 0)
        throw TallowmereError(QStringLiteral("a %1×%2 matrix can't be packed in panels of %3 columns").arg(rows).arg(cols).arg(W));
    const size_t count = size_t(rows) * size_t(cols);
    void* memory = std::aligned_alloc(64, ((count * sizeof(float) + 63) / 64) * 64);
    if (!memory) throw std::bad_alloc();
    m_data.reset(static_cast<float*>(memory));
    m_packed = m_data.get();
    // Row by row, so the source (often a mapped file) is read in order; each
    // row's 16-column pieces go to their panels, which stay few enough pages
    // apart for the translation cache.
    const int panels = cols / W;
    for (int p = 0; p < rows; ++p) {
        const float* from = rowMajor + size_t(p) * size_t(cols);
        float* to = m_data.get() + size_t(p) * W;
        for (int panel = 0; panel < panels; ++panel, from += W, to += size_t(rows) * W)
            std::memcpy(to, from, W * sizeof(float));
    }
}

bool PackedMatrix::vectorised() { return vectorAllowed.load(std::memory_order_relaxed) && cpuHasAvx2Fma(); }

void PackedMatrix::setVectorisedForTesting(bool allowed) { vectorAllowed.store(allowed); }

void PackedMatrix::multiply(const float* in, size_t inStride, int m, float* out, size_t outStride, const float* bias) const {
    const bool vector = vectorised();
    const int panels = m_cols / W;
    // With fewer input rows than columns (a sentence's tokens), panel by
    // panel: one panel (K·16 floats, at most 96 KiB) stays in the core's cache
    // while every block of rows passes over it. With more (a convolution's
    // pixels) the input is the larger stream, so it is cut into chunks of rows
    // (about 128 KiB) that stay in cache while every panel passes over them.
    // Either way each output value is the same sum in the same order.
    constexpr int chunkBytes = 128 * 1024;
    const int chunk = m > m_cols
        ? std::max(blockRows, chunkBytes / std::max(1, m_rows * int(sizeof(float))) / blockRows * blockRows)
        : std::max(m, 1);
    for (int start = 0; start < m; start += chunk) {
        const int end = std::min(m, start + chunk);
        for (int panel = 0; panel < panels; ++panel) {
            // A panel: 16 columns of every row, contiguous when packed, a
            // row's length apart when read in place.
            const float* b = m_source ? m_source + size_t(panel) * W : m_packed + size_t(panel) * size_t(m_rows) * W;
            const size_t ldb = m_source ? size_t(m_cols) : size_t(W);
            const float* panelBias = bias ? bias + size_t(panel) * W : nullptr;
            for (int row = start; row < end; row += blockRows) {
                const int rows = std::min(blockRows, end - row);
#if defined(__x86_64__)
                const Kernel kernel = vector ? avx2Kernel(rows) : plainKernel(rows);
#else
                const Kernel kernel = plainKernel(rows);
#endif
                kernel(in + size_t(row) * inStride, inStride, b, ldb, m_rows, out + size_t(row) * outStride + size_t(panel) * W, outStride,
                       panelBias);
            }
        }
    }
}
