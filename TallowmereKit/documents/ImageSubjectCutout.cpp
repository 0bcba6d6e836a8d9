/*
 * Multiplies a subject mask into the alpha of a decoded picture, and makes plain or PNG-encoded
 * copies of pictures. All paths start from `FullSizePicture::load`, whose null image becomes an
 * exception in the cut-out but an empty optional in the copies.
 */
#include "documents/ImageSubjectCutout.h"

#include "documents/FullSizePicture.h"
#include "documents/GrabCutSubjectMask.h"
#include "documents/ImageVisibility.h"

#include <QBuffer>

namespace ImageSubjectCutout {

QImage extractCutout(const QString& path) {
    GrabCutSubjectMask grabCut;
    return extractCutout(path, grabCut);
}

QImage extractCutout(const QString& path, SubjectMask& subjectMask) {
    const QImage picture = FullSizePicture::load(path);
    if (picture.isNull()) throw CutoutError::cannotReadImage();
    const std::optional<QImage> mask = subjectMask.mask(picture);
    if (!mask) throw CutoutError::noSubjectFound();
    // The loop below reads the mask at the picture's own coordinates, one byte per pixel, so
    // another size or format would give wrong values or read past a row.
    if (mask->size() != picture.size() || mask->format() != QImage::Format_Grayscale8)
        throw CutoutError::processingFailed(QStringLiteral("Failed to render transparent cutout."));
    // ARGB32 is not premultiplied, so alpha can change below while the colours stay as they are.
    QImage cutout = picture.convertToFormat(QImage::Format_ARGB32);
    if (cutout.isNull()) throw CutoutError::processingFailed(QStringLiteral("Failed to render transparent cutout."));
    for (int y = 0; y < cutout.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(cutout.scanLine(y));
        const uchar* alpha = mask->constScanLine(y);
        for (int x = 0; x < cutout.width(); ++x) {
            // Existing transparency is kept: alpha 128 under mask 128 gives 128 * 128 / 255 = 64.
            const int a = qAlpha(pixels[x]) * alpha[x] / 255;
            pixels[x] = qRgba(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]), a);
        }
    }
    // A mask can select only areas that were already transparent, which leaves nothing to see.
    if (!ImageVisibility::hasVisiblePixels(cutout)) throw CutoutError::noSubjectFound();
    return cutout;
}

std::optional<QImage> transcodeToUniversalPNG(const QString& path) {
    QImage picture = FullSizePicture::load(path);
    if (picture.isNull()) return std::nullopt;
    return picture;
}

std::optional<QByteArray> transcodeToPNGData(const QString& path) {
    const QImage picture = FullSizePicture::load(path);
    if (picture.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

} // namespace ImageSubjectCutout
