// The browsing window's cache of loaded section feeds: a feed is keyed by
// everything that decides its content (section, folder, kinds, date and size
// filters, time window, privacy shield), at most 24 feeds are kept, and the
// one least recently stored or read goes first. Main thread only.
#pragma once

#include "search/SearchHit.h"
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

struct FeedCacheKey {
    StudioNavSection section;
    std::optional<QString> effectiveFolder;
    QStringList kindsRaw;  // sorted ascending; empty for every kind
    SearchDateFilter activeDate = SearchDateFilter::anytime;
    SearchSizeFilter activeSize = SearchSizeFilter::any;
    StudioTimelineFilter recentWindow = StudioTimelineFilter::past90Days;
    bool isPrivacyShieldActive = false;

    bool operator==(const FeedCacheKey&) const = default;
    std::size_t hash() const;
};

template <>
struct std::hash<FeedCacheKey> {
    std::size_t operator()(const FeedCacheKey& key) const noexcept { return key.hash(); }
};

// A listed folder as the disk knew it when it was read: a rename outside
// the application keeps its device and inode.
struct ListedFolder {
    QString path;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const ListedFolder&) const = default;
};

struct FeedCacheEntry {
    std::vector<SearchHit> hits;
    std::optional<QString> folderReadError;
    bool tagSearchWasLimited = false;
    // When the folder is gone: the nearest folder above it that exists.
    std::optional<QString> nearestExistingFolder;
    // A folder listing's folder; none for every other feed (and a folder
    // that could not be looked at).
    std::optional<ListedFolder> listedFolder;

    bool operator==(const FeedCacheEntry&) const = default;
};

class FeedCache {
public:
    static constexpr std::size_t capacity = 24;

    // The entry, which becomes the most recently used; none on a miss,
    // which leaves the order alone.
    std::optional<FeedCacheEntry> entry(const FeedCacheKey& key);
    // Stores or replaces, makes the key the most recently used and evicts
    // the least recently used beyond the capacity.
    void store(const FeedCacheEntry& entry, const FeedCacheKey& key);
    void clear();

    std::size_t size() const { return m_entries.size(); }
    bool contains(const FeedCacheKey& key) const { return m_entries.count(key) != 0; }
    // Least recently used first.
    const std::vector<FeedCacheKey>& order() const { return m_order; }

private:
    void moveToNewest(const FeedCacheKey& key);

    std::unordered_map<FeedCacheKey, FeedCacheEntry> m_entries;
    std::vector<FeedCacheKey> m_order;
};
