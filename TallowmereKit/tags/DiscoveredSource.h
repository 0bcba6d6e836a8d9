// Where a file came from at the grain the user sees: screenshots, the camera,
// AirDrop, a web site named after its domain, an application that handed the
// file over, or the catch-all web and other sources. Pure value and pure
// functions over constant tables; any thread. The origins store keeps it in
// its cache file through toJson/fromJson.
#pragma once

#include "tags/SourceCategory.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>

struct ProvenanceData;

struct DiscoveredSource {
    QString id;
    QString title;
    QString subtitle;
    QString icon;
    bool isOther = false;
    SourceCategory category = SourceCategory::other;

    bool operator==(const DiscoveredSource&) const = default;

    static const DiscoveredSource& web();
    static const DiscoveredSource& other();
    static const DiscoveredSource& screenshots();
    static const DiscoveredSource& camera();
    static const DiscoveredSource& airdrop();

    // `path` is the file's absolute path when known; it lets names and
    // folders (screenshots, camera rolls) decide.
    static DiscoveredSource detect(const ProvenanceData& provenance, const std::optional<QString>& path = std::nullopt);

    struct WebOrigin {
        QString domain;
        QString title;
        QString icon;
        bool operator==(const WebOrigin&) const = default;
    };
    static std::optional<WebOrigin> resolveWebOrigin(const QStringList& whereFroms, const QStringList& domains);

    // Web origin naming.
    static std::optional<QString> extractApexDomain(const QString& text);
    static bool isGenericStorageOrCDNHost(const QString& host);
    static QString formatDomainTitle(const QString& domain);
    static QString symbolForDomain(const QString& domain);

    // Keys "id", "title", "subtitle", "icon", "isOther", "category"; all
    // required when decoding.
    nlohmann::json toJson() const;
    static std::optional<DiscoveredSource> fromJson(const nlohmann::json& json);
};

inline size_t qHash(const DiscoveredSource& source, size_t seed = 0) {
    return qHashMulti(seed, source.id, source.title, source.subtitle, source.icon, source.isOther,
                      int(source.category));
}
