// Sizes of the picture copies the picture branch of the batch run makes: the
// copy is what the embedding worker sees, the file itself is what text
// recognition and labelling read. Used by Indexer (ImageReading.cpp).
#pragma once

namespace ImageReading {
inline constexpr int screenshotPixels = 1536;  // longest side of a screenshot's PNG copy
inline constexpr int picturePixels = 1024;     // longest side of a picture's JPEG copy
inline constexpr int excerptLimit = 240;
inline constexpr int textLimit = 4000;       // characters of recognised text that are embedded
} // namespace ImageReading
