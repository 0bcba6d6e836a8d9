// The palette of a picture file or a decoded picture. The palette of a file
// is computed from a thumbnail of at most 64 pixels scaled to 24 × 24
// pixels, so one palette costs one small decode and 576 classifications;
// results are kept in a bounded cache because the colour filter asks for the
// same files on every search. Whatever layout the decoder hands over (colour
// table, grey, grey with alpha, 16 bits a channel, premultiplied alpha, a
// colour profile other than sRGB) is first turned into plain sRGB colour with
// straight alpha, so the palette is that of the colours a viewer shows.
// Apart from ColorPalette.cpp because it needs the picture decoders (Qt's
// image readers, libheif).
#include "extract/ColorPalette.h"

#include "extract/libraries/FittedPicture.h"
#include "extract/StampedCache.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>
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

QImage loadThumbnail(const QString& path) { return FittedPicture::read(path, thumbnailSide); }

} // namespace

namespace ColorPaletteExtractor {

std::optional<ColorPalette> extract(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    // Converting rather than drawing: a painter draws a one-bit picture as a
    // stencil in its pen colour, not in the picture's own colour table.
    QImage colours = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (colours.isNull()) return std::nullopt;
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) colours.convertToColorSpace(QColorSpace::SRgb);
    // Averaging premultiplied pixels keeps a transparent pixel's colour out
    // of its neighbours; straight alpha afterwards gives each pixel its own
    // colour back however transparent it is.
    const QImage small = colours.scaled(paletteSide, paletteSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888);
    if (small.isNull() || small.width() != paletteSide || small.height() != paletteSide) return std::nullopt;
    std::vector<unsigned char> pixels(std::size_t(paletteSide) * paletteSide * 4);
    for (int y = 0; y < paletteSide; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * paletteSide * 4, small.constScanLine(y), paletteSide * 4);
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
