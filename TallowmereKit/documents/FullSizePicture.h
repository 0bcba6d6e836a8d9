// Decodes a picture file whole, at its full size and turned upright by its
// orientation tag, for the tools that work on every pixel (the subject
// cut-out, PNG copies, desktop pictures). A picture whose decoded pixels
// would take more than the allocation limit is refused before anything is
// allocated, so a small file that claims a giant size cannot exhaust memory.
// Stateless; any thread.
#pragma once

#include <QImage>
#include <QString>

namespace FullSizePicture {

// 256 MiB of 32-bit pixels: a 8192 × 8192 picture.
inline constexpr qint64 defaultAllocationLimit = qint64(256) << 20;

// The picture in a 32-bit format with alpha, or a null image when it cannot
// be read or is larger than `allocationLimit` bytes decoded.
QImage load(const QString& path, qint64 allocationLimit = defaultAllocationLimit);

} // namespace FullSizePicture
