#include "index/BlockScoring.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr size_t dimension = 768;

// Round-to-nearest-even single to half, independent of the code under test.
uint16_t toHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (((bits >> 23) & 0xFF) == 0xFF)
        return uint16_t(sign | 0x7C00u | (mantissa ? 0x200u : 0));
    if (exponent >= 31)
        return uint16_t(sign | 0x7C00u);
    if (exponent <= 0) {
        if (exponent < -10)
            return uint16_t(sign);
        mantissa |= 0x800000u;
        const int shift = 14 - exponent;
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1), midpoint = 1u << (shift - 1);
        if (rest > midpoint || (rest == midpoint && (half & 1)))
            ++half;
        return uint16_t(sign | half);
    }
    uint32_t half = uint32_t(exponent) << 10 | mantissa >> 13;
    const uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1)))
        ++half;
    return uint16_t(sign | half);
}

// Naive reference: widen one value at a time, accumulate in double.
std::vector<double> reference(const std::vector<uint16_t>& halves, size_t rows, const std::vector<float>& query)
{
    std::vector<double> out(rows);
    for (size_t r = 0; r < rows; ++r) {
        double sum = 0;
        for (size_t j = 0; j < dimension; ++j)
            sum += double(BlockScoring::halfToFloat(halves[r * dimension + j])) * query[j];
        out[r] = sum;
    }
    return out;
}

struct Fixture {
    std::vector<uint16_t> halves;
    std::vector<float> query;
    size_t rows;
};

Fixture randomFixture(size_t rows, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> normal;
    Fixture f{std::vector<uint16_t>(rows * dimension), std::vector<float>(dimension), rows};
    for (size_t r = 0; r < rows; ++r) {
        std::vector<float> row(dimension);
        double norm = 0;
        for (float& v : row) {
            v = normal(generator);
            norm += double(v) * v;
        }
        for (size_t j = 0; j < dimension; ++j)
            f.halves[r * dimension + j] = toHalf(float(row[j] / std::sqrt(norm)));
    }
    double norm = 0;
    for (float& v : f.query) {
        v = normal(generator);
        norm += double(v) * v;
    }
    for (float& v : f.query)
        v = float(v / std::sqrt(norm));
    return f;
}

} // namespace

TEST(BlockScoring, HalfWideningIsExact)
{
    const struct { uint16_t half; float value; } cases[] = {
        {0x3C00, 1.0f}, {0xC000, -2.0f}, {0x0000, 0.0f}, {0x7BFF, 65504.0f},
        {0x0001, 5.9604644775390625e-8f}, {0x03FF, 6.097555160522461e-5f}, {0x3555, 0.333251953125f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockScoring::halfToFloat(c.half), c.value) << std::hex << c.half;
    EXPECT_TRUE(std::isinf(BlockScoring::halfToFloat(0x7C00)));
    EXPECT_TRUE(std::isnan(BlockScoring::halfToFloat(0x7E00)));
    EXPECT_TRUE(std::signbit(BlockScoring::halfToFloat(0x8000)));

    // Every half value widens the same way on both paths.
    std::vector<uint16_t> all(65536);
    for (uint32_t i = 0; i < all.size(); ++i)
        all[i] = uint16_t(i);
    std::vector<float> portable(all.size()), best(all.size());
    BlockScoring::widen(BlockScoring::Path::portable, all.data(), all.size(), portable.data());
    BlockScoring::widen(BlockScoring::bestPath(), all.data(), all.size(), best.data());
    EXPECT_EQ(std::memcmp(portable.data(), best.data(), all.size() * sizeof(float)), 0);
}

TEST(BlockScoring, BothPathsAgreeWithTheNaiveReference)
{
    // Row counts around the chunk and scratch sizes and one above the parallel threshold.
    for (size_t rows : {size_t(1), size_t(31), size_t(33), size_t(1025), BlockScoring::parallelRows + 7}) {
        const Fixture f = randomFixture(rows, unsigned(rows));
        const auto expected = reference(f.halves, rows, f.query);
        std::vector<float> scratch(1024 * dimension);
        for (auto path : {BlockScoring::Path::portable, BlockScoring::bestPath()}) {
            for (unsigned threads : {1u, 0u, 3u}) {
                std::vector<float> out(rows, -7.0f);
                BlockScoring::scoreRows(path, f.halves.data(), rows, dimension, f.query.data(), out.data(),
                                        scratch.data(), 1024, threads);
                for (size_t r = 0; r < rows; ++r)
                    ASSERT_NEAR(out[r], expected[r], 1e-5) << "rows " << rows << " row " << r;
            }
        }
    }
}

TEST(BlockScoring, NonFiniteProductsBecomeZero)
{
    Fixture f = randomFixture(3, 1);
    f.halves[dimension + 5] = 0x7E00;  // NaN in row 1
    f.halves[2 * dimension] = 0x7C00;  // +inf in row 2
    std::vector<float> scratch(1024 * dimension), out(3);
    for (auto path : {BlockScoring::Path::portable, BlockScoring::bestPath()}) {
        BlockScoring::scoreRows(path, f.halves.data(), 3, dimension, f.query.data(), out.data(), scratch.data(),
                                1024, 1);
        EXPECT_NE(out[0], 0.0f);
        EXPECT_EQ(out[1], 0.0f);
        EXPECT_EQ(out[2], 0.0f);
    }
}

// The vector path scores straight from the halves; its scores are the bits
// of widening a row and taking the vector dot product of it (the same lanes,
// the same fused multiply-adds in the same order), whatever the thread count.
// The portable path sums in four scalar lanes with separate multiplies and
// adds (the build never contracts them), so against it the difference is
// bounded by summation rounding: for n = 768 products each sum carries at
// most about n * 2^-24 of the sum of |products|, so twice that bounds the gap.
TEST(BlockScoring, VectorPathGivesTheBitsOfWidenThenDotAndStaysNearThePortableOne)
{
    if (BlockScoring::bestPath() != BlockScoring::Path::avx2)
        GTEST_SKIP() << "no F16C/AVX2 on this processor";
    for (const size_t rows : {size_t(1), size_t(5), size_t(257), BlockScoring::parallelRows + 3}) {
        const Fixture f = randomFixture(rows, unsigned(rows) + 100);
        std::vector<float> scratch(1024 * dimension), portable(rows), widened(dimension);
        BlockScoring::scoreRows(BlockScoring::Path::portable, f.halves.data(), rows, dimension, f.query.data(),
                                portable.data(), scratch.data(), 1024, 1);
        for (unsigned threads : {1u, 0u, 5u}) {
            std::vector<float> fused(rows, -7.0f);
            BlockScoring::scoreRows(BlockScoring::Path::avx2, f.halves.data(), rows, dimension, f.query.data(),
                                    fused.data(), scratch.data(), 1024, threads);
            for (size_t r = 0; r < rows; ++r) {
                BlockScoring::widen(BlockScoring::Path::avx2, f.halves.data() + r * dimension, dimension,
                                    widened.data());
                const float expected = BlockScoring::dot(BlockScoring::Path::avx2, widened.data(), f.query.data(),
                                                         dimension);
                ASSERT_EQ(std::memcmp(&fused[r], &expected, sizeof(float)), 0)
                    << "rows " << rows << " row " << r << " threads " << threads;
                double magnitude = 0;
                for (size_t j = 0; j < dimension; ++j)
                    magnitude += std::fabs(double(widened[j]) * f.query[j]);
                ASSERT_LE(std::fabs(double(fused[r]) - portable[r]), 2.0 * dimension * std::ldexp(1.0, -24) * magnitude)
                    << "rows " << rows << " row " << r;
            }
        }
    }
}
