// One planned move of the organizer: a loose file of the root folder, the
// target it will take, its folder and label, the sidecars that travel with
// it, whether it is selected, and the fingerprints taken when it was scanned.
// Paths are absolute POSIX paths (the "URLs" of the plan).
#pragma once

#include "organize/OrganizerFileFingerprint.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

struct OrganizerAction {
    QUuid id = QUuid::createUuid();
    QString sourceURL;
    QString targetURL;
    QString folderName;
    QString category;
    QStringList sidecarURLs;
    bool isSelected = true;
    std::optional<OrganizerFileFingerprint> sourceFingerprint;
    // Keyed by the sidecar's standardised path.
    QMap<QString, OrganizerFileFingerprint> sidecarFingerprints;

    bool operator==(const OrganizerAction&) const = default;

    // Keys "id", "sourceURL", "targetURL", "folderName", "category",
    // "sidecarURLs", "isSelected", "sourceFingerprint" (only when present),
    // "sidecarFingerprints", in this order. Paths are written as file URLs.
    nlohmann::ordered_json toJson() const;
    // Every key but "sourceFingerprint" is required; throws
    // nlohmann::json::exception for a missing or mistyped one.
    static OrganizerAction fromJson(const nlohmann::json& json);
};
