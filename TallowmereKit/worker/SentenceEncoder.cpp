#include "SentenceEncoder.h"

#include "MappedShards.h"
#include "ModelChecksums.h"
#include "PackedModelFile.h"

#include "Platform/AppPaths.h"
#include "Platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "the weight files hold little-endian floats");

namespace {

constexpr int embeddingWidth = 256;
constexpr int hiddenWidth = 1536;
constexpr int heads = 4;

const QString stack = QStringLiteral("module_apply_default/Encoder_en/KonaTransformer/");

struct Tensor {
    qsizetype offset = 0; // in bytes, into the joined shards
    std::vector<int64_t> shape;
    std::string dtype;
};

// The weight manifest of model.json: the shard files and, in their order,
// every weight's name, type and shape.
struct WeightTable {
    struct Entry {
        std::string name;
        std::string dtype;
        std::vector<int64_t> shape;
    };
    QStringList shards;
    std::vector<Entry> entries;

    static WeightTable fromManifest(const nlohmann::json& manifest) {
        if (!manifest.is_array() || manifest.size() != 1)
            throw TallowmereError(QStringLiteral("the model's weight manifest is not one group of shards"));
        const nlohmann::json& group = manifest[0];
        if (!group.contains("paths") || !group["paths"].is_array() || !group.contains("weights") || !group["weights"].is_array())
            throw TallowmereError(QStringLiteral("the model's weight manifest has no paths or weights"));
        WeightTable table;
        for (const auto& path : group["paths"]) {
            if (!path.is_string()) throw TallowmereError(QStringLiteral("a shard path is not text"));
            table.shards << QString::fromStdString(path.get<std::string>());
        }
        for (const auto& weight : group["weights"]) {
            Entry entry;
            entry.name = weight.value("name", std::string());
            entry.dtype = weight.value("dtype", std::string());
            for (const auto& dim : weight.value("shape", nlohmann::json::array())) {
                if (!dim.is_number_integer()) throw TallowmereError(QStringLiteral("a weight has a bad shape"));
                entry.shape.push_back(dim.get<int64_t>());
            }
            table.entries.push_back(std::move(entry));
        }
        return table;
    }
};

// The weights of the graph by name, over the shards mapped as one range.
class Weights {
public:
    Weights(const QString& folder, const WeightTable& table) {
        QStringList paths;
        for (const QString& name : table.shards) {
            if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
                throw TallowmereError(QStringLiteral("the shard path %1 leaves the model folder").arg(name));
            paths << folder + QLatin1Char('/') + name;
        }
        m_shards = std::make_shared<const MappedShards>(paths);
        qsizetype offset = 0;
        for (const WeightTable::Entry& weight : table.entries) {
            Tensor tensor;
            tensor.offset = offset;
            tensor.dtype = weight.dtype;
            int64_t count = 1;
            for (const int64_t dim : weight.shape) {
                if (dim < 0 || dim > (int64_t(1) << 28))
                    throw TallowmereError(QStringLiteral("a weight has a bad shape"));
                tensor.shape.push_back(dim);
                count *= dim;
                if (count > (int64_t(1) << 28)) throw TallowmereError(QStringLiteral("a weight is too large"));
            }
            if (tensor.dtype != "float32" && tensor.dtype != "int32")
                throw TallowmereError(QStringLiteral("a weight has the unexpected type %1").arg(QString::fromStdString(tensor.dtype)));
            offset += qsizetype(count) * 4;
            m_tensors[weight.name] = std::move(tensor);
        }
        if (size_t(offset) != m_shards->size())
            throw TallowmereError(QStringLiteral("the weight shards hold %1 bytes, the manifest names %2").arg(m_shards->size()).arg(offset));
    }

    const float* floats(const QString& name, std::vector<int64_t> shape) const {
        return reinterpret_cast<const float*>(find(name, shape, "float32"));
    }
    float scalar(const QString& name) const { return *floats(name, {}); }
    int32_t integer(const QString& name) const {
        int32_t value;
        std::memcpy(&value, find(name, {}, "int32"), 4);
        return value;
    }
    std::vector<int32_t> integers(const QString& name, int64_t count) const {
        std::vector<int32_t> values(static_cast<size_t>(count));
        std::memcpy(values.data(), find(name, {count}, "int32"), size_t(count) * 4);
        return values;
    }
    std::vector<float> vector(const QString& name, int64_t count) const {
        const float* data = floats(name, {count});
        return {data, data + count};
    }
    // The mapping the weights point into, for whoever keeps reading it.
    const std::shared_ptr<const MappedShards>& shards() const { return m_shards; }

    int64_t rows(const QString& name) const {
        const auto found = m_tensors.find(name.toStdString());
        return found == m_tensors.end() || found->second.shape.empty() ? -1 : found->second.shape[0];
    }

private:
    const char* find(const QString& name, const std::vector<int64_t>& shape, const char* dtype) const {
        const auto found = m_tensors.find(name.toStdString());
        if (found == m_tensors.end()) throw TallowmereError(QStringLiteral("the model has no weight %1").arg(name));
        if (found->second.shape != shape || found->second.dtype != dtype)
            throw TallowmereError(QStringLiteral("the model's weight %1 has an unexpected shape or type").arg(name));
        // The shards start on a page, and every tensor is a whole number of
        // 4-byte values from their start.
        return m_shards->data() + found->second.offset;
    }

    std::shared_ptr<const MappedShards> m_shards;
    std::map<std::string, Tensor> m_tensors;
};

PackedMatrix packed(const Weights& weights, const QString& name, std::vector<int64_t> shape, SentenceEncoder::Matrices matrices) {
    const int64_t cols = shape.back();
    const int64_t rows = shape[shape.size() - 2];
    const float* values = weights.floats(name, std::move(shape));
    return matrices == SentenceEncoder::Matrices::inPlace ? PackedMatrix::inPlace(values, int(rows), int(cols))
                                                          : PackedMatrix(values, int(rows), int(cols));
}

// Calls body(begin, end) over ranges of [0, count) that together cover it,
// a few ranges per thread of `parallel`, taken as threads come free (one
// range when it has one thread).
template <class Body>
void forRowRanges(const ParallelRun& parallel, int count, Body body) {
    const int most = parallel.threads() > 1 ? 3 * int(parallel.threads()) : 1;
    const unsigned parts = unsigned(std::clamp(count / 16, 1, most));
    parallel(parts, [&](unsigned part) {
        const int begin = int(int64_t(count) * part / parts);
        const int end = int(int64_t(count) * (part + 1) / parts);
        if (begin < end) body(begin, end);
    });
}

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

// Rows are independent: `parallel` splits them, and no row's sums change.
void layerNorm(const float* in, float* out, int n, int width, const std::vector<float>& scale, const std::vector<float>& bias,
               float epsilon, const ParallelRun& parallel) {
    auto rows = normRowsPlain;
#if defined(__x86_64__)
    switch (PackedMatrix::kernels()) {
    case PackedMatrix::Kernels::avx512: rows = normRowsAvx512; break;
    case PackedMatrix::Kernels::avx2: rows = normRowsAvx2; break;
    case PackedMatrix::Kernels::plain: break;
    }
#endif
    forRowRanges(parallel, n, [&](int begin, int end) { rows(in, out, begin, end, width, scale.data(), bias.data(), epsilon); });
}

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

// Query rows of one step of the attention: their scores (48 rows of up to
// 128 keys, 24 KiB) stay in the first-level cache from the product that
// makes them through the softmax to the product that reads them. A multiple
// of every kernel's block of rows (12 on AVX-512, 6 otherwise).
constexpr size_t attentionRows = 48;

// Scaled dot-product attention of one head of one window of n tokens: q, k
// and v are the head's columns of the window's first row, `stride` floats
// from one row to the next; the context goes to `context` (stride
// `contextStride`). Scratch: `keys` (depth × n rounded up to 16), `values`
// (n × depth), `queries` (attentionRows × depth) and `scores`
// (attentionRows × n rounded up to 16). Both products are PackedMatrix's,
// blocks of query rows against every key or value loaded once per block:
// the scores are the scaled queries times the keys transposed, the context
// the weights times the values.
// Each score is the fused sum over the dimensions in order and each context
// value the fused sum over the tokens in order, as in the layers'
// products, so every kernel gives the same bits, and a window's vector
// never depends on the thread, the batch or the machine.
template <bool InHalves>
inline __attribute__((always_inline)) void attendBlocks(const float* q, const float* k, const float* v, size_t stride, size_t n,
                                                        size_t depth, float scale, float* context, size_t contextStride, float* keys,
                                                        float* values, float* queries, float* scores) {
    const size_t padded = (n + laneWidth - 1) / laneWidth * laneWidth;
    packKeys(k, stride, n, depth, padded, keys);
    packValues(v, stride, n, depth, values);
    const PackedMatrix keyColumns = PackedMatrix::fromPacked(keys, int(depth), int(padded));
    const PackedMatrix valueRows = PackedMatrix::fromPacked(values, int(n), int(depth));
    for (size_t first = 0; first < n; first += attentionRows) {
        const size_t rows = std::min(attentionRows, n - first);
        for (size_t i = 0; i < rows; ++i) {
            const float* from = q + (first + i) * stride;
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
void attendPlain(const float* q, const float* k, const float* v, size_t stride, size_t n, size_t depth, float scale, float* context,
                 size_t contextStride, float* keys, float* values, float* queries, float* scores) {
    attendBlocks<false>(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void attendAvx2(const float* q, const float* k, const float* v, size_t stride, size_t n, size_t depth,
                                                float scale, float* context, size_t contextStride, float* keys, float* values,
                                                float* queries, float* scores) {
    attendBlocks<true>(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
}

__attribute__((target("avx512f"))) void attendAvx512(const float* q, const float* k, const float* v, size_t stride, size_t n,
                                                     size_t depth, float scale, float* context, size_t contextStride, float* keys,
                                                     float* values, float* queries, float* scores) {
    attendBlocks<false>(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
}
#endif

// The build for the kernels PackedMatrix uses (and the tests may limit).
void attend(const float* q, const float* k, const float* v, size_t stride, size_t n, size_t depth, float scale, float* context,
            size_t contextStride, float* keys, float* values, float* queries, float* scores) {
#if defined(__x86_64__)
    switch (PackedMatrix::kernels()) {
    case PackedMatrix::Kernels::avx512:
        return attendAvx512(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
    case PackedMatrix::Kernels::avx2:
        return attendAvx2(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
    case PackedMatrix::Kernels::plain:
        break;
    }
#endif
    attendPlain(q, k, v, stride, n, depth, scale, context, contextStride, keys, values, queries, scores);
}

} // namespace

struct SentenceEncoder::Layer {
    int input = 0;
    int width = 0;
    int depth = 0; // per head
    float scale = 0.0f;
    std::vector<float> norm, normBias;
    PackedMatrix qkv;
    std::vector<float> qkvBias;
    PackedMatrix output;
    std::vector<float> outputBias;
    PackedMatrix widen; // the residual's projection when the layer widens; empty otherwise
    std::vector<float> widenBias;
    std::vector<float> ffnNorm, ffnNormBias;
    PackedMatrix up, down;
    std::vector<float> upBias, downBias;
};

// The activations of every row of a pass (the windows' tokens stacked),
// and per thread the attention's scratch. Kept by each thread between
// passes: it only ever grows, so a pass allocates nothing.
struct SentenceEncoder::Scratch {
    std::vector<float> x, y, normed, qkv, context, attention, hidden;
    std::vector<std::vector<float>> scores, keys, values, queries; // per part of the attention
    void reserve(int n, unsigned parts) {
        const size_t rows = size_t(std::max(n, 1));
        grow(x, rows * 512);
        grow(y, rows * 512);
        grow(normed, rows * 512);
        grow(qkv, rows * 1536);
        grow(context, rows * 512);
        grow(attention, rows * 512);
        grow(hidden, rows * hiddenWidth);
        if (scores.size() < parts) {
            scores.resize(parts);
            keys.resize(parts);
            values.resize(parts);
            queries.resize(parts);
        }
        for (unsigned part = 0; part < parts; ++part) {
            grow(scores[part], attentionRows * size_t(maxTokens));
            grow(keys[part], size_t(maxTokens) * 128);
            grow(values[part], size_t(maxTokens) * 128);
            grow(queries[part], attentionRows * 128);
        }
    }
    static void grow(std::vector<float>& values, size_t count) {
        if (values.size() < count) values.resize(count);
    }
};

namespace {

QByteArray readWhole(const QString& path, const char* what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the %1 %2: %3").arg(QLatin1String(what), path, file.errorString()));
    return file.readAll();
}

// SHA-256 (hex) of model.json, the shards it names and vocab.json, in that
// order: the bytes the encoder is made from. Computed through the crypto
// library (the CPU's SHA extensions), as readFiles does: a worker whose
// remembered checksum is gone computes it before it can answer, on one core,
// while every other core waits for its first vectors.
QByteArray checksumOfFiles(const QString& folder) {
    const QByteArray graphBytes = readWhole(folder + QStringLiteral("/model.json"), "model");
    const nlohmann::json graph = nlohmann::json::parse(graphBytes.constData(), graphBytes.constData() + graphBytes.size(), nullptr, false);
    if (graph.is_discarded() || !graph.is_object() || !graph.contains("weightsManifest"))
        throw TallowmereError(QStringLiteral("%1/model.json is not a TensorFlow.js graph model").arg(folder));
    const WeightTable table = WeightTable::fromManifest(graph["weightsManifest"]);
    QStringList paths;
    for (const QString& name : table.shards) {
        if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            throw TallowmereError(QStringLiteral("the shard path %1 leaves the model folder").arg(name));
        paths << folder + QLatin1Char('/') + name;
    }
    const MappedShards shards(paths);
    const QByteArray vocabularyBytes = readWhole(folder + QStringLiteral("/vocab.json"), "vocabulary");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        throw TallowmereError(QStringLiteral("can't start a SHA-256 digest"));
    EVP_DigestUpdate(digest.get(), graphBytes.constData(), size_t(graphBytes.size()));
    EVP_DigestUpdate(digest.get(), shards.data(), shards.size());
    EVP_DigestUpdate(digest.get(), vocabularyBytes.constData(), size_t(vocabularyBytes.size()));
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int sumLength = 0;
    EVP_DigestFinal_ex(digest.get(), sum, &sumLength);
    return QByteArray(reinterpret_cast<const char*>(sum), int(sumLength)).toHex();
}

// The packed file's form: the forward pass's constants, the packing of this
// build and the sections' layout.
QByteArray packTag() { return SentenceEncoder::signature() + "; packed " + PackedMatrix::layout() + "; sections 2"; }

// The identity of the packed file with that of the code that packs and
// reads it (the object holding this function, and the running program): a
// file this code has opened whole before is known by it (ModelChecksums).
// None when one of them can't be stat'ed.
std::optional<std::string> openedPackIdentity(const QString& packFile) {
    QStringList files{packFile, QStringLiteral("/proc/self/exe")};
    Dl_info code{};
    if (dladdr(reinterpret_cast<const void*>(&packTag), &code) == 0 || !code.dli_fname) return std::nullopt;
    // A bare name is the program's own as typed (found through PATH), which
    // /proc/self/exe already names; a shared object comes with its path.
    const QString object = QFile::decodeName(code.dli_fname);
    if (object.contains(u'/')) files.append(object);
    return ModelChecksums::identifyFiles(QStringLiteral("sentence encoder packed file opened"), files);
}

template <typename T>
std::span<const T> all(const std::vector<T>& values) {
    return {values.data(), values.size()};
}

std::vector<float> copied(const PackedModelFile& pack, const std::string& name, std::size_t count) {
    const auto values = pack.array<float>(name, count);
    return {values.begin(), values.end()};
}

} // namespace

QString SentenceEncoder::defaultPackFile() { return AppPaths::caches() + QStringLiteral("/sentence-encoder.bin"); }

SentenceEncoder::SentenceEncoder(const QString& folder, Matrices matrices, const QString& packFile) {
    // Before anything is read: see ModelChecksums.
    const auto identity = ModelChecksums::identify(QStringLiteral("sentence encoder sha256"), folder);
    // Files whose checksum is known (remembered for exactly these files) are
    // read from the packed file made from them, when it passes its checks.
    // Files not seen before (a new copy, a change) are hashed first when a
    // packed file exists: the same bytes elsewhere still use it.
    std::optional<QByteArray> known = identity ? ModelChecksums::find(*identity) : std::nullopt;
    if (identity && !known && QFileInfo::exists(packFile)) {
        try {
            known = checksumOfFiles(folder);
            ModelChecksums::remember(*identity, *known);
        } catch (const TallowmereError&) {
            // Unreadable files: reading them below says why.
        }
    }
    if (known) {
        // A packed file this very code opened whole before, unchanged since,
        // is mapped and checked without hashing anything: neither the tag
        // (the packing of a probe) nor the digest is computed again. Its
        // identity is taken before it is read, like the model files'.
        const auto packIdentity = openedPackIdentity(packFile);
        const bool openedBefore = packIdentity && ModelChecksums::find(*packIdentity) == known;
        if (auto pack = openedBefore ? PackedModelFile::openOpenedBefore(packFile, *known)
                                     : PackedModelFile::open(packFile, packTag(), *known)) {
            try {
                readPack(std::move(pack));
                m_checksum = *known;
                m_fromPack = true;
                m_packOpenedBefore = openedBefore;
                if (packIdentity && !openedBefore) ModelChecksums::remember(*packIdentity, *known);
                return;
            } catch (const TallowmereError&) {
                // Sections that don't fit: made again from the files below.
                m_tokenizer.reset();
                m_pack.reset();
                m_embeddings = nullptr;
                m_timing = {};
                m_layers.clear();
            }
        }
    }
    readFiles(folder, matrices, identity);
    makeTiming();
    if (!identity) return;
    try {
        writePack(packFile);
    } catch (const std::exception&) {
        // An unwritable cache only means reading the model's files next time.
    }
}

void SentenceEncoder::readPack(std::shared_ptr<const PackedModelFile> pack) {
    // A query reads a few rows of the embedding table, and every weight.
    pack->populateExcept("embeddings");
    const auto integers = pack->array<int32_t>("constants.int", 5);
    const auto reals = pack->array<float>("constants.float", 4);
    m_vocabulary = integers[0];
    if (m_vocabulary <= 0 || m_vocabulary > (1 << 22)) throw TallowmereError(QStringLiteral("the packed model has a bad vocabulary"));
    // The trie is read where the file is mapped: the pack keeps it.
    const auto trie = pack->section("tokenizer");
    const auto tokenizer = PieceTokenizer::fromCompact(QByteArrayView(trie.data(), qsizetype(trie.size())), pack);
    if (!tokenizer || tokenizer->vocabularySize() > m_vocabulary)
        throw TallowmereError(QStringLiteral("the packed model's tokenizer is damaged"));
    m_tokenizer = std::move(*tokenizer);
    m_embeddings = pack->array<float>("embeddings", std::size_t(m_vocabulary) * embeddingWidth).data();
    m_timescales = copied(*pack, "timescales", embeddingWidth / 2);
    // Made by makeTiming when the file was written: the same values, none of
    // the sines and cosines computed again.
    m_timing = pack->array<float>("timing", std::size_t(maxTokens) * embeddingWidth);
    m_layerNormEpsilon = reals[0];
    m_normEpsilon = reals[1];
    const auto matrix = [&](const std::string& name, int rows, int cols) {
        return PackedMatrix::fromPacked(pack->array<float>(name, PackedMatrix::packedFloats(rows, cols)).data(), rows, cols);
    };
    for (int index = 0; index < 2; ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        Layer layer;
        layer.input = index == 0 ? embeddingWidth : 512;
        layer.width = 512;
        layer.depth = integers[size_t(1 + index)];
        layer.scale = reals[size_t(2 + index)];
        if (layer.depth * heads != layer.input) throw TallowmereError(QStringLiteral("the packed model has bad heads"));
        layer.norm = copied(*pack, at + "norm", size_t(layer.input));
        layer.normBias = copied(*pack, at + "normBias", size_t(layer.input));
        layer.qkv = matrix(at + "qkv", layer.input, 3 * layer.input);
        layer.qkvBias = copied(*pack, at + "qkvBias", size_t(3 * layer.input));
        layer.output = matrix(at + "output", layer.input, layer.width);
        layer.outputBias = copied(*pack, at + "outputBias", size_t(layer.width));
        if (layer.input != layer.width) {
            layer.widen = matrix(at + "widen", layer.input, layer.width);
            layer.widenBias = copied(*pack, at + "widenBias", size_t(layer.width));
        }
        layer.ffnNorm = copied(*pack, at + "ffnNorm", size_t(layer.width));
        layer.ffnNormBias = copied(*pack, at + "ffnNormBias", size_t(layer.width));
        layer.up = matrix(at + "up", layer.width, hiddenWidth);
        layer.upBias = copied(*pack, at + "upBias", hiddenWidth);
        layer.down = matrix(at + "down", hiddenWidth, layer.width);
        layer.downBias = copied(*pack, at + "downBias", size_t(layer.width));
        m_layers.push_back(std::move(layer));
    }
    m_projection = matrix("projection", 512, outputSize);
    m_projectionBias = copied(*pack, "projectionBias", outputSize);
    m_pack = std::move(pack);
}

void SentenceEncoder::writePack(const QString& packFile) const {
    // Matrices read in place are packed for the file only.
    std::vector<PackedMatrix> packedCopies;
    packedCopies.reserve(16);
    const auto packedOf = [&](const PackedMatrix& matrix) -> std::span<const float> {
        if (!matrix.packed().empty()) return matrix.packed();
        packedCopies.push_back(matrix.packedCopy());
        return packedCopies.back().packed();
    };
    const std::vector<int32_t> integers{m_vocabulary, m_layers[0].depth, m_layers[1].depth, 0, 0};
    const std::vector<float> reals{m_layerNormEpsilon, m_normEpsilon, m_layers[0].scale, m_layers[1].scale};
    const QByteArray trie = m_tokenizer->compact();
    PackedModelFile::Writer writer;
    writer.add("constants.int", all(integers));
    writer.add("constants.float", all(reals));
    writer.add("tokenizer", trie.constData(), std::size_t(trie.size()));
    writer.add("embeddings", m_embeddings, std::size_t(m_vocabulary) * embeddingWidth * sizeof(float));
    writer.add("timescales", all(m_timescales));
    writer.add("timing", m_timing);
    for (int index = 0; index < 2; ++index) {
        const std::string at = "layer" + std::to_string(index) + '.';
        const Layer& layer = m_layers[size_t(index)];
        writer.add(at + "norm", all(layer.norm));
        writer.add(at + "normBias", all(layer.normBias));
        writer.add(at + "qkv", packedOf(layer.qkv));
        writer.add(at + "qkvBias", all(layer.qkvBias));
        writer.add(at + "output", packedOf(layer.output));
        writer.add(at + "outputBias", all(layer.outputBias));
        if (layer.widen.rows() > 0) {
            writer.add(at + "widen", packedOf(layer.widen));
            writer.add(at + "widenBias", all(layer.widenBias));
        }
        writer.add(at + "ffnNorm", all(layer.ffnNorm));
        writer.add(at + "ffnNormBias", all(layer.ffnNormBias));
        writer.add(at + "up", packedOf(layer.up));
        writer.add(at + "upBias", all(layer.upBias));
        writer.add(at + "down", packedOf(layer.down));
        writer.add(at + "downBias", all(layer.downBias));
    }
    writer.add("projection", packedOf(m_projection));
    writer.add("projectionBias", all(m_projectionBias));
    writer.write(packFile, packTag(), m_checksum);
}

void SentenceEncoder::readFiles(const QString& folder, Matrices matrices, const std::optional<std::string>& identity) {
    const QByteArray vocabularyBytes = readWhole(folder + QStringLiteral("/vocab.json"), "vocabulary");
    m_tokenizer = PieceTokenizer::fromJson(vocabularyBytes);
    const QString graphPath = folder + QStringLiteral("/model.json");
    const QByteArray graphBytes = readWhole(graphPath, "model");
    const nlohmann::json graph = nlohmann::json::parse(graphBytes.constData(), graphBytes.constData() + graphBytes.size(), nullptr, false);
    if (graph.is_discarded() || !graph.is_object() || !graph.contains("weightsManifest"))
        throw TallowmereError(QStringLiteral("%1 is not a TensorFlow.js graph model").arg(graphPath));
    const Weights weights(folder, WeightTable::fromManifest(graph["weightsManifest"]));

    // The checksum of model.json, the shards and vocab.json, in that order:
    // remembered from an earlier process for the very same files, or
    // computed over what was just read.
    if (const auto known = identity ? ModelChecksums::find(*identity) : std::nullopt) {
        m_checksum = *known;
    } else {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
            throw TallowmereError(QStringLiteral("can't start a SHA-256 digest"));
        EVP_DigestUpdate(digest.get(), graphBytes.constData(), size_t(graphBytes.size()));
        EVP_DigestUpdate(digest.get(), weights.shards()->data(), weights.shards()->size());
        EVP_DigestUpdate(digest.get(), vocabularyBytes.constData(), size_t(vocabularyBytes.size()));
        unsigned char sum[EVP_MAX_MD_SIZE];
        unsigned int sumLength = 0;
        EVP_DigestFinal_ex(digest.get(), sum, &sumLength);
        m_checksum = QByteArray(reinterpret_cast<const char*>(sum), int(sumLength)).toHex();
        if (identity) ModelChecksums::remember(*identity, m_checksum);
    }

    const QString embeddingName = QStringLiteral("module/Embeddings_en");
    m_vocabulary = int(weights.rows(embeddingName));
    if (m_vocabulary < m_tokenizer->vocabularySize())
        throw TallowmereError(QStringLiteral("the model's embeddings have fewer rows than the vocabulary"));
    const float* embeddings = weights.floats(embeddingName, {m_vocabulary, embeddingWidth});
    // Read from the mapped shards in place: a query touches a few rows only.
    m_shards = weights.shards();
    m_embeddings = embeddings;
    const float* timescales = weights.floats(stack + QStringLiteral("Encode/TransformerStack/Layer_0/AddTimingSignal/TimingSignal/ExpandDims_1"),
                                             {1, embeddingWidth / 2});
    m_timescales.assign(timescales, timescales + embeddingWidth / 2);
    if (weights.integer(stack + QStringLiteral("ClipToMaxLength/Less/y")) != maxTokens)
        throw TallowmereError(QStringLiteral("the model clips its input to another length than %1 tokens").arg(maxTokens));
    m_layerNormEpsilon = weights.scalar(stack + QStringLiteral("Encode/TransformerStack/Layer_1/TransformerLayer/FFN/layer_prepostprocess/layer_norm/Cast/x"));
    m_normEpsilon = weights.scalar(QStringLiteral("module_apply_default/Encoder_en/hidden_layers/l2_normalize/Maximum/y"));

    for (int index = 0; index < 2; ++index) {
        Layer layer;
        layer.input = index == 0 ? embeddingWidth : 512;
        layer.width = 512;
        const QString plain = stack + QStringLiteral("Encode/Layer_%1/TransformerLayer/").arg(index);
        const QString staged = stack + QStringLiteral("Encode/TransformerStack/Layer_%1/TransformerLayer/").arg(index);
        const QString kernels = QStringLiteral("module/Encoder_en/KonaTransformer/Encode/Layer_%1/TransformerLayer/").arg(index);
        layer.depth = weights.integer(staged + QStringLiteral("MultiheadAttention/split_heads/split_last_dimension/Reshape/shape/3"));
        if (layer.depth * heads != layer.input)
            throw TallowmereError(QStringLiteral("layer %1 of the model does not have %2 heads").arg(index).arg(heads));
        const std::vector<int32_t> split = weights.integers(staged + QStringLiteral("MultiheadAttention/Const"), 3);
        if (split != std::vector<int32_t>(3, layer.input))
            throw TallowmereError(QStringLiteral("layer %1 of the model splits its attention unexpectedly").arg(index));
        layer.scale = weights.scalar(staged + QStringLiteral("MultiheadAttention/mul/y"));
        layer.norm = weights.vector(plain + QStringLiteral("layer_prepostprocess/layer_norm/layer_norm_scale/ConcatPartitions/concat"), layer.input);
        layer.normBias = weights.vector(plain + QStringLiteral("layer_prepostprocess/layer_norm/layer_norm_bias/ConcatPartitions/concat"), layer.input);
        layer.qkv = packed(weights, kernels + QStringLiteral("MultiheadAttention/qkv_transform_single/kernel/part_0"), {1, 1, layer.input, 3 * layer.input}, matrices);
        layer.qkvBias = weights.vector(plain + QStringLiteral("MultiheadAttention/qkv_transform_single/bias/ConcatPartitions/concat"), 3 * layer.input);
        layer.output = packed(weights, kernels + QStringLiteral("MultiheadAttention/output_transform_single/kernel/part_0"), {1, 1, layer.input, layer.width}, matrices);
        layer.outputBias = weights.vector(plain + QStringLiteral("MultiheadAttention/output_transform_single/bias/ConcatPartitions/concat"), layer.width);
        if (layer.input != layer.width) {
            layer.widen = packed(weights, plain + QStringLiteral("dense/kernel/ConcatPartitions/concat"), {layer.input, layer.width}, matrices);
            layer.widenBias = weights.vector(plain + QStringLiteral("dense/bias/ConcatPartitions/concat"), layer.width);
        }
        layer.ffnNorm = weights.vector(plain + QStringLiteral("FFN/layer_prepostprocess/layer_norm/layer_norm_scale/ConcatPartitions/concat"), layer.width);
        layer.ffnNormBias = weights.vector(plain + QStringLiteral("FFN/layer_prepostprocess/layer_norm/layer_norm_bias/ConcatPartitions/concat"), layer.width);
        layer.up = packed(weights, staged + QStringLiteral("FFN/conv1/Tensordot/Reshape_1"), {layer.width, hiddenWidth}, matrices);
        layer.upBias = weights.vector(plain + QStringLiteral("FFN/conv1/bias/ConcatPartitions/concat"), hiddenWidth);
        layer.down = packed(weights, staged + QStringLiteral("FFN/conv2/Tensordot/Reshape_1"), {hiddenWidth, layer.width}, matrices);
        layer.downBias = weights.vector(plain + QStringLiteral("FFN/conv2/bias/ConcatPartitions/concat"), layer.width);
        m_layers.push_back(std::move(layer));
    }
    m_projection = packed(weights, QStringLiteral("module/Encoder_en/hidden_layers/tanh_layer_0/weights"), {512, outputSize}, matrices);
    m_projectionBias = weights.vector(QStringLiteral("module/Encoder_en/hidden_layers/tanh_layer_0/bias"), outputSize);
}

void SentenceEncoder::makeTiming() {
    // The timing signal of every position, computed once.
    constexpr int half = embeddingWidth / 2;
    m_ownTiming.resize(size_t(maxTokens) * embeddingWidth);
    for (int i = 0; i < maxTokens; ++i)
        for (int c = 0; c < embeddingWidth; ++c) {
            const float angle = float(i) * m_timescales[size_t(c % half)];
            m_ownTiming[size_t(i) * embeddingWidth + size_t(c)] = c < half ? std::sin(angle) : std::cos(angle);
        }
    m_timing = m_ownTiming;
}

SentenceEncoder::~SentenceEncoder() = default;

void SentenceEncoder::layerPass(const Layer& layer, std::span<const Window> windows, int n, Scratch& s,
                                const ParallelRun& parallel) const {
    using Activation = PackedMatrix::Activation;
    const size_t in = size_t(layer.input);
    const size_t width = size_t(layer.width);
    const size_t depth = size_t(layer.depth);
    layerNorm(s.x.data(), s.normed.data(), n, layer.input, layer.norm, layer.normBias, m_layerNormEpsilon, parallel);
    layer.qkv.multiply(s.normed.data(), in, n, s.qkv.data(), 3 * in, layer.qkvBias.data(), Activation::none, parallel);

    // Attention within each window, head by head: one task per window and
    // head, taken in turn by the parts.
    const size_t tasks = windows.size() * size_t(heads);
    const unsigned parts = unsigned(std::min<size_t>(tasks, parallel.threads()));
    std::atomic<size_t> next{0};
    parallel(parts, [&](unsigned part) {
        for (size_t task = next.fetch_add(1); task < tasks; task = next.fetch_add(1)) {
            const Window& window = windows[task / heads];
            const size_t head = task % heads;
            const float* rows = s.qkv.data() + size_t(window.first) * 3 * in + head * depth;
            attend(rows, rows + in, rows + 2 * in, 3 * in, size_t(window.count), depth, layer.scale,
                   s.context.data() + size_t(window.first) * in + head * depth, in, s.keys[part].data(), s.values[part].data(),
                   s.queries[part].data(), s.scores[part].data());
        }
    });
    // The attention's output plus the residual, widened when the layer is
    // wider than its input; each added as its product's blocks are stored.
    if (layer.widen.rows() > 0) {
        layer.output.multiply(s.context.data(), in, n, s.attention.data(), width, layer.outputBias.data(), Activation::none, parallel);
        layer.widen.multiply(s.x.data(), in, n, s.y.data(), width, layer.widenBias.data(), Activation::none, parallel,
                             s.attention.data());
    } else {
        layer.output.multiply(s.context.data(), in, n, s.y.data(), width, layer.outputBias.data(), Activation::none, parallel,
                              s.x.data());
    }

    layerNorm(s.y.data(), s.normed.data(), n, layer.width, layer.ffnNorm, layer.ffnNormBias, m_layerNormEpsilon, parallel);
    layer.up.multiply(s.normed.data(), width, n, s.hidden.data(), hiddenWidth, layer.upBias.data(), Activation::relu, parallel);
    layer.down.multiply(s.hidden.data(), hiddenWidth, n, s.x.data(), width, layer.downBias.data(), Activation::none, parallel,
                        s.y.data());
}

std::optional<std::vector<float>> SentenceEncoder::encode(std::span<const int32_t> ids) const {
    const std::span<const int32_t> one[] = {ids};
    return std::move(encodeMany(one).front());
}

std::vector<std::optional<std::vector<float>>> SentenceEncoder::encodeMany(std::span<const std::span<const int32_t>> inputs,
                                                                           const ParallelRun& parallel) const {
    std::vector<std::optional<std::vector<float>>> results(inputs.size());
    // Windows enough for every thread (a request of many texts): each
    // thread takes passes of its own, a few windows each, as it comes free,
    // instead of every thread meeting the others after each of a pass's
    // twenty steps. One held up by other processes then holds up only its
    // own windows. A window's vector is the same either way.
    if (const unsigned threads = parallel.threads(); threads > 1) {
        const auto rowsOf = [&](size_t i) { return int(std::min<size_t>(inputs[i].size(), maxTokens)); };
        size_t left = 0;
        int fewest = 0, rows = 0; // passes of threadPassRows
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (fewest == 0 || (rows > 0 && rows + rowsOf(i) > threadPassRows)) {
                ++fewest;
                rows = 0;
            }
            rows += rowsOf(i);
            left += size_t(rowsOf(i));
        }
        // Passes as long as the rows left fill two for each thread, up to
        // threadPassMostRows, and to twice passRows over all the threads
        // together (each thread keeps the scratch of its longest pass): a
        // thread runs fewer, longer passes closer to the machine's rate
        // (about 5% less processor time for 4 threads than passes of 128).
        // They shrink as the rows run out, down to threadPassRows, so the
        // threads end together.
        const size_t most = std::max<size_t>(threadPassRows, std::min<size_t>(threadPassMostRows, 2 * passRows / threads));
        std::vector<std::pair<size_t, size_t>> groups; // [begin, end) of inputs
        if (fewest >= 2 * int(threads)) {
            int limit = 0;
            rows = 0;
            for (size_t i = 0; i < inputs.size(); ++i) {
                if (groups.empty() || (rows > 0 && rows + rowsOf(i) > limit)) {
                    groups.push_back({i, i});
                    rows = 0;
                    limit = int(std::clamp<size_t>(left / (2 * size_t(threads)), threadPassRows, most));
                }
                groups.back().second = i + 1;
                rows += rowsOf(i);
                left -= size_t(rowsOf(i));
            }
            std::atomic<size_t> next{0};
            parallel(threads, [&](unsigned) {
                for (size_t g = next.fetch_add(1); g < groups.size(); g = next.fetch_add(1)) {
                    const auto [begin, end] = groups[g];
                    auto vectors = encodeMany(inputs.subspan(begin, end - begin));
                    for (size_t i = begin; i < end; ++i) results[i] = std::move(vectors[i - begin]);
                }
            });
            return results;
        }
    }
    thread_local Scratch scratch;
    Scratch& s = scratch; // this thread's, also where the parts run on others
    std::vector<Window> windows;
    std::vector<size_t> owners; // the input of each window
    std::vector<float> pooled, projected;
    for (size_t from = 0; from < inputs.size();) {
        // The inputs of one pass: whole windows, up to passRows tokens in all.
        windows.clear();
        owners.clear();
        int n = 0;
        for (; from < inputs.size(); ++from) {
            const int count = int(std::min<size_t>(inputs[from].size(), maxTokens));
            if (count == 0) continue;
            if (n > 0 && n + count > passRows) break;
            windows.push_back({n, count});
            owners.push_back(from);
            n += count;
        }
        if (windows.empty()) break;
        s.reserve(n, std::max(1u, parallel.threads()));

        // The token embedding plus (the token embedding plus the timing signal).
        forRowRanges(parallel, int(windows.size()), [&](int begin, int end) {
            for (int w = begin; w < end; ++w) {
                const std::span<const int32_t> ids = inputs[owners[size_t(w)]];
                for (int i = 0; i < windows[size_t(w)].count; ++i) {
                    const int32_t id = ids[size_t(i)] >= 0 && ids[size_t(i)] < m_vocabulary ? ids[size_t(i)] : 0;
                    const float* embedding = m_embeddings + size_t(id) * embeddingWidth;
                    float* x = s.x.data() + size_t(windows[size_t(w)].first + i) * embeddingWidth;
                    const float* timing = m_timing.data() + size_t(i) * embeddingWidth;
                    for (int c = 0; c < embeddingWidth; ++c) x[c] = embedding[c] + (embedding[c] + timing[c]);
                }
            }
        });
        for (const Layer& layer : m_layers) layerPass(layer, windows, n, s, parallel);

        // Mean pooling per window, then one projection for all of them.
        pooled.assign(windows.size() * 512, 0.0f);
        for (size_t w = 0; w < windows.size(); ++w) {
            float* mean = pooled.data() + w * 512;
            for (int i = 0; i < windows[w].count; ++i) {
                const float* x = s.x.data() + size_t(windows[w].first + i) * 512;
                for (size_t c = 0; c < 512; ++c) mean[c] += x[c];
            }
            for (size_t c = 0; c < 512; ++c) mean[c] /= float(windows[w].count);
        }
        projected.resize(windows.size() * outputSize);
        m_projection.multiply(pooled.data(), 512, int(windows.size()), projected.data(), outputSize, m_projectionBias.data(),
                              PackedMatrix::Activation::none, parallel);
        for (size_t w = 0; w < windows.size(); ++w) {
            std::vector<float> out(projected.begin() + ptrdiff_t(w * outputSize), projected.begin() + ptrdiff_t((w + 1) * outputSize));
            float squares = 0.0f;
            for (float& value : out) {
                value = std::tanh(value);
                squares += value * value;
            }
            const float inverse = 1.0f / std::sqrt(std::max(squares, m_normEpsilon));
            for (float& value : out) value *= inverse;
            results[owners[w]] = std::move(out);
        }
    }
    return results;
}

double SentenceEncoder::flops(int tokens) const {
    const double n = std::min(tokens, maxTokens);
    double total = 0.0;
    for (const Layer& layer : m_layers) {
        double macs = double(layer.input) * 3 * layer.input + double(layer.input) * layer.width
            + 2.0 * layer.width * hiddenWidth;
        if (layer.widen.rows() > 0) macs += double(layer.input) * layer.width;
        total += 2.0 * n * macs + 2.0 * 2.0 * n * n * layer.input; // dense layers, then scores and weighted values
    }
    return total + 2.0 * 512 * outputSize;
}

QByteArray SentenceEncoder::signature() {
    return QByteArrayLiteral("use-lite 1; embedding twice + sin/cos timing; 2 layers 256->512 and 512, 4 heads, ffn 1536 relu; "
                             "pre-norm; mean pool; tanh 512; l2; clip ")
        + QByteArray::number(maxTokens) + "; fma panels " + QByteArray::number(PackedMatrix::panelWidth);
}
