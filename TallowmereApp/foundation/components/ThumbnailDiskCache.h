// The thumbnail cache on disk: one JPEG (opaque) or PNG (with transparency)
// per file revision and size bucket, named by the SHA-256 of the revision
// text and bucket, in $XDG_CACHE_HOME/Tallowmere/Thumbnails (mode 0700).
// Unlike a cache that grows for ever, it is trimmed to a size cap: when a
// save takes the folder past the cap, the least recently written files go
// until it is at 90 % of the cap.
//
// No mutable state but the running size estimate, which a mutex guards; any
// thread. Writes are atomic, so two saves of one key leave one whole file.
// Every failure is ignored: a miss renders again.
#pragma once

#include <QImage>
#include <QString>
#include <mutex>
#include <optional>

class ThumbnailDiskCache {
public:
    static ThumbnailDiskCache& shared();
    explicit ThumbnailDiskCache(QString folder, qint64 capBytes = defaultCapBytes);

    static constexpr qint64 defaultCapBytes = 512LL * 1024 * 1024;

    const QString& cacheDirectory() const { return m_folder; }
    qint64 capBytes() const { return m_cap; }

    // "v3:" + path + ":" + size + ":" + modification seconds (shortest form
    // with a fractional digit); size and time 0 when unreadable.
    static QString revision(const QString& path);
    // The revision `asPath` had when it held the bytes now at `statPath` (a
    // file moved away keeps its size and time).
    static QString revision(const QString& statPath, const QString& asPath);
    static QString key(const QString& revision, int bucket);

    QImage load(const QString& key) const;
    void save(const QImage& image, const QString& key, bool isPNG);
    void clear();
    // Removes the picture under `key`, whichever its format.
    void remove(const QString& key);
    // Bytes of the cache files now (reads the folder).
    qint64 currentBytes() const;

    // Whether an image carries an alpha channel (so it is kept as PNG).
    static bool hasAlpha(const QImage& image);

private:
    void trimIfNeeded(qint64 added);
    void ensureFolder() const;

    QString m_folder;
    qint64 m_cap;
    std::mutex m_lock;
    std::optional<qint64> m_estimate;  // guarded
};
