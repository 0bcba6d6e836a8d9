/*
 * Produces pictures bounded to a longest side, choosing between the decoder's own scaling and a
 * full decode scaled afterwards. The path version picks the HEIF or the Qt route, then hands Qt
 * pictures to the reader version, which settles the colour table before it scales.
 */
#include "extract/libraries/FittedPicture.h"

#include "extract/libraries/HeifReader.h"
#include "extract/libraries/PictureFile.h"

#include <QImageReader>

#include <algorithm>

namespace {

bool hasColourTable(QImage::Format format) {
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

// 4000x3000 with a limit of 256 gives 256x192. A 10000x10 strip would round to 256x0, an empty
// size, hence the minimum of one pixel.
QSize bounded(const QSize& size, int maxSide) {
    if (maxSide <= 0 || std::max(size.width(), size.height()) <= maxSide) return size;
    return size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

namespace FittedPicture {

QImage read(QImageReader& reader, int maxSide) {
    const QSize stored = reader.size();
    // A format the reader can't name before decoding may still hold a colour
    // table: it is decoded whole, like one that says it does.
    const QImage::Format announced = reader.imageFormat();
    const bool decoderScales = announced != QImage::Format_Invalid && !hasColourTable(announced);
    // Must be set before read(), and pictures that already fit are not enlarged.
    if (decoderScales && stored.isValid() && bounded(stored, maxSide) != stored)
        reader.setScaledSize(bounded(stored, maxSide));
    QImage image = reader.read();
    if (image.isNull()) return image;
    if (hasColourTable(image.format()))
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Catches whatever the decoder did not scale. The fitted size already has the right
    // proportions, and keeping the ratio again could bring a thin side back to 0.
    if (const QSize fitted = bounded(image.size(), maxSide); fitted != image.size())
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage read(const QString& path, int maxSide, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    // A file recognised as HEIF is not retried with Qt when its decoding fails.
    if (HeifReader::canRead(path)) {
        QImage image = HeifReader::read(path, maxSide);
        return image.isNull() ? fail(QStringLiteral("can't decode this picture")) : image;
    }
    const PictureFile file(path);
    if (!file.isOpen()) return fail(file.error());
    std::unique_ptr<QImageReader> reader = file.reader();
    if (!reader->canRead()) reader = file.reader(true);
    reader->setAutoTransform(true);
    QImage image = read(*reader, maxSide);
    if (image.isNull()) {
        const QString why = reader->errorString();
        return fail(why.isEmpty() ? QStringLiteral("can't decode this picture") : why);
    }
    return image;
}

} // namespace FittedPicture
