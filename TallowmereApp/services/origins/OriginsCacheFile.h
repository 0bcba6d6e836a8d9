// The origins store's cache file "origins_cache.json": the grouping with the
// roots it was built from and their folder dates, as one compact JSON object.
// Dates in the file count seconds from 2001-01-01 UTC (in memory they count
// from 1970), ids are upper-case UUIDs. Any decode error rejects the whole
// file. Pure functions; the store encodes and decodes on its save queue or a
// worker, never on the GUI thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

struct OriginsCachePayload {
    double lastScanDate = 0;  // seconds since 1970
    qint64 scannedFilesCount = 0;
    QList<DiscoveredSourceCluster> clusters;
    // Absent when the file had no such key (no root filter applies then).
    std::optional<QStringList> scannedRootPaths;
    std::optional<QHash<QString, double>> folderModificationDates;
    bool operator==(const OriginsCachePayload&) const = default;
};

namespace OriginsCacheFile {

inline constexpr double secondsFrom1970To2001 = 978307200.0;
inline constexpr const char* fileName = "origins_cache.json";

QByteArray encode(const OriginsCachePayload& payload);
std::optional<OriginsCachePayload> decode(const QByteArray& bytes);

// What loading keeps: items the path rule lets through and, when `roots` is
// not empty, whose standardized path is a root or lies below one. Emptied
// clusters are dropped; kept ones keep their source and item order.
QList<DiscoveredSourceCluster> filtered(const QList<DiscoveredSourceCluster>& clusters, const QSet<QString>& roots);

// "." and ".." resolved, no trailing "/" ("/" itself stays).
QString standardizedPath(const QString& path);

} // namespace OriginsCacheFile
