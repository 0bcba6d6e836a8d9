// A small, bounded, thread-safe memory cache whose entries are tied to the
// state of a file on disk: an entry is only returned while the file keeps the
// size and modification time it had when the entry was stored, so a file
// rewritten at the same path is read afresh. The least recently used entry
// leaves when the cache is full. Used by the palette and waveform readers.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

// What identifies one version of a file: its size and modification time (ns).
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;

    // Absent when the file cannot be stat'ed or is not a regular file (a FIFO
    // or device would block its reader); then nothing is read or cached.
    static std::optional<FileStamp> of(const QString& path);
};

template <typename Value>
class StampedCache {
public:
    explicit StampedCache(std::size_t capacity) : m_capacity(capacity ? capacity : 1) {}

    std::optional<Value> find(const QString& key, const FileStamp& stamp) {
        std::lock_guard lock(m_mutex);
        auto found = m_index.find(key);
        if (found == m_index.end()) return std::nullopt;
        auto entry = found.value();
        if (!(entry->stamp == stamp)) {
            m_index.erase(found);
            m_order.erase(entry);
            return std::nullopt;
        }
        m_order.splice(m_order.begin(), m_order, entry);
        return entry->value;
    }

    void store(const QString& key, const FileStamp& stamp, Value value) {
        std::lock_guard lock(m_mutex);
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            m_order.erase(found.value());
            m_index.erase(found);
        }
        m_order.push_front(Entry{key, stamp, std::move(value)});
        m_index.insert(key, m_order.begin());
        while (m_order.size() > m_capacity) {
            m_index.remove(m_order.back().key);
            m_order.pop_back();
        }
    }

    void clear() {
        std::lock_guard lock(m_mutex);
        m_index.clear();
        m_order.clear();
    }

    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_order.size();
    }

private:
    struct Entry {
        QString key;
        FileStamp stamp;
        Value value;
    };
    using Iterator = typename std::list<Entry>::iterator;

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_order;  // most recently used first
    QHash<QString, Iterator> m_index;
};
