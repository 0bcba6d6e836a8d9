// Arithmetic shared by the built-in embedders of `furrow worker`: a fixed
// 64-bit hash, a seeded bit stream and the conversion of integer accumulators
// into a unit vector. Everything here is exact integer work or a single IEEE
// operation (sqrt, divide), so a vector comes out bit-identical on every run
// and machine, whatever order features were found in.
#pragma once

#include "index/Mix64.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

namespace EmbeddingMath {

// Floats per vector of the built-in embedders.
inline constexpr int dimension = 768;

using Accumulator = std::array<int64_t, dimension>;

// FNV-1a over the bytes, then the 64-bit finaliser of MurmurHash3 so that
// the low and high bits are both well mixed (FNV alone is weak in its low bits,
// and the bucket is taken from them).
uint64_t hash(const char* bytes, qsizetype size, uint64_t seed = 0);
inline uint64_t hash(const QByteArray& bytes, uint64_t seed = 0) { return hash(bytes.constData(), bytes.size(), seed); }

// The same hash fed in pieces: hash(a + b) == Hasher().add(a).add(b).finish().
// A copy carries on from where the original stood, so a common prefix is
// hashed once.
class Hasher {
public:
    explicit Hasher(uint64_t seed = 0);
    Hasher& add(const char* bytes, qsizetype size) {
        for (qsizetype i = 0; i < size; ++i) add(bytes[i]);
        return *this;
    }
    Hasher& add(char byte) {
        m_state ^= static_cast<unsigned char>(byte);
        m_state *= 0x100000001b3ULL;
        ++m_length;
        return *this;
    }
    uint64_t finish() const { return Mix64::finalize(m_state ^ static_cast<uint64_t>(m_length)); }

private:
    uint64_t m_state;
    qsizetype m_length = 0;
};

// SplitMix64: a tiny, fixed pseudo-random stream (the projection's signs).
class BitStream {
public:
    explicit BitStream(uint64_t seed) : m_state(seed) {}
    uint64_t next() { return Mix64::splitMix(m_state); }

private:
    uint64_t m_state;
};

// 1 + ln(count) in 16.16 fixed point, computed with integers only.
int64_t logWeight(uint64_t count);

// The accumulators divided by their Euclidean length, as floats. All-zero
// accumulators give the zero vector.
std::vector<float> unitVector(const Accumulator& sums);

// Lower-case hex of a 64-bit value, 16 digits.
QByteArray hex(uint64_t value);

} // namespace EmbeddingMath
