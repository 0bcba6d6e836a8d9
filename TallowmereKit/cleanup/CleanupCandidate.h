// A file proposed for trashing with the facts noted when it was listed; the
// cleanup operations trash it only while every noted fact still holds. The
// Downloads scan and the stale screenshot scan make them. Plain value.
#pragma once

#include "cleanup/FileIdentity.h"

#include <QString>

#include <cstdint>
#include <optional>

// The far ends of time as the cleanup rules use them (seconds since 1970):
// a cutoff at the distant future means no cutoff.
inline constexpr double distantFuture = 64092211200.0;  // 4001-01-01
inline constexpr double distantPast = -62135769600.0;   // 0001-01-01

struct CleanupCandidate {
    QString url;  // absolute path
    std::optional<FileIdentity> fileIdentity;
    std::optional<double> modificationDate;
    std::optional<std::int64_t> size;
    std::optional<double> cutoffDate;
    bool isScreenshot = false;

    bool operator==(const CleanupCandidate&) const = default;
};
