// A weight matrix of the worker's sentence encoder and object detector,
// stored for its matrix multiply: K rows by N columns cut into panels of 16
// columns, each panel K rows long and contiguous, the last one padded with
// zeros when N is no multiple of 16 (only N columns are ever written); or
// read in place from the row-major matrix (N then a multiple of 16), each
// panel's rows a row's length apart. `multiply` picks its kernel when the process starts: blocks
// of 12 rows by 32 columns on AVX-512, 6 rows by 16 columns on AVX2 with FMA
// (a deep matrix taken in slabs of its rows, PackedMatrixSlabs.cpp), plain
// code otherwise. Every kernel adds the products of one output value in
// the same order (increasing K) with one rounding each (fused), then the bias,
// then the activation, then a residual when given, so the results are
// bit-identical whichever kernel, block size or thread computes them.
// Immutable after construction.
#pragma once

#include "ParallelRun.h"

#include <QByteArray>
#include <cstddef>
#include <memory>
#include <span>

class PackedMatrix {
public:
    static constexpr int panelWidth = 16;

    // The instruction sets multiply() has kernels for, weakest first.
    enum class Kernels { plain, avx2, avx512 };
    // Applied to every output value after the bias.
    enum class Activation { none, relu };

    PackedMatrix() = default;
    // Copies a row-major K×N matrix (any positive K and N).
    PackedMatrix(const float* rowMajor, int rows, int cols);
    // Reads a row-major K×N matrix where it lies, which must outlive this:
    // nothing is copied, so it is ready at once, and multiply() gives the
    // same bits, but slower for many input rows (each panel is then strided
    // through memory). For a few rows at a time: a query's tokens.
    static PackedMatrix inPlace(const float* rowMajor, int rows, int cols);
    // Reads a matrix that is already packed (as `packed()` gives it, e.g. in
    // a mapped file), which must outlive this: nothing is copied.
    static PackedMatrix fromPacked(const float* packed, int rows, int cols);

    // The packed values (packedFloats(rows, cols) of them); empty for a
    // matrix read in place.
    std::span<const float> packed() const;
    // A packed copy, whichever way this one is held.
    PackedMatrix packedCopy() const;
    static std::size_t packedFloats(int rows, int cols);
    // Names the packing: the SHA-256 (hex) of a probe matrix as packed by
    // this build. Packed values kept between processes carry it, so a build
    // that packs differently never reads another's.
    static QByteArray layout();

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // out (M×N) = activation(in (M×K) · this + bias), the bias (N values)
    // when given. Row r of `in` starts at in + r·inStride, of `out` at
    // out + r·outStride. `parallel` splits the rows or the columns over its
    // threads; each output value is still the same sum. With `residual`
    // (M×N, row r at residual + r·outStride, never `out` itself), each
    // output value then has its residual added, one rounding more: a layer's
    // skip connection added while the block is still in registers, not in
    // another walk over the whole output.
    void multiply(const float* in, size_t inStride, int m, float* out, size_t outStride, const float* bias = nullptr,
                  Activation activation = Activation::none, const ParallelRun& parallel = {}, const float* residual = nullptr) const;

    // The same product for input rows that are gathered rather than stored:
    // row i is `runs` runs of K / runs values, run j starting at
    // starts[j] + i·step (a convolution's patches read where they lie in the
    // picture, no copy first). The same bits as multiply() of those rows
    // copied out side by side.
    void multiplyRuns(const float* const* starts, int runs, size_t step, int m, float* out, size_t outStride,
                      const float* bias = nullptr, Activation activation = Activation::none) const;

    // The kernels multiply() uses on this machine.
    static Kernels kernels();
    // Limits the kernels to `limit` or weaker (tests compare them; the
    // benchmarks measure each).
    static void setKernelLimitForTesting(Kernels limit);
    static const char* name(Kernels kernels);

private:
    struct Free {
        void operator()(float* p) const;
    };
    // Rows [rowBegin, rowEnd) by panels [panelBegin, panelEnd) of the product.
    void multiplyBlock(const float* in, size_t inStride, int rowBegin, int rowEnd, int panelBegin, int panelEnd, float* out,
                       size_t outStride, const float* bias, Activation activation, Kernels kernels, const float* residual) const;
    // multiply()'s rows [rowBegin, rowEnd) by panels [panelBegin, panelEnd)
    // with the AVX2 kernel (PackedMatrixSlabs.cpp).
    void multiplySlabsAvx2(const float* in, size_t inStride, int rowBegin, int rowEnd, int panelBegin, int panelEnd, float* out,
                           size_t outStride, const float* bias, bool relu, const float* residual) const;
    // multiplyRuns' rows [rowBegin, rowEnd) by panels [panelBegin, panelEnd)
    // with the AVX2 kernel: each block of rows meets every panel in one call.
    void multiplyRunsAvx2(const float* const* starts, int runs, size_t step, int rowBegin, int rowEnd, int panelBegin, int panelEnd,
                          float* out, size_t outStride, const float* bias, bool relu) const;
    const float* panel(int index) const;
    size_t panelStride() const;

    std::unique_ptr<float[], Free> m_data;
    const float* m_packed = nullptr; // m_data, or packed values held elsewhere
    const float* m_source = nullptr; // read in place instead of packed
    int m_rows = 0;
    int m_cols = 0;
};
