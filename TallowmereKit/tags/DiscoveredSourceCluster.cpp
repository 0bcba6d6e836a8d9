/*
 * Sums the file sizes of one source group and carries the group to JSON and back. Decoding is all
 * or nothing: a missing key, a bad source or a single bad item yields no cluster, so a caller
 * never gets a partial file list.
 */
#include "tags/DiscoveredSourceCluster.h"

#include <nlohmann/json.hpp>

qint64 DiscoveredSourceCluster::totalBytes() const {
    qint64 total = 0;
    for (const SourceFileItem& item : items) total += item.size;
    return total;
}

nlohmann::json DiscoveredSourceCluster::toJson() const {
    // Starts as an explicit array so that a cluster without files writes [] and not null, which
    // fromJson would reject.
    nlohmann::json list = nlohmann::json::array();
    for (const SourceFileItem& item : items) list.push_back(item.toJson());
    return nlohmann::json{{"source", source.toJson()}, {"items", std::move(list)}};
}

std::optional<DiscoveredSourceCluster> DiscoveredSourceCluster::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto source = json.find("source");
    const auto items = json.find("items");
    if (source == json.end() || items == json.end() || !items->is_array()) return std::nullopt;
    DiscoveredSourceCluster cluster;
    const auto decodedSource = DiscoveredSource::fromJson(*source);
    if (!decodedSource) return std::nullopt;
    cluster.source = *decodedSource;
    for (const auto& entry : *items) {
        auto item = SourceFileItem::fromJson(entry);
        if (!item) return std::nullopt;
        cluster.items << std::move(*item);
    }
    return cluster;
}
