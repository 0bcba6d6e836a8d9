// Turns picture files into downscaled copies that the embedding worker reads,
// and writes decoded pictures as PNG or JPEG. Called by the indexing pipeline
// for every photo and screenshot, and by PDF pages, video key frames and
// segment previews for their renders. Stateless; any thread.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace ImageExtractor {

struct Prepared {
    QString path;   // the written copy
    int width = 0;  // the source's stored size (before its orientation is applied)
    int height = 0;
    std::optional<QString> taken;  // Exif DateTimeOriginal as stored

    bool operator==(const Prepared&) const = default;
};

// Writes a copy no longer than `maxPixel` on either side, upright, into
// `folder` under a fresh UUID name (".png" or ".jpg"). Throws
// ExtractError::tooSmall when the source's longer side is below `minSide`, and
// ExtractError::unreadable when it can't be read or written.
Prepared prepare(const QString& path, int maxPixel, int minSide, const QString& folder, bool png);

// Writes `image` whole to `target` (JPEG at quality 90, or PNG). Throws
// ExtractError::unreadable: "can't write <name>" or "can't encode image".
void write(const QImage& image, const QString& target, bool png);

// Decodes a picture file (any format Qt reads, HEIC/HEIF through libheif),
// upright, scaled down while decoding to fit `maxPixel` (0: full size). A null
// image when it can't be read.
QImage decode(const QString& path, int maxPixel = 0);

}  // namespace ImageExtractor
