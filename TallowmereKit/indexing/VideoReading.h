// Settings of video reading in the batch run: at most 1200 distinct frames of
// at most 1024 pixels per video. Used by Indexer (VideoReading.cpp).
#pragma once

namespace VideoReading {
inline constexpr int framePixels = 1024;
inline constexpr int maximumFrames = 1200;
} // namespace VideoReading
