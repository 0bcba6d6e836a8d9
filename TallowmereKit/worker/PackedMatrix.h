// A weight matrix of the worker's sentence encoder, stored for its matrix
// multiply: K rows by N columns (N a multiple of 16) cut into panels of 16
// columns, each panel K rows long and contiguous (or read in place from the
// row-major matrix, each panel's rows then a row's length apart). `multiply` runs on AVX2 with
// fused multiply-adds where the processor has them and on plain code
// otherwise; both add the products of every output value in the same order
// with one rounding each (fused), so the results are bit-identical either way
// and whichever thread runs them. Immutable after construction.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>
#include <span>

class PackedMatrix {
public:
    static constexpr int panelWidth = 16;

    PackedMatrix() = default;
    // Copies a row-major K×N matrix. N must be a positive multiple of 16.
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

    // out (M×N) = in (M×K) · this, plus `bias` (N values) when given, added
    // after the sums. Row r of `in` starts at in + r·inStride, of `out` at
    // out + r·outStride.
    void multiply(const float* in, size_t inStride, int m, float* out, size_t outStride, const float* bias = nullptr) const;

    // True when multiply() uses the AVX2 and FMA instructions on this machine.
    static bool vectorised();
    // Forces the plain code (tests compare the two paths).
    static void setVectorisedForTesting(bool allowed);

private:
    struct Free {
        void operator()(float* p) const;
    };
    std::unique_ptr<float[], Free> m_data;
    const float* m_packed = nullptr; // m_data, or packed values held elsewhere
    const float* m_source = nullptr; // read in place instead of packed
    int m_rows = 0;
    int m_cols = 0;
};
