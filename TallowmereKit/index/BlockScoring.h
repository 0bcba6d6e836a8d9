// Dot products of one single-precision query with many half-precision rows:
// the hot loop of every meaning search. The searcher calls `scoreRows` once per
// query, under its vector storage's lock, over the whole matrix. The F16C/AVX2
// path widens and multiplies in one pass straight from the matrix; the
// portable path widens a slice at a time into the caller's scratch block and
// multiplies there, so nothing is allocated per row. Large matrices are split
// into parts, several per thread of the scan pool (ScanPool), each part with
// its own slice of the one scratch block.
//
// The F16C/AVX2 path is chosen at run time when the CPU has it; the portable
// path gives the same results within float rounding and serves as the fallback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace BlockScoring {

enum class Path { portable, avx2 };

// The fastest path this CPU supports.
Path bestPath();

// Exact widening of one IEEE binary16 value.
float halfToFloat(uint16_t half);

// Widens `count` halves into `out` with the given path.
void widen(Path path, const uint16_t* halves, size_t count, float* out);

// One dot product of `dimension` floats.
float dot(Path path, const float* a, const float* b, size_t dimension);

// out[r] = dot(row r, query) for every row. `scratch` holds `scratchRows` rows
// of `dimension` floats and is overwritten (by the portable path only).
// `threads` 0 picks by size: one thread below `parallelRows`, every core of the
// scan pool from there on. A non-finite product
// (a corrupt stored row, a query holding NaN) is written as 0 so that no NaN
// ever leaves the kernel.
void scoreRows(const uint16_t* halves, size_t rows, size_t dimension, const float* query, float* out,
               float* scratch, size_t scratchRows, unsigned threads = 0);
void scoreRows(Path path, const uint16_t* halves, size_t rows, size_t dimension, const float* query,
               float* out, float* scratch, size_t scratchRows, unsigned threads = 0);

// Rows from which the pass is split over the scan pool's threads: below it
// one core scores as fast or faster than waking the pool (bench_Searcher's
// MeaningScanAgainstReference, a matrix the cache holds: at 16k rows one
// core took half the time of eight). A short-lived search reads the matrix
// from memory instead, where more cores read faster: `furrow search` at
// 50,000 rows on 4 cores scored in about 10 ms instead of 13 split.
inline constexpr size_t parallelRows = 32768;
// Parts of a split pass per thread of the pool.
inline constexpr size_t partsPerThread = 8;

// Starts the scan pool's threads when a pass over `rows` rows will be split,
// so that they wait for it instead of being started by it; a searcher that
// maps its matrix on a thread of its own calls it there.
void prepareThreads(size_t rows);

} // namespace BlockScoring
