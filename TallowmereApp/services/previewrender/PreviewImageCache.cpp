// The preview pictures' memory cache.
#include "previewrender/PreviewImageCache.h"

// Images sit in a hash by key, beside a list of the keys in order of use, and every entry holds
// the iterator of its own list node. A lookup can so move its key to the front without searching
// the list, and eviction takes keys from the back. One mutex guards hash, list and byte total,
// which must change together. Both limits are raised to at least 1.
PreviewImageCache::PreviewImageCache(int countLimit, qint64 costLimit)
    : m_countLimit(std::max(1, countLimit)), m_costLimit(std::max<qint64>(1, costLimit)) {}

QImage PreviewImageCache::object(const QString& key) {
    std::lock_guard guard(m_lock);
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return QImage();
    m_order.splice(m_order.begin(), m_order, found->order);
    return found->image;
}

void PreviewImageCache::insert(const QString& key, const QImage& image) {
    if (image.isNull()) return;
    const qint64 bytes = cost(image);
    std::lock_guard guard(m_lock);
    // The old entry goes before the size test, so a replacement too large to keep still removes
    // the picture it was meant to replace.
    if (const auto old = m_entries.find(key); old != m_entries.end()) removeLocked(old);
    if (bytes > m_costLimit) return;
    m_order.push_front(key);
    m_entries.insert(key, Entry{image, bytes, m_order.begin()});
    m_cost += bytes;
    while (m_entries.size() > m_countLimit || m_cost > m_costLimit) removeLocked(m_entries.find(m_order.back()));
}

void PreviewImageCache::removeLocked(QHash<QString, Entry>::iterator entry) {
    m_cost -= entry->cost;
    m_order.erase(entry->order);
    m_entries.erase(entry);
}

void PreviewImageCache::clear() {
    std::lock_guard guard(m_lock);
    m_entries.clear();
    m_order.clear();
    m_cost = 0;
}

void PreviewImageCache::removeKeysHolding(const QString& text) {
    std::lock_guard guard(m_lock);
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        if (!entry.key().contains(text)) {
            ++entry;
            continue;
        }
        // The steps of removeLocked, written out because the loop goes on from the iterator that
        // erase returns.
        m_cost -= entry->cost;
        m_order.erase(entry->order);
        entry = m_entries.erase(entry);
    }
}

int PreviewImageCache::count() const {
    std::lock_guard guard(m_lock);
    return int(m_entries.size());
}

qint64 PreviewImageCache::totalCost() const {
    std::lock_guard guard(m_lock);
    return m_cost;
}
