// The GELU activation of BERT-class models, x · Φ(x) = x/2 · (1 + erf(x/√2)),
// applied in place. erf is a rational function of x (odd numerator of degree
// 13 over an even denominator of degree 8, x clamped to ±4, past which erf is
// ±1 in single precision), within a few units in the last place; every step
// one plain IEEE operation on each lane (sixteen at a time, eight in the AVX2
// build), never fused, so the same bits on every machine, kernel and split of
// the rows.
#pragma once

#include "worker/ParallelRun.h"

#include <cstddef>

namespace Layers {

// GELU of the n rows of `width` values at `values` (row r at values + r·stride).
void gelu(float* values, int n, int width, size_t stride, const ParallelRun& parallel = {});
// GELU of one value, the same bits as a lane of the rows' (tests).
float gelu(float x);

} // namespace Layers
