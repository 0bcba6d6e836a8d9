// The application's one store of origins: downloaded and received files
// grouped by the site, application or device they came from, as the home's
// origins band and the drawer read them. The scanner that fills it is not
// built yet: a scan or refresh is recorded and declined or finishes with
// the clusters unchanged, so the store holds only what it is given. Pruning
// checks the files off the GUI thread. GUI thread.
#pragma once

#include "tags/DiscoveredSourceCluster.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <vector>

class OriginsStore : public QObject {
    Q_OBJECT
public:
    static OriginsStore& shared();
    explicit OriginsStore(QObject* parent = nullptr);

    const QList<DiscoveredSourceCluster>& clusters() const { return m_clusters; }
    bool isScanning() const { return m_scanning; }
    // Files counted by the last finished scan.
    qint64 scannedFileCount() const { return m_scannedFileCount; }

    // What a scanner publishes (and what tests seed the store with).
    void setClusters(const QList<DiscoveredSourceCluster>& clusters);
    void setScanning(bool scanning);

    // Drops from the clusters the files that no longer exist, and the
    // clusters left without files; the existence checks run on a worker and
    // the answer lands on the GUI thread.
    void pruneMissingFiles();

    // One call of refreshIfNeeded or startScan, as it was asked.
    struct ScanRequest {
        QStringList roots;
        bool isPrivacyShieldActive = false;
        bool userInitiated = false;
        bool isRefresh = false;
        // Why it went no further: "scanning", "low power", "privacy shield",
        // "no scanner" (nothing to scan with yet).
        QString outcome;
    };
    const std::vector<ScanRequest>& requests() const { return m_requests; }
    int pruneCount() const { return m_pruneCount; }

    // Does nothing while a scan runs or in low-power mode; otherwise would
    // rescan `roots` when the last scan is old enough.
    void refreshIfNeeded(const QStringList& roots, bool isPrivacyShieldActive);
    // Returns at once while a scan runs; declines in low-power mode unless
    // the user asked; never scans while the privacy shield is on.
    void startScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated);

    // At most `limit` of the most recently modified files that are not
    // marked missing and are pictures, movies or PDFs (judged by name).
    static QStringList previewURLs(const QList<SourceFileItem>& items, int limit);

Q_SIGNALS:
    void clustersChanged();
    void isScanningChanged();
    // A prune's answer was applied (also when it removed nothing).
    void pruned();

private:
    void record(ScanRequest request);

    QList<DiscoveredSourceCluster> m_clusters;
    bool m_scanning = false;
    qint64 m_scannedFileCount = 0;
    std::vector<ScanRequest> m_requests;
    int m_pruneCount = 0;
    quint64 m_generation = 0;
};
