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

Hasher::Hasher(uint64_t seed) : m_state(0xcbf29ce484222325ULL ^ mix(seed)) {}

uint64_t hash(const char* bytes, qsizetype size, uint64_t seed) { return Hasher(seed).add(bytes, size).finish(); }

uint64_t BitStream::next() {
    m_state += 0x9e3779b97f4a7c15ULL;
    uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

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
    unsigned __int128 squares = 0;
    for (int64_t value : sums) {
        const unsigned __int128 magnitude = static_cast<unsigned __int128>(value < 0 ? -value : value);
        squares += magnitude * magnitude;
    }
    std::vector<float> vector(dimension, 0.0f);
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
