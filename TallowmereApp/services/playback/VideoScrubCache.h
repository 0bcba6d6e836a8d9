// The one memory cache of hover-scrub frames, shared by every video card in
// every window: at most 200 small frames, keyed by the file's path and the
// half-second bucket ("/videos/talk.mov:12.5", "/videos/talk.mov:3.0").
// Each entry also remembers the file's modification time, so a file changed
// on disk since its frames were taken misses instead of showing old frames.
// Only the oldest entries are evicted; every lookup must tolerate a miss.
// GUI thread.
#pragma once

#include <QCache>
#include <QImage>
#include <QString>

class VideoScrubCache {
public:
    static constexpr int capacity = 200;

    static VideoScrubCache& shared();
    VideoScrubCache();

    // "path:bucket", the bucket always written with its fraction.
    static QString key(const QString& path, double bucket);

    // The frame under `key` taken from the file as it was at `modified`
    // (seconds since 1970); null on a miss or a stale entry.
    QImage frame(const QString& key, double modified) const;
    void insert(const QString& key, double modified, const QImage& frame);
    int count() const { return m_frames.count(); }
    void clear() { m_frames.clear(); }
    // Drops every frame of the file at `path`.
    void forget(const QString& path);

private:
    struct Entry {
        QImage image;
        double modified = 0;
    };
    mutable QCache<QString, Entry> m_frames;
};
