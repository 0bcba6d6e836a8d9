// The query encoder's cache of query vectors: at most `limit` entries, first
// in first out (a lookup never changes the order, storing an existing key
// replaces its vector in place). Held by the engine on its encoder queue.
#pragma once

#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

struct CachedQueryVector {
    std::vector<float> values;
    QString source;
};

class QueryVectorCache {
public:
    explicit QueryVectorCache(int limit = 256) : m_limit(limit) {}

    std::optional<CachedQueryVector> value(const QString& key) const;
    bool contains(const QString& key) const { return m_vectors.contains(key); }
    // An absent value stores nothing.
    void store(const QString& key, const std::optional<CachedQueryVector>& value);
    void clear();
    int size() const { return int(m_order.size()); }

    // Keys of the requests (a NUL separates the parts).
    static QString textKey(const QString& text, bool code);
    static QString pictureKey(const QString& path, double modified, qint64 size);

private:
    int m_limit;
    QHash<QString, CachedQueryVector> m_vectors;
    std::deque<QString> m_order;
};
