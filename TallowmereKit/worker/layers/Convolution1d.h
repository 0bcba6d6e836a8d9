// A one-dimensional convolution over a sequence of frames stored one frame a
// row (time-major), as the speech recogniser's encoder runs it over a log-mel
// spectrogram: `kernel` taps, zero padding of kernel / 2 frames on each side,
// a stride. The frames are copied once into a padded buffer, and then the
// whole convolution is one product through PackedMatrix: output frame t's
// patch is the kernel · channels consecutive values starting at padded frame
// t · stride, so the input rows of the product overlap in place (their stride
// is stride · channels) and nothing is gathered. Each output value is the
// same fused sum in the same order however the rows are split over threads.
// Immutable after construction; any thread.
#pragma once

#include "worker/PackedMatrix.h"
#include "worker/ParallelRun.h"

#include <span>
#include <vector>

namespace Layers {

class Convolution1d {
public:
    Convolution1d() = default;
    // `weights` as the reference library stores them: out × in × kernel;
    // `bias` out values. kernel is odd.
    Convolution1d(std::span<const float> weights, std::span<const float> bias, int outChannels, int inChannels, int kernel, int stride);

    int outChannels() const { return m_out; }
    int inChannels() const { return m_in; }
    // Output frames of `frames` input frames.
    int outFrames(int frames) const { return (frames + 2 * (m_kernel / 2) - m_kernel) / m_stride + 1; }

    // out (outFrames(frames) rows of outChannels) = the convolution of
    // `frames` rows of inChannels at `in`, plus the bias, through `padded`
    // (grown as needed; the caller keeps it between calls).
    void apply(const float* in, int frames, float* out, std::vector<float>& padded, const ParallelRun& parallel = {}) const;

    // Multiply-adds of one apply over `frames` input frames, times two.
    double flops(int frames) const { return 2.0 * double(outFrames(frames)) * m_kernel * m_in * m_out; }

private:
    PackedMatrix m_matrix; // kernel · in rows (tap-major) by out columns
    std::vector<float> m_bias;
    int m_out = 0;
    int m_in = 0;
    int m_kernel = 1;
    int m_stride = 1;
};

} // namespace Layers
