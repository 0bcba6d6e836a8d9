/*
 * Makes an upright, scaled copy of a picture file and encodes it as PNG or JPEG. prepare sends
 * files HeifReader accepts to that reader and the rest to a Qt reader, checks the stored size
 * against the minimum, and only then decodes. When the HEIF size is absent or the Qt reader does
 * not recognise the file, drawn takes over and paints the picture onto a canvas. Both routes end
 * in write, and failures leave as ExtractError exceptions.
 */
#include "extract/ImageExtractor.h"

#include "extract/ExtractError.h"
#include "extract/libraries/HeifReader.h"
#include "extract/libraries/PictureDate.h"
#include "extract/libraries/FittedPicture.h"
#include "extract/libraries/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QUuid>

#include <cmath>

namespace {

QString freshName(const QString& folder, bool png) {
    // A new UUID for each copy keeps calls that share a folder from overwriting one another's
    // files.
    return folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
           (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

// The fallback: decode by content alone (a file whose name lies about its
// format), then draw it on white at exactly `maxPixel` on its longer side.
ImageExtractor::Prepared drawn(const QString& path, int maxPixel, int minSide, const QString& folder, bool png) {
    const PictureFile file(path);
    if (!file.isOpen()) throw ExtractError::unreadable(file.error());
    const auto reader = file.reader(true);
    reader->setAutoTransform(true);
    const QImage source = reader->read();
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        throw ExtractError::unreadable(QStringLiteral("can't read this picture"));
    const int width = source.width(), height = source.height();
    if (std::max(width, height) < minSide) throw ExtractError::tooSmall(width, height);
    // The scale may exceed 1, so a small picture is enlarged: 500 by 250 with a maxPixel of 1000
    // becomes 1000 by 500. The lower bound of 1 below keeps a very thin picture from rounding to
    // an empty side.
    const double scale = double(maxPixel) / std::max(width, height);
    const QSize target(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))));
    QImage canvas(target, QImage::Format_RGB32);
    // QImage comes back null when its memory cannot be allocated.
    if (canvas.isNull()) throw ExtractError::unreadable(QStringLiteral("can't draw this picture"));
    canvas.fill(Qt::white);
    {
        // The braces end the painter before the canvas is handed to write.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), target), source);
    }
    const QString out = freshName(folder, png);
    ImageExtractor::write(canvas, out, png);
    return {out, width, height, std::nullopt};
}

}  // namespace

namespace ImageExtractor {

void write(const QImage& image, const QString& target, bool png) {
    const QString name = QFileInfo(target).fileName();
    // QSaveFile collects the bytes in a temporary file and replaces the target at commit, so a
    // failed encoding leaves an existing target as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) throw ExtractError::unreadable(QStringLiteral("can't write ") + name);
    QImage pixels = image;
    if (!png && image.hasAlphaChannel()) {
        // JPEG has no transparency: show see-through areas as white, not black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The temporary painter ends with this statement, so flat is finished before it is
        // assigned.
        QPainter(&flat).drawImage(0, 0, image);
        pixels = flat;
    }
    QImageWriter writer(&file, png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (!png) writer.setQuality(90);
    if (pixels.isNull() || !writer.write(pixels)) {
        file.cancelWriting();
        throw ExtractError::unreadable(QStringLiteral("can't encode image"));
    }
    if (!file.commit()) throw ExtractError::unreadable(QStringLiteral("can't write ") + name);
}

QImage decode(const QString& path, int maxPixel) { return FittedPicture::read(path, maxPixel); }

Prepared prepare(const QString& path, int maxPixel, int minSide, const QString& folder, bool png) {
    QSize stored;
    QImage copy;
    if (HeifReader::canRead(path)) {
        const auto size = HeifReader::size(path);
        if (!size) return drawn(path, maxPixel, minSide, folder, png);
        stored = *size;
        // Checked on the stated size, before the costly decoding starts.
        if (std::max(stored.width(), stored.height()) < minSide) throw ExtractError::tooSmall(stored.width(), stored.height());
        copy = HeifReader::read(path, maxPixel);
    } else {
        const PictureFile file(path);
        if (!file.isOpen()) throw ExtractError::unreadable(file.error());
        const auto reader = file.reader();
        if (!reader->canRead()) return drawn(path, maxPixel, minSide, folder, png);
        // Stored size: the orientation tag is not applied yet.
        stored = reader->size();
        // An unknown size is -1 by -1 in Qt. As 0 by 0 it counts as too small for any positive
        // minSide, and the error reports zeros.
        if (!stored.isValid()) stored = QSize(0, 0);
        if (std::max(stored.width(), stored.height()) < minSide) throw ExtractError::tooSmall(stored.width(), stored.height());
        // Turns the pixels but not the stored size: a 4000 by 3000 photo tagged with a quarter
        // turn gives a copy taller than wide, yet is still reported as 4000 by 3000.
        reader->setAutoTransform(true);
        copy = FittedPicture::read(*reader, maxPixel);
    }
    if (copy.isNull()) throw ExtractError::unreadable(QStringLiteral("can't decode image"));
    const QString out = freshName(folder, png);
    write(copy, out, png);
    // The date is read from the source file, not from the copy just written.
    return {out, stored.width(), stored.height(), PictureDate::taken(path)};
}

}  // namespace ImageExtractor
