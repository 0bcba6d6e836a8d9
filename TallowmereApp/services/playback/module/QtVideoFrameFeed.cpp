// QtVideoFrameFeed: see QtVideoFrameFeed.h.
#include "playback/module/QtVideoFrameFeed.h"

#include "components/OffGuiThread.h"

#include <QMediaPlayer>
#include <QThreadPool>
#include <QVideoSink>
#include <utility>

namespace {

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

QtVideoFrameFeed* QtVideoFrameFeed::of(QMediaPlayer* player)
{
    if (!player) return nullptr;
    if (auto* feed = player->findChild<QtVideoFrameFeed*>(QLatin1String(feedName), Qt::FindDirectChildrenOnly))
        return feed;
    return new QtVideoFrameFeed(player);
}

QtVideoFrameFeed::QtVideoFrameFeed(QMediaPlayer* player)
    : VideoFrameFeed(player), m_player(player), m_sink(new QVideoSink(this))
{
    setObjectName(QLatin1String(feedName));
    // The engine's streaming thread waits while a frame is handed over here,
    // and stops the playback with a stream error when that takes a few
    // hundred milliseconds; so the frame is only kept here and becomes a
    // picture on another thread.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!frame.isValid() || !isAttached()) return;
        m_pending = frame;
        convertPending();
    });
}

void QtVideoFrameFeed::attach()
{
    if (m_player->videoSink() != m_sink) m_player->setVideoOutput(m_sink);
}

void QtVideoFrameFeed::detach()
{
    if (m_player->videoSink() == m_sink) m_player->setVideoOutput(nullptr);
    ++m_generation;
    m_pending = QVideoFrame();
}

void QtVideoFrameFeed::convertPending()
{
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
            if (generation == m_generation) show(std::move(image));
            convertPending();
        },
        &conversionPool());
}
