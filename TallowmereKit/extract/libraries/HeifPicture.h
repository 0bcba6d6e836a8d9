// Decodes the primary picture of a HEIC/HEIF/AVIF file with libheif, which
// Qt's image readers lack, into a QImage with the picture's own orientation
// applied. Used by the palette reader on its caller's thread.
#pragma once

#include <QImage>
#include <QString>

namespace HeifPicture {
// Whether the name's extension is one libheif reads.
bool isHeifName(const QString& path);
// A null image when the file cannot be decoded.
QImage decode(const QString& path);
} // namespace HeifPicture
