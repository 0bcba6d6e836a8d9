// The text of "duplicate_cache.json": the last scan's date (seconds since
// 2001-01-01 UTC), its counts, the groups, the keeper maps and the dismissed
// signatures, as one compact JSON object. All seven keys are always written;
// "multiKeepers" and "ignoredGroupKeys" may be missing on read. Any fault
// (bad JSON, a missing key, a wrong type, an unknown group kind) makes the
// whole text unreadable, and the reader is told why. Ids and sizes stay
// 64-bit integers throughout.
// Pure; any thread.
#pragma once

#include "cleanup/DuplicateGroup.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <set>

namespace DuplicateCacheFile {

// Seconds from 1970-01-01 to 2001-01-01, the file's reference date.
inline constexpr double referenceDateOffset = 978307200;

struct Payload {
    double lastScanDate = 0;  // seconds since 1970
    std::int64_t scannedFilesCount = 0;
    std::int64_t visualImageCount = 0;
    std::vector<DuplicateGroup> groups;
    std::map<QString, std::int64_t> customKeepers;
    std::map<QString, std::set<std::int64_t>> multiKeepers;
    std::set<QString> ignoredGroupKeys;
    bool operator==(const Payload&) const = default;
};

QByteArray encode(const Payload& payload);
// Nothing for an unreadable text; `why`, when given, then says what is wrong.
std::optional<Payload> decode(const QByteArray& text, QString* why = nullptr);

} // namespace DuplicateCacheFile
