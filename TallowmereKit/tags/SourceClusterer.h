// Groups files by where they came from for the origins screens: one cluster
// per discovered source with enough files, a pooled web cluster, and a last
// cluster for everything else. Pure computation; any thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

namespace SourceClusterer {
inline constexpr int defaultThreshold = 5;
QList<DiscoveredSourceCluster> cluster(const QList<SourceFileItem>& items, int threshold = defaultThreshold);
} // namespace SourceClusterer
