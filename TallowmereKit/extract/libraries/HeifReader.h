// Reads HEIC/HEIF (and AVIF) pictures through libheif, which Qt's image
// plugins do not cover. Used by picture preparation; stateless, any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace HeifReader {

// True when the file starts like a HEIF container that libheif can read.
// Asks libheif (and so loads the fields module) only of an ISO media file,
// whose first box is "ftyp": a PNG or JPEG checked on its way to Qt's readers
// loads nothing (HeifCanRead.cpp).
bool canRead(const QString& path);

// Whether libheif takes the first bytes of an ISO media file, `head` (12 or
// more), for a container it can read.
bool startsLikeHeif(const QByteArray& head);

// The primary picture's stored size, or nothing when the file can't be read.
std::optional<QSize> size(const QString& path);

// The primary picture, turned upright, scaled down to fit `maxPixel` on its
// longer side (0: full size). A null image when it can't be decoded.
QImage read(const QString& path, int maxPixel = 0);

}  // namespace HeifReader
