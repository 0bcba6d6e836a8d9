// Layer normalisation of a matrix's rows: each row less its mean, over its
// spread, then scaled and shifted per column. The same bits whichever
// kernels the machine has, and however the rows are split over threads.
#pragma once

#include "worker/ParallelRun.h"

namespace Layers {

// out (n rows of `width`) = the rows of `in` normalised, times `scale`, plus
// `bias` (`width` values each); `in` and `out` may be the same.
void layerNorm(const float* in, float* out, int n, int width, const float* scale, const float* bias, float epsilon,
               const ParallelRun& parallel = {});

} // namespace Layers
