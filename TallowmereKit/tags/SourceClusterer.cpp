/*
 * Sorts files into groups by source, then decides for each group whether it stands alone or joins
 * one of two pools. Small web groups go to the web pool and other small groups to the last pool; a
 * web pool that is itself too small moves there too. Every input file therefore ends up in exactly
 * one cluster, and empty input gives an empty list.
 */
#include "tags/SourceClusterer.h"

#include <QHash>
#include <algorithm>

namespace {

void sortNewestFirst(QList<SourceFileItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const SourceFileItem& a, const SourceFileItem& b) { return a.modified > b.modified; });
}

} // namespace

namespace SourceClusterer {

QList<DiscoveredSourceCluster> cluster(const QList<SourceFileItem>& items, int threshold) {
    // Groups in order of first appearance, so the result does not depend on hashing.
    QList<DiscoveredSource> order;
    QHash<DiscoveredSource, QList<SourceFileItem>> groups;
    for (const SourceFileItem& item : items) {
        auto it = groups.find(item.source);
        if (it == groups.end()) {
            order << item.source;
            it = groups.insert(item.source, {});
        }
        it->append(item);
    }

    QList<DiscoveredSourceCluster> clusters;
    QList<SourceFileItem> webPool, otherPool;
    for (const DiscoveredSource& source : order) {
        const QList<SourceFileItem>& group = groups[source];
        // The order of these tests matters: the two general sources are pooled whatever their
        // size, so neither can also appear as a cluster of its own beside its pool.
        if (source.isOther) otherPool << group;
        else if (source == DiscoveredSource::web()) webPool << group;
        else if (group.size() >= threshold) clusters << DiscoveredSourceCluster{source, group};
        else if (source.category == SourceCategory::web) webPool << group;
        else otherPool << group;
    }
    // With a threshold of 5, sites with 3 and 2 files together form a web cluster; with 2 and 2
    // they fall to the last pool.
    if (!webPool.isEmpty()) {
        if (webPool.size() < threshold) {
            otherPool << webPool;
        } else {
            sortNewestFirst(webPool);
            clusters << DiscoveredSourceCluster{DiscoveredSource::web(), webPool};
        }
    }
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const DiscoveredSourceCluster& a, const DiscoveredSourceCluster& b) {
                         if (a.count() != b.count()) return a.count() > b.count();
                         return QString::compare(a.source.title, b.source.title, Qt::CaseInsensitive) < 0;
                     });
    // Added after the sort, so this cluster stays last even when it is the largest.
    if (!otherPool.isEmpty()) {
        sortNewestFirst(otherPool);
        clusters << DiscoveredSourceCluster{DiscoveredSource::other(), otherPool};
    }
    return clusters;
}

} // namespace SourceClusterer
