// VideoFrameFeed: see VideoFrameFeed.h.
#include "playback/VideoFrameFeed.h"

#include "components/OffGuiThread.h"

#include <QMediaPlayer>
#include <QThreadPool>
#include <QVideoSink>
#include <utility>

namespace {

VideoFrameFeed::FrameConverter& frameConverter()
{
    static VideoFrameFeed::FrameConverter converter;
    return converter;
}

// One long-lived thread for every feed: the frame conversion sets itself up
// once per thread (under X11 a GL context, which takes a while).
QThreadPool& conversionPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

const char* const feedName = "videoFrameFeed";

} // namespace

void VideoFrameFeed::setFrameConverter(FrameConverter converter) { frameConverter() = std::move(converter); }

VideoFrameFeed* VideoFrameFeed::existing(const QMediaPlayer* player)
{
    return player ? player->findChild<VideoFrameFeed*>(QLatin1String(feedName), Qt::FindDirectChildrenOnly) : nullptr;
}

VideoFrameFeed* VideoFrameFeed::of(QMediaPlayer* player)
{
    if (!player) return nullptr;
    if (VideoFrameFeed* feed = existing(player)) return feed;
    return new VideoFrameFeed(player);
}

VideoFrameFeed::VideoFrameFeed(QMediaPlayer* player) : QObject(player), m_player(player), m_sink(new QVideoSink(this))
{
    setObjectName(QLatin1String(feedName));
    // The engine's streaming thread waits while a frame is handed over here,
    // and stops the playback with a stream error when that takes a few
    // hundred milliseconds; so the frame is only kept here and becomes a
    // picture on another thread.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!frame.isValid() || m_watchers.isEmpty()) return;
        m_pending = frame;
        convertPending();
    });
}

void VideoFrameFeed::join(QObject* watcher)
{
    if (!watcher || m_watchers.contains(watcher)) return;
    m_watchers.insert(watcher);
    connect(watcher, &QObject::destroyed, this, [this, watcher] { leave(watcher); });
    if (m_player->videoSink() != m_sink) m_player->setVideoOutput(m_sink);
}

void VideoFrameFeed::leave(QObject* watcher)
{
    if (!m_watchers.remove(watcher)) return;
    disconnect(watcher, &QObject::destroyed, this, nullptr);
    if (!m_watchers.isEmpty()) return;
    if (m_player->videoSink() == m_sink) m_player->setVideoOutput(nullptr);
    ++m_generation;
    m_pending = QVideoFrame();
    if (m_frame.isNull()) return;
    m_frame = QImage();
    Q_EMIT frameChanged();
}

void VideoFrameFeed::convertPending()
{
    // One conversion at a time; frames that come meanwhile replace each other.
    if (m_converting || !m_pending.isValid()) return;
    m_converting = true;
    const quint64 generation = m_generation;
    OffGuiThread::run<QImage>(
        this,
        [frame = std::exchange(m_pending, QVideoFrame()), convert = frameConverter()]() mutable {
            QImage image = convert ? convert(frame) : frame.toImage();
            frame = QVideoFrame();
            return image;
        },
        [this, generation](QImage image) {
            m_converting = false;
            if (generation == m_generation && !image.isNull()) {
                m_frame = std::move(image);
                Q_EMIT frameChanged();
            }
            convertPending();
        },
        &conversionPool());
}
