// The renderers and their order of attempts.
#include "components/ThumbnailRenderers.h"

#include "appcore/BackgroundJobs.h"
#include "components/DesktopThumbnailers.h"
#include "extract/libraries/AudioArtworkReader.h"
#include "extract/libraries/MediaReader.h"
#include "extract/libraries/PdfDocument.h"
#include "extract/libraries/FittedPicture.h"
#include "Platform/ReadableFile.h"
#include "index/NameSets.h"

#include <QBuffer>
#include <QImageReader>
#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <chrono>
#include <cmath>
#include <future>

namespace ThumbnailRenderers {

namespace {

using namespace std::chrono_literals;

// Decoders that cannot be interrupted run on a thread of their own; past the
// limit the caller goes on with none and the late result is dropped. A decode
// still running is one of the jobs the application waits for as it quits, so
// none uses Qt's image plug-ins or the media libraries while they are torn
// down.
QImage withTimeLimit(double seconds, std::function<QImage()> work) {
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(work));
    std::future<QImage> result = task->get_future();
    if (!BackgroundJobs::shared().start(QStringLiteral("thumbnail decode"), [task] { (*task)(); })) return {};
    if (result.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready)
        return {};
    return result.get();
}

QImage fitted(QImage image, int maxPixelSize) {
    if (image.isNull())
        return image;
    if (qMax(image.width(), image.height()) > maxPixelSize)
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QMimeType typeOfExtension(const QString& extension) {
    static const QMimeDatabase database;
    return database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
}

constexpr double pictureLimit = 4.0;
constexpr auto mediaLimit = 2000ms;
// Larger drawings are not drawn for a thumbnail.
constexpr qint64 vectorByteLimit = 64ll << 20;

} // namespace

const QSet<QString>& unpreviewableExtensions() {
    static const QSet<QString> set = [] {
        QSet<QString> s = Rules::noiseExtensions();
        s << QStringLiteral("db") << QStringLiteral("sqlite") << QStringLiteral("sqlite3");
        return s;
    }();
    return set;
}

bool isVideoExtension(const QString& extension) {
    if (Rules::videoExtensions().contains(extension))
        return true;
    const QMimeType type = typeOfExtension(extension);
    return type.isValid() && !type.isDefault() && type.name().startsWith(QLatin1String("video/"));
}

bool isAudioExtension(const QString& extension) {
    if (Rules::audioExtensions().contains(extension))
        return true;
    if (isVideoExtension(extension))
        return false;
    const QMimeType type = typeOfExtension(extension);
    return type.isValid() && !type.isDefault() && type.name().startsWith(QLatin1String("audio/"));
}

QImage render(const QString& path, int bucket, const std::atomic<bool>& cancelled) {
    if (cancelled)
        return {};
    const QString e = QFileInfo(path).suffix().toLower();
    if (unpreviewableExtensions().contains(e))
        return {};
    bool skipVector = false;
    if (e == QLatin1String("svg")) {
        if (cancelled)
            return {};
        if (QImage image = renderVector(path, bucket); !image.isNull())
            return image;
        skipVector = true;
    } else if (e != QLatin1String("pdf")) {
        if (QImage image = renderPicture(path, bucket); !image.isNull())
            return image;
    }
    if (!skipVector) {
        if (cancelled)
            return {};
        if (e == QLatin1String("svg") || e == QLatin1String("eps"))
            if (QImage image = renderVector(path, bucket); !image.isNull())
                return image;
    }
    if (cancelled)
        return {};
    if (isAudioExtension(e))
        return renderAudioArtwork(path, bucket, cancelled);
    const bool video = isVideoExtension(e);
    QImage system = renderSystemThumbnail(path, bucket, video ? 2.0 : 4.0);
    if (!system.isNull() || !video || cancelled)
        return system;
    return renderVideoFrame(path, bucket, cancelled);
}

QImage renderPicture(const QString& path, int maxPixelSize) {
    return withTimeLimit(pictureLimit, [path, maxPixelSize]() -> QImage { return FittedPicture::read(path, maxPixelSize); });
}

// Whether the root element states a width or a height of zero, which the
// SVG renderer would replace by its default size.
static bool statesZeroSize(const QByteArray& drawing) {
    QXmlStreamReader xml(drawing);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            for (const char* name : {"width", "height"}) {
                const QStringView value = xml.attributes().value(QLatin1String(name));
                bool ok = false;
                const double number = value.toString().remove(QStringLiteral("px")).trimmed().toDouble(&ok);
                if (!value.isEmpty() && ok && number <= 0)
                    return true;
            }
            return false;
        }
    }
    return false;
}

QImage renderVector(const QString& path, int maxPixelSize) {
    if (QFileInfo(path).suffix().toLower() != QLatin1String("svg"))
        return {};  // no drawing of other vector formats here
    // Read through ReadableFile: a FIFO or device named like a drawing is
    // never opened for reading, which would wait for a writer.
    ReadableFile file(path);
    const std::optional<QByteArray> drawing = file.readAll(vectorByteLimit);
    if (!drawing || statesZeroSize(*drawing))
        return {};
    QSvgRenderer renderer(*drawing);
    if (!renderer.isValid())
        return {};
    const QSizeF size = renderer.defaultSize();
    const double w = size.width(), h = size.height();
    if (!(w > 0 && h > 0))
        return {};
    const double s = maxPixelSize / std::max(w, h);
    const int pw = std::max(1, int(std::lround(w * s)));
    const int ph = std::max(1, int(std::lround(h * s)));
    QImage image(pw, ph, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pw, ph));
    return image;
}

QImage pictureFromBytes(const QByteArray& bytes, int maxPixelSize) {
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return FittedPicture::read(reader, maxPixelSize);
}

QImage renderAudioArtwork(const QString& path, int maxPixelSize, const std::atomic<bool>& cancelled) {
    if (cancelled)
        return {};
    for (const QByteArray& bytes : AudioArtworkReader::pictures(path, mediaLimit)) {
        if (cancelled)
            return {};
        if (QImage image = pictureFromBytes(bytes, maxPixelSize); !image.isNull())
            return image;
    }
    return {};
}

QImage renderSystemThumbnail(const QString& path, int maxPixelSize, double timeoutSeconds) {
    if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf")) {
        return withTimeLimit(timeoutSeconds, [path, maxPixelSize]() -> QImage {
            PdfDocument document(path);
            if (document.status() != PdfDocument::Status::ok || document.pageCount() < 1)
                return {};
            return fitted(document.render(0, maxPixelSize), maxPixelSize);
        });
    }
    return DesktopThumbnailers::render(path, maxPixelSize, timeoutSeconds);
}

QImage renderVideoFrame(const QString& path, int maxPixelSize, const std::atomic<bool>& cancelled) {
    if (cancelled)
        return {};
    MediaReader reader(path, mediaLimit);
    if (!reader.isOpen() || !reader.hasVideo())
        return {};
    if (auto frame = reader.keyFrame(0.5, maxPixelSize); frame && !frame->image.isNull())
        return frame->image;
    if (cancelled)
        return {};
    if (auto frame = reader.keyFrame(0, maxPixelSize); frame && !frame->image.isNull())
        return frame->image;
    return {};
}

} // namespace ThumbnailRenderers
