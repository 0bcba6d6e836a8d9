// VideoFrameFeed: see VideoFrameFeed.h.
#include "playback/VideoFrameFeed.h"

#include <utility>

namespace {

VideoFrameFeed::FrameConverter& converter()
{
    static VideoFrameFeed::FrameConverter made;
    return made;
}

} // namespace

void VideoFrameFeed::setFrameConverter(FrameConverter converter) { ::converter() = std::move(converter); }

VideoFrameFeed::FrameConverter VideoFrameFeed::frameConverter() { return converter(); }

void VideoFrameFeed::join(QObject* watcher)
{
    if (!watcher || m_watchers.contains(watcher)) return;
    m_watchers.insert(watcher);
    connect(watcher, &QObject::destroyed, this, [this, watcher] { leave(watcher); });
    attach();
}

void VideoFrameFeed::leave(QObject* watcher)
{
    if (!m_watchers.remove(watcher)) return;
    disconnect(watcher, &QObject::destroyed, this, nullptr);
    if (!m_watchers.isEmpty()) return;
    detach();
    if (m_frame.isNull()) return;
    m_frame = QImage();
    Q_EMIT frameChanged();
}

void VideoFrameFeed::show(QImage picture)
{
    if (m_watchers.isEmpty() || picture.isNull()) return;
    m_frame = std::move(picture);
    Q_EMIT frameChanged();
}
