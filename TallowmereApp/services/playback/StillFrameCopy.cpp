// StillFrameCopy: see StillFrameCopy.h.
#include "playback/StillFrameCopy.h"

#include "appcore/GuiThread.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "extract/libraries/MediaReader.h"
#include "playback/PreviewPlayback.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <cmath>

namespace {

QImage decodeWithMediaReader(const QString& path, double seconds, QString* error)
{
    MediaReader reader(path);
    if (!reader.isOpen()) {
        *error = reader.error();
        return {};
    }
    // Full size: no largest side.
    const std::optional<MediaReader::Frame> frame = reader.exactFrame(seconds, 0);
    if (!frame || frame->image.isNull()) {
        *error = reader.error().isEmpty() ? StringTable::localized(QStringLiteral("no frame could be read")) : reader.error();
        return {};
    }
    return frame->image;
}

} // namespace

double StillFrameCopy::time(const ResultRow& row, const PreviewPlayback& playback)
{
    const double at = playback.isCurrent(row) ? playback.time() : row.moment().value_or(0);
    return std::isfinite(at) ? std::max(0.0, at) : 0;
}

QString StillFrameCopy::message(QSize pixels, double seconds)
{
    const QString dimensions = QString::number(pixels.width()) + QChar(0x00D7) + QString::number(pixels.height());
    const bool large = pixels.width() >= 3840 || pixels.height() >= 2160;
    const QString label = (large ? QStringLiteral("4K Still Frame (") : QStringLiteral("Still Frame (")) + dimensions + u')';
    return StringTable::formatted(QStringLiteral("Copied %@ at %@"), {label, ResultRow::clock(seconds)});
}

void StillFrameCopy::copy(const ResultRow& row, const PreviewPlayback& playback, bool isPrivacyShieldActive,
                          Pasteboard* pasteboard, Decoder decoder, std::function<void()> done)
{
    const double at = time(row, playback);
    if (!decoder) decoder = &decodeWithMediaReader;
    const QString path = row.url;
    QThreadPool::globalInstance()->start([path, at, decoder, isPrivacyShieldActive, pasteboard, done] {
        QString error;
        const QImage frame = decoder(path, at, &error);
        QByteArray png;
        if (!frame.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!frame.save(&buffer, "PNG")) png.clear();
            if (png.isEmpty()) error = StringTable::localized(QStringLiteral("the frame could not be encoded"));
        }
        const QSize pixels = frame.size();
        GuiThread::post([png, pixels, at, error, isPrivacyShieldActive, pasteboard, done] {
            if (png.isEmpty()) {
                // The clipboard keeps what it had.
                ToastManager::shared().show(StringTable::formatted(QStringLiteral("Frame grab failed: %@"), {error}),
                                            QStringLiteral("exclamationmark.triangle"));
            } else {
                SafeClipboard::copyPNGData(png, isPrivacyShieldActive, pasteboard);
                ToastManager::shared().show(message(pixels, at), QStringLiteral("camera.viewfinder"));
            }
            if (done) done();
        });
    });
}
