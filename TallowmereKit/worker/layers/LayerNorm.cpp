#include "LayerNorm.h"

#include "RowRanges.h"
#include "worker/PackedMatrix.h"

#include <cmath>
#include <cstddef>

namespace {

// Four floats, one SSE register in every x86-64 build.
using Quad = float __attribute__((vector_size(16)));
using QuadInMemory = float __attribute__((vector_size(16), aligned(4), may_alias));

// Each row's mean and spread, then the row scaled and shifted: rows
// [begin, end). The sums are sixteen running sums (four registers of four)
// over the columns 16 apart, then added lane after lane: one running sum
// waited on each add before. Every operation is one plain IEEE operation on
// each value (never fused), so the same bits in every build. A width that
// is no multiple of 16 adds its last columns one by one.
inline __attribute__((always_inline)) void normRows(const float* in, float* out, int begin, int end, int width, const float* scale,
                                                    const float* bias, float epsilon) {
    const auto quad = [](const float* at) -> QuadInMemory& { return *reinterpret_cast<QuadInMemory*>(const_cast<float*>(at)); };
    const auto total = [](Quad a, Quad b, Quad c, Quad d) {
        float sum = 0.0f;
        for (const Quad& part : {a, b, c, d})
            for (int lane = 0; lane < 4; ++lane) sum += part[lane];
        return sum;
    };
    const int whole = width / 16 * 16;
    for (int i = begin; i < end; ++i) {
        const float* x = in + size_t(i) * size_t(width);
        float* y = out + size_t(i) * size_t(width);
        Quad s0 = {}, s1 = {}, s2 = {}, s3 = {};
        for (int c = 0; c < whole; c += 16) {
            s0 += quad(x + c);
            s1 += quad(x + c + 4);
            s2 += quad(x + c + 8);
            s3 += quad(x + c + 12);
        }
        float sum = total(s0, s1, s2, s3);
        for (int c = whole; c < width; ++c) sum += x[c];
        const float mean = sum / float(width);
        s0 = s1 = s2 = s3 = Quad{};
        for (int c = 0; c < whole; c += 16) {
            // centred, in place
            const Quad y0 = quad(x + c) - mean, y1 = quad(x + c + 4) - mean, y2 = quad(x + c + 8) - mean,
                       y3 = quad(x + c + 12) - mean;
            quad(y + c) = y0;
            quad(y + c + 4) = y1;
            quad(y + c + 8) = y2;
            quad(y + c + 12) = y3;
            s0 += y0 * y0;
            s1 += y1 * y1;
            s2 += y2 * y2;
            s3 += y3 * y3;
        }
        float squares = total(s0, s1, s2, s3);
        for (int c = whole; c < width; ++c) {
            y[c] = x[c] - mean;
            squares += y[c] * y[c];
        }
        const float inverse = 1.0f / std::sqrt(squares / float(width) + epsilon);
        for (int c = 0; c < width; ++c) y[c] = scale[c] * inverse * y[c] + bias[c];
    }
}

// The same code built for each set of kernels, so that the sums' four
// registers of four go two or four to a register and the last walk goes at
// the machine's width (the same bits, as above).
void normRowsPlain(const float* in, float* out, int begin, int end, int width, const float* scale, const float* bias, float epsilon) {
    normRows(in, out, begin, end, width, scale, bias, epsilon);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void normRowsAvx2(const float* in, float* out, int begin, int end, int width, const float* scale,
                                                  const float* bias, float epsilon) {
    normRows(in, out, begin, end, width, scale, bias, epsilon);
}

__attribute__((target("avx512f"))) void normRowsAvx512(const float* in, float* out, int begin, int end, int width, const float* scale,
                                                      const float* bias, float epsilon) {
    normRows(in, out, begin, end, width, scale, bias, epsilon);
}
#endif

} // namespace

namespace Layers {

// Rows are independent: `parallel` splits them, and no row's sums change.
void layerNorm(const float* in, float* out, int n, int width, const float* scale, const float* bias, float epsilon,
               const ParallelRun& parallel) {
    auto rows = normRowsPlain;
#if defined(__x86_64__)
    switch (PackedMatrix::kernels()) {
    case PackedMatrix::Kernels::avx512: rows = normRowsAvx512; break;
    case PackedMatrix::Kernels::avx2: rows = normRowsAvx2; break;
    case PackedMatrix::Kernels::plain: break;
    }
#endif
    forRowRanges(parallel, n, [&](int begin, int end) { rows(in, out, begin, end, width, scale, bias, epsilon); });
}

} // namespace Layers
