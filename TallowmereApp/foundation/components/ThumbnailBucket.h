// The seven pixel sizes thumbnails are rendered at. A requested size is
// rounded up to one of them, so one render serves every nearby request and a
// larger picture serves smaller ones. Pure.
#pragma once

#include <array>

namespace ThumbnailBucket {

inline constexpr std::array<int, 7> allBucketsAscending{96, 160, 256, 512, 768, 1024, 1536};

// The smallest bucket at least `pixels`; 1536 for anything larger.
constexpr int bucket(double pixels) {
    for (int size : allBucketsAscending)
        if (pixels <= size)
            return size;
    return allBucketsAscending.back();
}

} // namespace ThumbnailBucket
