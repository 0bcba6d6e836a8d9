// The end of a block of the packed products' AVX2 kernels: each row's two
// accumulators (16 columns, or 8 for a half panel) get the bias and the
// activation and are stored. A panel cut short is stored through a block on
// the stack and copied: this core's masked stores cost more than the block's
// multiply-adds. Shared by the one-panel kernel and the product of rows read
// in runs, so both give the same bits.
#pragma once

#if defined(__x86_64__)
#include "PackedMatrix.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace PanelEndAvx2 {

struct End {
    __m256 bias0;
    __m256 bias1;
    int kept;
    bool whole;
    bool biased;
    bool relu;
};

// `Half`: only the panel's first 8 columns are kept (a last panel of 8 or fewer).
template <bool Half>
__attribute__((target("avx2,fma"), always_inline)) inline End prepare(const float* bias, bool relu, int columns) {
    constexpr int W = PackedMatrix::panelWidth;
    // Field by field: an initialiser of the whole struct (padding and all)
    // became a string store of zeros on the stack at every call, as costly
    // as the stores of a block with a few input channels.
    End end;
    end.kept = std::min(columns, Half ? 8 : W);
    end.whole = end.kept == (Half ? 8 : W);
    end.biased = bias != nullptr;
    end.relu = relu;
    if (bias && end.kept == W) {
        end.bias0 = _mm256_loadu_ps(bias);
        end.bias1 = _mm256_loadu_ps(bias + 8);
    } else if (bias) {
        alignas(32) float padded[W] = {};
        std::memcpy(padded, bias, size_t(end.kept) * sizeof(float));
        end.bias0 = _mm256_load_ps(padded);
        end.bias1 = _mm256_load_ps(padded + 8);
    } else {
        end.bias0 = _mm256_setzero_ps();
        end.bias1 = _mm256_setzero_ps();
    }
    return end;
}

// max(0, v) keeps v when it is -0 or NaN, as std::max(v, 0.0f) does.
template <bool Half>
__attribute__((target("avx2,fma"), always_inline)) inline void store(const End& end, __m256 c0, __m256 c1, float* out) {
    constexpr int W = PackedMatrix::panelWidth;
    const __m256 zero = _mm256_setzero_ps();
    if (end.biased) {
        c0 = _mm256_add_ps(c0, end.bias0);
        if constexpr (!Half) c1 = _mm256_add_ps(c1, end.bias1);
    }
    if (end.relu) {
        c0 = _mm256_max_ps(zero, c0);
        if constexpr (!Half) c1 = _mm256_max_ps(zero, c1);
    }
    if (end.whole) {
        _mm256_storeu_ps(out, c0);
        if constexpr (!Half) _mm256_storeu_ps(out + 8, c1);
    } else {
        alignas(32) float block[W];
        _mm256_store_ps(block, c0);
        if constexpr (!Half) _mm256_store_ps(block + 8, c1);
        std::memcpy(out, block, size_t(end.kept) * sizeof(float));
    }
}

} // namespace PanelEndAvx2
#endif
