// Rounding of frame counts.
#include "documents/TimelineFrames.h"

#include <cmath>

namespace TimelineFrames {

std::int64_t rounded(double value) {
    if (std::isnan(value)) return 0;
    if (value >= largestFrameCount) return std::int64_t(largestFrameCount);
    if (value <= -largestFrameCount) return -std::int64_t(largestFrameCount);
    return std::int64_t(std::round(value));  // std::round: halves away from zero
}

}  // namespace TimelineFrames
