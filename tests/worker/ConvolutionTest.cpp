// The convolution layer against a plain loop over the taps (the same fused
// sums in the same order, so the same bits, with every kernel and on any
// threads), for the shapes the detector's backbone has and the edges where
// patches fall outside the picture; and
// the max pool against the same kind of loop.
#include "worker/layers/Convolution.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

// A fixed seed gives the same values on each run, so a failure can be repeated. Callers pass a
// different seed per array, so that filter, scale, bias and input are not copies of one sequence.
std::vector<float> randoms(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values) v = value(random);
    return values;
}

// Part 0 runs on the calling thread and each further part on a thread of its own; with one part no
// thread is started. The joins come before the return, so the output is whole when the caller
// reads it.
ParallelRun threadsOf(unsigned threads) {
    return ParallelRun(threads, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> pool;
        for (unsigned part = 1; part < parts; ++part) pool.emplace_back(job, part);
        job(0);
        for (std::thread& thread : pool) thread.join();
    });
}

// The reference: each output value the fused sum over (ky, kx, channel) of
// the taps inside the picture, then the bias, the residual, the rectifier.
std::vector<float> reference(const Layers::Convolution::Shape& s, const std::vector<float>& filter, const std::vector<float>& scale,
                             const std::vector<float>& bias, const std::vector<float>& in, int h, int w, const float* residual,
                             bool relu) {
    // The stem's 37×29 picture gives (37 + 6 - 7) / 2 + 1 = 19 rows and (29 + 6 - 7) / 2 + 1 = 15
    // columns. For the picture 2 wide, (2 + 6 - 7) / 2 rounds down to 0, which leaves one column.
    const int oh = (h + 2 * s.padding - s.kernel) / s.stride + 1, ow = (w + 2 * s.padding - s.kernel) / s.stride + 1;
    std::vector<float> out(size_t(oh) * size_t(ow) * size_t(s.out));
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox)
            for (int o = 0; o < s.out; ++o) {
                float sum = 0.0f;
                for (int ky = 0; ky < s.kernel; ++ky)
                    for (int kx = 0; kx < s.kernel; ++kx)
                        for (int c = 0; c < s.in; ++c) {
                            // The tap's place in the picture. With padding 3, output row 0 puts
                            // filter rows 0 to 2 at picture rows -3 to -1, and those taps leave
                            // the sum as it was.
                            const int iy = oy * s.stride + ky - s.padding, ix = ox * s.stride + kx - s.padding;
                            if (iy < 0 || iy >= h || ix < 0 || ix >= w) continue;
                            // The filter is laid out by output, input channel, row, column. The
                            // scale is multiplied into the weight, and rounded there, before the
                            // sum; scaling the finished sum instead would round differently and
                            // change the last bits.
                            const float weight = filter[((size_t(o) * s.in + c) * s.kernel + ky) * s.kernel + kx] * scale[size_t(o)];
                            sum = std::fma(in[(size_t(iy) * w + ix) * s.in + c], weight, sum);
                        }
                const size_t at = (size_t(oy) * ow + ox) * s.out + o;
                float value = sum + bias[size_t(o)];
                // The residual has the output's layout and joins before the rectifier, so a
                // negative residual can still bring a value down to 0.
                if (residual) value += residual[at];
                out[at] = relu ? std::max(value, 0.0f) : value;
            }
    return out;
}

} // namespace

TEST(Convolution, MatchesThePlainLoopBitForBit) {
    using Shape = Layers::Convolution::Shape;
    // A shape reads kernel, stride, padding, input channels, output channels.
    const struct {
        const char* name;
        Shape shape;
        int height, width;
        bool residual, relu;
    } cases[] = {
        {"the stem's 7×7 of stride 2", {7, 2, 3, 3, 64}, 37, 29, false, true},
        {"3×3 of stride 1", {3, 1, 1, 16, 24}, 11, 9, false, true},
        {"3×3 of stride 2, odd sides", {3, 2, 1, 16, 32}, 13, 7, false, false},
        {"1×1 of stride 2 (a projection)", {1, 2, 0, 32, 48}, 9, 10, false, false},
        {"1×1 with the residual, then the rectifier", {1, 1, 0, 24, 40}, 6, 7, true, true},
        {"3×3 with the residual", {3, 1, 1, 8, 16}, 5, 4, true, true},
        {"a picture narrower than the filter", {7, 2, 3, 3, 16}, 5, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape& s = c.shape;
        const auto filter = randoms(size_t(s.out) * s.in * s.kernel * s.kernel, 1);
        const auto scale = randoms(size_t(s.out), 2), bias = randoms(size_t(s.out), 3);
        const auto in = randoms(size_t(c.height) * c.width * s.in, 4);
        const Layers::Convolution conv(s, filter, scale, bias);
        const int oh = conv.outputSide(c.height), ow = conv.outputSide(c.width);
        const auto residual = randoms(size_t(oh) * ow * s.out, 5);
        const auto expected = reference(s, filter, scale, bias, in, c.height, c.width, c.residual ? residual.data() : nullptr, c.relu);
        // Read before the loop lowers the limit, so that it can be put back for the packed run and
        // for later tests.
        const PackedMatrix::Kernels best = PackedMatrix::kernels();
        // One thread against four shows that splitting the work changes nothing; the plain kernels
        // show the same for the vector code. All three runs are held to one expected result.
        for (const auto& [kernels, threads] : {std::pair{best, 1u}, std::pair{best, 4u}, std::pair{PackedMatrix::Kernels::plain, 1u}}) {
            PackedMatrix::setKernelLimitForTesting(kernels);
            // Fresh zeros for each run, so values left by the run before can't pass for this
            // one's.
            std::vector<float> out(expected.size());
            conv.apply(in.data(), c.height, c.width, out.data(), c.relu ? PackedMatrix::Activation::relu : PackedMatrix::Activation::none,
                       threadsOf(threads), c.residual ? residual.data() : nullptr);
            // Bits are compared because == would take -0 and +0 for equal.
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(std::memcmp(&out[i], &expected[i], sizeof(float)), 0)
                    << PackedMatrix::name(kernels) << ", " << threads << " threads, value " << i << ": " << out[i] << " against "
                    << expected[i];
        }
        PackedMatrix::setKernelLimitForTesting(best);
        // The same from its packed form.
        const Layers::Convolution repacked(s, conv.filter().packed().data(), conv.bias());
        std::vector<float> out(expected.size());
        // No scale is handed over with the packed filter, so the bits match only if the packed
        // values already carry it.
        repacked.apply(in.data(), c.height, c.width, out.data(), c.relu ? PackedMatrix::Activation::relu : PackedMatrix::Activation::none, {},
                       c.residual ? residual.data() : nullptr);
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0);
    }
}

TEST(Convolution, MaxPoolTakesTheLargestInsideThePicture) {
    const int h = 7, w = 6, channels = 5;
    // All negative, so a padded zero taken for a value would show.
    auto in = randoms(size_t(h) * w * channels, 7);
    // Moves the range from -1..1 to about -3..-1.
    for (float& v : in) v = v - 2.0f;
    // Kernel 3, stride 2, padding 1: 7 rows give (7 + 2 - 3) / 2 + 1 = 4, and 6 columns give 5 / 2
    // + 1 = 3.
    const int oh = (h + 2 - 3) / 2 + 1, ow = (w + 2 - 3) / 2 + 1;
    std::vector<float> out(size_t(oh) * ow * channels);
    Layers::maxPool(in.data(), h, w, channels, 3, 2, 1, out.data(), threadsOf(3));
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox)
            for (int c = 0; c < channels; ++c) {
                // Starting from 0 would beat every value here, so the search starts below all of
                // them.
                float largest = -std::numeric_limits<float>::infinity();
                // The window is clipped to the picture: output row 0 covers rows -1 to 1, cut to 0
                // and 1, and output row 3 covers 5 to 7, cut to 5 and 6.
                for (int iy = std::max(0, oy * 2 - 1); iy <= std::min(h - 1, oy * 2 + 1); ++iy)
                    for (int ix = std::max(0, ox * 2 - 1); ix <= std::min(w - 1, ox * 2 + 1); ++ix)
                        largest = std::max(largest, in[(size_t(iy) * w + ix) * channels + c]);
                EXPECT_EQ(out[(size_t(oy) * ow + ox) * channels + c], largest);
            }
}
