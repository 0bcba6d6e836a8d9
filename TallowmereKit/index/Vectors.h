// Vector encoding and maths: the stored half-precision blob of a segment's
// embedding, widening back to single precision, normalisation, the
// combination of added and subtracted query vectors, and 256-bit sign vectors
// for coarse comparison. Pure functions, callable from any thread: the
// pipeline encodes vectors it stores, the searcher widens and compares them,
// the panels combine query vectors.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct BinaryVector256 {
    std::uint64_t w0 = 0, w1 = 0, w2 = 0, w3 = 0;

    // Places in which the two differ, 0 to 256.
    int hammingDistance(const BinaryVector256& other) const;
    // cos(π × distance / 256), the sign-bit estimate of the cosine.
    float estimatedCosine(const BinaryVector256& other) const;
    // Entry k is cos(k × π / 256) rounded to single precision.
    static const std::array<float, 257>& cosineTable();

    bool operator==(const BinaryVector256&) const = default;
};

namespace Vectors {

inline constexpr int dimension = 768;
inline constexpr int matryoshkaDimension = 256;

// The stored encoding: each value as binary16 (round to nearest even, beyond
// the range an infinity), little-endian, no header. Any length.
QByteArray half(const std::vector<float>& values);
// Widens `count` half-precision values (native byte order, which is the
// stored little-endian order on the machines we run on) into `to`.
void floats(const std::uint16_t* fromHalf, std::int64_t count, float* to);
std::vector<float> normalize(const std::vector<float>& values);
std::vector<float> combine(const std::vector<float>& base, const std::optional<std::vector<float>>& add, float addWeight,
                           const std::optional<std::vector<float>>& sub, float subWeight);
// Sign vectors of the first min(count, 256) values; `count` must be ≥ 192.
BinaryVector256 binary256(const float* fromFloats, int count);
BinaryVector256 binary256(const std::uint16_t* fromHalf, int count);

// Why a vector may not be stored, or nothing when it may: it must have
// `dimension` values, all finite.
std::optional<QString> storageProblem(const std::vector<float>& values);

} // namespace Vectors
