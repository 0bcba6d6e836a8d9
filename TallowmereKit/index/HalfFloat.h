// Conversions between IEEE 754 half precision (binary16) and single precision.
// The searcher widens up to 1,024 stored rows at a time into its scratch block
// for every query, so the widening kernel is the hot path: it uses F16C/AVX2
// when the CPU has them (picked once at run time) and an exact portable loop
// otherwise. Both give bit-identical results (a signalling NaN may come back
// quiet). Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace HalfFloat {

// One value, exact.
float toFloat(std::uint16_t half);
// One value, round-to-nearest-even; beyond the half range gives an infinity of
// the value's sign; NaN stays NaN.
std::uint16_t fromFloat(float value);

// `count` values from `halves` into `floats` (caller-owned, no overlap).
void widen(const std::uint16_t* halves, float* floats, std::size_t count);
void narrow(const float* floats, std::uint16_t* halves, std::size_t count);

// The two implementations behind widen()/narrow(), for tests and benchmarks.
void widenPortable(const std::uint16_t* halves, float* floats, std::size_t count);
void narrowPortable(const float* floats, std::uint16_t* halves, std::size_t count);
// False when the CPU lacks F16C/AVX2; then the accelerated kernels must not be called.
bool acceleratedAvailable();
void widenAccelerated(const std::uint16_t* halves, float* floats, std::size_t count);
void narrowAccelerated(const float* floats, std::uint16_t* halves, std::size_t count);

} // namespace HalfFloat
