// Reads HEIC/HEIF (and AVIF) pictures through libheif, which Qt's image
// plugins do not cover. Used by picture preparation; stateless, any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace HeifReader {

// True when the file starts like a HEIF container that libheif can read.
bool canRead(const QString& path);

// The primary picture's stored size, or nothing when the file can't be read.
std::optional<QSize> size(const QString& path);

// The primary picture, turned upright, scaled down to fit `maxPixel` on its
// longer side (0: full size). A null image when it can't be decoded.
QImage read(const QString& path, int maxPixel = 0);

}  // namespace HeifReader
