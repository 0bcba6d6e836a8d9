#include "GraphModel.h"

#include "Platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <openssl/evp.h>
#include <set>

static_assert(std::endian::native == std::endian::little, "the weight file holds little-endian values");

namespace {

using Tensor = GraphModel::Tensor;
using Floats = GraphModel::Floats;

enum class Activation { None, Relu, Relu6 };

QByteArray readFile(const QString& path, EVP_MD_CTX* digest) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TallowmereError(QStringLiteral("can't read the model file %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TallowmereError(QStringLiteral("can't read the model file %1: %2").arg(path, file.errorString()));
    EVP_DigestUpdate(digest, bytes.constData(), size_t(bytes.size()));
    return bytes;
}

float halfToFloat(uint16_t h) {
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    const uint32_t exponent = (h >> 10) & 0x1fu;
    const uint32_t mantissa = h & 0x3ffu;
    if (exponent == 0) {
        const float value = std::ldexp(float(mantissa), -24);
        return sign ? -value : value;
    }
    uint32_t bits;
    if (exponent == 31) bits = sign | 0x7f800000u | (mantissa << 13);
    else bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    return std::bit_cast<float>(bits);
}

std::string attrString(const nlohmann::json& attr, const char* key) {
    if (!attr.contains(key)) return {};
    const std::string encoded = attr[key].value("s", std::string());
    return QByteArray::fromBase64(QByteArray::fromStdString(encoded)).toStdString();
}

std::vector<int64_t> attrInts(const nlohmann::json& attr, const char* key) {
    std::vector<int64_t> values;
    if (!attr.contains(key)) return values;
    for (const auto& v : attr[key]["list"].value("i", nlohmann::json::array()))
        values.push_back(v.is_string() ? std::stoll(v.get<std::string>()) : v.get<int64_t>());
    return values;
}

std::vector<std::string> attrStrings(const nlohmann::json& attr, const char* key) {
    std::vector<std::string> values;
    if (!attr.contains(key)) return values;
    for (const auto& v : attr[key]["list"].value("s", nlohmann::json::array()))
        values.push_back(QByteArray::fromBase64(QByteArray::fromStdString(v.get<std::string>())).toStdString());
    return values;
}

int64_t attrInt(const nlohmann::json& attr, const char* key) {
    if (!attr.contains(key) || !attr[key].contains("i")) return 0;
    const auto& v = attr[key]["i"];
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<int64_t>();
}

bool attrBool(const nlohmann::json& attr, const char* key) { return attr.contains(key) && attr[key].value("b", false); }

TallowmereError shapeError(const std::string& node) {
    return TallowmereError(QStringLiteral("the model's node %1 got inputs of unexpected shapes").arg(QString::fromStdString(node)));
}

// Its values are left unset: the caller writes every one.
Tensor floatTensor(std::vector<int64_t> shape) {
    Tensor t;
    t.shape = std::move(shape);
    t.floats.resize(size_t(t.count()));
    return t;
}

Tensor intTensor(std::vector<int64_t> shape) {
    Tensor t;
    t.shape = std::move(shape);
    t.isInt = true;
    t.ints.assign(size_t(t.count()), 0);
    return t;
}

std::vector<int64_t> broadcastShape(const std::vector<int64_t>& a, const std::vector<int64_t>& b, const std::string& node) {
    const size_t rank = std::max(a.size(), b.size());
    std::vector<int64_t> shape(rank, 1);
    for (size_t i = 0; i < rank; ++i) {
        const int64_t da = i + a.size() >= rank ? a[i + a.size() - rank] : 1;
        const int64_t db = i + b.size() >= rank ? b[i + b.size() - rank] : 1;
        if (da != db && da != 1 && db != 1) throw shapeError(node);
        shape[i] = std::max(da, db);
    }
    return shape;
}

// Offsets into a (broadcast to `shape`) for every output index, in order.
std::vector<int64_t> broadcastOffsets(const std::vector<int64_t>& in, const std::vector<int64_t>& shape) {
    const size_t rank = shape.size();
    std::vector<int64_t> strides(rank, 0);
    int64_t stride = 1;
    for (size_t i = in.size(); i-- > 0;) {
        const size_t axis = i + rank - in.size();
        strides[axis] = in[i] == 1 ? 0 : stride;
        stride *= in[i];
    }
    const int64_t total = std::accumulate(shape.begin(), shape.end(), int64_t(1), std::multiplies<>());
    std::vector<int64_t> offsets(static_cast<size_t>(total));
    std::vector<int64_t> index(rank, 0);
    int64_t offset = 0;
    for (int64_t n = 0; n < total; ++n) {
        offsets[size_t(n)] = offset;
        for (size_t axis = rank; axis-- > 0;) {
            ++index[axis];
            offset += strides[axis];
            if (index[axis] < shape[axis]) break;
            offset -= strides[axis] * index[axis];
            index[axis] = 0;
        }
    }
    return offsets;
}

// `out` may be `a` or `b` itself when that operand has the output's shape:
// every value is read before its own place is written.
template <typename V, typename F>
inline __attribute__((always_inline)) void binary(const V& a, const std::vector<int64_t>& as, const V& b, const std::vector<int64_t>& bs,
            V& out, const std::vector<int64_t>& shape, F f) {
    const size_t n = out.size();
    if (as == shape && bs == shape) {
        for (size_t i = 0; i < n; ++i) out[i] = f(a[i], b[i]);
    } else if (as == shape && b.size() == 1) {
        for (size_t i = 0; i < n; ++i) out[i] = f(a[i], b[0]);
    } else if (bs == shape && a.size() == 1) {
        for (size_t i = 0; i < n; ++i) out[i] = f(a[0], b[i]);
    } else if (!shape.empty() && as == shape && bs.size() == shape.size() && b.size() == size_t(shape.back()) && bs.back() == shape.back()) {
        // One value per channel (squeeze-and-excite): pixel by pixel.
        const size_t c = b.size();
        for (size_t p = 0; p < n; p += c)
            for (size_t ch = 0; ch < c; ++ch) out[p + ch] = f(a[p + ch], b[ch]);
    } else if (!shape.empty() && bs == shape && as.size() == shape.size() && a.size() == size_t(shape.back()) && as.back() == shape.back()) {
        const size_t c = a.size();
        for (size_t p = 0; p < n; p += c)
            for (size_t ch = 0; ch < c; ++ch) out[p + ch] = f(a[ch], b[p + ch]);
    } else {
        const auto ao = broadcastOffsets(as, shape);
        const auto bo = broadcastOffsets(bs, shape);
        for (size_t i = 0; i < n; ++i) out[i] = f(a[size_t(ao[i])], b[size_t(bo[i])]);
    }
}

// The element-wise loops below are each compiled three times (AVX-512,
// AVX2, the baseline) and the widest build the processor runs is chosen once:
// the baseline build is SSE2, a quarter of the width of these cores. Every
// build makes the same operations in the same order on each value, so the
// bits match whichever runs.
enum class Width { plain, avx2, avx512 };

Width widest() {
#if defined(__x86_64__)
    static const Width chosen = __builtin_cpu_supports("avx512f")                                     ? Width::avx512
        : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? Width::avx2
                                                                          : Width::plain;
    return chosen;
#else
    return Width::plain;
#endif
}

#if defined(__x86_64__)
#define TALLOWMERE_WIDE_BUILDS(name, parameters, arguments)                                      \
    __attribute__((target("avx512f"))) void name##Avx512 parameters { name##Body arguments; }   \
    __attribute__((target("avx2,fma"))) void name##Avx2 parameters { name##Body arguments; }    \
    void name##Plain parameters { name##Body arguments; }                                        \
    void name parameters {                                                                       \
        switch (widest()) {                                                                      \
        case Width::avx512: name##Avx512 arguments; return;                                      \
        case Width::avx2: name##Avx2 arguments; return;                                          \
        case Width::plain: name##Plain arguments; return;                                        \
        }                                                                                        \
    }
#else
#define TALLOWMERE_WIDE_BUILDS(name, parameters, arguments) \
    void name parameters { name##Body arguments; }
#endif

inline __attribute__((always_inline)) void activateBody(float* values, size_t count, Activation activation) {
    if (activation == Activation::Relu)
        for (size_t i = 0; i < count; ++i) values[i] = std::max(values[i], 0.0f);
    else if (activation == Activation::Relu6)
        for (size_t i = 0; i < count; ++i) values[i] = std::min(std::max(values[i], 0.0f), 6.0f);
}
TALLOWMERE_WIDE_BUILDS(activate, (float* values, size_t count, Activation activation), (values, count, activation))

void activate(Floats& values, Activation activation) { activate(values.data(), values.size(), activation); }

// MobileNetV3's hard-swish, fused (see fuseHardSwish): (x·scale)·relu6(x + shift).
inline __attribute__((always_inline)) void hardSwishBody(float* values, size_t count, float scale, float shift) {
    for (size_t i = 0; i < count; ++i) {
        const float v = values[i];
        const float product = v * scale;
        const float sum = v + shift;
        values[i] = product * std::min(std::max(sum, 0.0f), 6.0f);
    }
}
TALLOWMERE_WIDE_BUILDS(hardSwish, (float* values, size_t count, float scale, float shift), (values, count, scale, shift))

// A row of a residual sum: out[i] + r[i], or r[i] + out[i] when the
// residual is the Add node's first operand (the same operands in the same
// order as the Add node's pass).
inline __attribute__((always_inline)) void addRowBody(float* out, const float* r, size_t n, bool residualFirst) {
    if (residualFirst)
        for (size_t i = 0; i < n; ++i) out[i] = r[i] + out[i];
    else
        for (size_t i = 0; i < n; ++i) out[i] = out[i] + r[i];
}
TALLOWMERE_WIDE_BUILDS(addRow, (float* out, const float* r, size_t n, bool residualFirst), (out, r, n, residualFirst))

// The float operations of Mul, Add, Sub, Equal, FloorDiv and FloorMod.
enum class FloatOp { mul, add, sub, equal, floorDiv, floorMod };

inline __attribute__((always_inline)) void floatBinaryBody(FloatOp op, const Floats& a, const std::vector<int64_t>& as, const Floats& b,
                                                           const std::vector<int64_t>& bs, Floats& out, const std::vector<int64_t>& shape) {
    // Each loop written out here, not through a helper lambda: a lambda's
    // own body would be compiled once, for the baseline.
    switch (op) {
    case FloatOp::mul: binary(a, as, b, bs, out, shape, [](float x, float y) { return x * y; }); break;
    case FloatOp::add: binary(a, as, b, bs, out, shape, [](float x, float y) { return x + y; }); break;
    case FloatOp::sub: binary(a, as, b, bs, out, shape, [](float x, float y) { return x - y; }); break;
    case FloatOp::equal: binary(a, as, b, bs, out, shape, [](float x, float y) { return x == y ? 1.0f : 0.0f; }); break;
    case FloatOp::floorDiv: binary(a, as, b, bs, out, shape, [](float x, float y) { return std::floor(x / y); }); break;
    case FloatOp::floorMod: binary(a, as, b, bs, out, shape, [](float x, float y) { return x - std::floor(x / y) * y; }); break;
    }
}
TALLOWMERE_WIDE_BUILDS(floatBinary,
                       (FloatOp op, const Floats& a, const std::vector<int64_t>& as, const Floats& b, const std::vector<int64_t>& bs,
                        Floats& out, const std::vector<int64_t>& shape),
                       (op, a, as, b, bs, out, shape))

// The spatial mean's sums: per channel, pixel after pixel.
inline __attribute__((always_inline)) void channelSumsBody(const float* x, int64_t pixels, int64_t c, float* sums) {
    for (int64_t p = 0; p < pixels; ++p)
        for (int64_t ch = 0; ch < c; ++ch) sums[ch] += x[p * c + ch];
}
TALLOWMERE_WIDE_BUILDS(channelSums, (const float* x, int64_t pixels, int64_t c, float* sums), (x, pixels, c, sums))

// A concatenation along its last axis made non-negative as it is copied
// (the values as a ReLU pass over the copy makes them: std::max(v, 0)) and,
// with `sums`, each pixel's values added to the per-channel sums as
// channelSums adds them, pixel after pixel: one pass over each pixel's
// blocks instead of a copy, a ReLU pass and a sum pass per block.
inline __attribute__((always_inline)) void concatReluBody(const float* const* parts, const int64_t* widths, size_t count, int64_t pixels,
                                                          float* sums, float* out) {
    for (int64_t p = 0; p < pixels; ++p) {
        float* __restrict sum = sums;
        for (size_t i = 0; i < count; ++i) {
            const int64_t width = widths[i];
            const float* __restrict from = parts[i] + p * width;
            float* __restrict to = out;
            if (sum) {
                for (int64_t j = 0; j < width; ++j) {
                    const float v = std::max(from[j], 0.0f);
                    to[j] = v;
                    sum[j] += v;
                }
                sum += width;
            } else {
                for (int64_t j = 0; j < width; ++j) to[j] = std::max(from[j], 0.0f);
            }
            out += width;
        }
    }
}
TALLOWMERE_WIDE_BUILDS(concatRelu, (const float* const* parts, const int64_t* widths, size_t count, int64_t pixels, float* sums, float* out),
                       (parts, widths, count, pixels, sums, out))

// A row of `pixels` pixels of c channels scaled per channel, with the
// operands in the order the Mul node has them (the scale first or second).
inline __attribute__((always_inline)) void scaleRowBody(const float* x, int64_t pixels, int64_t c, const float* s, bool scaleFirst, float* out) {
    if (scaleFirst) {
        for (int64_t p = 0; p < pixels; ++p)
            for (int64_t ch = 0; ch < c; ++ch) out[p * c + ch] = s[ch] * x[p * c + ch];
    } else {
        for (int64_t p = 0; p < pixels; ++p)
            for (int64_t ch = 0; ch < c; ++ch) out[p * c + ch] = x[p * c + ch] * s[ch];
    }
}
TALLOWMERE_WIDE_BUILDS(scaleRow, (const float* x, int64_t pixels, int64_t c, const float* s, bool scaleFirst, float* out),
                       (x, pixels, c, s, scaleFirst, out))

// A stride-1 SAME max-pool: each output the largest of its taps inside the
// picture, taken row by row, left to right, from minus infinity, where
// `m < v ? v : m` keeps the first of equal values (zeros of either sign) and
// never takes a NaN. Each input row is first pooled across (its taps left to
// right) into a ring of kh rows, then an output row is the rows of its window
// pooled top to bottom: the first largest value in the same order, so the
// same bits as tap by tap, in long runs over whole rows instead of short
// loops per pixel. With `peaks`, each output row then becomes
// x · float(x == pool) while it is in the cache.
// m[i] = the first largest of v[0][i], ..., v[count - 1][i], taken in that
// order from minus infinity, in one pass over the rows.
inline __attribute__((always_inline)) void maxOf(float* m, const float* const* v, int64_t count, int64_t n) {
    using Block = float __attribute__((vector_size(32)));
    using BlockInMemory = float __attribute__((vector_size(32), aligned(4), may_alias));
    constexpr float lowest = -std::numeric_limits<float>::infinity();
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Block a = Block{} + lowest;
        for (int64_t j = 0; j < count; ++j) {
            const Block b = *reinterpret_cast<const BlockInMemory*>(v[j] + i);
            a = a < b ? b : a;
        }
        *reinterpret_cast<BlockInMemory*>(m + i) = a;
    }
    for (; i < n; ++i) {
        float a = lowest;
        for (int64_t j = 0; j < count; ++j) a = a < v[j][i] ? v[j][i] : a;
        m[i] = a;
    }
}
// x · float(x == pool) for one row: x where it equals its pool, else x · 0,
// which is a zero of x's sign for finite x, made here from the sign bit
// (multiplying the tiny values of a heat map by 0 or 1 is slow on some
// processors); a row with an infinity or NaN off its peak is multiplied
// (NaN · 0 keeps the NaN, ∞ · 0 is a NaN).
inline __attribute__((always_inline)) void peaksRow(const float* v, const float* pool, int64_t n, float* o) {
    using Block = float __attribute__((vector_size(32)));
    using BlockInMemory = float __attribute__((vector_size(32), aligned(4), may_alias));
    using Bits = int32_t __attribute__((vector_size(32)));
    constexpr int32_t exponent = 0x7f800000, sign = int32_t(0x80000000u);
    // `o` may be `v`: the row is looked at before any of it is written.
    Bits unusual = Bits{};
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const Block a = *reinterpret_cast<const BlockInMemory*>(v + i), m = *reinterpret_cast<const BlockInMemory*>(pool + i);
        unusual |= (a != m) & (((Bits)a & exponent) == exponent);
    }
    bool redo = false;
    for (int k = 0; k < 8; ++k) redo |= unusual[k] != 0;
    i = 0;
    if (!redo)
        for (; i + 8 <= n; i += 8) {
            const Block a = *reinterpret_cast<const BlockInMemory*>(v + i), m = *reinterpret_cast<const BlockInMemory*>(pool + i);
            const Bits bits = (Bits)a, same = a == m;
            const Bits out = (same & bits) | (~same & bits & sign);
            *reinterpret_cast<BlockInMemory*>(o + i) = (Block)out;
        }
    for (; i < n; ++i) o[i] = v[i] * (v[i] == pool[i] ? 1.0f : 0.0f);
}
// `out` may be `x` itself: row oy of x is read for the last time (pooled
// across, and for its peaks) before row oy of the output is written.
inline __attribute__((always_inline)) void maxPoolBody(const float* x, int64_t h, int64_t w, int64_t c, int64_t kh, int64_t kw, int64_t top,
                                                       int64_t left, bool peaks, float* out) {
    const int64_t row = w * c;
    std::vector<float> ring(size_t((std::max<int64_t>(kh, 1) + 1) * row));
    float* down = ring.data() + kh * row;
    int64_t pooled = 0; // input rows pooled across so far
    // Each value's taps in one pass: across, the outputs [inside0, inside1)
    // whose kw taps all lie inside the row together, the others at the
    // edges pixel by pixel with the taps they have; down, the window's rows.
    std::vector<const float*> taps(size_t(std::max(kh, kw)));
    const int64_t inside0 = std::min(left, w), inside1 = std::max(inside0, std::min(w, w + left - kw + 1));
    for (int64_t oy = 0; oy < h; ++oy) {
        const int64_t y0 = std::max<int64_t>(oy - top, 0), y1 = std::min(oy - top + kh, h);
        for (; pooled < y1; ++pooled) {
            float* across = ring.data() + (pooled % kh) * row;
            const float* in = x + pooled * row;
            for (int64_t ox = 0; ox < w; ox = ox == inside0 && inside0 < inside1 ? inside1 : ox + 1) {
                const bool all = ox == inside0 && inside0 < inside1;
                int64_t count = 0;
                for (int64_t dx = 0; dx < kw; ++dx) {
                    const int64_t ix = ox - left + dx;
                    if (ix >= 0 && ix < w) taps[size_t(count++)] = in + ix * c;
                }
                maxOf(across + ox * c, taps.data(), count, (all ? inside1 - inside0 : 1) * c);
            }
        }
        for (int64_t iy = y0; iy < y1; ++iy) taps[size_t(iy - y0)] = ring.data() + (iy % kh) * row;
        maxOf(down, taps.data(), y1 - y0, row);
        float* made = out + oy * row;
        if (peaks)
            peaksRow(x + oy * row, down, row, made);
        else
            std::copy(down, down + row, made);
    }
}
TALLOWMERE_WIDE_BUILDS(maxPool,
                       (const float* x, int64_t h, int64_t w, int64_t c, int64_t kh, int64_t kw, int64_t top, int64_t left, bool peaks, float* out),
                       (x, h, w, c, kh, kw, top, left, peaks, out))
// One output row of a bilinear resize: each pixel's channels from the two
// input rows `upper` and `lower`, between columns x0s[ox] and x1s[ox] at
// dxs[ox], then between the rows at dy.
inline __attribute__((always_inline)) void resizeRowBody(const float* upper, const float* lower, const int64_t* x0s, const int64_t* x1s,
                                                         const float* dxs, float dy, int64_t ow, int64_t c, float* out) {
    for (int64_t ox = 0; ox < ow; ++ox) {
        const float dx = dxs[ox];
        const float* tl = upper + x0s[ox] * c;
        const float* tr = upper + x1s[ox] * c;
        const float* bl = lower + x0s[ox] * c;
        const float* br = lower + x1s[ox] * c;
        float* o = out + ox * c;
        for (int64_t ch = 0; ch < c; ++ch) {
            const float top = tl[ch] + (tr[ch] - tl[ch]) * dx;
            const float bottom = bl[ch] + (br[ch] - bl[ch]) * dx;
            o[ch] = top + (bottom - top) * dy;
        }
    }
}
TALLOWMERE_WIDE_BUILDS(resizeRow,
                       (const float* upper, const float* lower, const int64_t* x0s, const int64_t* x1s, const float* dxs, float dy,
                        int64_t ow, int64_t c, float* out),
                       (upper, lower, x0s, x1s, dxs, dy, ow, c, out))

// A bilinear resize of the picture x (1×h×w×c) to the size `size` holds (the
// node `name` with the attributes `attr`), one output row at a time: the
// columns are the same for every row.
struct Resize {
    int64_t h = 0, w = 0, c = 0, oh = 0, ow = 0;
    float sy = 0;
    std::vector<int64_t> x0s, x1s;
    std::vector<float> dxs;
    void row(const float* x, int64_t oy, float* out) const {
        const float fy = float(oy) * sy;
        const int64_t y0 = std::min<int64_t>(int64_t(std::floor(fy)), h - 1), y1 = std::min<int64_t>(y0 + 1, h - 1);
        const float dy = fy - float(y0);
        resizeRow(x + y0 * w * c, x + y1 * w * c, x0s.data(), x1s.data(), dxs.data(), dy, ow, c, out);
    }
};

Resize resizeOf(const std::string& name, const nlohmann::json& attr, const Tensor& x, const Tensor& size) {
    if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || !size.isInt || size.count() != 2 || attrBool(attr, "align_corners") ||
        attrBool(attr, "half_pixel_centers"))
        throw shapeError(name);
    Resize r;
    r.h = x.shape[1];
    r.w = x.shape[2];
    r.c = x.shape[3];
    r.oh = size.ints[0];
    r.ow = size.ints[1];
    if (r.oh <= 0 || r.ow <= 0 || r.oh > 8192 || r.ow > 8192) throw shapeError(name);
    r.sy = float(r.h) / float(r.oh);
    const float sx = float(r.w) / float(r.ow);
    r.x0s.resize(size_t(r.ow));
    r.x1s.resize(size_t(r.ow));
    r.dxs.resize(size_t(r.ow));
    for (int64_t ox = 0; ox < r.ow; ++ox) {
        const float fx = float(ox) * sx;
        r.x0s[size_t(ox)] = std::min<int64_t>(int64_t(std::floor(fx)), r.w - 1);
        r.x1s[size_t(ox)] = std::min<int64_t>(r.x0s[size_t(ox)] + 1, r.w - 1);
        r.dxs[size_t(ox)] = fx - float(r.x0s[size_t(ox)]);
    }
    return r;
}

#undef TALLOWMERE_WIDE_BUILDS

// The first index in [from, n) whose value is above `bar` (n if none):
// blocks of two of the build's vectors compared at once, skipped while none
// is, then the block's values one by one. Each build in its own width: a
// vector wider than the build's registers is taken apart lane by lane.
template <typename V, typename W>
inline __attribute__((always_inline)) int64_t firstAboveLanes(const float* values, int64_t from, int64_t n, float bar) {
    constexpr int64_t lanes = int64_t(sizeof(V) / sizeof(float));
    int64_t i = from;
    for (; i + 2 * lanes <= n; i += 2 * lanes) {
        V a, b;
        std::memcpy(&a, values + i, sizeof a);
        std::memcpy(&b, values + i + lanes, sizeof b);
        const W above = (W)((a > bar) | (b > bar)); // all ones where above
        uint64_t any = 0;
        for (size_t k = 0; k < sizeof(W) / sizeof(uint64_t); ++k) any |= above[k];
        if (any != 0) break;
    }
    for (; i < n && !(values[i] > bar); ++i) {
    }
    return i;
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) int64_t firstAboveAvx512(const float* values, int64_t from, int64_t n, float bar) {
    return firstAboveLanes<float __attribute__((vector_size(64))), uint64_t __attribute__((vector_size(64)))>(values, from, n, bar);
}
__attribute__((target("avx2,fma"))) int64_t firstAboveAvx2(const float* values, int64_t from, int64_t n, float bar) {
    return firstAboveLanes<float __attribute__((vector_size(32))), uint64_t __attribute__((vector_size(32)))>(values, from, n, bar);
}
#endif
int64_t firstAbovePlain(const float* values, int64_t from, int64_t n, float bar) {
    return firstAboveLanes<float __attribute__((vector_size(16))), uint64_t __attribute__((vector_size(16)))>(values, from, n, bar);
}

int64_t firstAbove(const float* values, int64_t from, int64_t n, float bar) {
    switch (widest()) {
#if defined(__x86_64__)
    case Width::avx512: return firstAboveAvx512(values, from, n, bar);
    case Width::avx2: return firstAboveAvx2(values, from, n, bar);
#endif
    default: return firstAbovePlain(values, from, n, bar);
    }
}

// A stride-1 SAME max-pool's geometry (the node `name`, attributes `attr`).
struct Pool {
    int64_t h = 0, w = 0, c = 0, kh = 0, kw = 0, top = 0, left = 0;
};

void samePadding(int64_t in, int64_t kernel, int64_t stride, int64_t& out, int64_t& before);

Pool poolOf(const std::string& name, const nlohmann::json& attr, const Tensor& x) {
    const auto ksize = attrInts(attr, "ksize");
    const auto strides = attrInts(attr, "strides");
    if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || ksize.size() != 4 || strides.size() != 4 || strides[1] != 1 ||
        strides[2] != 1 || attrString(attr, "padding") != "SAME" || ksize[1] < 1 || ksize[2] < 1)
        throw shapeError(name);
    Pool pool;
    pool.h = x.shape[1];
    pool.w = x.shape[2];
    pool.c = x.shape[3];
    pool.kh = ksize[1];
    pool.kw = ksize[2];
    int64_t oh, ow;
    samePadding(pool.h, pool.kh, 1, oh, pool.top);
    samePadding(pool.w, pool.kw, 1, ow, pool.left);
    return pool;
}

// The k largest values of each row of n, and their indices, largest first,
// equal values by their index, lowest first (TopKV2), with the values
// handed over in order in pieces of any length (`feed`), so a row may be
// ranked as it is made. The k best seen so far sit in a heap whose top is
// the worst of them: one pass over the row, where nearly every value loses
// to the top at once (the detector's row is its whole heat map, k = 100).
struct TopRows {
    int64_t n = 0, k = 0;
    float* values = nullptr; // rows × k
    int32_t* indices = nullptr;
    int64_t row = 0, at = 0; // the row being ranked and its next index
    std::vector<std::pair<float, int32_t>> best;

    static bool before(const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    }
    void feed(const float* v, int64_t count) {
        while (count > 0 && n > 0) {
            const int64_t take = std::min(count, n - at), end = at + take;
            int64_t i = at;
            for (; k > 0 && i < end && int64_t(best.size()) < k; ++i) {
                best.push_back({v[i - at], int32_t(i)});
                if (int64_t(best.size()) == k) std::make_heap(best.begin(), best.end(), before);
            }
            // Every index kept is below i, so i goes before the worst kept
            // exactly when its value is above that one's.
            for (; k > 0 && i < end; ++i) {
                i = at + firstAbove(v, i - at, take, best.front().first);
                if (i >= end) break;
                std::pop_heap(best.begin(), best.end(), before);
                best.back() = {v[i - at], int32_t(i)};
                std::push_heap(best.begin(), best.end(), before);
            }
            v += take;
            count -= take;
            at = end;
            if (at < n) continue;
            std::sort_heap(best.begin(), best.end(), before);
            for (int64_t j = 0; j < k; ++j) {
                values[row * k + j] = best[size_t(j)].first;
                indices[row * k + j] = best[size_t(j)].second;
            }
            best.clear();
            ++row;
            at = 0;
        }
    }

    // The value at index i of a heat map's peaks, x · float(x == pool(x)),
    // for the picture x of `pool`'s geometry: its pool is the first largest
    // of its taps, but only whether it equals x matters, whichever of equal
    // values (zeros of either sign) is taken; a NaN is never taken.
    static float peakAt(const float* x, const Pool& pool, int64_t i) {
        const int64_t ch = i % pool.c, pixel = i / pool.c, px = pixel % pool.w, py = pixel / pool.w;
        float m = -std::numeric_limits<float>::infinity();
        for (int64_t iy = std::max<int64_t>(py - pool.top, 0); iy < std::min(py - pool.top + pool.kh, pool.h); ++iy)
            for (int64_t ix = std::max<int64_t>(px - pool.left, 0); ix < std::min(px - pool.left + pool.kw, pool.w); ++ix) {
                const float t = x[(iy * pool.w + ix) * pool.c + ch];
                m = m < t ? t : m;
            }
        return x[i] * (x[i] == m ? 1.0f : 0.0f);
    }
    // Ranks the peaks of the picture x as feed() ranks them made whole, the
    // same values and indices, without making them: while the worst value
    // kept is a number of at least zero, a place can enter only where x is
    // above it (a peak's value is x, any other's a zero), so the scan skips
    // to those places and looks at the taps of those alone. A heat map has
    // few: nearly all its values lie below its hundredth best peak.
    void rankPeaks(const float* x, const Pool& pool) {
        const int64_t total = pool.h * pool.w * pool.c;
        for (int64_t start = 0; n > 0 && start < total; start += n) {
            const int64_t end = start + n;
            int64_t i = start;
            for (; k > 0 && i < end && int64_t(best.size()) < k; ++i) {
                best.push_back({peakAt(x, pool, i), int32_t(i - start)});
                if (int64_t(best.size()) == k) std::make_heap(best.begin(), best.end(), before);
            }
            while (k > 0 && i < end) {
                const float worst = best.front().first;
                if (worst >= 0.0f) {
                    i = firstAbove(x, i, end, worst);
                    if (i >= end) break;
                }
                const float v = peakAt(x, pool, i);
                if (v > worst) {
                    std::pop_heap(best.begin(), best.end(), before);
                    best.back() = {v, int32_t(i - start)};
                    std::push_heap(best.begin(), best.end(), before);
                }
                ++i;
            }
            std::sort_heap(best.begin(), best.end(), before);
            for (int64_t j = 0; j < k; ++j) {
                values[row * k + j] = best[size_t(j)].first;
                indices[row * k + j] = best[size_t(j)].second;
            }
            best.clear();
            ++row;
        }
    }
};

// A Reshape's shape (one dimension may be -1) for `count` values.
std::vector<int64_t> reshaped(const std::string& name, int64_t count, const std::vector<int32_t>& to) {
    std::vector<int64_t> shape(to.begin(), to.end());
    int64_t known = 1;
    int free = -1;
    for (size_t d = 0; d < shape.size(); ++d) {
        if (shape[d] == -1) {
            if (free >= 0) throw shapeError(name);
            free = int(d);
        } else if (shape[d] < 0) {
            throw shapeError(name);
        } else {
            known *= shape[d];
        }
    }
    if (free >= 0) {
        if (known == 0 || count % known != 0) throw shapeError(name);
        shape[size_t(free)] = count / known;
    }
    if (std::accumulate(shape.begin(), shape.end(), int64_t(1), std::multiplies<>()) != count) throw shapeError(name);
    return shape;
}

// Copies `count` floats: a few at a time in registers, for the short runs
// of a convolution's patches (a library call costs more than the copy).
inline void copyFloats(float* to, const float* from, int64_t count) {
    for (; count >= 8; count -= 8, to += 8, from += 8) std::memcpy(to, from, 8 * sizeof(float));
    for (; count >= 4; count -= 4, to += 4, from += 4) std::memcpy(to, from, 4 * sizeof(float));
    for (; count > 0; --count) *to++ = *from++;
}

// Depthwise convolutions, one output row at a time, reading the input rows
// through pointers (`rows[ky]` is the input row under the filter's row ky,
// null where it lies outside the picture), so the rows may come from the
// picture or from a few rows computed just before (see the fused expansion
// below). Each output value is the bias (or zero), then the taps inside the
// picture row by row, left to right, each product added by one fused
// multiply-add (rounded once, `fusedLanes`): the same sum whichever path,
// width or build computes it.
// `V` is the build's vector of floats: 16 lanes on AVX-512, 8 on AVX2, 4 on
// the baseline; channels past the last whole vector go as one more vector
// ending at the last channel, fewer than four one by one.
// (Always inlined into the builds: the vector values never cross a call, so
// the warning about their calling convention does not apply in this file.)
#pragma GCC diagnostic ignored "-Wpsabi"
using Floats4 = float __attribute__((vector_size(16)));
using Floats8 = float __attribute__((vector_size(32)));
using Floats16 = float __attribute__((vector_size(64)));

template <typename V>
inline __attribute__((always_inline)) V loadLanes(const float* at) {
    V v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <typename V>
inline __attribute__((always_inline)) void storeLanes(float* at, V v) {
    std::memcpy(at, &v, sizeof v);
}

// a·b + s lane by lane, rounded once: the fused multiply-add instruction in
// the wide builds, the library's exact fmaf per lane in the baseline one,
// the same bits either way.
template <typename V>
inline __attribute__((always_inline)) V fusedLanes(V a, V b, V s) {
    constexpr int lanes = sizeof(V) / sizeof(float);
    V r;
#pragma GCC unroll 16
    for (int i = 0; i < lanes; ++i) r[i] = __builtin_fmaf(a[i], b[i], s[i]);
    return r;
}

// Channels [c0, c0 + lanes) of one output pixel whose taps [x0, x1) of
// each present row lie inside the picture.
template <typename V>
inline __attribute__((always_inline)) void depthwiseLanes(const float* const* rows, int64_t kh, int64_t kw, int64_t c, const float* filter,
                                                          int64_t left, int64_t x0, int64_t x1, const float* bias, int64_t c0, float* o) {
    V sum = bias ? loadLanes<V>(bias + c0) : V{};
    for (int64_t ky = 0; ky < kh; ++ky) {
        if (!rows[ky]) continue;
        const float* in = rows[ky] + left * c + c0;
        const float* f = filter + ky * kw * c + c0;
        for (int64_t kx = x0; kx < x1; ++kx) sum = fusedLanes(loadLanes<V>(in + kx * c), loadLanes<V>(f + kx * c), sum);
    }
    storeLanes(o + c0, sum);
}

// Four vectors of channels [c0, c0 + 4·lanes) likewise: four sums apart, so
// each waits less for the one before.
template <typename V>
inline __attribute__((always_inline)) void depthwiseFourLanes(const float* const* rows, int64_t kh, int64_t kw, int64_t c, const float* filter,
                                                              int64_t left, int64_t x0, int64_t x1, const float* bias, int64_t c0,
                                                              float* o) {
    constexpr int64_t lanes = sizeof(V) / sizeof(float);
    V s0 = bias ? loadLanes<V>(bias + c0) : V{};
    V s1 = bias ? loadLanes<V>(bias + c0 + lanes) : V{};
    V s2 = bias ? loadLanes<V>(bias + c0 + 2 * lanes) : V{};
    V s3 = bias ? loadLanes<V>(bias + c0 + 3 * lanes) : V{};
    for (int64_t ky = 0; ky < kh; ++ky) {
        if (!rows[ky]) continue;
        const float* in = rows[ky] + left * c + c0;
        const float* f = filter + ky * kw * c + c0;
        for (int64_t kx = x0; kx < x1; ++kx) {
            const float* i = in + kx * c;
            const float* t = f + kx * c;
            s0 = fusedLanes(loadLanes<V>(i), loadLanes<V>(t), s0);
            s1 = fusedLanes(loadLanes<V>(i + lanes), loadLanes<V>(t + lanes), s1);
            s2 = fusedLanes(loadLanes<V>(i + 2 * lanes), loadLanes<V>(t + 2 * lanes), s2);
            s3 = fusedLanes(loadLanes<V>(i + 3 * lanes), loadLanes<V>(t + 3 * lanes), s3);
        }
    }
    storeLanes(o + c0, s0);
    storeLanes(o + c0 + lanes, s1);
    storeLanes(o + c0 + 2 * lanes, s2);
    storeLanes(o + c0 + 3 * lanes, s3);
}

template <typename V>
inline __attribute__((always_inline)) void depthwisePixel(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh,
                                                          int64_t kw, int64_t left, const float* bias, float* o) {
    constexpr int64_t lanes = sizeof(V) / sizeof(float);
    const int64_t x0 = std::max<int64_t>(0, -left), x1 = std::min<int64_t>(kw, w - left);
    int64_t c0 = 0;
    for (; c0 + 4 * lanes <= c; c0 += 4 * lanes) depthwiseFourLanes<V>(rows, kh, kw, c, filter, left, x0, x1, bias, c0, o);
    for (; c0 + lanes <= c; c0 += lanes) depthwiseLanes<V>(rows, kh, kw, c, filter, left, x0, x1, bias, c0, o);
    for (; c0 + 4 <= c; c0 += 4) depthwiseLanes<Floats4>(rows, kh, kw, c, filter, left, x0, x1, bias, c0, o);
    for (; c0 < c; ++c0) {
        float sum = bias ? bias[c0] : 0.0f;
        for (int64_t ky = 0; ky < kh; ++ky) {
            if (!rows[ky]) continue;
            for (int64_t kx = x0; kx < x1; ++kx) sum = __builtin_fmaf(rows[ky][(left + kx) * c + c0], filter[(ky * kw + kx) * c + c0], sum);
        }
        o[c0] = sum;
    }
}

// P neighbouring output pixels of a K×K filter, stride S, starting at input
// column `left`, for every block of channels: P sums in registers. Each
// input vector of a filter row is loaded once and added, times its tap, to
// every pixel whose filter covers it; a row's K taps stay in registers, and
// the rows' pointers are worked out once for all the channels. Each pixel
// still gets its taps left to right, row by row (rows[ky] null: none of that
// row). Channels past the last whole vector go as one more vector ending at
// the last channel: the channels made twice get the same bits, each lane's
// sum being made in the same order. Named sums, not an array, so that they
// stay in registers. With `Edge`, only the input columns [lo, hi) relative
// to `left` are read (the others lie outside the picture) and only the
// first `count` pixels are stored.
template <typename V, int K, int S, int P, bool Edge>
inline __attribute__((always_inline)) void depthwiseBlock(const float* const* rows, int64_t c, const float* filter, const float* bias,
                                                          int64_t left, int64_t lo, int64_t hi, int count, float* o) {
    static_assert(P == 8 && K <= 5);
    constexpr int64_t lanes = sizeof(V) / sizeof(float);
    constexpr int J = (P - 1) * S + K;
    const float* r[K];
    for (int ky = 0; ky < K; ++ky) r[ky] = rows[ky] ? rows[ky] + left * c : nullptr;
    const int64_t last = c - lanes;
    for (int64_t c0 = 0;; c0 += lanes) {
        if (c0 > last) {
            if (c0 == c) break;
            c0 = last;
        }
        const V start = bias ? loadLanes<V>(bias + c0) : V{};
        V s0 = start, s1 = start, s2 = start, s3 = start, s4 = start, s5 = start, s6 = start, s7 = start;
#pragma GCC unroll 5
        for (int ky = 0; ky < K; ++ky) {
            if (!r[ky]) continue;
            const float* in = r[ky] + c0;
            const float* f = filter + ky * K * c + c0;
            const V t0 = loadLanes<V>(f);
            const V t1 = K > 1 ? loadLanes<V>(f + 1 * c) : V{};
            const V t2 = K > 2 ? loadLanes<V>(f + 2 * c) : V{};
            const V t3 = K > 3 ? loadLanes<V>(f + 3 * c) : V{};
            const V t4 = K > 4 ? loadLanes<V>(f + 4 * c) : V{};
#pragma GCC unroll 32
            for (int j = 0; j < J; ++j) {
                if (Edge && (j < lo || j >= hi)) continue;
#define TALLOWMERE_TAP(p)                                                                                                        \
    if (j - p * S >= 0 && j - p * S < K) {                                                                                       \
        const int k = j - p * S;                                                                                                 \
        s##p = fusedLanes(x, k == 0 ? t0 : k == 1 ? t1 : k == 2 ? t2 : k == 3 ? t3 : t4, s##p);                                   \
    }
                const V x = loadLanes<V>(in + j * c);
                TALLOWMERE_TAP(0) TALLOWMERE_TAP(1) TALLOWMERE_TAP(2) TALLOWMERE_TAP(3)
                TALLOWMERE_TAP(4) TALLOWMERE_TAP(5) TALLOWMERE_TAP(6) TALLOWMERE_TAP(7)
#undef TALLOWMERE_TAP
            }
        }
        float* at = o + c0;
        if (!Edge || count == P) {
            storeLanes(at, s0), storeLanes(at + c, s1), storeLanes(at + 2 * c, s2), storeLanes(at + 3 * c, s3);
            storeLanes(at + 4 * c, s4), storeLanes(at + 5 * c, s5), storeLanes(at + 6 * c, s6), storeLanes(at + 7 * c, s7);
            continue;
        }
        const V sums[P] = {s0, s1, s2, s3, s4, s5, s6, s7};
        for (int p = 0; p < count; ++p) storeLanes(at + p * c, sums[p]);
    }
}

// An output row of a K×K filter, stride S, in blocks of eight pixels: those
// whose taps all lie inside the picture's columns without any test, the
// others (the edges, the last short block) reading only the columns inside.
template <typename V, int K, int S>
inline __attribute__((always_inline)) void depthwiseRowBlocks(const float* const* rows, int64_t w, int64_t c, const float* filter,
                                                              int64_t padLeft, const float* bias, int64_t ow, float* out) {
    constexpr int P = 8, J = (P - 1) * S + K;
    for (int64_t ox = 0; ox < ow; ox += P) {
        const int64_t left = ox * S - padLeft;
        float* o = out + ox * c;
        const int count = int(std::min<int64_t>(P, ow - ox));
        if (left >= 0 && left + J <= w && count == P)
            depthwiseBlock<V, K, S, P, false>(rows, c, filter, bias, left, 0, J, P, o);
        else
            depthwiseBlock<V, K, S, P, true>(rows, c, filter, bias, left, -left, w - left, count, o);
    }
}

// One output row: 3×3 and 5×5 filters of strides 1 and 2 by
// depthwiseRowBlocks, `L` lanes at a time.
template <typename L>
inline __attribute__((always_inline)) void depthwiseRowBlocksOf(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh,
                                                                int64_t stride, int64_t padLeft, const float* bias, int64_t ow, float* out) {
    if (kh == 3 && stride == 1) return depthwiseRowBlocks<L, 3, 1>(rows, w, c, filter, padLeft, bias, ow, out);
    if (kh == 3) return depthwiseRowBlocks<L, 3, 2>(rows, w, c, filter, padLeft, bias, ow, out);
    if (stride == 1) return depthwiseRowBlocks<L, 5, 1>(rows, w, c, filter, padLeft, bias, ow, out);
    return depthwiseRowBlocks<L, 5, 2>(rows, w, c, filter, padLeft, bias, ow, out);
}

// One output row: 3×3 and 5×5 filters of strides 1 and 2 over at least one
// vector of channels in blocks (four lanes when fewer than a whole vector),
// any other by depthwisePixel.
template <typename V>
inline __attribute__((always_inline)) void depthwiseRowBody(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh,
                                                            int64_t kw, int64_t stride, int64_t padLeft, const float* bias, int64_t ow,
                                                            float* out) {
    constexpr int64_t lanes = sizeof(V) / sizeof(float);
    if (kh == kw && (kh == 3 || kh == 5) && (stride == 1 || stride == 2) && c >= 4) {
        if (c >= lanes) return depthwiseRowBlocksOf<V>(rows, w, c, filter, kh, stride, padLeft, bias, ow, out);
        if constexpr (lanes > 4) return depthwiseRowBlocksOf<Floats4>(rows, w, c, filter, kh, stride, padLeft, bias, ow, out);
    }
    for (int64_t ox = 0; ox < ow; ++ox) depthwisePixel<V>(rows, w, c, filter, kh, kw, ox * stride - padLeft, bias, out + ox * c);
}

using DepthwiseRow = void (*)(const float* const*, int64_t, int64_t, const float*, int64_t, int64_t, int64_t, int64_t, const float*,
                              int64_t, float*);

#if defined(__x86_64__)
__attribute__((target("avx512f,fma"))) void depthwiseRowAvx512(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh,
                                                           int64_t kw, int64_t stride, int64_t padLeft, const float* bias, int64_t ow,
                                                           float* out) {
    depthwiseRowBody<Floats16>(rows, w, c, filter, kh, kw, stride, padLeft, bias, ow, out);
}

__attribute__((target("avx2,fma"))) void depthwiseRowAvx2(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh,
                                                          int64_t kw, int64_t stride, int64_t padLeft, const float* bias, int64_t ow,
                                                          float* out) {
    depthwiseRowBody<Floats8>(rows, w, c, filter, kh, kw, stride, padLeft, bias, ow, out);
}
#endif

void depthwiseRowPlain(const float* const* rows, int64_t w, int64_t c, const float* filter, int64_t kh, int64_t kw, int64_t stride,
                       int64_t padLeft, const float* bias, int64_t ow, float* out) {
    depthwiseRowBody<Floats4>(rows, w, c, filter, kh, kw, stride, padLeft, bias, ow, out);
}

// The logistic function 1 / (1 + e^-v), lanes at a time: e^x as 2^n·p(r)
// with n the nearest integer to x·log2(e), r = x - n·ln 2 (in two parts)
// and p the polynomial of degree 7 the single-precision exponentials of
// numerical libraries use (within about two units in the last place), x
// held to [-87.3, 88.3] so that 2^n is a normal float. The values left
// over after the last whole vector go through one vector of their own, so
// every value gets the same operations in every build; NaN stays NaN.
using Ints4 = int32_t __attribute__((vector_size(16)));
using Ints8 = int32_t __attribute__((vector_size(32)));
using Ints16 = int32_t __attribute__((vector_size(64)));

// N vectors at once, each step made for all N before the next: the steps
// of one vector wait on each other all the way, and the processor's queue
// holds too few of them to overlap vectors on its own.
template <typename V, typename I, int N>
inline __attribute__((always_inline)) void logisticLanes(V* v) {
    constexpr float magic = 12582912.0f; // 1.5·2^23: adding it rounds to an integer
    V x[N], shifted[N], r[N], p[N];
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) {
        x[k] = -v[k];
        x[k] = x[k] < -87.3f ? V{} - 87.3f : x[k];
        x[k] = x[k] > 88.3f ? V{} + 88.3f : x[k];
    }
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) shifted[k] = x[k] * 1.44269504088896341f + magic;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) {
        const V n = shifted[k] - magic;
        r[k] = (x[k] - n * 0.693359375f) - n * -2.12194440e-4f;
    }
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = (V{} + 1.9875691500e-4f) * r[k] + 1.3981999507e-3f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = p[k] * r[k] + 8.3334519073e-3f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = p[k] * r[k] + 4.1665795894e-2f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = p[k] * r[k] + 1.6666665459e-1f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = p[k] * r[k] + 5.0000001201e-1f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) p[k] = p[k] * (r[k] * r[k]) + r[k] + 1.0f;
#pragma GCC unroll 4
    for (int k = 0; k < N; ++k) {
        const I exponent = ((I)shifted[k] - 0x4B400000 + 127) << 23;
        const V e = p[k] * (V)exponent;
        const V result = 1.0f / (1.0f + e);
        v[k] = v[k] != v[k] ? v[k] : result;
    }
}

template <typename V, typename I>
inline __attribute__((always_inline)) void logisticBody(float* values, size_t count) {
    constexpr size_t lanes = sizeof(V) / sizeof(float);
    size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        V v[4] = {loadLanes<V>(values + i), loadLanes<V>(values + i + lanes), loadLanes<V>(values + i + 2 * lanes),
                  loadLanes<V>(values + i + 3 * lanes)};
        logisticLanes<V, I, 4>(v);
        for (size_t k = 0; k < 4; ++k) storeLanes(values + i + k * lanes, v[k]);
    }
    for (; i + lanes <= count; i += lanes) {
        V v = loadLanes<V>(values + i);
        logisticLanes<V, I, 1>(&v);
        storeLanes(values + i, v);
    }
    if (i < count) {
        float rest[lanes] = {};
        std::memcpy(rest, values + i, (count - i) * sizeof(float));
        V v = loadLanes<V>(rest);
        logisticLanes<V, I, 1>(&v);
        storeLanes(rest, v);
        std::memcpy(values + i, rest, (count - i) * sizeof(float));
    }
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void logisticAvx512(float* values, size_t count) { logisticBody<Floats16, Ints16>(values, count); }
__attribute__((target("avx2,fma"))) void logisticAvx2(float* values, size_t count) { logisticBody<Floats8, Ints8>(values, count); }
#endif
void logisticPlain(float* values, size_t count) { logisticBody<Floats4, Ints4>(values, count); }

void logistic(float* values, size_t count) {
#if defined(__x86_64__)
    static const auto chosen = __builtin_cpu_supports("avx512f")                                       ? logisticAvx512
        : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? logisticAvx2
                                                                            : logisticPlain;
    chosen(values, count);
#else
    logisticPlain(values, count);
#endif
}

// The widest build the processor runs.
DepthwiseRow depthwiseRow() {
#if defined(__x86_64__)
    static const DepthwiseRow chosen = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("fma") ? depthwiseRowAvx512
        : __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? depthwiseRowAvx2
                                                                            : depthwiseRowPlain;
    return chosen;
#else
    return depthwiseRowPlain;
#endif
}
// The few picture rows a depthwise filter reads at once, kept in a ring
// (row r in slot r mod kh). A picture's rows lie w·c floats apart, and when
// that is a multiple of 4 KB (256 pixels of 16 channels, 128 of 72, 64 of
// 96, ...) the same column of each row falls in the same sets of the core's
// first-level cache, eight lines a set: a filter's rows, its taps and its
// output then push each other out and its loads go to the second-level
// cache, at half the speed. Here the slots start on a cache line and lie a
// kh-th of 4 KB apart modulo 4 KB, so the rows read together spread over
// all the sets.
class RowRing {
public:
    RowRing() = default;
    RowRing(const RowRing&) = delete;
    RowRing& operator=(const RowRing&) = delete;
    RowRing(RowRing&&) = default; // the values stay where they are
    RowRing& operator=(RowRing&&) = default;
    RowRing(int64_t rows, int64_t length) : m_rows(rows) {
        constexpr int64_t page = 1024, line = 16; // in floats
        const int64_t apart = (page / std::max<int64_t>(rows, 1) + line - 1) / line * line;
        const int64_t rounded = (length + line - 1) / line * line;
        m_stride = rounded + ((apart - rounded % page) % page + page) % page;
        m_values.resize(size_t(rows * m_stride + line));
        const auto address = reinterpret_cast<uintptr_t>(m_values.data());
        m_first = m_values.data() + (64 - address % 64) % 64 / sizeof(float);
    }
    float* slot(int64_t row) { return m_first + row % m_rows * m_stride; }
    // Whether a depthwise filter reads a picture's rows faster from copies
    // here than where they lie: rows a multiple of 4 KB apart, and so many
    // channels that the block of pixels the filter makes at once spans
    // pages of each row (with fewer, the rows' lines fit the sets' eight
    // ways, and the copy costs more than it saves).
    static bool worthCopying(int64_t w, int64_t c) { return (w * c) % 1024 == 0 && c >= 192; }

private:
    Floats m_values;
    float* m_first = nullptr;
    int64_t m_rows = 1, m_stride = 0;
};

// TensorFlow's padding before the first row/column for SAME.
void samePadding(int64_t in, int64_t kernel, int64_t stride, int64_t& out, int64_t& before) {
    out = (in + stride - 1) / stride;
    const int64_t total = std::max<int64_t>((out - 1) * stride + kernel - in, 0);
    before = total / 2;
}

// A depthwise convolution's output size and padding before (SAME or VALID).
void depthwiseGeometryOf(const std::string& name, bool same, int64_t h, int64_t w, int64_t kh, int64_t kw, int64_t stride, int64_t& oh,
                         int64_t& ow, int64_t& padTop, int64_t& padLeft) {
    padTop = padLeft = 0;
    if (stride <= 0) throw shapeError(name);
    if (same) {
        samePadding(h, kh, stride, oh, padTop);
        samePadding(w, kw, stride, ow, padLeft);
    } else {
        oh = (h - kh) / stride + 1;
        ow = (w - kw) / stride + 1;
        if (oh <= 0 || ow <= 0) throw shapeError(name);
    }
}

// An operation's one result, moved (a braced list would copy it).
std::vector<Tensor> single(Tensor&& tensor) {
    std::vector<Tensor> result;
    result.push_back(std::move(tensor));
    return result;
}

} // namespace

int64_t GraphModel::Tensor::count() const {
    return std::accumulate(shape.begin(), shape.end(), int64_t(1), std::multiplies<>());
}

struct GraphModel::Node {
    std::string name;
    std::string op;
    std::vector<std::string> inputs; // "name" or "name:k"
    nlohmann::json attr;
    Activation activation = Activation::None;
    int order = 0;
    // The fused hard-swish (op "HardSwish"): (x·scale)·relu6(x + shift).
    float scale = 0, shift = 0;
    // A depthwise convolution run row by row together with the 1×1
    // convolution before it (and that one's hard-swish), the 1×1
    // convolution after it, or both (op "SeparableConv", see
    // fuseSeparable): the nodes as they were read.
    std::shared_ptr<const Node> expand, swish, depthwise, project;
    // Separable convolutions of one picture scaled per channel, run row by
    // row in one pass (op "ScaledHeads", see fuseScaledHeads): the
    // convolutions as they were, each with whether its result goes through
    // the logistic function.
    std::vector<std::shared_ptr<const Node>> heads;
    bool logistic = false;
    // A ConcatRelu whose spatial mean is made as its pixels are copied, or a
    // depthwise or separable convolution whose spatial mean is summed as
    // each output row is made: its second output (see fuseScaledHeads).
    bool mean = false;
    // A ConcatRelu made for that mean alone: its first output has the
    // concatenation's shape and no values, the ScaledHeads node whose
    // `concat` it is reading the parts where they lie (see fuseScaledHeads).
    bool meanOnly = false;
    std::shared_ptr<const Node> concat;
    bool concatSecond = false; // the concatenation is the Mul's second operand
    // A separable convolution whose result is added to another picture (a
    // residual connection, see fuseResidualAdds): that picture is its last
    // input, added to each output row as it is made; `residualFirst` when
    // it is the Add node's first operand.
    bool residual = false;
    bool residualFirst = false;
    // A full convolution whose hard-swish (`swish`) is made as each output
    // row is made (see fuseConvolutionSwish): the convolution as it was.
    std::shared_ptr<const Node> conv;
    // A separable convolution that does not narrow, whose hard-swish is made
    // as each filtered row is made (see fuseSeparableSwish).
    std::shared_ptr<const Node> filteredSwish;
    // A ConcatRelu's parts that are bilinear resizes read by it alone (null
    // for the others), made row by row as the rows are copied: the part's
    // input is the resize's picture, its size an input after the axis.
    std::vector<std::shared_ptr<const Node>> resized;
    // The peaks node (MaxPoolPeaks) whose reshaped values a PeaksTopK ranks.
    std::shared_ptr<const Node> peaks;
};

// A convolution's filter, packed with its output columns padded to a multiple
// of 16, and its bias (padded likewise).
struct GraphModel::Conv {
    int64_t kh = 1, kw = 1, cin = 0, cout = 0, stride = 1;
    bool same = true;
    PackedMatrix filter;
    std::vector<float> bias;
};

GraphModel::GraphModel(const QString& jsonPath) {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
    const auto freeDigest = qScopeGuard([&] { EVP_MD_CTX_free(digest); });

    const QByteArray jsonBytes = readFile(jsonPath, digest);
    nlohmann::json json = nlohmann::json::parse(jsonBytes.constBegin(), jsonBytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("modelTopology") || !json.contains("weightsManifest"))
        throw TallowmereError(QStringLiteral("%1 is not a TensorFlow.js graph model").arg(jsonPath));
    const auto& manifest = json["weightsManifest"];
    if (!manifest.is_array() || manifest.size() != 1 || !manifest[0].contains("paths") || manifest[0]["paths"].size() != 1)
        throw TallowmereError(QStringLiteral("the model's weight manifest is not one file"));
    const QString weightName = QString::fromStdString(manifest[0]["paths"][0].get<std::string>());
    if (weightName.contains(QLatin1Char('/')) || weightName.startsWith(QLatin1Char('.')))
        throw TallowmereError(QStringLiteral("the weight path %1 leaves the model folder").arg(weightName));
    const QByteArray weights = readFile(QFileInfo(jsonPath).absolutePath() + QLatin1Char('/') + weightName, digest);

    // The constants, in manifest order over the weight file.
    qsizetype offset = 0;
    for (const auto& spec : manifest[0].value("weights", nlohmann::json::array())) {
        Tensor tensor;
        int64_t count = 1;
        for (const auto& dim : spec.value("shape", nlohmann::json::array())) {
            if (!dim.is_number_integer() || dim.get<int64_t>() < 0 || dim.get<int64_t>() > (int64_t(1) << 26))
                throw TallowmereError(QStringLiteral("a weight has a bad shape"));
            tensor.shape.push_back(dim.get<int64_t>());
            count *= dim.get<int64_t>();
            if (count > (int64_t(1) << 26)) throw TallowmereError(QStringLiteral("a weight is too large"));
        }
        const std::string dtype = spec.value("dtype", std::string());
        std::string stored = dtype;
        if (spec.contains("quantization")) stored = spec["quantization"].value("dtype", std::string());
        const int width = stored == "float16" ? 2 : 4;
        if (!((dtype == "float32" && (stored == "float32" || stored == "float16")) || (dtype == "int32" && stored == "int32")))
            throw TallowmereError(QStringLiteral("a weight has the unexpected type %1").arg(QString::fromStdString(stored)));
        const qsizetype bytes = qsizetype(count) * width;
        if (offset + bytes > weights.size()) throw TallowmereError(QStringLiteral("the model's weight file is short"));
        const char* data = weights.constData() + offset;
        if (dtype == "int32") {
            tensor.isInt = true;
            tensor.ints.resize(size_t(count));
            std::memcpy(tensor.ints.data(), data, size_t(bytes));
        } else if (width == 2) {
            tensor.floats.resize(size_t(count));
            for (int64_t i = 0; i < count; ++i) {
                uint16_t h;
                std::memcpy(&h, data + i * 2, 2);
                tensor.floats[size_t(i)] = halfToFloat(h);
            }
        } else {
            tensor.floats.resize(size_t(count));
            std::memcpy(tensor.floats.data(), data, size_t(bytes));
        }
        offset += bytes;
        m_constants[spec.value("name", std::string())] = std::move(tensor);
    }
    if (offset != weights.size())
        throw TallowmereError(QStringLiteral("the weight file holds %1 bytes, the manifest names %2").arg(weights.size()).arg(offset));

    static const std::set<std::string> known = {"Placeholder", "Const", "Identity", "_FusedConv2D", "Conv2D",
        "FusedDepthwiseConv2dNative", "DepthwiseConv2dNative", "Mul", "Add", "AddV2", "Sub", "FloorDiv", "FloorMod", "Equal",
        "Relu", "Relu6", "Sigmoid", "Mean", "ConcatV2", "Reshape", "Cast", "ExpandDims", "StridedSlice", "ResizeBilinear",
        "MaxPool", "TopKV2", "GatherV2"};
    int order = 0;
    for (const auto& spec : json["modelTopology"].value("node", nlohmann::json::array())) {
        Node node;
        node.name = spec.value("name", std::string());
        node.op = spec.value("op", std::string());
        node.order = order++;
        for (const auto& input : spec.value("input", nlohmann::json::array())) node.inputs.push_back(input.get<std::string>());
        node.attr = spec.value("attr", nlohmann::json::object());
        if (!known.count(node.op))
            throw TallowmereError(QStringLiteral("the model uses the operation %1, which this runner does not know").arg(QString::fromStdString(node.op)));
        if (node.op == "Const" && !m_constants.count(node.name))
            throw TallowmereError(QStringLiteral("the model has no weight %1").arg(QString::fromStdString(node.name)));
        const auto fused = attrStrings(node.attr, "fused_ops");
        if (!fused.empty()) {
            if (fused[0] != "BiasAdd" || fused.size() > 2)
                throw TallowmereError(QStringLiteral("the node %1 fuses unknown operations").arg(QString::fromStdString(node.name)));
            if (fused.size() == 2) {
                if (fused[1] == "Relu") node.activation = Activation::Relu;
                else if (fused[1] == "Relu6") node.activation = Activation::Relu6;
                else throw TallowmereError(QStringLiteral("the node %1 fuses unknown operations").arg(QString::fromStdString(node.name)));
            }
        }
        if (node.attr.contains("dilations")) {
            for (int64_t d : attrInts(node.attr, "dilations"))
                if (d != 1) throw TallowmereError(QStringLiteral("the node %1 is dilated").arg(QString::fromStdString(node.name)));
        }
        if (node.attr.contains("data_format") && attrString(node.attr, "data_format") != "NHWC")
            throw TallowmereError(QStringLiteral("the node %1 is not in NHWC layout").arg(QString::fromStdString(node.name)));
        if (node.op == "_FusedConv2D" || node.op == "Conv2D") {
            if (node.inputs.size() < 2 || !m_constants.count(node.inputs[1]))
                throw TallowmereError(QStringLiteral("the convolution %1 has no constant filter").arg(QString::fromStdString(node.name)));
            const Tensor& filter = m_constants[node.inputs[1]];
            const auto strides = attrInts(node.attr, "strides");
            if (filter.shape.size() != 4 || strides.size() != 4 || strides[1] != strides[2])
                throw TallowmereError(QStringLiteral("the convolution %1 has an unexpected filter").arg(QString::fromStdString(node.name)));
            auto conv = std::make_unique<Conv>();
            conv->kh = filter.shape[0];
            conv->kw = filter.shape[1];
            conv->cin = filter.shape[2];
            conv->cout = filter.shape[3];
            conv->stride = strides[1];
            conv->same = attrString(node.attr, "padding") == "SAME";
            const int64_t k = conv->kh * conv->kw * conv->cin;
            conv->filter = PackedMatrix(filter.floats.data(), int(k), int(conv->cout));
            conv->bias.assign(size_t(conv->cout), 0.0f);
            if (node.op == "_FusedConv2D") {
                if (node.inputs.size() != 3 || !m_constants.count(node.inputs[2]) || m_constants[node.inputs[2]].count() != conv->cout)
                    throw TallowmereError(QStringLiteral("the convolution %1 has no constant bias").arg(QString::fromStdString(node.name)));
                const auto& bias = m_constants[node.inputs[2]].floats;
                std::copy(bias.begin(), bias.end(), conv->bias.begin());
            }
            m_convs[node.name] = std::move(conv);
        }
        m_nodes[node.name] = std::move(node);
    }
    for (const auto& [name, node] : m_nodes)
        for (const std::string& input : node.inputs) {
            const std::string source = input.substr(0, input.find(':'));
            if (!m_nodes.count(source))
                throw TallowmereError(QStringLiteral("the node %1 reads the missing node %2").arg(QString::fromStdString(name), QString::fromStdString(source)));
        }
    std::set<std::string> absorbed = fuseHardSwish();
    absorbed.merge(fusePasses());
    fuseConvolutionSwish(absorbed);
    fuseSeparable(absorbed);
    fuseSeparableSwish(absorbed);
    fuseScaledHeads(absorbed);
    fuseResidualAdds(absorbed);

    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest, sum, &length);
    m_checksum = QByteArray(reinterpret_cast<const char*>(sum), int(length)).toHex();
}

GraphModel::~GraphModel() = default;

QByteArray GraphModel::fileChecksum(const QString& jsonPath) {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    EVP_DigestInit_ex(digest, EVP_sha256(), nullptr);
    const auto freeDigest = qScopeGuard([&] { EVP_MD_CTX_free(digest); });
    const QByteArray jsonBytes = readFile(jsonPath, digest);
    const nlohmann::json json = nlohmann::json::parse(jsonBytes.constBegin(), jsonBytes.constEnd(), nullptr, false);
    const nlohmann::json* manifest = json.is_object() && json.contains("weightsManifest") ? &json["weightsManifest"] : nullptr;
    if (!manifest || !manifest->is_array() || manifest->size() != 1 || !(*manifest)[0].contains("paths") || (*manifest)[0]["paths"].size() != 1
        || !(*manifest)[0]["paths"][0].is_string())
        throw TallowmereError(QStringLiteral("%1 is not a TensorFlow.js graph model").arg(jsonPath));
    const QString weightName = QString::fromStdString((*manifest)[0]["paths"][0].get<std::string>());
    if (weightName.contains(QLatin1Char('/')) || weightName.startsWith(QLatin1Char('.')))
        throw TallowmereError(QStringLiteral("the weight path %1 leaves the model folder").arg(weightName));
    readFile(QFileInfo(jsonPath).absolutePath() + QLatin1Char('/') + weightName, digest);
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest, sum, &length);
    return QByteArray(reinterpret_cast<const char*>(sum), int(length)).toHex();
}

// How many node inputs read each node (any of its outputs), counting the
// inputs of the nodes not `skipped`.
std::map<std::string, int> GraphModel::readerCounts(const std::set<std::string>& skipped) const {
    std::map<std::string, int> readers;
    for (const auto& [name, node] : m_nodes)
        if (!skipped.count(name))
            for (const std::string& input : node.inputs) ++readers[input.substr(0, input.find(':'))];
    return readers;
}

// The nodes that no longer run: `absorbed`, and the parts of the separable
// chains and of the heads' pass other than the node that computes them.
std::set<std::string> GraphModel::notRunning(const std::set<std::string>& absorbed) const {
    std::set<std::string> gone = absorbed;
    for (const auto& [name, node] : m_nodes) {
        if (node.op == "SeparableConv")
            for (const auto& part : {node.expand, node.swish, node.depthwise, node.project})
                if (part && part->name != name) gone.insert(part->name);
        for (const auto& head : node.heads)
            if (head->name != name) gone.insert(head->name);
    }
    return gone;
}

// The node `name` when it is an `op` node whose first output only one input
// reads, so a fused node may take over its work; null otherwise.
GraphModel::Node* GraphModel::soleRead(const std::map<std::string, int>& readers, const std::string& name, const char* op) {
    if (name.find(':') != std::string::npos) return nullptr;
    const auto found = m_nodes.find(name);
    const auto read = readers.find(name);
    if (found == m_nodes.end() || found->second.op != op || read == readers.end() || read->second != 1) return nullptr;
    return &found->second;
}

// MobileNetV3's hard-swish arrives as four nodes, each a full pass over a
// large tensor: p = c·x, a = x + s, r = relu6(a), out = p·r. Where the three
// inner values have no other reader, the last node computes all of it in one
// pass, with the same operations in the same order (so the same bits).
std::set<std::string> GraphModel::fuseHardSwish() {
    std::set<std::string> absorbed;
    const std::map<std::string, int> readers = readerCounts();
    const auto plain = [&](const std::string& name, const char* op) { return soleRead(readers, name, op); };
    const auto scalar = [&](const std::string& name) -> const float* {
        const auto found = m_constants.find(name);
        if (found == m_constants.end() || m_nodes.at(name).op != "Const" || found->second.isInt || found->second.count() != 1)
            return nullptr;
        return found->second.floats.data();
    };
    for (auto& [name, node] : m_nodes) {
        if (node.op != "Mul" || node.inputs.size() != 2) continue;
        for (int side = 0; side < 2; ++side) {
            Node* product = plain(node.inputs[size_t(side)], "Mul");
            Node* relu = plain(node.inputs[size_t(1 - side)], "Relu6");
            if (!product || !relu || product->inputs.size() != 2 || relu->inputs.size() != 1) continue;
            Node* add = plain(relu->inputs[0], "Add");
            if (!add) add = plain(relu->inputs[0], "AddV2");
            if (!add || add->inputs.size() != 2) continue;
            const float* shift = scalar(add->inputs[1]);
            const std::string& x = add->inputs[0];
            const float* scale = nullptr;
            if (product->inputs[1] == x) scale = scalar(product->inputs[0]);
            else if (product->inputs[0] == x) scale = scalar(product->inputs[1]);
            if (!shift || !scale || scalar(x)) continue;
            absorbed.insert({product->name, relu->name, add->name});
            node.op = "HardSwish";
            node.scale = *scale;
            node.shift = *shift;
            node.inputs = {x};
            break;
        }
    }
    return absorbed;
}

// Element-wise passes over a whole picture made in one. First, a heat map's
// peaks, x · float(x == maxpool(x)) (nodes Mul, Cast, Equal
// and MaxPool, none of the last three read by any other node), become one
// node "MaxPoolPeaks" with the pool's attributes: the pool, then one pass
// that keeps each value equal to its pool and zeroes the others by the same
// product, instead of three passes and three tensors.
std::set<std::string> GraphModel::fusePasses() {
    std::set<std::string> absorbed;
    const std::map<std::string, int> readers = readerCounts();
    const auto plain = [&](const std::string& name, const char* op) { return soleRead(readers, name, op); };
    for (auto& [name, node] : m_nodes) {
        if (node.op != "Mul" || node.inputs.size() != 2) continue;
        for (int side = 0; side < 2; ++side) {
            const std::string& x = node.inputs[size_t(1 - side)];
            Node* cast = plain(node.inputs[size_t(side)], "Cast");
            if (!cast || cast->inputs.size() != 1 || !cast->attr.contains("DstT") || cast->attr["DstT"].value("type", std::string()) != "DT_FLOAT")
                continue;
            Node* equal = plain(cast->inputs[0], "Equal");
            if (!equal || equal->inputs.size() != 2) continue;
            const int poolSide = equal->inputs[0] == x ? 1 : equal->inputs[1] == x ? 0 : -1;
            if (poolSide < 0) continue;
            Node* pool = plain(equal->inputs[size_t(poolSide)], "MaxPool");
            if (!pool || pool->inputs.size() != 1 || pool->inputs[0] != x || m_constants.count(x)) continue;
            absorbed.insert({cast->name, equal->name, pool->name});
            node.op = "MaxPoolPeaks";
            node.attr = pool->attr;
            node.inputs = {x};
            break;
        }
    }
    // The top k of a heat map's peaks (a TopKV2 of a Reshape of a
    // MaxPoolPeaks, neither read by any other node): ranked from the heat
    // map itself, the taps of only the places that can enter the top k
    // looked at (op "PeaksTopK", see TopRows::rankPeaks), so the peaks are
    // never made whole.
    for (auto& [name, node] : m_nodes) {
        if (node.op != "TopKV2" || node.inputs.size() != 2) continue;
        Node* reshape = plain(node.inputs[0], "Reshape");
        if (!reshape || reshape->inputs.size() != 2) continue;
        Node* peaks = plain(reshape->inputs[0], "MaxPoolPeaks");
        if (!peaks || peaks->inputs.size() != 1) continue;
        absorbed.insert({reshape->name, peaks->name});
        node.op = "PeaksTopK";
        node.peaks = std::make_shared<const Node>(*peaks);
        node.inputs = {peaks->inputs[0], reshape->inputs[1], node.inputs[1]};
    }
    // A ReLU of a concatenation no other node reads: each block is made
    // non-negative as it is copied, while it is in the cache, instead of in
    // a pass of its own over the whole picture (op "ConcatRelu").
    for (auto& [name, node] : m_nodes) {
        if (node.op != "Relu" || node.inputs.size() != 1) continue;
        Node* concat = plain(node.inputs[0], "ConcatV2");
        if (!concat) continue;
        absorbed.insert(concat->name);
        node.op = "ConcatRelu";
        node.inputs = concat->inputs;
        // A part resized for this concatenation alone is made a row at a
        // time into the rows copied, never written whole.
        const size_t parts = node.inputs.size() - 1;
        std::vector<std::string> sizes;
        for (size_t i = 0; i < parts; ++i) {
            Node* resize = plain(node.inputs[i], "ResizeBilinear");
            if (!resize || resize->inputs.size() != 2 || m_constants.count(resize->inputs[0])) continue;
            node.resized.resize(parts);
            node.resized[i] = std::make_shared<const Node>(*resize);
            node.inputs[i] = resize->inputs[0];
            sizes.push_back(resize->inputs[1]);
            absorbed.insert(resize->name);
        }
        node.inputs.insert(node.inputs.end(), sizes.begin(), sizes.end());
    }
    return absorbed;
}

// MobileNet's blocks widen a picture with a 1×1 convolution, filter each
// channel with a depthwise one and narrow it with another 1×1: run one
// after another, each writes and reads a picture of many channels (16 MB at
// the detector's first block). Where the nodes between have no other reader,
// the last node of such a chain computes it row by row: the few widened
// rows the depthwise filter needs, then its output row, then that row
// narrowed. Each value is computed with the same operations in the same
// order as by the separate nodes, so the bits are the same.
void GraphModel::fuseSeparable(const std::set<std::string>& absorbed) {
    std::map<std::string, int> readers;
    std::map<std::string, std::string> readBy; // the (last) node reading each
    for (const auto& [name, node] : m_nodes)
        for (const std::string& input : absorbed.count(name) ? std::vector<std::string>() : node.inputs) {
            const std::string source = input.substr(0, input.find(':'));
            ++readers[source];
            readBy[source] = name;
        }
    const auto constant = [&](const std::string& name) {
        const auto found = m_nodes.find(name);
        return found != m_nodes.end() && found->second.op == "Const" && m_constants.count(name) && !m_constants.at(name).isInt;
    };
    std::set<std::string> taken;
    // A 1×1, stride-1 convolution `name` (its output as a whole) that
    // belongs to no other chain.
    const auto pointwise = [&](const std::string& name) -> Node* {
        const auto found = m_nodes.find(name);
        const auto conv = m_convs.find(name);
        if (name.find(':') != std::string::npos || found == m_nodes.end() || conv == m_convs.end() || taken.count(name)) return nullptr;
        if (found->second.op != "_FusedConv2D" && found->second.op != "Conv2D") return nullptr;
        if (conv->second->kh != 1 || conv->second->kw != 1 || conv->second->stride != 1) return nullptr;
        return &found->second;
    };
    for (auto& [name, node] : m_nodes) {
        const bool withBias = node.op == "FusedDepthwiseConv2dNative";
        if ((!withBias && node.op != "DepthwiseConv2dNative") || taken.count(name)) continue;
        if (node.inputs.size() != (withBias ? 3u : 2u) || !constant(node.inputs[1]) || (withBias && !constant(node.inputs[2]))) continue;
        Node* swish = nullptr;
        Node* expand = nullptr;
        const std::string& source = node.inputs[0];
        const auto sourceNode = m_nodes.find(source);
        if (source.find(':') == std::string::npos && readers[source] == 1 && sourceNode != m_nodes.end() && !taken.count(source)) {
            if (sourceNode->second.op == "HardSwish" && sourceNode->second.inputs.size() == 1 && readers[sourceNode->second.inputs[0]] == 1) {
                expand = pointwise(sourceNode->second.inputs[0]);
                if (expand) swish = &sourceNode->second;
            } else {
                expand = pointwise(source);
            }
        }
        Node* project = readers[name] == 1 ? pointwise(readBy[name]) : nullptr;
        if (project && (project->inputs.empty() || project->inputs[0] != name)) project = nullptr;
        if (!expand && !project) continue;
        Node& last = project ? *project : node;
        const auto depthwise = std::make_shared<const Node>(node);
        std::vector<std::string> inputs = {expand ? expand->inputs.at(0) : node.inputs[0], node.inputs[1]};
        if (withBias) inputs.push_back(node.inputs[2]);
        if (expand) last.expand = std::make_shared<const Node>(*expand);
        if (swish) last.swish = std::make_shared<const Node>(*swish);
        if (project) last.project = std::make_shared<const Node>(*project);
        last.depthwise = depthwise;
        last.op = "SeparableConv";
        last.inputs = std::move(inputs);
        for (const Node* part : {expand, swish, &node, project})
            if (part) taken.insert(part->name);
    }
}

// A picture scaled per channel (squeeze-and-excite: x · s, one s per
// channel) and read only by separable convolutions that do not widen it
// first (the detector's two heads, 8 MB at 128×128×128) is written whole and
// then read again from memory by each of them. Where their depthwise filters
// have the same size, stride and padding, one node computes all of them in
// one pass (op "ScaledHeads", one output per convolution): the scaled rows
// the filters need, made once into a ring of rows, then each convolution's
// output row. A convolution read only by a Sigmoid gets the logistic
// function as each of its rows is made, as the Sigmoid's value. The same
// products in the same order as the separate nodes: the same bits.
void GraphModel::fuseScaledHeads(const std::set<std::string>& absorbed) {
    const std::set<std::string> gone = notRunning(absorbed);
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> readers; // node → (reader, its input)
    for (const auto& [name, node] : m_nodes) {
        if (gone.count(name)) continue;
        for (const std::string& input : node.inputs) readers[input.substr(0, input.find(':'))].push_back({name, input});
    }
    // The spatial mean of a ReLU'd concatenation (the squeeze before the
    // heads' scale): summed per channel as each pixel is copied, in the same
    // order as the Mean node's pass over the picture, instead of that pass.
    for (auto& [name, node] : m_nodes) {
        if (node.op != "Mean" || node.inputs.size() != 2 || gone.count(name) || !attrBool(node.attr, "keep_dims")) continue;
        const auto concat = m_nodes.find(node.inputs[0]);
        const auto axes = m_constants.find(node.inputs[1]);
        // Likewise the squeeze of a filtered picture, summed as each of its
        // rows is made, while the row is in the cache.
        const std::set<std::string> summing = {"ConcatRelu", "SeparableConv", "FusedDepthwiseConv2dNative", "DepthwiseConv2dNative"};
        if (concat == m_nodes.end() || !summing.count(concat->second.op) || concat->second.mean || axes == m_constants.end() ||
            m_nodes.at(node.inputs[1]).op != "Const" || !axes->second.isInt)
            continue;
        std::vector<int32_t> sorted = axes->second.ints;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != std::vector<int32_t>{1, 2}) continue;
        concat->second.mean = true;
        node.op = "Identity";
        node.inputs = {concat->first + ":1"};
    }
    const auto filterOf = [&](const Node& conv) -> const Tensor* {
        const auto found = m_constants.find(conv.inputs.size() > 1 ? conv.inputs[1] : std::string());
        return found == m_constants.end() || found->second.isInt || found->second.shape.size() != 4 ? nullptr : &found->second;
    };
    for (auto& [name, mul] : m_nodes) {
        if (mul.op != "Mul" || mul.inputs.size() != 2 || gone.count(name) || !readers.count(name)) continue;
        const auto& read = readers[name];
        std::vector<Node*> heads;
        for (const auto& [reader, input] : read) {
            Node& conv = m_nodes.at(reader);
            if (input != name || conv.op != "SeparableConv" || conv.expand || !conv.project || !conv.depthwise || conv.inputs.empty() ||
                conv.inputs[0] != name || std::count(conv.inputs.begin(), conv.inputs.end(), name) != 1 || !filterOf(conv))
                break;
            const Node& first = heads.empty() ? conv : *heads[0];
            const Tensor& filter = *filterOf(conv);
            if (filter.shape[0] != filterOf(first)->shape[0] || filter.shape[1] != filterOf(first)->shape[1] ||
                attrInts(conv.depthwise->attr, "strides") != attrInts(first.depthwise->attr, "strides") ||
                attrString(conv.depthwise->attr, "padding") != attrString(first.depthwise->attr, "padding"))
                break;
            heads.push_back(&conv);
        }
        if (heads.empty() || heads.size() != read.size()) continue;
        // Each head's result is its own value, or its Sigmoid's when that is
        // its only reader: the node of head 0's result computes them all, the
        // others' become Identity nodes of its outputs. A folded head's node
        // is left as it was, so every node still names its own value.
        std::vector<Node*> results;
        std::vector<std::string> inputs = mul.inputs;
        std::vector<std::shared_ptr<const Node>> parts;
        for (Node* conv : heads) {
            Node head = *conv;
            Node* result = conv;
            const auto& headReaders = readers[head.name];
            if (headReaders.size() == 1 && headReaders[0].second == head.name) {
                Node& sigmoid = m_nodes.at(headReaders[0].first);
                if (sigmoid.op == "Sigmoid" && sigmoid.inputs.size() == 1) {
                    head.logistic = true;
                    result = &sigmoid;
                }
            }
            inputs.insert(inputs.end(), head.inputs.begin() + 1, head.inputs.end());
            parts.push_back(std::make_shared<const Node>(std::move(head)));
            results.push_back(result);
        }
        Node& fused = *results[0];
        for (size_t k = 1; k < results.size(); ++k) {
            results[k]->op = "Identity";
            results[k]->inputs = {fused.name + ":" + std::to_string(k)};
        }
        fused.op = "ScaledHeads";
        fused.inputs = std::move(inputs);
        fused.heads = std::move(parts);
        // A picture that is a ReLU'd concatenation along its channels, with
        // its mean, read by this Mul alone (the detector's: 8 MB, its parts
        // two pictures of 64 channels, one of them resized): written whole
        // and read again only to be scaled. Its mean is made by a node of
        // its own that writes no concatenation (a row at a time, as it
        // sums), and the heads make each ReLU'd row from the parts as they
        // scale it: the same values, the same sums, no 8 MB written and read
        // back. The concatenation's node is left as it was, so its name
        // still gives its value when asked for.
        for (size_t operand = 0; operand < 2; ++operand) {
            const std::string picture = fused.inputs[operand];
            const auto found = m_nodes.find(picture);
            if (found == m_nodes.end() || found->second.op != "ConcatRelu" || !found->second.mean || found->second.inputs.empty())
                continue;
            const Node& concat = found->second;
            const size_t parts = concat.resized.empty() ? concat.inputs.size() - 1 : concat.resized.size();
            const auto axis = m_constants.find(concat.inputs.size() > parts ? concat.inputs[parts] : std::string());
            if (axis == m_constants.end() || m_nodes.at(concat.inputs[parts]).op != "Const" || !axis->second.isInt ||
                axis->second.ints.size() != 1 || (axis->second.ints[0] != 3 && axis->second.ints[0] != -1))
                continue;
            // Read by this Mul for its values and by the Mean's node for the mean, nothing else.
            Node* meanReader = nullptr;
            bool others = false;
            for (const auto& [reader, input] : readers[picture]) {
                const Node& r = m_nodes.at(reader);
                if (reader == name && input == picture) continue;
                if (r.op == "Identity" && r.inputs == std::vector<std::string>{picture + ":1"} && !meanReader) meanReader = &m_nodes.at(reader);
                else others = true;
            }
            if (others || !meanReader || std::count(mul.inputs.begin(), mul.inputs.end(), picture) != 1) continue;
            Node means = concat;
            means.name = concat.name + "/mean";
            means.meanOnly = true;
            if (m_nodes.count(means.name)) continue;
            meanReader->inputs = {means.name + ":1"};
            fused.inputs[operand] = means.name;
            fused.inputs.insert(fused.inputs.end(), concat.inputs.begin(), concat.inputs.end());
            fused.concat = std::make_shared<const Node>(concat);
            fused.concatSecond = operand == 1;
            m_nodes.emplace(means.name, std::move(means));
            break;
        }
    }
}

// A full convolution (a filter wider than one pixel, or a stride) read only
// by a hard-swish: the HardSwish node becomes a copy of the convolution that
// applies the hard-swish to each output row as it is made, while the row is
// in the cache, instead of in a pass of its own over the whole picture (the
// detector's first convolution: 4 MB). The convolution's own node is left as
// it was, so its name still gives its value when asked for.
void GraphModel::fuseConvolutionSwish(std::set<std::string>& absorbed) {
    std::map<std::string, int> readers = readerCounts(absorbed);
    for (auto& [name, swish] : m_nodes) {
        if (swish.op != "HardSwish" || swish.inputs.size() != 1 || absorbed.count(name)) continue;
        const std::string source = swish.inputs[0];
        const auto conv = m_nodes.find(source);
        const auto filter = m_convs.find(source);
        if (source.find(':') != std::string::npos || conv == m_nodes.end() || filter == m_convs.end() || readers[source] != 1 ||
            (conv->second.op != "_FusedConv2D" && conv->second.op != "Conv2D") || conv->second.conv || conv->second.swish)
            continue;
        if (filter->second->kh == 1 && filter->second->kw == 1 && filter->second->stride == 1) continue;
        Node fused = conv->second;
        fused.name = name;
        fused.order = swish.order;
        fused.conv = std::make_shared<const Node>(conv->second);
        fused.swish = std::make_shared<const Node>(swish);
        swish = std::move(fused);
        absorbed.insert(source);
    }
}

// A separable convolution that does not narrow (its depthwise filter's
// output is its result) read only by a hard-swish (MobileNetV3's blocks
// with squeeze-and-excite: 2 MB at the detector's widest): the HardSwish
// node becomes a copy of the convolution that applies the hard-swish to
// each filtered row as it is made, instead of in a pass of its own over the
// whole picture. The convolution's own node is left as it was, so its name
// still gives its value when asked for.
void GraphModel::fuseSeparableSwish(const std::set<std::string>& absorbed) {
    const std::set<std::string> gone = notRunning(absorbed);
    std::map<std::string, int> readers = readerCounts(gone);
    for (auto& [name, swish] : m_nodes) {
        if (swish.op != "HardSwish" || swish.inputs.size() != 1 || gone.count(name)) continue;
        const std::string source = swish.inputs[0];
        const auto conv = m_nodes.find(source);
        if (source.find(':') != std::string::npos || conv == m_nodes.end() || conv->second.op != "SeparableConv" || conv->second.project ||
            conv->second.residual || conv->second.filteredSwish || readers[source] != 1)
            continue;
        Node fused = conv->second;
        fused.name = name;
        fused.order = swish.order;
        fused.filteredSwish = std::make_shared<const Node>(swish);
        swish = std::move(fused);
    }
}

// A residual connection: an Add of a separable convolution's result, read by
// nothing else, and another picture. The Add node becomes a copy of the
// convolution that adds the other picture to each output row while the row
// is in the cache, instead of a pass of its own over both pictures. When
// both operands are such convolutions, the second (made last) takes it. The
// convolution's own node is left as it was, so its name still gives its
// value when asked for.
void GraphModel::fuseResidualAdds(const std::set<std::string>& absorbed) {
    const std::set<std::string> gone = notRunning(absorbed);
    std::map<std::string, int> readers = readerCounts(gone);
    for (auto& [name, add] : m_nodes) {
        if ((add.op != "Add" && add.op != "AddV2") || add.inputs.size() != 2 || gone.count(name) || add.inputs[0] == add.inputs[1]) continue;
        for (const int side : {1, 0}) {
            const std::string source = add.inputs[size_t(side)];
            const auto conv = m_nodes.find(source);
            if (source.find(':') != std::string::npos || conv == m_nodes.end() || conv->second.op != "SeparableConv" ||
                conv->second.residual || readers[source] != 1)
                continue;
            Node fused = conv->second;
            fused.name = name;
            fused.order = add.order;
            fused.inputs.push_back(add.inputs[size_t(1 - side)]);
            fused.residual = true;
            fused.residualFirst = side == 1;
            add = std::move(fused);
            break;
        }
    }
}

// The work of a pass for one set of outputs, worked out once: the nodes the
// outputs need in the order they can run (step i's value kept in slot i),
// where each input comes from, whether that input is its value's last
// reader (the operation may then take it over), and which values are done
// with after each step. The same order and the same decisions as looking
// every name up again in each pass, without the lookups.
struct GraphModel::Plan {
    struct Source {
        const Tensor* constant = nullptr; // a weight, else step `step`'s output `index`
        size_t step = 0, index = 0;
        bool last = false;
    };
    struct Step {
        const Node* node = nullptr;
        std::vector<Source> inputs;
        std::vector<size_t> done; // the slots no later step reads
    };
    std::vector<Step> steps;
    std::vector<Source> results; // `last`: the result may be moved out
};

std::shared_ptr<const GraphModel::Plan> GraphModel::plan(const std::string& inputName, const std::vector<std::string>& outputs) const {
    std::string key = inputName;
    for (const std::string& output : outputs) key += '\n' + output;
    {
        const std::lock_guard<std::mutex> locked(m_plansLock);
        const auto found = m_plans.find(key);
        if (found != m_plans.end()) return found->second;
    }
    // How many readers each value has left, and each output of a node of
    // several outputs, so a value is dropped once read.
    std::vector<const Node*> needed;
    std::map<std::string, int> readers;
    std::map<std::string, int> outputReaders;
    const auto outputOf = [](const std::string& in) { return in.find(':') == std::string::npos ? in + ":0" : in; };
    std::set<std::string> seen;
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        if (!seen.insert(name).second) return;
        const auto found = m_nodes.find(name);
        if (found == m_nodes.end()) throw TallowmereError(QStringLiteral("the model has no node %1").arg(QString::fromStdString(name)));
        for (const std::string& in : found->second.inputs) {
            const std::string source = in.substr(0, in.find(':'));
            ++readers[source];
            ++outputReaders[outputOf(in)];
            visit(source);
        }
        needed.push_back(&found->second);
    };
    for (const std::string& output : outputs) {
        visit(output);
        ++readers[output];
        ++outputReaders[outputOf(output)];
    }
    auto made = std::make_shared<Plan>();
    std::map<std::string, size_t> slots;
    for (const Node* node : needed) {
        const size_t step = made->steps.size();
        slots[node->name] = step;
        made->steps.push_back({node, {}, {}});
        if (node->op == "Placeholder" || node->op == "Const") continue;
        Plan::Step& s = made->steps.back();
        for (const std::string& in : node->inputs) {
            const size_t colon = in.find(':');
            const std::string source = in.substr(0, colon);
            Plan::Source from;
            from.index = colon == std::string::npos ? 0 : size_t(std::stoul(in.substr(colon + 1)));
            const auto constant = m_constants.find(source);
            if (constant != m_constants.end() && m_nodes.at(source).op == "Const") {
                from.constant = &constant->second;
            } else {
                const auto slot = slots.find(source);
                if (slot == slots.end() || slot->second >= step)
                    throw TallowmereError(QStringLiteral("the model's node %1 reads a value not made before it").arg(QString::fromStdString(node->name)));
                from.step = slot->second;
                const auto sameOutput = [&](const std::string& other) { return outputOf(other) == outputOf(in); };
                from.last = outputReaders[outputOf(in)] == 1 && std::count_if(node->inputs.begin(), node->inputs.end(), sameOutput) == 1;
            }
            s.inputs.push_back(from);
        }
        for (const std::string& in : node->inputs) {
            const std::string source = in.substr(0, in.find(':'));
            --outputReaders[outputOf(in)];
            if (--readers[source] == 0) {
                const auto slot = slots.find(source);
                if (slot != slots.end()) s.done.push_back(slot->second);
            }
        }
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        Plan::Source result;
        const auto constant = m_constants.find(outputs[i]);
        if (constant != m_constants.end()) result.constant = &constant->second;
        else result.step = slots.at(outputs[i]);
        result.last = std::find(outputs.begin() + std::ptrdiff_t(i) + 1, outputs.end(), outputs[i]) == outputs.end();
        made->results.push_back(result);
    }
    const std::lock_guard<std::mutex> locked(m_plansLock);
    return m_plans.emplace(std::move(key), std::move(made)).first->second;
}

std::vector<Tensor> GraphModel::run(const std::string& inputName, Tensor input, const std::vector<std::string>& outputs) const {
    const std::shared_ptr<const Plan> work = plan(inputName, outputs);
    std::vector<std::vector<Tensor>> values(work->steps.size());
    std::vector<const Tensor*> inputs;
    std::vector<Tensor*> spare;
    for (size_t step = 0; step < work->steps.size(); ++step) {
        const Plan::Step& s = work->steps[step];
        const Node* node = s.node;
        if (node->op == "Placeholder") {
            if (node->name != inputName) throw TallowmereError(QStringLiteral("the model needs the input %1").arg(QString::fromStdString(node->name)));
            values[step].push_back(std::move(input));
            continue;
        }
        if (node->op == "Const") continue;
        inputs.clear();
        spare.clear();
        for (const Plan::Source& from : s.inputs) {
            if (from.constant) {
                inputs.push_back(from.constant);
                spare.push_back(nullptr);
                continue;
            }
            auto& produced = values[from.step];
            if (from.index >= produced.size()) throw shapeError(node->name);
            inputs.push_back(&produced[from.index]);
            // Read here once and never again: the operation may reuse it.
            spare.push_back(from.last ? &produced[from.index] : nullptr);
        }
        values[step] = apply(*node, inputs, spare);
        for (const size_t slot : s.done) values[slot] = {};
    }
    std::vector<Tensor> results;
    for (const Plan::Source& result : work->results) {
        if (result.constant) results.push_back(*result.constant);
        else if (result.last) results.push_back(std::move(values[result.step].at(0)));
        else results.push_back(values[result.step].at(0));
    }
    return results;
}

std::vector<Tensor> GraphModel::apply(const Node& node, const std::vector<const Tensor*>& in, const std::vector<Tensor*>& spare) const {
    const std::string& op = node.op;
    const auto need = [&](size_t n) {
        if (in.size() < n) throw shapeError(node.name);
    };
    // Input i as the output's starting value: taken when no one reads it
    // later, else copied.
    const auto reuse = [&](size_t i) { return spare[i] ? std::move(*spare[i]) : Tensor(*in[i]); };
    // A picture and, when made with it (node.mean), its spatial mean: the
    // sums divided by the pixels, as the Mean node divides them.
    const auto withMean = [&](Tensor&& out, Tensor&& mean) {
        if (!node.mean) return single(std::move(out));
        const int64_t pixels = out.shape[1] * out.shape[2];
        for (float& v : mean.floats) v /= float(pixels);
        std::vector<Tensor> both;
        both.push_back(std::move(out));
        both.push_back(std::move(mean));
        return both;
    };
    if (op == "Identity") {
        need(1);
        return single(reuse(0));
    }
    if (op == "HardSwish") {
        need(1);
        if (in[0]->isInt) throw shapeError(node.name);
        Tensor out = reuse(0);
        hardSwish(out.floats.data(), out.floats.size(), node.scale, node.shift);
        return single(std::move(out));
    }
    if (op == "_FusedConv2D" || op == "Conv2D") {
        need(2);
        const Conv& conv = *m_convs.at(node.conv ? node.conv->name : node.name);
        const Tensor& x = *in[0];
        if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || x.shape[3] != conv.cin) throw shapeError(node.name);
        const int64_t h = x.shape[1], w = x.shape[2];
        int64_t oh, ow, padTop = 0, padLeft = 0;
        if (conv.same) {
            samePadding(h, conv.kh, conv.stride, oh, padTop);
            samePadding(w, conv.kw, conv.stride, ow, padLeft);
        } else {
            oh = (h - conv.kh) / conv.stride + 1;
            ow = (w - conv.kw) / conv.stride + 1;
            if (oh <= 0 || ow <= 0) throw shapeError(node.name);
        }
        const int64_t cout = conv.cout;
        const int64_t k = conv.kh * conv.kw * conv.cin;
        m_multiplyAdds.fetch_add(oh * ow * cout * k, std::memory_order_relaxed);
        // A ReLU is applied by the multiply as each value is stored; it
        // writes every value of the output, and only those (no padding).
        const bool fusedRelu = node.activation == Activation::Relu;
        const auto activation = fusedRelu ? PackedMatrix::Activation::relu : PackedMatrix::Activation::none;
        Tensor out;
        out.shape = {1, oh, ow, cout};
        out.floats.resize(size_t(oh * ow * cout));
        if (conv.kh == 1 && conv.kw == 1 && conv.stride == 1) {
            conv.filter.multiply(x.floats.data(), size_t(conv.cin), int(oh * ow), out.floats.data(), size_t(cout), conv.bias.data(),
                                 activation);
        } else {
            // One output row at a time. Taps outside the picture read zeros.
            // A pixel whose patch lies inside the picture across is read
            // where it lies, in runs of kw·cin values, one per filter row (a
            // row above or below the picture reads a row of zeros); the few
            // at the left and right edges are copied out as patches side by
            // side. Both give each value the same sum.
            const int64_t oxBegin = std::min(ow, (padLeft + conv.stride - 1) / conv.stride);
            const int64_t oxEnd =
                w + padLeft >= conv.kw ? std::clamp((w + padLeft - conv.kw) / conv.stride + 1, oxBegin, ow) : oxBegin;
            const Floats zeros(size_t(w * conv.cin), 0.0f);
            std::vector<const float*> starts(static_cast<size_t>(conv.kh));
            Floats patches(size_t((ow - (oxEnd - oxBegin)) * k));
            for (int64_t oy = 0; oy < oh; ++oy) {
                float* row = out.floats.data() + oy * ow * cout;
                const auto edge = [&](int64_t from, int64_t to) {
                    if (from >= to) return;
                    for (int64_t ox = from; ox < to; ++ox) {
                        float* patch = patches.data() + (ox - from) * k;
                        for (int64_t ky = 0; ky < conv.kh; ++ky) {
                            const int64_t iy = oy * conv.stride + ky - padTop;
                            float* tapRow = patch + ky * conv.kw * conv.cin;
                            if (iy < 0 || iy >= h) {
                                std::fill_n(tapRow, conv.kw * conv.cin, 0.0f);
                                continue;
                            }
                            // The row's taps lie side by side in the picture:
                            // one copy when none falls outside it.
                            const int64_t ix0 = ox * conv.stride - padLeft;
                            if (ix0 >= 0 && ix0 + conv.kw <= w) {
                                copyFloats(tapRow, x.floats.data() + (iy * w + ix0) * conv.cin, conv.kw * conv.cin);
                                continue;
                            }
                            for (int64_t kx = 0; kx < conv.kw; ++kx) {
                                const int64_t ix = ix0 + kx;
                                if (ix < 0 || ix >= w) std::fill_n(tapRow + kx * conv.cin, conv.cin, 0.0f);
                                else copyFloats(tapRow + kx * conv.cin, x.floats.data() + (iy * w + ix) * conv.cin, conv.cin);
                            }
                        }
                    }
                    conv.filter.multiply(patches.data(), size_t(k), int(to - from), row + from * cout, size_t(cout), conv.bias.data(),
                                         activation);
                };
                edge(0, oxBegin);
                if (oxBegin < oxEnd) {
                    for (int64_t ky = 0; ky < conv.kh; ++ky) {
                        const int64_t iy = oy * conv.stride + ky - padTop;
                        const float* picture = iy < 0 || iy >= h ? zeros.data() : x.floats.data() + iy * w * conv.cin;
                        starts[size_t(ky)] = picture + (oxBegin * conv.stride - padLeft) * conv.cin;
                    }
                    conv.filter.multiplyRuns(starts.data(), int(conv.kh), size_t(conv.stride * conv.cin), int(oxEnd - oxBegin),
                                             row + oxBegin * cout, size_t(cout), conv.bias.data(), activation);
                }
                edge(oxEnd, ow);
                if (!fusedRelu) activate(row, size_t(ow * cout), node.activation);
                if (node.swish) hardSwish(row, size_t(ow * cout), node.swish->scale, node.swish->shift);
            }
            return single(std::move(out));
        }
        if (!fusedRelu) activate(out.floats, node.activation);
        if (node.swish) hardSwish(out.floats.data(), out.floats.size(), node.swish->scale, node.swish->shift);
        return single(std::move(out));
    }
    if (op == "SeparableConv") {
        need(2);
        const Node& dw = *node.depthwise;
        const Conv* expand = node.expand ? m_convs.at(node.expand->name).get() : nullptr;
        const Conv* project = node.project ? m_convs.at(node.project->name).get() : nullptr;
        const Tensor& x = *in[0];
        const Tensor& filter = *in[1];
        if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || (expand && x.shape[3] != expand->cin)) throw shapeError(node.name);
        const int64_t h = x.shape[1], w = x.shape[2], cin = x.shape[3], c = expand ? expand->cout : cin;
        const auto strides = attrInts(dw.attr, "strides");
        if (filter.shape.size() != 4 || filter.shape[2] != c || filter.shape[3] != 1 || strides.size() != 4 || strides[1] != strides[2] ||
            (project && project->cin != c))
            throw shapeError(node.name);
        const int64_t kh = filter.shape[0], kw = filter.shape[1], stride = strides[1];
        int64_t oh, ow, padTop = 0, padLeft = 0;
        depthwiseGeometryOf(node.name, attrString(dw.attr, "padding") == "SAME", h, w, kh, kw, stride, oh, ow, padTop, padLeft);
        const float* bias = nullptr;
        if (dw.op == "FusedDepthwiseConv2dNative") {
            need(3);
            if (in[2]->count() != c) throw shapeError(node.name);
            bias = in[2]->floats.data();
        }
        const int64_t cout = project ? project->cout : c;
        // The residual picture (the last input), added row by row when it
        // has the output's shape, else to the whole output as the Add node
        // broadcasts it.
        if (node.residual) need(bias ? 4 : 3);
        const Tensor* residual = node.residual ? in.back() : nullptr;
        if (residual && residual->isInt) throw shapeError(node.name);
        const bool residualRows = residual && residual->shape == std::vector<int64_t>{1, oh, ow, cout};
        if (expand) m_multiplyAdds.fetch_add(h * w * c * cin, std::memory_order_relaxed);
        m_multiplyAdds.fetch_add(oh * ow * c * kh * kw, std::memory_order_relaxed);
        if (project) m_multiplyAdds.fetch_add(oh * ow * cout * c, std::memory_order_relaxed);
        const auto convActivation = [](const Node& conv) {
            return conv.activation == Activation::Relu ? PackedMatrix::Activation::relu : PackedMatrix::Activation::none;
        };
        Tensor out = floatTensor({1, oh, ow, cout});
        // With its spatial mean (node.mean): each output row's channels
        // added to the sums as it is made, as the Mean node adds them.
        Tensor mean = node.mean ? floatTensor({1, 1, 1, cout}) : Tensor();
        std::fill(mean.floats.begin(), mean.floats.end(), 0.0f);
        // The widened rows, each in slot (row mod kh): an output row's
        // filter rows are kh consecutive rows, made in order as first needed.
        // Without a widening, the picture's own rows, or copies of them
        // in a ring when they lie too evenly apart for the cache.
        const bool copied = !expand && RowRing::worthCopying(w, c);
        RowRing widened = expand || copied ? RowRing(kh, w * c) : RowRing();
        int64_t nextRow = 0;
        Floats filtered(project ? size_t(ow * c) : 0);
        const DepthwiseRow depthwise = depthwiseRow();
        std::vector<const float*> rows(static_cast<size_t>(kh));
        for (int64_t oy = 0; oy < oh; ++oy) {
            for (int64_t ky = 0; ky < kh; ++ky) {
                const int64_t iy = oy * stride - padTop + ky;
                if (iy < 0 || iy >= h) {
                    rows[size_t(ky)] = nullptr;
                    continue;
                }
                if (!expand && !copied) {
                    rows[size_t(ky)] = x.floats.data() + iy * w * c;
                    continue;
                }
                for (; nextRow <= iy; ++nextRow) {
                    float* slot = widened.slot(nextRow);
                    if (copied) {
                        std::copy_n(x.floats.data() + nextRow * w * c, w * c, slot);
                        continue;
                    }
                    expand->filter.multiply(x.floats.data() + nextRow * w * cin, size_t(cin), int(w), slot, size_t(c), expand->bias.data(),
                                            convActivation(*node.expand));
                    if (node.expand->activation != Activation::Relu) activate(slot, size_t(w * c), node.expand->activation);
                    if (node.swish) hardSwish(slot, size_t(w * c), node.swish->scale, node.swish->shift);
                }
                rows[size_t(ky)] = widened.slot(iy);
            }
            float* row = project ? filtered.data() : out.floats.data() + oy * ow * c;
            depthwise(rows.data(), w, c, filter.floats.data(), kh, kw, stride, padLeft, bias, ow, row);
            activate(row, size_t(ow * c), dw.activation);
            if (node.filteredSwish) hardSwish(row, size_t(ow * c), node.filteredSwish->scale, node.filteredSwish->shift);
            if (project) {
                float* narrowed = out.floats.data() + oy * ow * cout;
                project->filter.multiply(row, size_t(c), int(ow), narrowed, size_t(cout), project->bias.data(), convActivation(*node.project));
                if (node.project->activation != Activation::Relu) activate(narrowed, size_t(ow * cout), node.project->activation);
            }
            if (residualRows)
                addRow(out.floats.data() + oy * ow * cout, residual->floats.data() + oy * ow * cout, size_t(ow * cout), node.residualFirst);
            if (node.mean && (!residual || residualRows)) channelSums(out.floats.data() + oy * ow * cout, ow, cout, mean.floats.data());
        }
        if (residual && !residualRows) {
            const auto shape = broadcastShape(out.shape, residual->shape, node.name);
            Tensor sum = floatTensor(shape);
            if (node.residualFirst) floatBinary(FloatOp::add, residual->floats, residual->shape, out.floats, out.shape, sum.floats, shape);
            else floatBinary(FloatOp::add, out.floats, out.shape, residual->floats, residual->shape, sum.floats, shape);
            out = std::move(sum);
            if (node.mean) {
                if (out.shape.size() != 4 || out.shape[0] != 1 || out.shape[3] != cout) throw shapeError(node.name);
                channelSums(out.floats.data(), out.shape[1] * out.shape[2], cout, mean.floats.data());
            }
        }
        return withMean(std::move(out), std::move(mean));
    }
    if (op == "ScaledHeads") {
        need(2);
        const Tensor& given0 = *in[0];
        const Tensor& given1 = *in[1];
        if (given0.isInt || given1.isInt) throw shapeError(node.name);
        // The picture and its one value per channel, in the Mul node's
        // order; for any other shapes the whole product first, as the Mul
        // node made it.
        const auto perChannel = [](const Tensor& picture, const Tensor& scale) {
            return picture.shape.size() == 4 && picture.shape[0] == 1 && scale.shape.size() == 4 && scale.shape[3] == picture.shape[3] &&
                scale.count() == picture.shape[3];
        };
        const bool scaleFirst = !perChannel(given0, given1) && perChannel(given1, given0);
        const bool byRows = scaleFirst || perChannel(given0, given1);
        // A picture that is a ReLU'd concatenation along its channels
        // (node.concat, its inputs after the heads'): each of its rows made
        // from the parts where they lie, a resized part into a row of its
        // own first, as the concatenation's node makes them.
        const Tensor& picture = node.concatSecond ? given1 : given0;
        const bool fromParts = node.concat && byRows && scaleFirst == node.concatSecond;
        std::vector<const Tensor*> pieces;
        std::vector<int64_t> widths;
        std::vector<Resize> resizes;
        std::vector<Floats> resizedRows;
        std::vector<const float*> pieceRows;
        if (node.concat) {
            const Node& concat = *node.concat;
            size_t first = 2;
            for (const auto& head : node.heads) first += head->depthwise->op == "FusedDepthwiseConv2dNative" ? 2 : 1;
            need(first + 2);
            const size_t count = concat.resized.empty() ? in.size() - first - 1 : concat.resized.size();
            need(first + count + 1);
            if (picture.shape.size() != 4 || picture.shape[0] != 1) throw shapeError(node.name);
            size_t sizes = first + count + 1;
            int64_t channels = 0;
            resizes.resize(count);
            resizedRows.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const Tensor& piece = *in[first + i];
                std::vector<int64_t> shape = piece.shape;
                if (i < concat.resized.size() && concat.resized[i]) {
                    need(sizes + 1);
                    resizes[i] = resizeOf(concat.resized[i]->name, concat.resized[i]->attr, piece, *in[sizes++]);
                    shape = {1, resizes[i].oh, resizes[i].ow, resizes[i].c};
                    resizedRows[i].resize(size_t(resizes[i].ow * resizes[i].c));
                }
                if (piece.isInt || shape.size() != 4 || shape[0] != 1 || shape[1] != picture.shape[1] || shape[2] != picture.shape[2])
                    throw shapeError(node.name);
                pieces.push_back(&piece);
                widths.push_back(shape[3]);
                channels += shape[3];
            }
            if (channels != picture.shape[3]) throw shapeError(node.name);
            pieceRows.resize(count);
        }
        const auto concatRow = [&](int64_t y, float* to) {
            const int64_t w = picture.shape[2];
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (resizedRows[i].empty()) {
                    pieceRows[i] = pieces[i]->floats.data() + y * w * widths[i];
                    continue;
                }
                resizes[i].row(pieces[i]->floats.data(), y, resizedRows[i].data());
                pieceRows[i] = resizedRows[i].data();
            }
            concatRelu(pieceRows.data(), widths.data(), pieces.size(), w, nullptr, to);
        };
        // Any other shapes: the concatenation made whole first.
        Tensor concatenated;
        if (node.concat && !fromParts) {
            concatenated = floatTensor(picture.shape);
            for (int64_t y = 0; y < picture.shape[1]; ++y) concatRow(y, concatenated.floats.data() + y * picture.shape[2] * picture.shape[3]);
        }
        const Tensor& a = node.concat && !fromParts && !node.concatSecond ? concatenated : given0;
        const Tensor& b = node.concat && !fromParts && node.concatSecond ? concatenated : given1;
        Tensor whole;
        if (!byRows) {
            const auto shape = broadcastShape(a.shape, b.shape, node.name);
            whole = floatTensor(shape);
            floatBinary(FloatOp::mul, a.floats, a.shape, b.floats, b.shape, whole.floats, shape);
        }
        const Tensor& x = !byRows ? whole : scaleFirst ? b : a;
        const float* scale = !byRows ? nullptr : scaleFirst ? a.floats.data() : b.floats.data();
        if (x.shape.size() != 4 || x.shape[0] != 1) throw shapeError(node.name);
        const int64_t h = x.shape[1], w = x.shape[2], c = x.shape[3];
        struct Head {
            const Node* node;
            const Conv* project;
            const float* filter;
            const float* bias;
        };
        std::vector<Head> heads;
        std::vector<Tensor> outs;
        size_t at = 2;
        int64_t kh = 0, kw = 0, stride = 0, oh = 0, ow = 0, padTop = 0, padLeft = 0;
        for (const auto& head : node.heads) {
            const Node& dw = *head->depthwise;
            const bool withBias = dw.op == "FusedDepthwiseConv2dNative";
            need(at + (withBias ? 2 : 1));
            const Tensor& filter = *in[at];
            const Tensor* bias = withBias ? in[at + 1] : nullptr;
            at += withBias ? 2 : 1;
            const Conv* project = m_convs.at(head->project->name).get();
            const auto strides = attrInts(dw.attr, "strides");
            if (filter.isInt || filter.shape.size() != 4 || filter.shape[2] != c || filter.shape[3] != 1 || strides.size() != 4 ||
                strides[1] != strides[2] || project->cin != c || (bias && (bias->isInt || bias->count() != c)) ||
                (!heads.empty() && (filter.shape[0] != kh || filter.shape[1] != kw || strides[1] != stride)))
                throw shapeError(node.name);
            if (heads.empty()) {
                kh = filter.shape[0];
                kw = filter.shape[1];
                stride = strides[1];
                depthwiseGeometryOf(node.name, attrString(dw.attr, "padding") == "SAME", h, w, kh, kw, stride, oh, ow, padTop, padLeft);
            }
            m_multiplyAdds.fetch_add(oh * ow * c * kh * kw + oh * ow * project->cout * c, std::memory_order_relaxed);
            heads.push_back({head.get(), project, filter.floats.data(), bias ? bias->floats.data() : nullptr});
            outs.push_back(floatTensor({1, oh, ow, project->cout}));
        }
        // The scaled rows, each in slot (row mod kh), made in order as
        // first needed, as a separable chain makes its widened rows.
        RowRing scaled = byRows ? RowRing(kh, w * c) : RowRing();
        int64_t nextRow = 0;
        Floats filtered(size_t(ow * c));
        const DepthwiseRow depthwise = depthwiseRow();
        std::vector<const float*> rows(static_cast<size_t>(kh));
        for (int64_t oy = 0; oy < oh; ++oy) {
            for (int64_t ky = 0; ky < kh; ++ky) {
                const int64_t iy = oy * stride - padTop + ky;
                if (iy < 0 || iy >= h) {
                    rows[size_t(ky)] = nullptr;
                    continue;
                }
                if (!byRows) {
                    rows[size_t(ky)] = x.floats.data() + iy * w * c;
                    continue;
                }
                for (; nextRow <= iy; ++nextRow) {
                    float* slot = scaled.slot(nextRow);
                    if (fromParts) concatRow(nextRow, slot);
                    scaleRow(fromParts ? slot : x.floats.data() + nextRow * w * c, w, c, scale, scaleFirst, slot);
                }
                rows[size_t(ky)] = scaled.slot(iy);
            }
            for (size_t k = 0; k < heads.size(); ++k) {
                const Head& head = heads[k];
                depthwise(rows.data(), w, c, head.filter, kh, kw, stride, padLeft, head.bias, ow, filtered.data());
                activate(filtered.data(), size_t(ow * c), head.node->depthwise->activation);
                const int64_t cout = head.project->cout;
                float* narrowed = outs[k].floats.data() + oy * ow * cout;
                const Activation activation = head.node->project->activation;
                head.project->filter.multiply(filtered.data(), size_t(c), int(ow), narrowed, size_t(cout), head.project->bias.data(),
                                              activation == Activation::Relu ? PackedMatrix::Activation::relu : PackedMatrix::Activation::none);
                if (activation != Activation::Relu) activate(narrowed, size_t(ow * cout), activation);
                if (head.node->logistic) logistic(narrowed, size_t(ow * cout));
            }
        }
        return outs;
    }
    if (op == "FusedDepthwiseConv2dNative" || op == "DepthwiseConv2dNative") {
        need(2);
        const Tensor& x = *in[0];
        const Tensor& filter = *in[1];
        const auto strides = attrInts(node.attr, "strides");
        if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || filter.shape.size() != 4 || filter.shape[2] != x.shape[3] ||
            filter.shape[3] != 1 || strides.size() != 4 || strides[1] != strides[2])
            throw shapeError(node.name);
        const int64_t h = x.shape[1], w = x.shape[2], c = x.shape[3], kh = filter.shape[0], kw = filter.shape[1], stride = strides[1];
        int64_t oh, ow, padTop = 0, padLeft = 0;
        depthwiseGeometryOf(node.name, attrString(node.attr, "padding") == "SAME", h, w, kh, kw, stride, oh, ow, padTop, padLeft);
        Tensor out = floatTensor({1, oh, ow, c});
        Tensor mean = node.mean ? floatTensor({1, 1, 1, c}) : Tensor(); // see SeparableConv
        std::fill(mean.floats.begin(), mean.floats.end(), 0.0f);
        m_multiplyAdds.fetch_add(oh * ow * c * kh * kw, std::memory_order_relaxed);
        const float* bias = nullptr;
        if (op == "FusedDepthwiseConv2dNative") {
            need(3);
            if (in[2]->count() != c) throw shapeError(node.name);
            bias = in[2]->floats.data();
        }
        // Each row activated while it is still in the cache. Rows that lie
        // too evenly apart for the cache are read from copies (see RowRing).
        const DepthwiseRow depthwise = depthwiseRow();
        std::vector<const float*> rows(static_cast<size_t>(kh));
        const bool copied = RowRing::worthCopying(w, c);
        RowRing ring = copied ? RowRing(kh, w * c) : RowRing();
        int64_t nextRow = 0;
        for (int64_t oy = 0; oy < oh; ++oy) {
            for (int64_t ky = 0; ky < kh; ++ky) {
                const int64_t iy = oy * stride - padTop + ky;
                if (iy < 0 || iy >= h) {
                    rows[size_t(ky)] = nullptr;
                } else if (!copied) {
                    rows[size_t(ky)] = x.floats.data() + iy * w * c;
                } else {
                    for (nextRow = std::max(nextRow, iy - kh + 1); nextRow <= iy; ++nextRow)
                        std::copy_n(x.floats.data() + nextRow * w * c, w * c, ring.slot(nextRow));
                    rows[size_t(ky)] = ring.slot(iy);
                }
            }
            float* row = out.floats.data() + oy * ow * c;
            depthwise(rows.data(), w, c, filter.floats.data(), kh, kw, stride, padLeft, bias, ow, row);
            activate(row, size_t(ow * c), node.activation);
            if (node.mean) channelSums(row, ow, c, mean.floats.data());
        }
        return withMean(std::move(out), std::move(mean));
    }
    if (op == "Mul" || op == "Add" || op == "AddV2" || op == "Sub" || op == "FloorDiv" || op == "FloorMod" || op == "Equal") {
        need(2);
        const Tensor& a = *in[0];
        const Tensor& b = *in[1];
        if (a.isInt != b.isInt) throw shapeError(node.name);
        const auto shape = broadcastShape(a.shape, b.shape, node.name);
        if (a.isInt) {
            Tensor out = intTensor(shape);
            const auto f = [&](int32_t x, int32_t y) -> int32_t {
                if (op == "Mul") return x * y;
                if (op == "Add" || op == "AddV2") return x + y;
                if (op == "Sub") return x - y;
                if (op == "Equal") return x == y;
                if (y == 0) throw TallowmereError(QStringLiteral("the node %1 divides by zero").arg(QString::fromStdString(node.name)));
                int32_t q = x / y;
                if ((x % y != 0) && ((x < 0) != (y < 0))) --q;
                return op == "FloorDiv" ? q : x - q * y;
            };
            binary(a.ints, a.shape, b.ints, b.shape, out.ints, shape, f);
            if (op == "Equal") {
                Tensor truth = floatTensor(shape);
                for (size_t i = 0; i < out.ints.size(); ++i) truth.floats[i] = float(out.ints[i]);
                return single(std::move(truth));
            }
            return single(std::move(out));
        }
        // The output takes the place of an operand of its shape that no one
        // reads later; that operand is then read from the output itself.
        const std::vector<int64_t> as = a.shape, bs = b.shape;
        Tensor out;
        const Floats* left = &a.floats;
        const Floats* right = &b.floats;
        if (spare[0] && a.shape == shape) {
            out = std::move(*spare[0]);
            left = &out.floats;
        } else if (spare[1] && b.shape == shape) {
            out = std::move(*spare[1]);
            right = &out.floats;
        } else {
            out = floatTensor(shape);
        }
        const FloatOp floatOp = op == "Mul"                    ? FloatOp::mul
            : op == "Add" || op == "AddV2"                     ? FloatOp::add
            : op == "Sub"                                      ? FloatOp::sub
            : op == "Equal"                                    ? FloatOp::equal
            : op == "FloorDiv"                                 ? FloatOp::floorDiv
                                                               : FloatOp::floorMod;
        floatBinary(floatOp, *left, as, *right, bs, out.floats, shape);
        return single(std::move(out));
    }
    if (op == "Relu" || op == "Relu6" || op == "Sigmoid") {
        need(1);
        if (in[0]->isInt) throw shapeError(node.name);
        Tensor out = reuse(0);
        if (op == "Sigmoid") logistic(out.floats.data(), out.floats.size());
        else activate(out.floats, op == "Relu" ? Activation::Relu : Activation::Relu6);
        return single(std::move(out));
    }
    if (op == "Mean") {
        need(2);
        const Tensor& x = *in[0];
        std::vector<int32_t> axes = in[1]->ints;
        std::sort(axes.begin(), axes.end());
        // Only the spatial mean of an NHWC picture (squeeze-and-excite).
        if (x.isInt || x.shape.size() != 4 || x.shape[0] != 1 || axes != std::vector<int32_t>{1, 2} || !attrBool(node.attr, "keep_dims"))
            throw shapeError(node.name);
        const int64_t pixels = x.shape[1] * x.shape[2], c = x.shape[3];
        Tensor out = floatTensor({1, 1, 1, c});
        std::fill(out.floats.begin(), out.floats.end(), 0.0f);
        channelSums(x.floats.data(), pixels, c, out.floats.data());
        for (float& v : out.floats) v /= float(pixels);
        return single(std::move(out));
    }
    if (op == "ConcatV2" || op == "ConcatRelu") {
        need(2);
        const bool relu = op == "ConcatRelu";
        // The parts, then the axis, then the sizes of the parts resized here.
        const size_t count = node.resized.empty() ? in.size() - 1 : node.resized.size();
        need(count + 1);
        std::vector<Resize> resizes(count);
        std::vector<std::vector<int64_t>> shapes(count);
        size_t sizes = count + 1;
        for (size_t i = 0; i < count; ++i) {
            shapes[i] = in[i]->shape;
            if (node.resized.empty() || !node.resized[i]) continue;
            need(sizes + 1);
            resizes[i] = resizeOf(node.resized[i]->name, node.resized[i]->attr, *in[i], *in[sizes++]);
            shapes[i] = {1, resizes[i].oh, resizes[i].ow, resizes[i].c};
        }
        const auto resized = [&](size_t i) { return !node.resized.empty() && node.resized[i]; };
        const Tensor& axisTensor = *in[count];
        if (!axisTensor.isInt || axisTensor.count() != 1) throw shapeError(node.name);
        const size_t rank = shapes[0].size();
        int64_t axis = axisTensor.ints[0];
        if (axis < 0) axis += int64_t(rank);
        if (axis < 0 || axis >= int64_t(rank)) throw shapeError(node.name);
        std::vector<int64_t> shape = shapes[0];
        shape[size_t(axis)] = 0;
        for (size_t i = 0; i < count; ++i) {
            if (shapes[i].size() != rank || in[i]->isInt != in[0]->isInt) throw shapeError(node.name);
            for (size_t d = 0; d < rank; ++d)
                if (int64_t(d) != axis && shapes[i][d] != shapes[0][d]) throw shapeError(node.name);
            shape[size_t(axis)] += shapes[i][size_t(axis)];
        }
        int64_t outer = 1;
        for (int64_t d = 0; d < axis; ++d) outer *= shape[size_t(d)];
        int64_t inner = 1;
        for (size_t d = size_t(axis) + 1; d < rank; ++d) inner *= shape[d];
        if (relu && in[0]->isInt) throw shapeError(node.name);
        // For its mean alone: the shape, no values (see Node::meanOnly).
        if (node.meanOnly && (!node.mean || rank != 4 || axis != 3)) throw shapeError(node.name);
        Tensor out = node.meanOnly ? Tensor() : in[0]->isInt ? intTensor(shape) : floatTensor(shape);
        out.shape = shape;
        // With its spatial mean (node.mean): each pixel's channels added to
        // the sums as the pixel is copied, when the blocks are channels.
        if (node.mean && (out.isInt || rank != 4 || shape[0] != 1)) throw shapeError(node.name);
        Tensor mean = node.mean ? floatTensor({1, 1, 1, shape[3]}) : Tensor();
        std::fill(mean.floats.begin(), mean.floats.end(), 0.0f);
        const bool sumAsCopied = node.mean && axis == 3;
        if (relu && axis == int64_t(rank) - 1) {
            // Each pixel's blocks side by side in one pass, a picture row at
            // a time when a part is resized into its row first, or when the
            // rows are only summed (into one row, made again for each).
            const int64_t pixels = node.resized.empty() && !node.meanOnly ? outer : shape[rank - 2];
            Floats summed(node.meanOnly ? size_t(pixels * shape[size_t(axis)]) : 0);
            std::vector<const float*> parts(count);
            std::vector<int64_t> widths(count);
            std::vector<Floats> rows(count);
            for (size_t i = 0; i < count; ++i) {
                widths[i] = shapes[i][size_t(axis)];
                if (resized(i)) rows[i].resize(size_t(pixels * widths[i]));
            }
            for (int64_t first = 0, row = 0; first < outer; first += pixels, ++row) {
                for (size_t i = 0; i < count; ++i) {
                    if (!resized(i)) {
                        parts[i] = in[i]->floats.data() + first * widths[i];
                        continue;
                    }
                    resizes[i].row(in[i]->floats.data(), row, rows[i].data());
                    parts[i] = rows[i].data();
                }
                concatRelu(parts.data(), widths.data(), count, pixels, sumAsCopied ? mean.floats.data() : nullptr,
                           node.meanOnly ? summed.data() : out.floats.data() + first * shape[size_t(axis)]);
            }
        } else {
            // A resized part made whole first, as its own node would.
            std::vector<Tensor> made(count);
            std::vector<const Tensor*> parts(in.begin(), in.begin() + std::ptrdiff_t(count));
            for (size_t i = 0; i < count; ++i) {
                if (!resized(i)) continue;
                made[i] = floatTensor(shapes[i]);
                for (int64_t oy = 0; oy < resizes[i].oh; ++oy)
                    resizes[i].row(in[i]->floats.data(), oy, made[i].floats.data() + oy * resizes[i].ow * resizes[i].c);
                parts[i] = &made[i];
            }
            int64_t position = 0;
            for (int64_t o = 0; o < outer; ++o)
                for (size_t i = 0; i < count; ++i) {
                    const int64_t block = parts[i]->shape[size_t(axis)] * inner;
                    if (out.isInt) std::copy_n(parts[i]->ints.data() + o * block, block, out.ints.data() + position);
                    else std::copy_n(parts[i]->floats.data() + o * block, block, out.floats.data() + position);
                    if (relu) activate(out.floats.data() + position, size_t(block), Activation::Relu);
                    if (sumAsCopied) channelSums(out.floats.data() + position, 1, block, mean.floats.data() + position % shape[3]);
                    position += block;
                }
        }
        if (!node.mean) return single(std::move(out));
        const int64_t pixels = shape[1] * shape[2];
        if (!sumAsCopied) channelSums(out.floats.data(), pixels, shape[3], mean.floats.data());
        for (float& v : mean.floats) v /= float(pixels);
        std::vector<Tensor> both;
        both.push_back(std::move(out));
        both.push_back(std::move(mean));
        return both;
    }
    if (op == "Reshape") {
        need(2);
        if (!in[1]->isInt) throw shapeError(node.name);
        const int64_t count = in[0]->count();
        Tensor out = reuse(0);
        out.shape = reshaped(node.name, count, in[1]->ints);
        return single(std::move(out));
    }
    if (op == "Cast") {
        need(1);
        const std::string to = node.attr.contains("DstT") ? node.attr["DstT"].value("type", std::string()) : std::string();
        if ((to == "DT_FLOAT" && !in[0]->isInt) || (to == "DT_INT32" && in[0]->isInt)) return single(reuse(0));
        Tensor out;
        out.shape = in[0]->shape;
        if (to == "DT_FLOAT") {
            if (in[0]->isInt) out.floats.assign(in[0]->ints.begin(), in[0]->ints.end());
            else out.floats = in[0]->floats;
        } else if (to == "DT_INT32") {
            out.isInt = true;
            if (in[0]->isInt) out.ints = in[0]->ints;
            else for (float v : in[0]->floats) out.ints.push_back(int32_t(v));
        } else {
            throw shapeError(node.name);
        }
        return single(std::move(out));
    }
    if (op == "ExpandDims") {
        need(2);
        if (!in[1]->isInt || in[1]->count() != 1) throw shapeError(node.name);
        Tensor out = reuse(0);
        int64_t axis = in[1]->ints[0];
        if (axis < 0) axis += int64_t(out.shape.size()) + 1;
        if (axis < 0 || axis > int64_t(out.shape.size())) throw shapeError(node.name);
        out.shape.insert(out.shape.begin() + axis, 1);
        return single(std::move(out));
    }
    if (op == "StridedSlice") {
        need(4);
        const Tensor& x = *in[0];
        const size_t rank = x.shape.size();
        if (!in[1]->isInt || !in[2]->isInt || !in[3]->isInt || size_t(in[1]->count()) > rank || in[2]->count() != in[1]->count() ||
            in[3]->count() != in[1]->count() || attrInt(node.attr, "ellipsis_mask") || attrInt(node.attr, "new_axis_mask"))
            throw shapeError(node.name);
        const int64_t beginMask = attrInt(node.attr, "begin_mask"), endMask = attrInt(node.attr, "end_mask"),
                      shrinkMask = attrInt(node.attr, "shrink_axis_mask");
        std::vector<int64_t> begin(rank, 0), size(rank), step(rank, 1);
        std::vector<int64_t> shape;
        for (size_t d = 0; d < rank; ++d) {
            const int64_t dim = x.shape[d];
            if (d >= size_t(in[1]->count())) {
                size[d] = dim;
                shape.push_back(dim);
                continue;
            }
            const int64_t s = in[3]->ints[d];
            if (s <= 0) throw shapeError(node.name); // backward slices are not used
            int64_t b = in[1]->ints[d], e = in[2]->ints[d];
            if (b < 0) b += dim;
            if (e < 0) e += dim;
            if (beginMask & (int64_t(1) << d)) b = 0;
            if (endMask & (int64_t(1) << d)) e = dim;
            if (shrinkMask & (int64_t(1) << d)) e = b + 1;
            b = std::clamp<int64_t>(b, 0, dim);
            e = std::clamp<int64_t>(e, 0, dim);
            begin[d] = b;
            step[d] = s;
            size[d] = e > b ? (e - b + s - 1) / s : 0;
            if (!(shrinkMask & (int64_t(1) << d))) shape.push_back(size[d]);
            else if (size[d] != 1) throw shapeError(node.name);
        }
        std::vector<int64_t> strides(rank, 1);
        for (size_t d = rank; d-- > 1;) strides[d - 1] = strides[d] * x.shape[d];
        Tensor out = x.isInt ? intTensor(shape) : floatTensor(shape);
        const int64_t total = std::accumulate(size.begin(), size.end(), int64_t(1), std::multiplies<>());
        std::vector<int64_t> index(rank, 0);
        for (int64_t n = 0; n < total; ++n) {
            int64_t source = 0;
            for (size_t d = 0; d < rank; ++d) source += (begin[d] + index[d] * step[d]) * strides[d];
            if (x.isInt) out.ints[size_t(n)] = x.ints[size_t(source)];
            else out.floats[size_t(n)] = x.floats[size_t(source)];
            for (size_t d = rank; d-- > 0;) {
                if (++index[d] < size[d]) break;
                index[d] = 0;
            }
        }
        return single(std::move(out));
    }
    if (op == "ResizeBilinear") {
        need(2);
        const Resize resize = resizeOf(node.name, node.attr, *in[0], *in[1]);
        Tensor out = floatTensor({1, resize.oh, resize.ow, resize.c});
        for (int64_t oy = 0; oy < resize.oh; ++oy) resize.row(in[0]->floats.data(), oy, out.floats.data() + oy * resize.ow * resize.c);
        return single(std::move(out));
    }
    if (op == "MaxPool" || op == "MaxPoolPeaks") {
        need(1);
        const Tensor& x = *in[0];
        const Pool pool = poolOf(node.name, node.attr, x);
        // The output over the input when no one reads it later (same shape).
        Tensor out = spare[0] ? std::move(*spare[0]) : floatTensor({1, pool.h, pool.w, pool.c});
        // MaxPoolPeaks: x · float(x == pool), as the Equal, Cast and Mul
        // nodes would.
        maxPool(spare[0] ? out.floats.data() : x.floats.data(), pool.h, pool.w, pool.c, pool.kh, pool.kw, pool.top, pool.left,
                op == "MaxPoolPeaks", out.floats.data());
        return single(std::move(out));
    }
    if (op == "TopKV2" || op == "PeaksTopK") {
        need(op == "PeaksTopK" ? 3 : 2);
        const Tensor& x = *in[0];
        const Tensor& kTensor = *in.back();
        // PeaksTopK: the heat map's peaks (see fusePasses) reshaped, ranked
        // without making them.
        const bool peaks = op == "PeaksTopK";
        if (peaks && (!in[1]->isInt || x.isInt)) throw shapeError(node.peaks ? node.peaks->name : node.name);
        const Pool pool = peaks ? poolOf(node.peaks->name, node.peaks->attr, x) : Pool();
        const std::vector<int64_t> shape0 = peaks ? reshaped(node.name, x.count(), in[1]->ints) : x.shape;
        if (x.isInt || shape0.empty() || !kTensor.isInt || kTensor.count() != 1) throw shapeError(node.name);
        const int64_t n = shape0.back(), k = kTensor.ints[0];
        if (k < 0 || k > n) throw shapeError(node.name);
        std::vector<int64_t> shape = shape0;
        shape.back() = k;
        Tensor values = floatTensor(shape), indices = intTensor(shape);
        TopRows top;
        top.n = n;
        top.k = k;
        top.values = values.floats.data();
        top.indices = indices.ints.data();
        top.best.reserve(size_t(k));
        if (peaks) {
            top.rankPeaks(x.floats.data(), pool);
        } else {
            top.feed(x.floats.data(), n * (x.count() / std::max<int64_t>(n, 1)));
        }
        std::vector<Tensor> both;
        both.push_back(std::move(values));
        both.push_back(std::move(indices));
        return both;
    }
    if (op == "GatherV2") {
        need(3);
        const Tensor& x = *in[0];
        const Tensor& indices = *in[1];
        if (!indices.isInt || !in[2]->isInt || in[2]->count() != 1 || in[2]->ints[0] != 0 || x.shape.empty() || attrInt(node.attr, "batch_dims"))
            throw shapeError(node.name);
        int64_t inner = 1;
        for (size_t d = 1; d < x.shape.size(); ++d) inner *= x.shape[d];
        std::vector<int64_t> shape = indices.shape;
        shape.insert(shape.end(), x.shape.begin() + 1, x.shape.end());
        Tensor out = x.isInt ? intTensor(shape) : floatTensor(shape);
        for (int64_t i = 0; i < indices.count(); ++i) {
            const int32_t row = indices.ints[size_t(i)];
            if (row < 0 || row >= x.shape[0]) throw shapeError(node.name);
            if (x.isInt) std::copy_n(x.ints.data() + row * inner, inner, out.ints.data() + i * inner);
            else std::copy_n(x.floats.data() + row * inner, inner, out.floats.data() + i * inner);
        }
        return single(std::move(out));
    }
    throw TallowmereError(QStringLiteral("the model uses the operation %1, which this runner does not know").arg(QString::fromStdString(op)));
}
