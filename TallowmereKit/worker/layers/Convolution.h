// A two-dimensional convolution of a picture of channels side by side
// (NHWC: row by row, pixel by pixel, each pixel's channels together) as a
// product over PackedMatrix: the filter is a matrix of kernel·kernel·in rows
// (filter row by filter row, tap by tap, channel by channel) by `out`
// columns, and each output pixel's row of that product is its patch of the
// input. A patch that lies whole inside the picture is read where it lies
// (PackedMatrix::multiplyRuns: one run of kernel·in values per filter row);
// the few at the edges, whose taps fall outside, are copied out with zeros
// first. A 1×1 convolution of stride 1 is one plain product over all pixels.
// Each output value is the same sum in the same order whichever way its
// patch was read and however the rows are split over threads, so the output
// is bit-identical on any number of threads. Used by the object detector's
// backbone; immutable after construction, any thread.
#pragma once

#include "worker/PackedMatrix.h"
#include "worker/ParallelRun.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Layers {

class Convolution {
public:
    struct Shape {
        int kernel = 1; // square
        int stride = 1;
        int padding = 0; // zeros on every side
        int in = 0;      // channels
        int out = 0;
    };

    Convolution() = default;
    // From the reference library's filter (out × in × kernel × kernel), each
    // output channel's filter times its `scale` (a batch norm folded in;
    // empty for none), with `bias` (out values, or empty for zeros).
    Convolution(const Shape& shape, std::span<const float> filter, std::span<const float> scale, std::vector<float> bias);
    // From a filter already in this layer's form (filter().packed(), e.g.
    // in a mapped file), which must outlive this.
    Convolution(const Shape& shape, const float* packedFilter, std::vector<float> bias);

    const Shape& shape() const { return m_shape; }
    const PackedMatrix& filter() const { return m_filter; }
    const std::vector<float>& bias() const { return m_bias; }
    // The output's rows (or columns) for an input of `side` rows (columns).
    int outputSide(int side) const { return (side + 2 * m_shape.padding - m_shape.kernel) / m_shape.stride + 1; }

    // out (outputSide(height) × outputSide(width) × shape().out) = the
    // activation of the convolution of `in` (height × width × shape().in)
    // plus the bias, plus `residual` (the output's shape) when given: a
    // residual is added before the activation, as a residual block does.
    void apply(const float* in, int height, int width, float* out, PackedMatrix::Activation activation,
               const ParallelRun& parallel = {}, const float* residual = nullptr) const;

    // Floating-point operations of apply() (a multiply and an add count two).
    double flops(int height, int width) const;

private:
    Shape m_shape;
    PackedMatrix m_filter;
    std::vector<float> m_bias;
};

// out = the largest of each kernel × kernel window (stride, padding never
// chosen), per channel, of `in` (height × width × channels, NHWC).
void maxPool(const float* in, int height, int width, int channels, int kernel, int stride, int padding, float* out,
             const ParallelRun& parallel = {});

} // namespace Layers
