// Preparing files and pictures for a search by picture.
#include "components/QueryImageSource.h"

#include "extract/libraries/PdfDocument.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>

namespace {
// The length of `bytes` without a trailing UTF-8 sequence that the cut left
// unfinished.
qsizetype wholeCodePoints(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    // Step back over at most three continuation bytes to the lead byte.
    qsizetype lead = size - 1;
    while (lead >= 0 && size - lead <= 4 && (uchar(bytes[lead]) & 0xC0) == 0x80) --lead;
    if (lead < 0 || size - lead > 4) return size;
    const uchar first = uchar(bytes[lead]);
    const qsizetype needed = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3
                                          : (first & 0xF8) == 0xF0 ? 4 : 1;
    return size - lead < needed ? lead : size;
}
} // namespace

QueryImageSource::Kind QueryImageSource::kindOf(const QString& path)
{
    static const QSet<QString> pictures = {"png", "jpg", "jpeg", "heic", "webp", "gif", "tiff", "bmp"};
    static const QSet<QString> videos = {"mp4", "mov", "m4v", "mkv", "avi", "webm"};
    const QString ext = QFileInfo(path).suffix().toLower();
    if (pictures.contains(ext)) return Kind::picture;
    if (videos.contains(ext)) return Kind::video;
    if (ext == QLatin1String("pdf")) return Kind::pdf;
    return Kind::other;
}

std::optional<QString> QueryImageSource::usableText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    qsizetype end = 0;
    for (int count = 0; count < textLimit && end < trimmed.size(); ++count)
        end += (trimmed[end].isHighSurrogate() && end + 1 < trimmed.size() && trimmed[end + 1].isLowSurrogate()) ? 2 : 1;
    return trimmed.left(end);
}

std::optional<QString> QueryImageSource::documentText(const QString& path, Kind kind)
{
    // Only regular files: opening a pipe for reading waits for a writer.
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    if (kind == Kind::pdf) {
        PdfDocument document(path);
        if (document.status() != PdfDocument::Status::ok || document.pageCount() < 1) return std::nullopt;
        return usableText(document.pageText(0).value_or(QString()));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(readLimit);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) return std::nullopt;
    if (bytes.size() == readLimit && !file.atEnd()) bytes.truncate(wholeCodePoints(bytes));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return usableText(text);
}

QString QueryImageSource::fileNameStem(const QString& path)
{
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    return stem.isEmpty() ? info.fileName() : stem;
}

QByteArray QueryImageSource::pngData(const QImage& image)
{
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

void QueryImageSource::documentTextAsync(const QString& path, Kind kind, QObject* context,
                                         std::function<void(std::optional<QString>)> done)
{
    QPointer<QObject> target(context);
    QThreadPool::globalInstance()->start([path, kind, target, done = std::move(done)] {
        std::optional<QString> text = documentText(path, kind);
        if (!target) return;
        QMetaObject::invokeMethod(
            target.data(), [done, text] { done(text); }, Qt::QueuedConnection);
    });
}

void QueryImageSource::pngDataAsync(const QImage& image, QObject* context, std::function<void(QByteArray)> done)
{
    QPointer<QObject> target(context);
    QThreadPool::globalInstance()->start([image, target, done = std::move(done)] {
        QByteArray png = pngData(image);
        if (!target) return;
        QMetaObject::invokeMethod(
            target.data(), [done, png] { done(png); }, Qt::QueuedConnection);
    });
}
