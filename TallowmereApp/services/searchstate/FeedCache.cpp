// The section feed cache of the browsing window.
#include "searchstate/FeedCache.h"

#include <QHashFunctions>
#include <algorithm>

std::size_t FeedCacheKey::hash() const
{
    std::size_t seed = section.hash();
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(effectiveFolder ? 1 : 0);
    if (effectiveFolder) mix(qHash(*effectiveFolder));
    mix(std::size_t(kindsRaw.size()));
    for (const QString& kind : kindsRaw) mix(qHash(kind));
    mix(qHash(SearchDateFilters::rawValue(activeDate)));
    mix(qHash(SearchSizeFilters::rawValue(activeSize)));
    mix(qHash(StudioTimelineFilters::rawValue(recentWindow)));
    mix(isPrivacyShieldActive ? 1 : 0);
    return seed;
}

void FeedCache::moveToNewest(const FeedCacheKey& key)
{
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
    m_order.push_back(key);
}

std::optional<FeedCacheEntry> FeedCache::entry(const FeedCacheKey& key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) return std::nullopt;
    moveToNewest(key);
    return found->second;
}

void FeedCache::store(const FeedCacheEntry& entry, const FeedCacheKey& key)
{
    m_entries[key] = entry;
    moveToNewest(key);
    while (m_order.size() > capacity) {
        m_entries.erase(m_order.front());
        m_order.erase(m_order.begin());
    }
}

void FeedCache::clear()
{
    m_entries.clear();
    m_order.clear();
}
