// The in-process notification centre of the core: a poster names a
// notification and hands over a payload (the user-info dictionary); every
// observer registered for that name is called synchronously on the poster's
// thread, after the poster has released its own locks. Observers that need
// another thread hop there themselves (the application bridges notifications
// to Qt signals). Any thread may add, remove and post.
#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class NotificationCenter;

// Keeps one observer registered for as long as it lives (or until reset()).
// Once reset() or the destructor has returned, the observer is never called
// again, also not by a post running on another thread.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    explicit operator bool() const { return m_center != nullptr; }

private:
    friend class NotificationCenter;
    ObserverToken(NotificationCenter* center, std::uint64_t id) : m_center(center), m_id(id) {}
    NotificationCenter* m_center = nullptr;
    std::uint64_t m_id = 0;
};

class NotificationCenter {
public:
    using Payload = QVariantMap;
    using Observer = std::function<void(const QString& name, const Payload& payload)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre.
    static NotificationCenter& defaultCenter();

    // Registers `observer` for `name`; an empty name observes every
    // notification. The centre must outlive the token.
    [[nodiscard]] ObserverToken addObserver(const QString& name, Observer observer);

    // Calls every observer of `name` (and of every name) on this thread, in the
    // order they were added.
    void post(const QString& name, const Payload& payload = {});

private:
    friend class ObserverToken;
    struct Entry {
        std::uint64_t id;
        QString name;
        Observer observer;
        // Held while the observer runs, so that removal waits for a call in
        // progress on another thread; recursive so an observer may remove itself.
        std::recursive_mutex callLock;
        bool active = true;
    };
    void remove(std::uint64_t id);

    std::mutex m_lock;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::uint64_t m_nextID = 1;
};
