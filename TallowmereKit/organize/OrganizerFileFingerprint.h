// What identifies one version of one file: device, inode, size and the
// modification time to the nanosecond. The organizer takes it when it scans
// and compares it again just before it moves, so a file that was touched or
// replaced in between is never moved.
#pragma once

#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

struct OrganizerFileFingerprint {
    std::uint64_t deviceID = 0;
    std::uint64_t inode = 0;
    std::int64_t fileSize = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const OrganizerFileFingerprint&) const = default;

    // stat() of the path (following symbolic links); none when it fails.
    static std::optional<OrganizerFileFingerprint> capture(const QString& path);

    // Keys "deviceID", "inode", "fileSize", "modifiedSeconds",
    // "modifiedNanoseconds", in this order; all required when read (throws
    // nlohmann::json::exception otherwise).
    nlohmann::ordered_json toJson() const;
    static OrganizerFileFingerprint fromJson(const nlohmann::json& json);
};
