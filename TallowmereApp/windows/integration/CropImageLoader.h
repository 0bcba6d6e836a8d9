// Where the crop-and-search sheet's picture comes from, tried in order: a
// picture handed in; for a result row, the PDF page it matched (page 1 when
// none), the video frame at its moment (0 s when none) or the decoded file;
// then the file itself, decoded, or taken as a video when its name says so.
// Files are decoded upright and at most 3200 pixels on the longer side,
// scaled while decoding, so a large photograph never exists at full size;
// video frames fit 1600 × 1600.
//
// `load` blocks on file reads and decoding: the sheet calls it on a pool
// thread and applies the result on the GUI thread if the load is still the
// newest. The sources are injectable so tests can watch which page and which
// moment were asked for.
#pragma once

#include "components/ResultRow.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace CropImageLoader {

inline constexpr int decodeMaxPixels = 3200;
inline constexpr int videoMaxPixels = 1600;
inline constexpr double videoTolerance = 0.5;

// A picture to show and cut from: the bitmap and its size in points (a PDF
// page measures in points and is drawn finer; anything else, one point per
// pixel).
struct Picture {
    QImage bitmap;
    QSizeF pointSize;
};

struct Sources {
    // A picture file, upright, fitted to `maxPixels`; null when unreadable.
    std::function<QImage(const QString& path, int maxPixels)> decode;
    // Page `index` (from 0) of a PDF; nothing without the document or page.
    std::function<std::optional<Picture>(const QString& path, int index)> pdfPage;
    // The frame at `seconds`, within `tolerance` when given, fitted to
    // `maxPixels` square; null when no frame can be made.
    std::function<QImage(const QString& path, double seconds, std::optional<double> tolerance, int maxPixels)> videoFrame;
};
// The project's decoder, poppler pages and FFmpeg frames.
Sources applicationSources();

struct Request {
    std::optional<QString> imagePath;
    std::optional<ResultRow> row;
    std::optional<QImage> fallbackImage;
};

// The PDF page index of a row: its page less 1, 0 when it has none.
int pdfPageIndex(const ResultRow& row);
// The moment of a video row: its moment, else its place, else 0 s.
double videoSeconds(const ResultRow& row);
// Whether a file name's extension makes it worth trying as a video.
bool hasVideoExtension(const QString& path);

// The first source that yields a picture; nothing when none does or when
// `cancelled` is set before the answer is known.
std::optional<Picture> load(const Request& request, const Sources& sources, const std::atomic_bool& cancelled);

} // namespace CropImageLoader
