// Fixture files the extractor tests make for themselves: zip-based office
// documents, pictures with drawn text, PDFs, HEIC pictures and short videos
// from ffmpeg's synthetic sources. Nothing is downloaded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QPainter;

namespace Fixtures {

// A zip with the given entries, in order.
QByteArray zip(const QList<std::pair<QString, QByteArray>>& entries);

// A white picture with black lines of text drawn in DejaVu Sans.
QImage textPicture(const QStringList& lines, int width = 1200, int pointSize = 28);

// Writes `image` to `path` in the format its extension names; returns success.
bool savePicture(const QImage& image, const QString& path, int quality = 90);

// A PDF with one page per entry: a text page draws its lines as real text; a
// page given as a picture draws the picture only (a scan, no text layer).
struct PdfPage {
    QStringList lines;
    QImage picture;  // used when lines is empty
};
bool writePdf(const QString& path, const QList<PdfPage>& pages, const QString& title = QString());

// A copy of the PDF at `source` encrypted with a user password.
bool encryptPdf(const QString& source, const QString& target, const QString& password);

// A HEIC picture written with libheif's encoder; false when it has none.
bool writeHeic(const QImage& image, const QString& path);

// Runs ffmpeg with `arguments` (after "-y -loglevel error"); true on success.
bool ffmpeg(const QStringList& arguments);
bool haveFfmpeg();

// Copies of `bytes` cut at a spread of lengths, for crash checks.
QList<QByteArray> truncations(const QByteArray& bytes, int count = 12);

}  // namespace Fixtures
