#include "Attention.h"

#include "worker/PackedMatrix.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Layers::attentionRows;

// Sixteen floats as one value: GCC keeps it in a register (one of AVX-512,
// four of SSE) and applies each operation lane by lane, exactly as the same
// scalar operation, so sums in these keep their bits.
using Lanes = float __attribute__((vector_size(64)));
using LanesInMemory = float __attribute__((vector_size(64), aligned(4), may_alias));
constexpr size_t laneWidth = 16;
// Sixteen floats from memory, read or written in place (an expression, not
// a call, so no vector crosses a function boundary).
#define TALLOWMERE_LANES(at) (*reinterpret_cast<LanesInMemory*>(at))
#define TALLOWMERE_CONST_LANES(at) (*reinterpret_cast<const LanesInMemory*>(at))

// A lane of the result of swapping bit `b` of the row with bit `b` of the
// lane in a pair of rows (the first, then the second), as an index into
// the pair's 32 values: one step of a 16 × 16 transpose.
constexpr int lowLane(int b, int lane) { return (lane & b) == 0 ? lane : 16 + lane - b; }
constexpr int highLane(int b, int lane) { return (lane & b) == 0 ? lane + b : 16 + lane; }
#define TALLOWMERE_SIXTEEN(f, b)                                                                                                \
    f(b, 0), f(b, 1), f(b, 2), f(b, 3), f(b, 4), f(b, 5), f(b, 6), f(b, 7), f(b, 8), f(b, 9), f(b, 10), f(b, 11), f(b, 12),     \
        f(b, 13), f(b, 14), f(b, 15)
template <int B>
inline __attribute__((always_inline)) void swapRowAndLaneBit(Lanes* rows) {
    for (int i = 0; i < int(laneWidth); ++i)
        if ((i & B) == 0) {
            const Lanes low = rows[i], high = rows[i + B];
            rows[i] = __builtin_shufflevector(low, high, TALLOWMERE_SIXTEEN(lowLane, B));
            rows[i + B] = __builtin_shufflevector(low, high, TALLOWMERE_SIXTEEN(highLane, B));
        }
}
#undef TALLOWMERE_SIXTEEN

// The head's keys as the packed matrix (PackedMatrix's panels) of depth
// rows by `padded` columns (n rounded up to 16, zeros past n) whose product
// with the queries is their scores: panel by panel, 16 tokens' values of
// one dimension after another. Packed rather than read in place: read in
// place, a panel's rows lie 512 bytes or more apart (3 KiB for the values
// among every head's), on so few sets of the first-level cache that they
// evict each other before the next block of query rows comes back to them.
inline __attribute__((always_inline)) void packKeys(const float* k, size_t stride, size_t n, size_t depth, size_t padded,
                                                    float* keys) {
    constexpr size_t W = PackedMatrix::panelWidth;
    static_assert(W == laneWidth);
    // Sixteen tokens by sixteen dimensions at a time, read as sixteen rows
    // and turned over in registers (each step two-row shuffles), then
    // stored as sixteen whole panel rows: one value at a time, each store
    // went to a line of its own. Tokens past n are zeros.
    const size_t whole = depth / laneWidth * laneWidth;
    for (size_t first = 0; first < padded; first += W) {
        float* panel = keys + first * depth;
        for (size_t d = 0; d < whole; d += laneWidth) {
            Lanes rows[laneWidth];
            for (size_t t = 0; t < laneWidth; ++t)
                rows[t] = first + t < n ? TALLOWMERE_CONST_LANES(k + (first + t) * stride + d) : Lanes{};
            swapRowAndLaneBit<8>(rows);
            swapRowAndLaneBit<4>(rows);
            swapRowAndLaneBit<2>(rows);
            swapRowAndLaneBit<1>(rows);
            for (size_t t = 0; t < laneWidth; ++t) TALLOWMERE_LANES(panel + (d + t) * W) = rows[t];
        }
        for (size_t d = whole; d < depth; ++d)
            for (size_t t = 0; t < W; ++t) panel[d * W + t] = first + t < n ? k[(first + t) * stride + d] : 0.0f;
    }
}

// The head's values as the packed matrix of n rows by depth columns (a
// multiple of 16): panel by panel, 16 dimensions of one token after another.
inline __attribute__((always_inline)) void packValues(const float* v, size_t stride, size_t n, size_t depth, float* values) {
    constexpr size_t W = PackedMatrix::panelWidth;
    for (size_t c = 0; c < depth; c += W) {
        float* panel = values + c * n;
        for (size_t j = 0; j < n; ++j) std::memcpy(panel + j * W, v + j * stride + c, W * sizeof(float));
    }
}

// The largest of n scores, sixteen lanes at a time: the largest is the same
// value in whatever order it is sought (only a zero's sign may differ, which
// no difference from it shows), and one lane at a time each comparison
// waited on the one before.
inline __attribute__((always_inline)) float largest(const float* scores, size_t n) {
    float top = scores[0];
    size_t j = 1;
    if (n >= laneWidth) {
        Lanes lanes = TALLOWMERE_CONST_LANES(scores);
        for (j = laneWidth; j + laneWidth <= n; j += laneWidth) {
            const Lanes next = TALLOWMERE_CONST_LANES(scores + j);
            lanes = next > lanes ? next : lanes;
        }
        for (size_t lane = 0; lane < laneWidth; ++lane) top = std::max(top, lanes[lane]);
    }
    for (; j < n; ++j) top = std::max(top, scores[j]);
    return top;
}

using LaneInts = int32_t __attribute__((vector_size(64)));

// One query row's scores made its weights: less the largest, raised, over
// their sum. Sixteen lanes at a time in every build (the row's buffer holds
// n rounded up to 16; the lanes past n are left 0); each lane's share of
// the sum grows in order and the lanes are added in order.
// e^x (x = score - largest, at most zero) is 2^k times e^r, r = x - k·ln 2
// within ±ln 2 / 2 (ln 2 in two parts, the first exact in few bits), e^r a
// polynomial. Every step is one plain IEEE operation on each lane, never
// fused, so every build gives the same bits; within two units in the last
// place of the exact value, and 0 below e^-87.3 (a weight that small counts
// for nothing beside the largest score's 1). Written out in the loop, not
// called: no vector crosses a function boundary.
inline __attribute__((always_inline)) void softmax(float* scores, size_t n) {
    const float top = largest(scores, n);
    const size_t padded = (n + laneWidth - 1) / laneWidth * laneWidth;
    const LaneInts lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Lanes shifter = Lanes{} + 12582912.0f; // 1.5·2^23: adding it rounds to a whole number
    Lanes sums = {};
    for (size_t j = 0; j < padded; j += laneWidth) {
        const Lanes x = TALLOWMERE_CONST_LANES(scores + j) - top;
        const Lanes k = (x * 1.44269504088896341f + shifter) - shifter;
        const Lanes r = (x - k * 0.693359375f) - k * -2.12194440e-4f;
        Lanes p = r * 1.9875691500e-4f + 1.3981999507e-3f;
        p = p * r + 8.3334519073e-3f;
        p = p * r + 4.1665795894e-2f;
        p = p * r + 1.6666665459e-1f;
        p = p * r + 5.0000001201e-1f;
        const Lanes e = (p * (r * r) + r) + 1.0f;
        const Lanes power = (Lanes)((__builtin_convertvector(k, LaneInts) + 127) << 23);
        Lanes kept = x >= (Lanes{} - 87.33654f) ? e * power : Lanes{};
        // The lanes past n only in the row's last sixteen: GCC makes that
        // comparison one lane at a time, in general registers, so in every
        // step it would cost more than the rest of the step.
        if (j + laneWidth > n) kept = lane + int(j) < (LaneInts{} + int(n)) ? kept : Lanes{};
        TALLOWMERE_LANES(scores + j) = kept;
        sums += kept;
    }
    float total = 0.0f;
    for (size_t l = 0; l < laneWidth; ++l) total += sums[l];
    for (size_t j = 0; j < padded; j += laneWidth) TALLOWMERE_LANES(scores + j) = TALLOWMERE_CONST_LANES(scores + j) / total;
}

// The same softmax on eight lanes at a time, the sixteen of each step as
// two halves: for the AVX2 build, whose registers hold eight floats. GCC
// splits a sixteen-lane value there through the stack, and makes the
// comparisons that mask a row's last lanes one lane at a time; eight lanes
// are one register and one instruction each. Every lane goes through the
// very same operations as above, the largest is sought lane by lane, and
// the lanes' shares of the sum are added in the same order (the first
// half's lanes, then the second's), so the weights are the same bits.
using HalfLanes = float __attribute__((vector_size(32)));
using HalfLanesInMemory = float __attribute__((vector_size(32), aligned(4), may_alias));
using HalfLaneInts = int32_t __attribute__((vector_size(32)));
constexpr size_t halfWidth = laneWidth / 2;
#define TALLOWMERE_HALF(at) (*reinterpret_cast<HalfLanesInMemory*>(at))
#define TALLOWMERE_CONST_HALF(at) (*reinterpret_cast<const HalfLanesInMemory*>(at))

inline __attribute__((always_inline)) float largestInHalves(const float* scores, size_t n) {
    float top = scores[0];
    size_t j = 1;
    if (n >= laneWidth) {
        HalfLanes low = TALLOWMERE_CONST_HALF(scores), high = TALLOWMERE_CONST_HALF(scores + halfWidth);
        for (j = laneWidth; j + laneWidth <= n; j += laneWidth) {
            const HalfLanes nextLow = TALLOWMERE_CONST_HALF(scores + j), nextHigh = TALLOWMERE_CONST_HALF(scores + j + halfWidth);
            low = nextLow > low ? nextLow : low;
            high = nextHigh > high ? nextHigh : high;
        }
        for (size_t lane = 0; lane < halfWidth; ++lane) top = std::max(top, low[lane]);
        for (size_t lane = 0; lane < halfWidth; ++lane) top = std::max(top, high[lane]);
    }
    for (; j < n; ++j) top = std::max(top, scores[j]);
    return top;
}

inline __attribute__((always_inline)) void softmaxInHalves(float* scores, size_t n) {
    const float top = largestInHalves(scores, n);
    const size_t padded = (n + laneWidth - 1) / laneWidth * laneWidth;
    const HalfLaneInts lowLanes = {0, 1, 2, 3, 4, 5, 6, 7};
    const HalfLaneInts highLanes = lowLanes + int(halfWidth);
    const HalfLaneInts ends = HalfLaneInts{} + int(n);
    const HalfLanes shifter = HalfLanes{} + 12582912.0f; // 1.5·2^23: adding it rounds to a whole number
    HalfLanes lowSums = {}, highSums = {};
    // One half of the step at scores + j: its eight lanes from `offset`, their
    // lane numbers `lanes`, their shares of the sum in `sums`.
#define TALLOWMERE_SOFTMAX_HALF(offset, lanes, sums)                                                                            \
    {                                                                                                                           \
        const HalfLanes x = TALLOWMERE_CONST_HALF(scores + j + (offset)) - top;                                                 \
        const HalfLanes k = (x * 1.44269504088896341f + shifter) - shifter;                                                     \
        const HalfLanes r = (x - k * 0.693359375f) - k * -2.12194440e-4f;                                                       \
        HalfLanes p = r * 1.9875691500e-4f + 1.3981999507e-3f;                                                                  \
        p = p * r + 8.3334519073e-3f;                                                                                           \
        p = p * r + 4.1665795894e-2f;                                                                                           \
        p = p * r + 1.6666665459e-1f;                                                                                           \
        p = p * r + 5.0000001201e-1f;                                                                                           \
        const HalfLanes e = (p * (r * r) + r) + 1.0f;                                                                           \
        const HalfLanes power = (HalfLanes)((__builtin_convertvector(k, HalfLaneInts) + 127) << 23);                            \
        HalfLanes kept = x >= (HalfLanes{} - 87.33654f) ? e * power : HalfLanes{};                                              \
        if (j + laneWidth > n) kept = (lanes) + int(j) < ends ? kept : HalfLanes{};                                             \
        TALLOWMERE_HALF(scores + j + (offset)) = kept;                                                                          \
        sums += kept;                                                                                                           \
    }
    for (size_t j = 0; j < padded; j += laneWidth) {
        TALLOWMERE_SOFTMAX_HALF(0, lowLanes, lowSums)
        TALLOWMERE_SOFTMAX_HALF(halfWidth, highLanes, highSums)
    }
#undef TALLOWMERE_SOFTMAX_HALF
    float total = 0.0f;
    for (size_t lane = 0; lane < halfWidth; ++lane) total += lowSums[lane];
    for (size_t lane = 0; lane < halfWidth; ++lane) total += highSums[lane];
    for (size_t j = 0; j < padded; j += halfWidth) TALLOWMERE_HALF(scores + j) = TALLOWMERE_CONST_HALF(scores + j) / total;
}

template <bool InHalves>
inline __attribute__((always_inline)) void attendBlocks(const float* q, size_t queryStride, size_t queryCount, const float* k,
                                                        const float* v, size_t keyStride, size_t n, size_t depth, float scale,
                                                        float* context, size_t contextStride, float* keys, float* values,
                                                        float* queries, float* scores) {
    const size_t padded = (n + laneWidth - 1) / laneWidth * laneWidth;
    packKeys(k, keyStride, n, depth, padded, keys);
    packValues(v, keyStride, n, depth, values);
    const PackedMatrix keyColumns = PackedMatrix::fromPacked(keys, int(depth), int(padded));
    const PackedMatrix valueRows = PackedMatrix::fromPacked(values, int(n), int(depth));
    for (size_t first = 0; first < queryCount; first += attentionRows) {
        const size_t rows = std::min(attentionRows, queryCount - first);
        for (size_t i = 0; i < rows; ++i) {
            const float* from = q + (first + i) * queryStride;
            float* to = queries + i * depth;
            for (size_t d = 0; d < depth; ++d) to[d] = from[d] * scale;
        }
        keyColumns.multiply(queries, depth, int(rows), scores, padded);
        for (size_t i = 0; i < rows; ++i) {
            if constexpr (InHalves) softmaxInHalves(scores + i * padded, n);
            else softmax(scores + i * padded, n);
        }
        valueRows.multiply(scores, padded, int(rows), context + first * contextStride, contextStride);
    }
}

// The same code built for each set of kernels, so that the softmax's lanes
// and the copies run at the machine's width (the products pick their own);
// the AVX2 build takes each softmax step in two halves of eight lanes.
#define TALLOWMERE_ATTEND_PARAMETERS                                                                                            \
    const float *q, size_t queryStride, size_t queryCount, const float *k, const float *v, size_t keyStride, size_t keyCount,    \
        size_t depth, float scale, float *context, size_t contextStride, float *keys, float *values, float *queries, float *scores
#define TALLOWMERE_ATTEND_ARGUMENTS                                                                                             \
    q, queryStride, queryCount, k, v, keyStride, keyCount, depth, scale, context, contextStride, keys, values, queries, scores
void attendPlain(TALLOWMERE_ATTEND_PARAMETERS) { attendBlocks<false>(TALLOWMERE_ATTEND_ARGUMENTS); }

#if defined(__x86_64__)
__attribute__((target("avx2"))) void attendAvx2(TALLOWMERE_ATTEND_PARAMETERS) { attendBlocks<true>(TALLOWMERE_ATTEND_ARGUMENTS); }

__attribute__((target("avx512f"))) void attendAvx512(TALLOWMERE_ATTEND_PARAMETERS) {
    attendBlocks<false>(TALLOWMERE_ATTEND_ARGUMENTS);
}
#endif

} // namespace

namespace Layers {

// The build for the kernels PackedMatrix uses (and the tests may limit).
void attend(TALLOWMERE_ATTEND_PARAMETERS) {
#if defined(__x86_64__)
    switch (PackedMatrix::kernels()) {
    case PackedMatrix::Kernels::avx512:
        return attendAvx512(TALLOWMERE_ATTEND_ARGUMENTS);
    case PackedMatrix::Kernels::avx2:
        return attendAvx2(TALLOWMERE_ATTEND_ARGUMENTS);
    case PackedMatrix::Kernels::plain:
        break;
    }
#endif
    attendPlain(TALLOWMERE_ATTEND_ARGUMENTS);
}
#undef TALLOWMERE_ATTEND_PARAMETERS
#undef TALLOWMERE_ATTEND_ARGUMENTS

void attend(const float* q, const float* k, const float* v, size_t stride, size_t n, size_t depth, float scale, float* context,
            size_t contextStride, float* keys, float* values, float* queries, float* scores) {
    attend(q, stride, n, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
}

} // namespace Layers
