// Vector encoding, normalisation, combination and sign vectors. See Vectors.h.
#include "index/Vectors.h"

#include "index/HalfFloat.h"

#include <QString>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

int BinaryVector256::hammingDistance(const BinaryVector256& other) const {
    return std::popcount(w0 ^ other.w0) + std::popcount(w1 ^ other.w1) + std::popcount(w2 ^ other.w2)
        + std::popcount(w3 ^ other.w3);
}

float BinaryVector256::estimatedCosine(const BinaryVector256& other) const {
    return cosineTable()[std::size_t(hammingDistance(other))];
}

const std::array<float, 257>& BinaryVector256::cosineTable() {
    static const std::array<float, 257> table = [] {
        std::array<float, 257> values{};
        values[0] = 1.0f;
        for (int k = 1; k <= 256; ++k) values[std::size_t(k)] = float(std::cos(double(k) * std::numbers::pi / 256.0));
        return values;
    }();
    return table;
}

namespace Vectors {

QByteArray half(const std::vector<float>& values) {
    QByteArray bytes(qsizetype(values.size() * 2), Qt::Uninitialized);
    // Stored little-endian, through the raw bytes: indexing the array checks
    // it for sharing at every byte, which cost more than the narrowing (a
    // vector is narrowed for every segment written). On a little-endian
    // machine the halves are narrowed straight into the bytes.
    char* out = bytes.data();
    const bool aligned = reinterpret_cast<std::uintptr_t>(out) % alignof(std::uint16_t) == 0;
    if (std::endian::native == std::endian::little && aligned) {
        if (!values.empty()) HalfFloat::narrow(values.data(), reinterpret_cast<std::uint16_t*>(out), values.size());
    } else {
        std::vector<std::uint16_t> halves(values.size());
        HalfFloat::narrow(values.data(), halves.data(), values.size());
        for (std::size_t i = 0; i < halves.size(); ++i) {
            out[2 * i] = char(halves[i] & 0xff);
            out[2 * i + 1] = char(halves[i] >> 8);
        }
    }
    return bytes;
}

void floats(const std::uint16_t* fromHalf, std::int64_t count, float* to) {
    if (count <= 0) return;
    HalfFloat::widen(fromHalf, to, std::size_t(count));
}

std::vector<float> normalize(const std::vector<float>& values) {
    if (values.empty()) return {};
    float sum = 0;
    for (float v : values) sum += v * v;
    const float d = std::sqrt(std::max(sum, 1e-12f));
    std::vector<float> result(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) result[i] = values[i] / d;
    return result;
}

std::vector<float> combine(const std::vector<float>& base, const std::optional<std::vector<float>>& add, float addWeight,
                           const std::optional<std::vector<float>>& sub, float subWeight) {
    std::vector<float> result = base;
    if (add) {
        const std::size_t n = std::min(result.size(), add->size());
        for (std::size_t i = 0; i < n; ++i) {
            const float scaled = addWeight * (*add)[i];
            result[i] = result[i] + scaled;
        }
    }
    if (sub) {
        const std::size_t n = std::min(result.size(), sub->size());
        for (std::size_t i = 0; i < n; ++i) {
            const float scaled = subWeight * (*sub)[i];
            result[i] = result[i] - scaled;
        }
    }
    return normalize(result);
}

namespace {

template <typename Positive>
BinaryVector256 signs(int count, Positive positive) {
    std::uint64_t words[4] = {0, 0, 0, 0};
    const int n = std::min(count, 256);
    for (int i = 0; i < n; ++i) {
        if (positive(i)) words[i / 64] |= std::uint64_t(1) << (i % 64);
    }
    return {words[0], words[1], words[2], words[3]};
}

} // namespace

BinaryVector256 binary256(const float* fromFloats, int count) {
    return signs(count, [&](int i) { return fromFloats[i] > 0.0f; });
}

BinaryVector256 binary256(const std::uint16_t* fromHalf, int count) {
    // Positive means sign clear and not zero, and not NaN (exponent 31 with a mantissa).
    return signs(count, [&](int i) {
        const std::uint16_t h = fromHalf[i];
        return (h & 0x8000u) == 0 && h != 0 && h <= 0x7c00u;
    });
}

std::optional<QString> storageProblem(const std::vector<float>& values) {
    if (values.size() != std::size_t(dimension))
        return QStringLiteral("a vector of %1 values cannot be stored; the index holds %2")
            .arg(values.size())
            .arg(dimension);
    // A value is an infinity or a NaN when its exponent bits are all set. The
    // test runs over the raw bits without a branch per value, so the loop is
    // vectorised (a vector is checked for every segment written).
    const float* data = values.data();
    std::uint32_t notFinite = 0;
    for (std::size_t i = 0; i < std::size_t(dimension); ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, data + i, sizeof bits);
        notFinite |= std::uint32_t((bits & 0x7f800000u) == 0x7f800000u);
    }
    if (notFinite) return QStringLiteral("a vector holding a value that is not a finite number cannot be stored");
    return std::nullopt;
}

} // namespace Vectors
