// The origins store's background work: the full scan (a bounded walk of the
// chosen folders plus the index's newest files, each file's provenance read
// and the items clustered by source) and the read of one batch of changed
// paths. Plain functions over copied inputs with a cancel flag; they touch
// no store state. Run on a pool thread, never on the GUI thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>

struct OriginsScanOutcome {
    QList<DiscoveredSourceCluster> clusters;
    QStringList errors;
    bool wasIncomplete = false;
    QSet<QString> scannedRoots;
    QHash<QString, double> folderModDates;
};

struct OriginsDeltaOutcome {
    QList<SourceFileItem> upserted;
    QSet<QString> removed;
};

// What the background work asks of the rest of the system; every member is
// safe to call from a pool thread.
struct OriginsScanHooks {
    // The privacy shield's test for a path inside a cloaked folder.
    std::function<bool(const QString&)> isCloaked;
    // Seconds since 1970.
    std::function<double()> now;
    // Where removable drives are mounted, each ending in "/".
    QStringList mountRoots;
};

struct OriginsScanInput {
    QStringList roots;
    // The index's newest files, asked of the engine before the worker starts.
    QStringList recentIndexedPaths;
    bool isPrivacyShieldActive = false;
    bool userInitiated = false;
    // The desktop's download folder, which gets the larger walk limit too.
    QString downloadFolder;
};

namespace OriginsScanner {

inline constexpr int recentIndexedFileLimit = 800;
inline constexpr int clusterThreshold = 5;

// Standardized paths of the roots.
QSet<QString> normalizedRootPaths(const QStringList& roots);
// The roots without repeats (by standardized path), unchanged, in order.
QStringList candidateFolders(const QStringList& roots);
// Content modification dates by standardized path; unreadable folders are
// left out.
QHash<QString, double> snapshotFolderModificationDates(const QStringList& folders);
// A folder's content modification date, none when it cannot be read.
std::optional<double> folderModificationDate(const QString& folder);
// Most regular files the walk takes from one root.
int folderFileLimit(const QString& folder, const QString& downloadFolder);

// True when `path` lies on a removable drive that is not mounted now: below
// one of `mountRoots` while the drive's own folder is absent.
bool isOnUnmountedVolume(const QString& path, const QStringList& mountRoots);

OriginsScanOutcome scan(const OriginsScanInput& input, const std::atomic_bool& cancelled, const OriginsScanHooks& hooks);
OriginsDeltaOutcome readChangedPaths(const QStringList& paths, bool isPrivacyShieldActive,
                                     const std::atomic_bool& cancelled, const OriginsScanHooks& hooks);

// One item for a file whose provenance is read now.
SourceFileItem makeItem(const QString& path, qint64 size, double modified);

} // namespace OriginsScanner
