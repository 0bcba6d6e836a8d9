/*
 * Half floats are checked against slow references worked out in double from the binary16
 * definition, and the portable, accelerated and dispatched conversions must agree with them. On
 * top of that come the vector helpers, whose encoded rows and sign vectors the storage tests then
 * place in a mapping. There the halves, the float block and the sign vectors lie one after
 * another, and growth must carry the rows over unchanged.
 */
#include "index/HalfFloat.h"
#include "index/VectorStorage.h"
#include "index/Vectors.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Reference widening straight from the binary16 definition.
double referenceValue(std::uint16_t h) {
    // One sign bit, five exponent bits and ten mantissa bits. 0x3C00 has exponent 15 and mantissa
    // 0, so it gives 1.0; 0x7BFF has exponent 30 and mantissa 1023, so it gives 65504, the largest
    // finite half.
    const int sign = (h & 0x8000) ? -1 : 1;
    const int exponent = (h >> 10) & 0x1f;
    const int mantissa = h & 0x3ff;
    if (exponent == 0) return sign * std::ldexp(double(mantissa), -24);
    if (exponent == 31) return mantissa ? std::nan("") : sign * HUGE_VAL;
    return sign * std::ldexp(1.0 + mantissa / 1024.0, exponent - 15);
}

// Reference narrowing: the nearest of all finite halves, ties to the even
// mantissa, beyond the largest half by at least half a step an infinity.
std::uint16_t referenceHalf(float value) {
    if (std::isnan(value)) return 0x7e00;
    const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    const double magnitude = std::fabs(double(value));
    // 65520 lies halfway between 65504 and 65536, the next step if the range went on, and the tie
    // goes up to infinity. This must come before the search, which cannot leave the finite halves.
    if (magnitude >= 65520.0) return sign | 0x7c00;
    // Finite positive halves are ordered like their bit patterns.
    std::uint16_t lo = 0, hi = 0x7bff;
    while (lo < hi) { // the smallest half ≥ magnitude
        const std::uint16_t mid = std::uint16_t((lo + hi) / 2);
        if (referenceValue(mid) < magnitude) lo = std::uint16_t(mid + 1);
        else hi = mid;
    }
    std::uint16_t best = lo;
    if (lo > 0) {
        // Above 65504 the search stops at 0x7BFF without reaching the magnitude. For 65510, above
        // is then -6 and below is 38, so the largest half is kept.
        const double above = referenceValue(lo) - magnitude, below = magnitude - referenceValue(std::uint16_t(lo - 1));
        // Neighbouring patterns differ in their last bit, so one of the two is even. 1 + 2^-11
        // lies midway between 0x3C00 and 0x3C01 and goes down to 0x3C00; 1 + 3 * 2^-11 lies midway
        // between 0x3C01 and 0x3C02 and goes up.
        if (below < above || (below == above && ((lo - 1) & 1) == 0)) best = std::uint16_t(lo - 1);
    }
    return sign | best;
}

std::uint32_t bits(float f) {
    // memcpy reads the pattern without breaking the aliasing rules. Comparing patterns tells -0.0
    // from 0.0, which == treats as equal.
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

} // namespace

TEST(HalfFloat, EveryHalfWidensExactlyOnEveryPath) {
    std::vector<std::uint16_t> all(65536);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = std::uint16_t(i);
    std::vector<float> portable(all.size()), dispatched(all.size()), accelerated(all.size());
    HalfFloat::widenPortable(all.data(), portable.data(), all.size());
    HalfFloat::widen(all.data(), dispatched.data(), all.size());
    if (HalfFloat::acceleratedAvailable())
        HalfFloat::widenAccelerated(all.data(), accelerated.data(), all.size());
    else
        accelerated = portable;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const double expected = referenceValue(all[i]);
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(portable[i]) && std::isnan(dispatched[i]) && std::isnan(accelerated[i])) << i;
            continue;
        }
        ASSERT_EQ(double(portable[i]), expected) << i;
        ASSERT_EQ(bits(portable[i]), bits(accelerated[i])) << i; // ±0 keep their sign
        ASSERT_EQ(bits(portable[i]), bits(dispatched[i])) << i;
    }
}

TEST(HalfFloat, NarrowingRoundsToNearestEvenOnEveryPath) {
    std::vector<float> samples = {0.0f, -0.0f, 1.0f, -2.0f, 65504.0f, 65519.99f, 65520.0f, -65520.0f, 65536.0f,
                                  1e10f, -INFINITY, INFINITY, 0x1p-24f, 0x1p-25f, 0x1.8p-25f, 0x1p-26f, 0x1p-14f,
                                  0x1.ff8p-15f, 0x1p-149f, -0x1p-24f, 1.0f + 0x1p-11f, 1.0f + 0x3p-11f, 3.14159f};
    // Every half's value and the midpoints next to it, plus random patterns.
    for (std::uint32_t h = 0; h < 0x7c00; h += 7) {
        const float v = float(referenceValue(std::uint16_t(h)));
        samples.push_back(v);
        samples.push_back(std::nextafter(v, INFINITY));
        samples.push_back(float((referenceValue(std::uint16_t(h)) + referenceValue(std::uint16_t(h + 1))) / 2));
    }
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const float f = fromBits(random());
        // NaNs are left out because the reference has one pattern for all of them; the last check
        // of this test covers NaN by isnan.
        if (!std::isnan(f)) samples.push_back(f);
    }
    std::vector<std::uint16_t> portable(samples.size()), accelerated(samples.size()), dispatched(samples.size());
    HalfFloat::narrowPortable(samples.data(), portable.data(), samples.size());
    HalfFloat::narrow(samples.data(), dispatched.data(), samples.size());
    if (HalfFloat::acceleratedAvailable())
        HalfFloat::narrowAccelerated(samples.data(), accelerated.data(), samples.size());
    else
        accelerated = portable;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint16_t expected = referenceHalf(samples[i]);
        ASSERT_EQ(portable[i], expected) << samples[i];
        ASSERT_EQ(accelerated[i], expected) << samples[i];
        ASSERT_EQ(dispatched[i], expected) << samples[i];
    }
    EXPECT_EQ(HalfFloat::fromFloat(65520.0f), 0x7c00);
    EXPECT_EQ(HalfFloat::fromFloat(65519.0f), 0x7bff);
    EXPECT_EQ(HalfFloat::fromFloat(-0.0f), 0x8000);
    EXPECT_TRUE(std::isnan(HalfFloat::toFloat(HalfFloat::fromFloat(NAN))));
}

TEST(Vectors, HalfEncodingIsLittleEndianBinary16) {
    // 1.0 is 0x3C00 and -2.0 is 0xC000, each with the low byte first. The explicit length is
    // needed because the zero bytes would otherwise end the string.
    EXPECT_EQ(Vectors::half({1.0f, -2.0f}), QByteArray("\x00\x3C\x00\xC0", 4));
    EXPECT_EQ(Vectors::half({65520.0f}), QByteArray("\x00\x7C", 2));
    EXPECT_EQ(Vectors::half({}), QByteArray());
    // Lengths that are not a multiple of the kernel width use the tail path.
    std::vector<float> values(37);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = float(i) * 0.5f - 3.0f;
    const QByteArray encoded = Vectors::half(values);
    std::vector<std::uint16_t> halves(values.size());
    std::memcpy(halves.data(), encoded.constData(), std::size_t(encoded.size()));
    std::vector<float> back(values.size());
    Vectors::floats(halves.data(), std::int64_t(halves.size()), back.data());
    EXPECT_EQ(back, values);
}

// A vector is stored only with the index's length and finite values: one
// value that is not finite, wherever it sits, refuses the whole vector, and
// the extremes of the finite range pass.
TEST(Vectors, OnlyFiniteVectorsOfTheIndexLengthMayBeStored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    float signalling = 0;
    const std::uint32_t signallingBits = 0x7f800001u;
    std::memcpy(&signalling, &signallingBits, sizeof signalling);
    struct Case {
        const char* name;
        float value;
        bool storable;
    };
    const Case cases[] = {
        {"largest finite", std::numeric_limits<float>::max(), true},
        {"most negative finite", std::numeric_limits<float>::lowest(), true},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min(), true},
        {"negative zero", -0.0f, true},
        {"quiet NaN", nan, false},
        {"negative NaN", -nan, false},
        {"signalling NaN", signalling, false},
        {"infinity", infinity, false},
        {"negative infinity", -infinity, false},
    };
    for (const Case& c : cases) {
        // Both ends and the middle, so a check that works in blocks cannot skip its first or last
        // values unnoticed. The rest is 0.125, which leaves the one placed value to decide.
        for (const int place : {0, 1, 383, 766, Vectors::dimension - 1}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(place));
            std::vector<float> values(Vectors::dimension, 0.125f);
            values[std::size_t(place)] = c.value;
            EXPECT_EQ(Vectors::storageProblem(values) == std::nullopt, c.storable);
        }
    }
    EXPECT_NE(Vectors::storageProblem(std::vector<float>(Vectors::dimension - 1, 0.5f)), std::nullopt);
    EXPECT_NE(Vectors::storageProblem(std::vector<float>(Vectors::dimension + 1, 0.5f)), std::nullopt);
    EXPECT_NE(Vectors::storageProblem({}), std::nullopt);
}

TEST(Vectors, NormalizeAndCombine) {
    EXPECT_EQ(Vectors::normalize({3, 4}), (std::vector<float>{0.6f, 0.8f}));
    EXPECT_EQ(Vectors::normalize({0, 0, 0}), (std::vector<float>{0, 0, 0}));
    EXPECT_TRUE(Vectors::normalize({}).empty());
    const float r = 1.0f / std::sqrt(2.0f);
    // The sum is {1, 1} with length sqrt(2), so both values become about 0.7071. The 5 lies beyond
    // the base vector and must affect neither the size nor the length.
    const auto added = Vectors::combine({1, 0}, std::vector<float>{0, 1, 5}, 1.0f, std::nullopt, 0);
    EXPECT_NEAR(added[0], r, 1e-7);
    EXPECT_NEAR(added[1], r, 1e-7);
    EXPECT_EQ(added.size(), 2u);
    // Here the second vector is taken away: 1 - 1 leaves zeros, and the place it does not reach
    // stays as it was.
    EXPECT_EQ(Vectors::combine({1, 0}, std::nullopt, 0, std::vector<float>{1}, 1.0f), (std::vector<float>{0, 0}));
    EXPECT_EQ(Vectors::combine({3, 4}, std::nullopt, 0, std::nullopt, 0), (std::vector<float>{0.6f, 0.8f}));
}

TEST(Vectors, SignVectorsAndEstimatedCosine) {
    std::vector<float> values(256, -1.0f);
    values[0] = 1.0f;
    values[255] = 1.0f;
    const BinaryVector256 b = Vectors::binary256(values.data(), 256);
    EXPECT_EQ(b, (BinaryVector256{1, 0, 0, 0x8000000000000000ull}));
    std::vector<float> positives(256, 1.0f);
    positives[3] = 0.0f;
    positives[4] = -0.0f;
    positives[5] = NAN;
    const BinaryVector256 short200 = Vectors::binary256(positives.data(), 200);
    EXPECT_EQ(short200.w3, 0xFFull); // bits 192..199
    // Zero, negative zero and NaN are not above zero, so bits 3, 4 and 5 stay clear: 8 + 16 + 32 =
    // 0x38.
    EXPECT_EQ(short200.w0, ~std::uint64_t(0x38));

    const QByteArray encoded = Vectors::half(positives);
    std::vector<std::uint16_t> halves(256);
    std::memcpy(halves.data(), encoded.constData(), 512);
    EXPECT_EQ(Vectors::binary256(halves.data(), 200), short200);

    const BinaryVector256 complement{~b.w0, ~b.w1, ~b.w2, ~b.w3};
    EXPECT_EQ(b.hammingDistance(b), 0);
    EXPECT_EQ(b.estimatedCosine(b), 1.0f);
    EXPECT_EQ(b.hammingDistance(complement), 256);
    EXPECT_EQ(b.estimatedCosine(complement), -1.0f);
    // 128 of 256 bits differ, midway between the two extremes above, so the estimate is zero.
    const BinaryVector256 half{~0ull, ~0ull, 0, 0};
    EXPECT_NEAR(BinaryVector256{}.estimatedCosine(half), 0.0f, 1e-7);
}

TEST(VectorStorage, OneZeroFilledMappingForRowsScratchAndSigns) {
    EXPECT_EQ(VectorStorage::create(0), nullptr);
    EXPECT_EQ(VectorStorage::create(-3), nullptr);
    // 2^62 rows would need more bytes than a signed 64-bit count holds, so the request must be
    // refused and not wrap to a small size.
    EXPECT_EQ(VectorStorage::create(std::int64_t(1) << 62), nullptr);
    auto one = VectorStorage::create(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->bytes, 3147296);
    auto storage = VectorStorage::create(3);
    ASSERT_NE(storage, nullptr);
    // A row takes 768 halves of 2 bytes plus a 32-byte sign vector, 1568 in all. The fixed 3145728
    // is the float block, room for 1024 rows of 768 floats.
    EXPECT_EQ(storage->bytes, 3 * 1568 + 3145728);
    EXPECT_EQ(reinterpret_cast<char*>(storage->block) - reinterpret_cast<char*>(storage->halves), 3 * 1536);
    EXPECT_EQ(reinterpret_cast<char*>(storage->binary) - reinterpret_cast<char*>(storage->block), 3145728);
    EXPECT_TRUE(std::all_of(storage->halves, storage->halves + 3 * 768, [](std::uint16_t h) { return h == 0; }));
    // Fill one row the way the searcher does and widen it into the block.
    const QByteArray row = Vectors::half(std::vector<float>(768, 0.5f));
    std::memcpy(storage->halves + 768, row.constData(), std::size_t(row.size()));
    storage->binary[1] = Vectors::binary256(storage->halves + 768, 256);
    // The block has a lock of its own, taken before anything is widened into it. Declared after
    // storage, the guard lets go before storage is destroyed.
    std::lock_guard lock(storage->blockLock);
    Vectors::floats(storage->halves, 3 * 768, storage->block);
    EXPECT_EQ(storage->block[0], 0.0f);
    EXPECT_EQ(storage->block[768 + 767], 0.5f);
    EXPECT_EQ(storage->binary[1], (BinaryVector256{~0ull, ~0ull, ~0ull, ~0ull}));
}

TEST(VectorStorage, GrowsRowByRowKeepingEveryRowAndSignVector) {
    auto storage = VectorStorage::growing(2);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->rows, 0);
    EXPECT_EQ(VectorStorage::bytesFor(0), -1);
    EXPECT_EQ(VectorStorage::bytesFor(3), 3 * 1568 + 3145728);
    // Five rows cross two doublings (2 -> 4 -> 8); each row and its sign
    // vector must come through every move intact.
    std::vector<QByteArray> rows;
    for (int r = 0; r < 5; ++r) {
        std::vector<float> values(768);
        // Values run from -5 to 5, and each row is shifted by two in the cycle of 11, so swapped
        // or overlapping rows would show.
        for (int c = 0; c < 768; ++c) values[size_t(c)] = float((c * 7 + r * 13) % 11) - 5.0f;
        rows.push_back(Vectors::half(values));
        ASSERT_EQ(storage->appendRow(), r);
        // halves and binary are read from storage anew after each appendRow, because growth can
        // move the mapping and a pointer kept from before would be stale.
        std::memcpy(storage->halves + r * 768, rows.back().constData(), std::size_t(rows.back().size()));
        storage->binary[r] = Vectors::binary256(storage->halves + r * 768, 256);
    }
    EXPECT_EQ(storage->rows, 5);
    EXPECT_EQ(storage->bytes, VectorStorage::bytesFor(8));
    EXPECT_EQ(reinterpret_cast<char*>(storage->binary) - reinterpret_cast<char*>(storage->block), 3145728);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(std::memcmp(storage->halves + r * 768, rows[size_t(r)].constData(), 1536), 0) << "row " << r;
        auto fresh = VectorStorage::create(1);
        // The expected sign vector comes from the saved bytes, not from the moved row, so damage
        // to the row could not hide damage to its signs.
        std::memcpy(fresh->halves, rows[size_t(r)].constData(), 1536);
        EXPECT_EQ(storage->binary[r], Vectors::binary256(fresh->halves, 256)) << "row " << r;
    }
}
