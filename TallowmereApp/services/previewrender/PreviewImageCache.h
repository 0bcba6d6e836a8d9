// The memory cache of rendered preview pictures: text keys to images, at
// most `countLimit` entries and `costLimit` bytes of bitmap (bytes per row ×
// rows), the least recently used entry going first when either limit is
// passed. Any entry may vanish at any moment (the limits, or memory running
// short), so every reader treats a miss as normal. Safe from any thread.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <list>
#include <mutex>

class PreviewImageCache {
public:
    PreviewImageCache(int countLimit, qint64 costLimit);

    // A null image on a miss; a hit becomes the most recently used entry.
    QImage object(const QString& key);
    // Stores (or replaces) the entry; a null image is not stored. An image
    // larger than the whole cost limit is not kept either.
    void insert(const QString& key, const QImage& image);
    void clear();
    // Removes every entry whose key holds `text`.
    void removeKeysHolding(const QString& text);

    int count() const;
    // The bytes of bitmap held.
    qint64 totalCost() const;
    int countLimit() const { return m_countLimit; }
    qint64 costLimit() const { return m_costLimit; }

    static qint64 cost(const QImage& image) { return qint64(image.bytesPerLine()) * image.height(); }

private:
    struct Entry {
        QImage image;
        qint64 cost = 0;
        std::list<QString>::iterator order;
    };
    void removeLocked(QHash<QString, Entry>::iterator entry);

    const int m_countLimit;
    const qint64 m_costLimit;
    mutable std::mutex m_lock;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_order;  // front = most recently used
    qint64 m_cost = 0;
};
