// Turns one file into a picture whose longest side is at most the bucket.
// The method follows the extension with a fixed order of fallbacks: the
// picture decoder (QImageReader with the file's orientation; libheif for
// HEIC/HEIF/AVIF), vector drawing (SVG), embedded audio artwork (audio files
// try nothing else), the system's thumbnail (a PDF's first page through
// poppler, else the desktop's ".thumbnailer" programs) with a time limit,
// and finally a decoded video frame near 0.5 s, then at 0.
//
// Stateless; several run at once on the render worker's pool threads. Every
// failure is a null image. `cancelled` is checked between steps and inside
// the media readers' waits; each step has a time limit.
#pragma once

#include <QImage>
#include <QSet>
#include <QString>
#include <atomic>

namespace ThumbnailRenderers {

// Noise, lock and partial-download extensions plus "db", "sqlite", "sqlite3".
const QSet<QString>& unpreviewableExtensions();
bool isVideoExtension(const QString& extension);
bool isAudioExtension(const QString& extension);

QImage render(const QString& path, int bucket, const std::atomic<bool>& cancelled);

QImage renderPicture(const QString& path, int maxPixelSize);
QImage renderVector(const QString& path, int maxPixelSize);
QImage renderAudioArtwork(const QString& path, int maxPixelSize, const std::atomic<bool>& cancelled);
QImage renderSystemThumbnail(const QString& path, int maxPixelSize, double timeoutSeconds);
QImage renderVideoFrame(const QString& path, int maxPixelSize, const std::atomic<bool>& cancelled);
// A picture from encoded bytes, scaled to fit.
QImage pictureFromBytes(const QByteArray& bytes, int maxPixelSize);

} // namespace ThumbnailRenderers
