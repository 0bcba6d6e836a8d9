// A thread-safe key-value cache that holds at most `capacity` entries and
// drops the least recently used one to make room. Used for per-file results
// that are cheap to recompute but asked for again and again.
#pragma once

#include <QHash>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

template <typename Key, typename Value>
class BoundedCache {
public:
    explicit BoundedCache(qsizetype capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    std::optional<Value> find(const Key& key) {
        std::lock_guard guard(m_lock);
        const auto it = m_index.constFind(key);
        if (it == m_index.cend()) return std::nullopt;
        m_order.splice(m_order.begin(), m_order, *it);
        return (*it)->second;
    }

    void insert(const Key& key, Value value) {
        std::lock_guard guard(m_lock);
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            (*it)->second = std::move(value);
            m_order.splice(m_order.begin(), m_order, *it);
            return;
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        while (m_order.size() > size_t(m_capacity)) {
            m_index.remove(m_order.back().first);
            m_order.pop_back();
        }
    }

    void remove(const Key& key) {
        std::lock_guard guard(m_lock);
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            m_order.erase(*it);
            m_index.erase(it);
        }
    }

    void clear() {
        std::lock_guard guard(m_lock);
        m_index.clear();
        m_order.clear();
    }

    qsizetype size() const {
        std::lock_guard guard(m_lock);
        return m_index.size();
    }

private:
    using Entry = std::pair<Key, Value>;
    qsizetype m_capacity;
    mutable std::mutex m_lock;
    std::list<Entry> m_order;  // most recently used first
    QHash<Key, typename std::list<Entry>::iterator> m_index;
};
