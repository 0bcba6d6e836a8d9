/*
 * Runs strided, zero-padded convolutions and max pools over NHWC pictures. Construction reorders,
 * scales and packs a filter, or takes one already packed; after that apply() only reads the
 * layer's members. Unless the layer is a plain 1×1, apply() splits the output rows over threads
 * and, within each row, multiplies the inner columns straight from the input and the border
 * columns from zero-filled copies. The activation is part of the product, or follows the sum when
 * there is a residual.
 */
#include "Convolution.h"

#include "RowRanges.h"

#include "Platform/Error.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Layers {

namespace {

// Moves weight [o][c][ky][kx] to row (ky · k + kx) · in + c, column o, the order in which a
// patch's values lie in NHWC. With k = 3, in = 2 and out = 4, weight [1][1][2][0] is read at 33
// and written at 53, which is row 13, column 1. An empty `scale` leaves the weights as they are.
std::vector<float> filterRows(const Convolution::Shape& shape, std::span<const float> filter, std::span<const float> scale) {
    const size_t k = size_t(shape.kernel), in = size_t(shape.in), out = size_t(shape.out);
    if (filter.size() != out * in * k * k || (!scale.empty() && scale.size() != out))
        throw TallowmereError(QStringLiteral("a convolution's filter has the wrong size"));
    // out × in × ky × kx to (ky, kx, in) × out.
    std::vector<float> rows(k * k * in * out);
    for (size_t o = 0; o < out; ++o)
        for (size_t c = 0; c < in; ++c)
            for (size_t ky = 0; ky < k; ++ky)
                for (size_t kx = 0; kx < k; ++kx) {
                    const float value = filter[((o * in + c) * k + ky) * k + kx];
                    rows[((ky * k + kx) * in + c) * out + o] = scale.empty() ? value : value * scale[o];
                }
    return rows;
}

void activate(float* values, size_t count, PackedMatrix::Activation activation) {
    if (activation == PackedMatrix::Activation::relu)
        for (size_t i = 0; i < count; ++i) values[i] = std::max(values[i], 0.0f);
}

} // namespace

Convolution::Convolution(const Shape& shape, std::span<const float> filter, std::span<const float> scale, std::vector<float> bias)
    : m_shape(shape), m_bias(std::move(bias)) {
    const std::vector<float> rows = filterRows(shape, filter, scale);
    m_filter = PackedMatrix(rows.data(), shape.kernel * shape.kernel * shape.in, shape.out);
    // An empty bias becomes zeros before the size test, so the products can be handed
    // m_bias.data() without a special case.
    if (m_bias.empty()) m_bias.assign(size_t(shape.out), 0.0f);
    if (m_bias.size() != size_t(shape.out)) throw TallowmereError(QStringLiteral("a convolution's bias has the wrong size"));
}

// Unlike the constructor above, this one doesn't turn an empty bias into zeros: it must hold
// exactly `out` values, or the constructor throws.
Convolution::Convolution(const Shape& shape, const float* packedFilter, std::vector<float> bias)
    : m_shape(shape), m_filter(PackedMatrix::fromPacked(packedFilter, shape.kernel * shape.kernel * shape.in, shape.out)),
      m_bias(std::move(bias)) {
    if (m_bias.size() != size_t(shape.out)) throw TallowmereError(QStringLiteral("a convolution's bias has the wrong size"));
}

double Convolution::flops(int height, int width) const {
    return 2.0 * double(outputSide(height)) * double(outputSide(width)) * double(m_filter.rows()) * double(m_shape.out);
}

void Convolution::apply(const float* in, int height, int width, float* out, PackedMatrix::Activation activation,
                        const ParallelRun& parallel, const float* residual) const {
    using Activation = PackedMatrix::Activation;
    const int64_t cin = m_shape.in, cout = m_shape.out, kernel = m_shape.kernel, stride = m_shape.stride, pad = m_shape.padding;
    const int64_t h = height, w = width, oh = outputSide(height), ow = outputSide(width);
    // The product's activation comes before its residual: with a residual,
    // the activation is made after the sum instead.
    const Activation inProduct = residual ? Activation::none : activation;
    // Here the output has the input's height and width, and each pixel's channels already are its
    // patch, so all h · w pixels are the rows of one product. The residual goes in with it, which
    // leaves only the activation to make afterwards.
    if (kernel == 1 && stride == 1 && pad == 0) {
        m_filter.multiply(in, size_t(cin), int(h * w), out, size_t(cout), m_bias.data(), inProduct, parallel, residual);
        if (residual && activation != Activation::none)
            forRowRanges(parallel, int(oh), [&](int begin, int end) {
                activate(out + begin * ow * cout, size_t((end - begin) * ow * cout), activation);
            });
        return;
    }
    const int64_t k = kernel * kernel * cin;
    // The output columns whose patches lie whole inside the picture's width.
    const int64_t oxBegin = std::min(ow, (pad + stride - 1) / stride);
    // A column's last tap, ox · stride - pad + kernel - 1, must stay below w. For w = 8, kernel 3,
    // stride 2 and padding 1, ow is 4, oxBegin 1 and oxEnd 4, so only column 0 needs a copied
    // patch. The test comes first because division rounds towards zero: a slightly negative
    // numerator would still give one column.
    const int64_t oxEnd = w + pad >= kernel ? std::clamp((w + pad - kernel) / stride + 1, oxBegin, ow) : oxBegin;
    const std::vector<float> zeros(size_t(w * cin), 0.0f);
    forRowRanges(parallel, int(oh), [&](int begin, int end) {
        std::vector<const float*> starts(static_cast<size_t>(kernel));
        // Each range has its own buffer, since ranges may run at the same time. The two edges of a
        // row use it in turn, and together they have no more columns than it holds.
        std::vector<float> patches(size_t(std::max<int64_t>(ow - (oxEnd - oxBegin), 1) * k));
        for (int64_t oy = begin; oy < end; ++oy) {
            float* row = out + oy * ow * cout;
            // The columns [from, to) copied out as patches side by side.
            const auto edge = [&](int64_t from, int64_t to) {
                if (from >= to) return;
                for (int64_t ox = from; ox < to; ++ox) {
                    float* patch = patches.data() + (ox - from) * k;
                    for (int64_t ky = 0; ky < kernel; ++ky) {
                        const int64_t iy = oy * stride + ky - pad;
                        float* taps = patch + ky * kernel * cin;
                        for (int64_t kx = 0; kx < kernel; ++kx) {
                            const int64_t ix = ox * stride + kx - pad;
                            if (iy < 0 || iy >= h || ix < 0 || ix >= w) std::fill_n(taps + kx * cin, cin, 0.0f);
                            else std::memcpy(taps + kx * cin, in + (iy * w + ix) * cin, size_t(cin) * sizeof(float));
                        }
                    }
                }
                m_filter.multiply(patches.data(), size_t(k), int(to - from), row + from * cout, size_t(cout), m_bias.data(), inProduct);
            };
            edge(0, oxBegin);
            if (oxBegin < oxEnd) {
                // A filter row above or below the picture reads a row of zeros.
                for (int64_t ky = 0; ky < kernel; ++ky) {
                    const int64_t iy = oy * stride + ky - pad;
                    const float* line = iy < 0 || iy >= h ? zeros.data() : in + iy * w * cin;
                    // oxBegin · stride is at least pad whenever this branch runs, so the offset
                    // never points before the line.
                    starts[size_t(ky)] = line + (oxBegin * stride - pad) * cin;
                }
                m_filter.multiplyRuns(starts.data(), int(kernel), size_t(stride * cin), int(oxEnd - oxBegin), row + oxBegin * cout,
                                      size_t(cout), m_bias.data(), inProduct);
            }
            edge(oxEnd, ow);
            // The product left out its activation in this case, so that it applies to the sum;
            // without a residual the row is already finished.
            if (residual) {
                const float* add = residual + oy * ow * cout;
                for (int64_t i = 0; i < ow * cout; ++i) row[i] += add[i];
                activate(row, size_t(ow * cout), activation);
            }
        }
    });
}

void maxPool(const float* in, int height, int width, int channels, int kernel, int stride, int padding, float* out,
             const ParallelRun& parallel) {
    const int oh = (height + 2 * padding - kernel) / stride + 1, ow = (width + 2 * padding - kernel) / stride + 1;
    const size_t c = size_t(channels);
    forRowRanges(parallel, oh, [&](int begin, int end) {
        for (int oy = begin; oy < end; ++oy)
            for (int ox = 0; ox < ow; ++ox) {
                float* to = out + (size_t(oy) * size_t(ow) + size_t(ox)) * c;
                // Starting from minus infinity lets negative inputs win over the padding, whose
                // taps are skipped rather than read as 0. A window with no tap inside the picture
                // keeps minus infinity.
                std::fill_n(to, c, -std::numeric_limits<float>::infinity());
                for (int ky = 0; ky < kernel; ++ky) {
                    const int iy = oy * stride + ky - padding;
                    if (iy < 0 || iy >= height) continue;
                    for (int kx = 0; kx < kernel; ++kx) {
                        const int ix = ox * stride + kx - padding;
                        if (ix < 0 || ix >= width) continue;
                        const float* from = in + (size_t(iy) * size_t(width) + size_t(ix)) * c;
                        for (size_t i = 0; i < c; ++i) to[i] = std::max(to[i], from[i]);
                    }
                }
            }
    });
}

} // namespace Layers
