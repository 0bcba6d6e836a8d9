// NotificationCenter: see NotificationCenter.h.
#include "Platform/NotificationCenter.h"

// Posts copy the matching entries under m_lock and call each under its own callLock, so observers
// run with the list unlocked. A token owns one registration, and moving it nulls the source's
// m_center so that the source no longer removes the entry. Removal erases the entry first, then
// clears the active flag that a post checks before calling.
ObserverToken::ObserverToken(ObserverToken&& other) noexcept : m_center(other.m_center), m_id(other.m_id) {
    other.m_center = nullptr;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // Ends this token's own registration, which would otherwise stay with no token to remove
        // it.
        reset();
        m_center = other.m_center;
        m_id = other.m_id;
        other.m_center = nullptr;
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    if (m_center) m_center->remove(m_id);
    m_center = nullptr;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, Observer observer) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->observer = std::move(observer);
    std::lock_guard guard(m_lock);
    entry->id = m_nextID++;
    m_entries.push_back(entry);
    return ObserverToken(this, entry->id);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::shared_ptr<Entry> removed;
    {
        std::lock_guard guard(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->id == id) {
                removed = *it;
                m_entries.erase(it);
                break;
            }
        }
    }
    if (!removed) return;
    // Taken after m_lock is released: a running observer holds callLock and may itself need m_lock
    // to add or post.
    std::lock_guard callGuard(removed->callLock);
    removed->active = false;
}

void NotificationCenter::post(const QString& name, const Payload& payload) {
    std::vector<std::shared_ptr<Entry>> targets;
    {
        std::lock_guard guard(m_lock);
        for (const auto& entry : m_entries)
            if (entry->name.isEmpty() || entry->name == name) targets.push_back(entry);
    }
    for (const auto& entry : targets) {
        std::lock_guard callGuard(entry->callLock);
        // False for an entry removed since the copy was made.
        if (entry->active) entry->observer(name, payload);
    }
}
