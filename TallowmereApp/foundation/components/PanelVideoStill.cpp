// Representative video stills for the search panel's picture queries.
#include "components/PanelVideoStill.h"

#include "extract/libraries/MediaReader.h"

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <chrono>

namespace PanelVideoStill {

// Picks a time near the start of a clip, decodes one frame there and hands it to the thread of the
// caller's context object. decode does the blocking work; extract runs it on the global pool and
// posts the result back.
double representativeTime(std::optional<double> duration)
{
    if (!duration || std::isnan(*duration) || *duration <= 1) return 0;
    // A clip of 10 s gives 1 s, one of 1.5 s gives 0.75 s.
    return std::min(*duration * 0.5, 1.0);
}

QImage decode(const QString& path, double limitSeconds)
{
    // At least 100 ms, so a zero or negative limit still leaves time for a try.
    const auto limit = std::chrono::milliseconds(qint64(std::max(0.1, limitSeconds) * 1000));
    MediaReader reader(path, limit);
    if (!reader.isOpen() || !reader.hasVideo()) return {};
    const double at = representativeTime(reader.duration());
    std::optional<MediaReader::Frame> frame = reader.exactFrame(at, 640);
    // A frame within half a second of the time asked for will do.
    if (!frame) frame = reader.keyFrame(at + 0.5, 640);
    if (!frame || frame->image.isNull()) return {};
    return frame->image;
}

void extract(const QString& path, double limitSeconds, QObject* context, std::function<void(QImage)> done)
{
    QPointer<QObject> target(context);
    QThreadPool::globalInstance()->start([path, limitSeconds, target, done = std::move(done)] {
        QImage image = decode(path, limitSeconds);
        if (!target) return;
        // Queued, so `done` runs in the target's thread, and a call still waiting is dropped when
        // the target is deleted.
        QMetaObject::invokeMethod(
            target.data(), [done, image] { done(image); }, Qt::QueuedConnection);
    });
}

} // namespace PanelVideoStill
