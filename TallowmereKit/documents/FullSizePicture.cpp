/*
 * Chooses between the HEIF reader and Qt's image reader for a path, checks the announced size
 * against the byte limit before decoding, and converts the result to 32-bit pixels; every failure
 * ends in a null image.
 */
#include "documents/FullSizePicture.h"

#include "extract/libraries/HeifReader.h"
#include "extract/libraries/PictureFile.h"

namespace {

bool withinLimit(const QSize& size, qint64 allocationLimit) {
    // Widening before the multiplication avoids int overflow on huge claimed sizes. At the default
    // limit 8192 × 8192 × 4 = 268435456 bytes just fits.
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() * 4 <= allocationLimit;
}

QImage decoded(QImageReader& reader, qint64 allocationLimit) {
    // A reader that cannot tell the size before decoding is not trusted with
    // an unknown amount of memory.
    if (!withinLimit(reader.size(), allocationLimit)) return {};
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

namespace FullSizePicture {

QImage load(const QString& path, qint64 allocationLimit) {
    QImage image;
    if (HeifReader::canRead(path)) {
        const auto size = HeifReader::size(path);
        if (!size || !withinLimit(*size, allocationLimit)) return {};
        image = HeifReader::read(path, 0);
    } else {
        const PictureFile file(path);
        if (!file.isOpen()) return {};
        auto reader = file.reader();
        if (!reader->canRead()) reader = file.reader(true);
        image = decoded(*reader, allocationLimit);
    }
    if (image.isNull()) return {};
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace FullSizePicture
