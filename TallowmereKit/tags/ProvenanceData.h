// Where one file came from: its where-from addresses, their sites, the agent
// that downloaded it and whether it is a screen capture. The index store
// appends `searchTokens()` to every name row; the query filters and the
// origins screens read `platform()` and `discoveredSource()`. Plain value.
#pragma once

#include "tags/DiscoveredSource.h"
#include "tags/SourcePlatform.h"

#include <QString>
#include <QStringList>
#include <optional>

struct ProvenanceData {
    // The download address first, then the referring page; user-info, query
    // and fragment already removed (signed links are never kept).
    QStringList whereFroms;
    // Lower-cased hosts without a leading "www.", no duplicates, first-seen order.
    QStringList domains;
    std::optional<QString> agentBundleID;
    std::optional<QString> agentAppName;
    bool isScreenCapture = false;

    std::optional<SourcePlatform> platform() const;
    DiscoveredSource discoveredSource(const std::optional<QString>& path = std::nullopt) const;

    // Lower-case words that tell where the file came from ("from:…", "via:…",
    // "app:…"); each once, in no meaningful order; empty when nothing is known.
    QStringList searchTokens() const;

    bool operator==(const ProvenanceData&) const = default;
};
