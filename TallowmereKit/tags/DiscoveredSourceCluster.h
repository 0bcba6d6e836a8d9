// One discovered source with its files, as the origins screens show it and
// the origins store keeps it. Plain value; any thread.
#pragma once

#include "tags/SourceFileItem.h"

#include <QList>

struct DiscoveredSourceCluster {
    DiscoveredSource source;
    QList<SourceFileItem> items;

    const QString& id() const { return source.id; }
    qsizetype count() const { return items.size(); }
    qint64 totalBytes() const;

    bool operator==(const DiscoveredSourceCluster&) const = default;

    // Keys "source" then "items".
    nlohmann::json toJson() const;
    static std::optional<DiscoveredSourceCluster> fromJson(const nlohmann::json& json);
};
