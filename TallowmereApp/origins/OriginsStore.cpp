/*
 * Holds the discovered source clusters, drops items whose files have gone, logs scan requests with
 * their outcome, and picks preview files. Existence checks run on a pool thread over a copy of the
 * paths, and the result is queued back to the store's thread, where the clusters are changed. A
 * generation number, raised on each change of the clusters, tells whether that result still
 * applies.
 */
#include "origins/OriginsStore.h"

#include "components/PlatformFlags.h"
#include "index/Model.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

OriginsStore& OriginsStore::shared()
{
    // Never deleted, so it stays valid for late callers during shutdown.
    static OriginsStore* store = new OriginsStore;
    return *store;
}

OriginsStore::OriginsStore(QObject* parent) : QObject(parent) {}

void OriginsStore::setClusters(const QList<DiscoveredSourceCluster>& clusters)
{
    // Raised even when the new list equals the old one, which makes the result of a prune still
    // under way be discarded.
    ++m_generation;
    m_clusters = clusters;
    qint64 files = 0;
    for (const DiscoveredSourceCluster& cluster : clusters) files += cluster.items.size();
    m_scannedFileCount = files;
    Q_EMIT clustersChanged();
}

void OriginsStore::setScanning(bool scanning)
{
    // Listeners hear only real changes, so setting the same value twice signals once at most.
    if (m_scanning == scanning) return;
    m_scanning = scanning;
    Q_EMIT isScanningChanged();
}

void OriginsStore::pruneMissingFiles()
{
    ++m_pruneCount;
    QStringList paths;
    for (const DiscoveredSourceCluster& cluster : m_clusters)
        for (const SourceFileItem& item : cluster.items) paths << item.path;
    // The number and the paths are taken together on the calling thread; the worker reads these
    // copies and not the members.
    const quint64 generation = m_generation;
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, paths, generation] {
        QSet<QString> gone;
        for (const QString& path : paths)
            if (!path.isEmpty() && !QFileInfo::exists(path)) gone.insert(path);
        QMetaObject::invokeMethod(
            self.data(),
            [self, gone, generation] {
                if (!self) return;
                // Clusters replaced meanwhile were checked against old files.
                if (generation == self->m_generation && !gone.isEmpty()) {
                    QList<DiscoveredSourceCluster> kept;
                    for (DiscoveredSourceCluster cluster : self->m_clusters) {
                        // The loop variable is a copy, so the stored list is untouched until the
                        // swap below. A cluster left empty is dropped: with clusters {a, b} and
                        // {c}, and b and c gone, only {a} remains.
                        cluster.items.removeIf([&](const SourceFileItem& item) { return gone.contains(item.path); });
                        if (!cluster.items.isEmpty()) kept.append(cluster);
                    }
                    self->m_clusters = kept;
                    ++self->m_generation;
                    Q_EMIT self->clustersChanged();
                }
                // Sent even if nothing was missing or the result was out of date, so a listener
                // waiting for the check is not left hanging.
                Q_EMIT self->pruned();
            },
            Qt::QueuedConnection);
    });
}

void OriginsStore::record(ScanRequest request)
{
    m_requests.push_back(std::move(request));
}

// Records the first reason that applies, in this order, so a scan in progress hides low power, and
// low power hides the privacy shield.
void OriginsStore::refreshIfNeeded(const QStringList& roots, bool isPrivacyShieldActive)
{
    ScanRequest request{roots, isPrivacyShieldActive, false, true, {}};
    if (m_scanning) request.outcome = QStringLiteral("scanning");
    else if (PlatformFlags::shared().lowPowerMode()) request.outcome = QStringLiteral("low power");
    else if (isPrivacyShieldActive) request.outcome = QStringLiteral("privacy shield");
    else request.outcome = QStringLiteral("no scanner");
    record(std::move(request));
}

// Low power holds back only automatic scans, while the privacy shield also stops those the user
// starts. With both on, a user's request records "privacy shield" and an automatic one "low
// power".
void OriginsStore::startScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated)
{
    ScanRequest request{roots, isPrivacyShieldActive, userInitiated, false, {}};
    if (m_scanning) request.outcome = QStringLiteral("scanning");
    else if (!userInitiated && PlatformFlags::shared().lowPowerMode()) request.outcome = QStringLiteral("low power");
    else if (isPrivacyShieldActive) request.outcome = QStringLiteral("privacy shield");
    else request.outcome = QStringLiteral("no scanner");
    record(std::move(request));
}

QStringList OriginsStore::previewURLs(const QList<SourceFileItem>& items, int limit)
{
    if (limit <= 0) return {};
    // Pointers into items avoid copying; they hold because the list is not changed during the
    // call.
    std::vector<const SourceFileItem*> candidates;
    for (const SourceFileItem& item : items) {
        if (item.isMissing) continue;
        // The name stands in when an item has no path.
        const FileKind kind = FileKinds::classify(item.path.isEmpty() ? item.name : item.path);
        if (kind == FileKind::image || kind == FileKind::video || kind == FileKind::pdf) candidates.push_back(&item);
    }
    // Newest first; equal dates keep the store's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SourceFileItem* a, const SourceFileItem* b) { return a->modified > b->modified; });
    QStringList urls;
    for (const SourceFileItem* item : candidates) {
        // The limit applies after sorting, so the newest files win: with a limit of 2 and files
        // from days 1, 3 and 2, the result is 3, then 2.
        if (urls.size() >= limit) break;
        urls << item->url;
    }
    return urls;
}
