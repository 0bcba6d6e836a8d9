// The one conversion of a timeline's seconds and rates into whole frames that
// the FCPXML and EDL writers share: rounding halves away from zero, with
// values that are not finite or too large for 64-bit arithmetic refused before
// any integer conversion. Pure; any thread.
#pragma once

#include <cstdint>

namespace TimelineFrames {

// Beyond this a frame count times the largest frame-duration numerator (1001)
// could no longer be held in 64 bits with room to add clips together.
inline constexpr double largestFrameCount = 1e13;

// `value` rounded to the nearest integer, halves away from zero; 0 for a value
// that is not a number, ±largestFrameCount for one beyond it.
std::int64_t rounded(double value);

}  // namespace TimelineFrames
