// Scaled dot-product attention of one head over one window of tokens (or of
// one set of queries over another's keys and values), both
// products through PackedMatrix's kernels, the softmax in lanes of plain IEEE
// operations: the same bits whichever kernels the machine has.
#pragma once

#include <cstddef>

namespace Layers {

// Query rows of one step of the attention: their scores (48 rows of up to
// 128 keys, 24 KiB: a sentence's window) stay in the first-level cache from
// the product that makes them through the softmax to the product that reads
// them (the detector's few hundred keys spill to the second level). A multiple
// of every kernel's block of rows (12 on AVX-512, 6 otherwise).
constexpr size_t attentionRows = 48;

// Scaled dot-product attention of one head of one window of n tokens: q, k
// and v are the head's columns of the window's first row, `stride` floats
// from one row to the next; the context goes to `context` (stride
// `contextStride`). `depth`, the head's width, is a multiple of 16. Scratch:
// `keys` (depth × n rounded up to 16), `values` (n × depth), `queries`
// (attentionRows × depth) and `scores` (attentionRows × n rounded up to 16).
// The scores are the queries times `scale` times the keys transposed, the
// context their softmax times the values. Each score is the fused sum over
// the dimensions in order and each context value the fused sum over the
// tokens in order, so every kernel gives the same bits, and a window's
// vector never depends on the thread, the batch or the machine.
void attend(const float* q, const float* k, const float* v, size_t stride, size_t n, size_t depth, float scale, float* context,
            size_t contextStride, float* keys, float* values, float* queries, float* scores);

// The same for queries and keys of different rows: `queryCount` query rows
// `queryStride` apart attend to `keyCount` keys and values, each `keyStride`
// after the one before (a decoder's queries reading the encoder's output).
// Scratch as above, with n = keyCount.
void attend(const float* q, size_t queryStride, size_t queryCount, const float* k, const float* v, size_t keyStride, size_t keyCount,
            size_t depth, float scale, float* context, size_t contextStride, float* keys, float* values, float* queries,
            float* scores);

} // namespace Layers
