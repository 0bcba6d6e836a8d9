// QueryVectorCache: see QueryVectorCache.h.
#include "engine/QueryVectorCache.h"

std::optional<CachedQueryVector> QueryVectorCache::value(const QString& key) const {
    const auto it = m_vectors.constFind(key);
    if (it == m_vectors.cend()) return std::nullopt;
    return *it;
}

void QueryVectorCache::store(const QString& key, const std::optional<CachedQueryVector>& value) {
    if (!value) return;
    // A key that is already held must not enter m_order a second time: size() would count it
    // twice, and evicting the older entry would remove a vector that the newer one still stands
    // for.
    if (m_vectors.contains(key)) {
        m_vectors.insert(key, *value);
        return;
    }
    m_vectors.insert(key, *value);
    m_order.push_back(key);
    if (int(m_order.size()) > m_limit) {
        m_vectors.remove(m_order.front());
        m_order.pop_front();
    }
}

void QueryVectorCache::clear() {
    m_vectors.clear();
    m_order.clear();
}

QString QueryVectorCache::textKey(const QString& text, bool code) {
    return code ? QStringLiteral("code") + QChar(0) + text : text;
}

// Seventeen significant digits are enough to tell any two doubles apart, so a changed modification
// time gives a different key.
QString QueryVectorCache::pictureKey(const QString& path, double modified, qint64 size) {
    return QStringLiteral("img") + QChar(0) + path + QChar(0) + QString::number(modified, 'g', 17) + QChar(0)
        + QString::number(size);
}
