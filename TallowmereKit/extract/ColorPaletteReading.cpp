// The palette of a picture file or a decoded picture. The palette of a file
// is computed from a thumbnail of at most 64 pixels drawn into 24 × 24
// pixels, so one palette costs one small decode and 576 classifications;
// results are kept in a bounded cache because the colour filter asks for the
// same files on every search. Apart from ColorPalette.cpp because it needs
// the picture decoders (Qt's image readers, libheif).
#include "extract/ColorPalette.h"

#include "extract/libraries/HeifPicture.h"
#include "extract/libraries/PictureFile.h"
#include "extract/StampedCache.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

constexpr int paletteSide = 24;
constexpr int thumbnailSide = 64;
// Palettes are small (a dozen buckets); a few thousand cover a large result grid.
constexpr std::size_t paletteCacheCapacity = 4096;

StampedCache<ColorPalette>& paletteCache() {
    static StampedCache<ColorPalette> cache(paletteCacheCapacity);
    return cache;
}

QImage loadThumbnail(const QString& path) {
    if (HeifPicture::isHeifName(path)) return HeifPicture::decode(path);
    const PictureFile file(path);
    if (!file.isOpen()) return QImage();
    const auto reader = file.reader(true);
    reader->setAutoTransform(true);
    const QSize full = reader->size();
    if (full.isValid() && !full.isEmpty() && std::max(full.width(), full.height()) > thumbnailSide) {
        // Decoders that can scale while decoding (JPEG) then decode only a
        // fraction of the pixels.
        reader->setScaledSize(full.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader->read();
    if (!image.isNull()) return image;
    // Fall back to the full picture when the scaled decode failed.
    const auto plain = file.reader(true);
    plain->setAutoTransform(true);
    return plain->read();
}

} // namespace

namespace ColorPaletteExtractor {

std::optional<ColorPalette> extract(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    // Bytes red, green, blue, alpha with premultiplied colour, as the
    // classification expects.
    QImage canvas(paletteSide, paletteSide, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(0, 0, paletteSide, paletteSide), image);
    }
    std::vector<unsigned char> pixels(std::size_t(paletteSide) * paletteSide * 4);
    for (int y = 0; y < paletteSide; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * paletteSide * 4, canvas.constScanLine(y), paletteSide * 4);
    return analyze(pixels, paletteSide * paletteSide);
}

std::optional<ColorPalette> extract(const QString& path) {
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp) return std::nullopt;
    if (auto cached = paletteCache().find(path, *stamp)) return cached;
    const QImage image = loadThumbnail(path);
    std::optional<ColorPalette> palette = extract(image);
    if (palette) paletteCache().store(path, *stamp, *palette);
    return palette;
}

void clearCache() { paletteCache().clear(); }

} // namespace ColorPaletteExtractor
