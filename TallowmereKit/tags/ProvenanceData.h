// Where one file came from: its where-from addresses, their sites, the agent
// that downloaded it and whether it is a screen capture. The index store
// appends `searchTokens()` to every name row.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ProvenanceData {
    QStringList whereFroms;
    // Lower-cased hosts without a leading "www.", no duplicates, first-seen order.
    QStringList domains;
    std::optional<QString> agentBundleID;
    std::optional<QString> agentAppName;
    bool isScreenCapture = false;

    // Lower-case words that tell where the file came from ("from:…", "via:…",
    // "app:…"); empty when nothing is known.
    QStringList searchTokens() const;

    bool operator==(const ProvenanceData&) const = default;
};
