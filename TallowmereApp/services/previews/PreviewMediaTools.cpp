// PreviewMediaTools: still frame, GIF, cut-out, pixels, PNG and desktop picture.
#include "previews/PreviewMediaTools.h"

#include "Platform/Error.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "media/VideoExporter.h"
#include "extract/libraries/MediaReader.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/InlineVideoPlayerCard.h"
#include "previewrender/Previews.h"

#include <QBuffer>
#include <QCoreApplication>

namespace {

const QString warningIcon = QStringLiteral("exclamationmark.triangle");

// Stills are copied at the video's own size; the side only bounds a broken file.
constexpr int largestStillSide = 8192;

std::pair<QImage, QString> exactFrame(const QString& path, double seconds)
{
    MediaReader reader(path);
    if (!reader.isOpen()) return {QImage(), reader.error()};
    if (auto frame = reader.exactFrame(seconds, largestStillSide)) return {frame->image, QString()};
    // Past the end: the last frame there is.
    if (const auto length = reader.duration(); length && seconds > *length)
        if (auto frame = reader.keyFrame(std::max(0.0, *length - 0.1), largestStillSide)) return {frame->image, QString()};
    return {QImage(), reader.error().isEmpty() ? say("no frame could be read") : reader.error()};
}

struct Grabbed {
    QImage image;
    QString failure;
};

struct Encoded {
    QByteArray gif;
    QString failure;
};

} // namespace

PreviewMediaTools::Services& PreviewMediaTools::defaultServices()
{
    static Services services;
    return services;
}

PreviewMediaTools::PreviewMediaTools(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
}

PreviewMediaTools* PreviewMediaTools::start(const Services& services)
{
    auto* tools = new PreviewMediaTools(services, QCoreApplication::instance());
    connect(tools, &PreviewMediaTools::finished, tools, &QObject::deleteLater);
    return tools;
}

ToastManager& PreviewMediaTools::toasts() const
{
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

PrivacyShieldStore& PreviewMediaTools::shield() const
{
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

PreviewPlayback& PreviewMediaTools::playback() const
{
    return m_services.playback ? *m_services.playback : PreviewPlayback::shared();
}

bool PreviewMediaTools::copiesAreMarked() const
{
    // SafeClipboard adds its markers exactly when both are on.
    return shield().isActive() && shield().transientClipboard();
}

ResultPictureActions* PreviewMediaTools::pictureActions()
{
    if (m_pictures) return m_pictures;
    ResultPictureActions::Services services = m_services.pictures;
    if (!services.toasts) services.toasts = m_services.toasts;
    if (!services.shield) services.shield = m_services.shield;
    if (!services.pasteboard) services.pasteboard = m_services.pasteboard;
    m_pictures = new ResultPictureActions(services, this);
    connect(m_pictures, &ResultPictureActions::finished, this, &PreviewMediaTools::finished);
    return m_pictures;
}

std::pair<double, double> PreviewMediaTools::gifRange(const ResultRow& row)
{
    const double start = row.loc.value_or(0);
    return {start, row.locEnd.value_or(start + gifDefaultLength)};
}

double PreviewMediaTools::stillFrameTime(const ResultRow& row, const PreviewPlayback& playback)
{
    if (playback.isCurrent(row)) return std::max(0.0, playback.time());
    return std::max(0.0, row.moment().value_or(0));
}

void PreviewMediaTools::copyStillFrame(const ResultRow& row)
{
    const double at = stillFrameTime(row, playback());
    const auto grab = m_services.grabFrame;
    const QString path = row.url;
    OffGuiThread::run<Grabbed>(
        this,
        [grab, path, at] {
            const auto [image, failure] = grab ? grab(path, at) : exactFrame(path, at);
            return Grabbed{image, failure};
        },
        [this, at](Grabbed grabbed) {
            if (grabbed.image.isNull()) {
                toasts().show(StringTable::formatted(QStringLiteral("Frame grab failed: %@"), {grabbed.failure}),
                              warningIcon);
            } else {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                grabbed.image.save(&buffer, "PNG");
                SafeClipboard::copyPNGData(png, shield().isActive(), m_services.pasteboard, &shield());
                toasts().show(InlineVideoPlayerCard::stillFrameMessage(grabbed.image.size(), at),
                              QStringLiteral("camera.viewfinder"));
            }
            Q_EMIT finished();
        });
}

void PreviewMediaTools::copyAnimatedGIF(const ResultRow& row)
{
    const auto [start, end] = gifRange(row);
    const auto make = m_services.makeGIF;
    const QString path = row.url;
    const auto finish = [this](const Encoded& encoded) {
        if (encoded.gif.isEmpty()) {
            const QString reason = encoded.failure.isEmpty() ? say("no frame could be read") : encoded.failure;
            toasts().show(StringTable::formatted(QStringLiteral("GIF failed: %@"), {reason}), warningIcon);
        } else {
            const bool marked = copiesAreMarked();
            SafeClipboard::copyGIFData(encoded.gif, shield().isActive(), m_services.pasteboard, &shield());
            toasts().show(marked ? say("Copied animated GIF (transient)") : say("Copied animated GIF"),
                          QStringLiteral("checkmark.circle.fill"));
        }
        Q_EMIT finished();
    };
    if (!make) {
        // A fresh exporter of the clip exporter's own, living as long as this task.
        auto* exporter = new VideoExporter(this);
        exporter->generateGIF(path, start, end, gifFramesPerSecond, gifMaxWidth,
                              [finish](const VideoExporter::GifResult& result) {
                                  finish(Encoded{result.data, result.data.isEmpty() ? result.message : QString()});
                              });
        return;
    }
    OffGuiThread::run<Encoded>(
        this,
        [make, path, start, end] {
            try {
                return Encoded{make(path, start, end, gifFramesPerSecond, gifMaxWidth), QString()};
            } catch (const TallowmereError& error) {
                return Encoded{{}, error.message()};
            } catch (const std::exception& error) {
                return Encoded{{}, QString::fromUtf8(error.what())};
            }
        },
        finish);
}

void PreviewMediaTools::copySubjectCutout(const ResultRow& row) { pictureActions()->copySubject(row); }

void PreviewMediaTools::copyUniversalPNG(const ResultRow& row) { pictureActions()->copyAsPNG(row); }

void PreviewMediaTools::setDesktopPicture(const ResultRow& row) { pictureActions()->setDesktopPicture(row); }

void PreviewMediaTools::copyImagePixels(const ResultRow& row)
{
    auto done = [this](const QImage& image) {
        if (!image.isNull()) {
            const bool marked = copiesAreMarked();
            SafeClipboard::copy(QList<PasteboardObject>{image}, shield().isActive(), m_services.pasteboard, &shield());
            toasts().show(marked ? say("Copied image (transient)") : say("Copied image pixels"),
                          QStringLiteral("checkmark.circle.fill"));
        }
        Q_EMIT finished();
    };
    if (m_services.loadPicture) m_services.loadPicture(row, 1200, 2, this, done);
    else Previews::shared().load(row, 1200, 2, this, done);
}
