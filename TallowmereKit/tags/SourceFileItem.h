// One file with its origin, as the origins store lists it and keeps it in
// its cache file. Plain value; any thread.
#pragma once

#include "tags/DiscoveredSource.h"
#include "tags/SourcePlatform.h"

#include <QUuid>
#include <nlohmann/json_fwd.hpp>

struct SourceFileItem {
    QUuid id;
    QString url;  // the file URL ("file:///…")
    QString name;
    QString path;
    qint64 size = 0;
    double modified = 0;  // seconds since 1970
    DiscoveredSource source;
    std::optional<SourcePlatform> platform;
    std::optional<QString> originDomain;
    // Stored without user-info, query or fragment: a signed download link is
    // never written to the cache file.
    std::optional<QString> whereFromURL;
    bool isMissing = false;

    bool operator==(const SourceFileItem&) const = default;

    // Keys "id", "url", "name", "path", "size", "modified", "source",
    // "platform", "originDomain", "whereFromURL", "isMissing"; the three
    // optional ones are written only when present.
    nlohmann::json toJson() const;
    // None when a required key is missing or holds the wrong type.
    static std::optional<SourceFileItem> fromJson(const nlohmann::json& json);
};
