// VideoScrubCache: see VideoScrubCache.h.
#include "playback/VideoScrubCache.h"

VideoScrubCache& VideoScrubCache::shared()
{
    static VideoScrubCache cache;
    return cache;
}

VideoScrubCache::VideoScrubCache() : m_frames(capacity) {}

QString VideoScrubCache::key(const QString& path, double bucket)
{
    // Buckets are whole multiples of 0.5, so one decimal is exact; adding
    // zero turns a negative zero into "0.0".
    return path + u':' + QString::number(bucket + 0.0, 'f', 1);
}

QImage VideoScrubCache::frame(const QString& key, double modified) const
{
    const Entry* entry = m_frames.object(key);
    if (!entry) return {};
    if (entry->modified != modified) {
        m_frames.remove(key);
        return {};
    }
    return entry->image;
}

void VideoScrubCache::insert(const QString& key, double modified, const QImage& frame)
{
    if (frame.isNull()) return;
    m_frames.insert(key, new Entry{frame, modified});
}

void VideoScrubCache::forget(const QString& path)
{
    const QString prefix = path + u':';
    for (const QString& key : m_frames.keys())
        if (key.startsWith(prefix) && !key.mid(prefix.size()).contains(u':')) m_frames.remove(key);
}
