// Settings of document reading in the batch run: chunk size and overlap, and
// the cuts applied before embedding. Used by Indexer (DocReading.cpp).
#pragma once

namespace DocReading {
inline constexpr int chunkSize = 1800;
inline constexpr int chunkOverlap = 200;
inline constexpr int contextLimit = 250;
inline constexpr int excerptLimit = 240;
} // namespace DocReading
