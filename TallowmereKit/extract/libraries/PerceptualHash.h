// The look-alike print of a picture: a 64-bit perceptual hash over the
// discrete cosine transform of a small grey copy (OpenCV core/imgproc). Two
// pictures that look alike (re-encoded, resized, lightly cropped) differ in
// few bits; the distance is the share of differing bits, 0 for identical
// prints. The look-alike duplicate scan computes one print per picture on
// its background task; stateless, any thread.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace PerceptualHash {

// The print of a decoded picture; none for a null picture.
std::optional<std::uint64_t> of(const QImage& picture);

// The print of the picture file at `path` (any format the picture readers
// decode, HEIC included); none when it is no picture or cannot be decoded.
std::optional<std::uint64_t> ofFile(const QString& path);

// Differing bits / 64: 0 for identical prints, 1 for opposite ones.
float distance(std::uint64_t first, std::uint64_t second);

} // namespace PerceptualHash
