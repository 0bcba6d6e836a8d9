/*
 * Runs a strided convolution over a sequence of frames as one matrix product. The constructor
 * checks the sizes and reorders the weights tap by tap, to match how consecutive frames lie in
 * memory; apply() then pads the input into the caller's buffer and multiplies overlapping
 * stretches of it.
 */
#include "Convolution1d.h"

#include "Platform/Error.h"

#include <algorithm>

namespace Layers {

Convolution1d::Convolution1d(std::span<const float> weights, std::span<const float> bias, int outChannels, int inChannels, int kernel,
                             int stride)
    : m_bias(bias.begin(), bias.end()), m_out(outChannels), m_in(inChannels), m_kernel(kernel), m_stride(stride) {
    // The signs are tested before the products, so a negative size is never converted to size_t.
    // An odd kernel makes the padding kernel - 1 frames in all, so stride 1 keeps the frame count.
    if (outChannels <= 0 || inChannels <= 0 || kernel <= 0 || kernel % 2 == 0 || stride <= 0
        || weights.size() != size_t(outChannels) * size_t(inChannels) * size_t(kernel) || bias.size() != size_t(outChannels))
        throw TallowmereError(QStringLiteral("a convolution's weights don't have the shape %1 × %2 × %3").arg(outChannels).arg(inChannels).arg(kernel));
    // Row tap · in + channel of the product's matrix is weight [o][channel][tap].
    std::vector<float> rows(size_t(kernel) * size_t(inChannels) * size_t(outChannels));
    for (int o = 0; o < outChannels; ++o)
        for (int c = 0; c < inChannels; ++c)
            for (int tap = 0; tap < kernel; ++tap)
                rows[(size_t(tap) * size_t(inChannels) + size_t(c)) * size_t(outChannels) + size_t(o)] =
                    weights[(size_t(o) * size_t(inChannels) + size_t(c)) * size_t(kernel) + size_t(tap)];
    m_matrix = PackedMatrix(rows.data(), kernel * inChannels, outChannels);
}

void Convolution1d::apply(const float* in, int frames, float* out, std::vector<float>& padded, const ParallelRun& parallel) const {
    const int pad = m_kernel / 2;
    const size_t width = size_t(m_in);
    const size_t needed = (size_t(frames) + 2 * size_t(pad)) * width;
    if (padded.size() < needed) padded.resize(needed);
    // The zeros are written on each call because the buffer may hold a longer, earlier input. With
    // 100 frames of 80 channels, kernel 3 and stride 2, it takes 102 · 80 = 8160 values, and
    // output frame t reads 240 of them from t · 160.
    std::fill(padded.begin(), padded.begin() + ptrdiff_t(size_t(pad) * width), 0.0f);
    std::copy(in, in + size_t(frames) * width, padded.begin() + ptrdiff_t(size_t(pad) * width));
    std::fill(padded.begin() + ptrdiff_t((size_t(pad) + size_t(frames)) * width), padded.begin() + ptrdiff_t(needed), 0.0f);
    m_matrix.multiply(padded.data(), size_t(m_stride) * width, outFrames(frames), out, size_t(m_out), m_bias.data(),
                      PackedMatrix::Activation::none, parallel);
}

} // namespace Layers
