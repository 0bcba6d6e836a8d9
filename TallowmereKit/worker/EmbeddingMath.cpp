#include "EmbeddingMath.h"

#include <array>
#include <cmath>

namespace {

int64_t logWeightWorkedOut(uint64_t count) {
    if (count <= 1) return 65536;
    // Binary logarithm by repeated squaring of the mantissa (Q32 in [1, 2)).
    const int whole = 63 - __builtin_clzll(count);
    unsigned __int128 mantissa = whole >= 32 ? (count >> (whole - 32)) : (static_cast<unsigned __int128>(count) << (32 - whole));
    uint64_t fraction = 0;
    for (int bit = 15; bit >= 0; --bit) {
        mantissa = (mantissa * mantissa) >> 32;
        if (mantissa >= (static_cast<unsigned __int128>(1) << 33)) {
            mantissa >>= 1;
            fraction |= uint64_t{1} << bit;
        }
    }
    const uint64_t log2Q16 = (static_cast<uint64_t>(whole) << 16) | fraction;
    constexpr uint64_t ln2Q16 = 45426; // ln 2 × 65536
    return 65536 + static_cast<int64_t>((log2Q16 * ln2Q16) >> 16);
}

} // namespace

namespace EmbeddingMath {

Hasher::Hasher(uint64_t seed) : m_state(0xcbf29ce484222325ULL ^ Mix64::finalize(seed)) {}

uint64_t hash(const char* bytes, qsizetype size, uint64_t seed) { return Hasher(seed).add(bytes, size).finish(); }

int64_t logWeight(uint64_t count) {
    // The counts within one text are small: their weights are worked out once.
    static const std::array<int64_t, 256> small = [] {
        std::array<int64_t, 256> weights{};
        for (uint64_t n = 0; n < weights.size(); ++n) weights[n] = logWeightWorkedOut(n);
        return weights;
    }();
    return count < small.size() ? small[count] : logWeightWorkedOut(count);
}

std::vector<float> unitVector(const Accumulator& sums) {
    std::vector<float> vector(dimension, 0.0f);
    // The largest magnitude decides the arithmetic. Below 2^27 (every text
    // of a realistic length: a feature weighs about 2^16) each square is
    // below 2^54 and their sum below 2^64, so 64-bit integers hold the sum
    // exactly and each value converts through 32 bits; both loops then run
    // on vector registers. The results are the same bit for bit as the
    // 128-bit sum below, which takes every other case.
    uint64_t largest = 0;
    for (int64_t value : sums) largest |= static_cast<uint64_t>(value < 0 ? -value : value);
    if (largest == 0) return vector;
    constexpr uint64_t smallBound = uint64_t{1} << 27;
    if (largest < smallBound) {
        static_assert((smallBound - 1) * (smallBound - 1) <= UINT64_MAX / dimension, "the squares' sum must fit in 64 bits");
        uint64_t squares = 0;
        for (int i = 0; i < dimension; ++i) {
            const uint32_t magnitude = static_cast<uint32_t>(sums[i] < 0 ? -sums[i] : sums[i]);
            squares += static_cast<uint64_t>(magnitude) * magnitude;
        }
        const double length = std::sqrt(static_cast<double>(squares));
        float* out = vector.data();
        for (int i = 0; i < dimension; ++i) out[i] = static_cast<float>(static_cast<double>(static_cast<int32_t>(sums[i])) / length);
        return vector;
    }
    unsigned __int128 squares = 0;
    for (int64_t value : sums) {
        const unsigned __int128 magnitude = static_cast<unsigned __int128>(value < 0 ? -value : value);
        squares += magnitude * magnitude;
    }
    if (squares == 0) return vector;
    const double length = std::sqrt(static_cast<double>(squares));
    for (int i = 0; i < dimension; ++i) vector[i] = static_cast<float>(static_cast<double>(sums[i]) / length);
    return vector;
}

QByteArray hex(uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    QByteArray text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[i] = digits[value & 15];
        value >>= 4;
    }
    return text;
}

} // namespace EmbeddingMath
