// The application's one store of origins: downloaded and received files
// grouped by the site, application or device they came from, as the home's
// origins band, the drawer and the origins screen read them. It keeps the
// grouping in "origins_cache.json" between runs, rebuilds it by a full scan
// when it is stale (never under heat or power saving unless the user asks),
// brings it up to date from changed paths between scans (2 s of quiet, at
// most 200 paths a batch, one batch read at a time) and drops files that
// are gone. Every file-system read, the encoding and the write run on pool
// threads; the state lives on the GUI thread and changes only there.
#pragma once

#include "Platform/PowerState.h"
#include "origins/OriginsScanner.h"
#include "tags/DiscoveredSourceCluster.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class OriginsStore : public QObject {
    Q_OBJECT
public:
    // What the store asks of the rest of the application; tests give fakes.
    struct Environment {
        std::function<double()> now;  // seconds since 1970
        // Read on the GUI thread; must not block.
        std::function<bool()> lowPowerMode;
        std::function<ThermalState()> thermalState;
        // Called on pool threads.
        std::function<bool(const QString&)> isCloaked;
        QStringList mountRoots;
        QString downloadFolder;
        // The index's newest files; the reply comes on the GUI thread. Unset:
        // the scan rests on the walk alone.
        std::function<void(int limit, std::function<void(QStringList)> reply)> recentFiles;
        // Over the system clock, the platform flags, the privacy shield and
        // the desktop's mount places and download folder.
        static Environment live();
    };

    static OriginsStore& shared();
    // A store that keeps its cache in `directory` (none: nothing is loaded
    // or written until a directory is set), over the live environment.
    explicit OriginsStore(QObject* parent = nullptr);
    OriginsStore(std::optional<QString> directory, Environment environment, QObject* parent = nullptr);
    ~OriginsStore() override;

    // The support folder, or "saved" in the index folder of a demo suite.
    static QString defaultDirectory();
    QString cacheFile() const;

    static bool isTransientOrIgnoredPath(const QString& path);

    // --- observed state
    const QList<DiscoveredSourceCluster>& clusters() const { return m_clusters; }
    std::optional<double> lastScanDate() const { return m_lastScanDate; }
    qint64 scannedFilesCount() const { return m_scannedFilesCount; }
    qint64 scannedFileCount() const { return m_scannedFilesCount; }
    bool isScanning() const { return m_scanning; }
    bool scanFailed() const { return m_scanFailed; }
    const QStringList& scanErrors() const { return m_scanErrors; }
    quint64 revision() const { return m_revision; }
    bool hasDeferredChanges() const { return m_hasDeferredChanges; }
    bool hasPendingDebouncedSave() const { return m_saveTimer.isActive(); }
    const QSet<QString>& scannedRootPaths() const { return m_scannedRootPaths; }
    const QHash<QString, double>& folderModificationDates() const { return m_folderModificationDates; }
    std::optional<double> lastAutoRefreshAttempt() const { return m_lastAutoRefreshAttempt; }
    QUuid activeScanID() const { return m_activeScanID; }
    const QSet<QString>& pendingChangedPaths() const { return m_pendingChangedPaths; }
    bool pendingPrivacyShieldActive() const { return m_pendingShield; }

    // The index's newest files for every later scan (the application
    // controller hands over the engine's query).
    void setRecentFilesSource(std::function<void(int limit, std::function<void(QStringList)> reply)> source)
    {
        m_env.recentFiles = std::move(source);
    }

    // Callers only ever set it (after folder choices change, a volume comes
    // or goes, the index is rescanned); a scan start clears it.
    void markDeferredChanges();

    // --- tuning (tests shorten the waits)
    int deltaDebounceMilliseconds = 2000;
    int saveDebounceMilliseconds = 5000;
    double autoRefreshCooldown = 60;
    double staleFallbackInterval = 900;
    int maxDeltaBatchSize = 200;

    // --- cache file
    // Reads and decodes the cache on the save queue and applies it here;
    // `loaded` fires when done (also when there was nothing to load).
    void load(bool autoPrune);
    // Cancels a pending debounced save and writes the state (nothing without
    // a scan date) on the save queue.
    void save();
    void scheduleDebouncedSave();
    // Blocks until every queued write has run (at quit).
    void waitForSaves();

    // Drops files that are gone (checked on a worker; a file on an unmounted
    // drive stays); `pruned` gives the count removed.
    void pruneMissingFiles();

    // --- full scans
    void refreshIfNeeded(const QStringList& roots, bool isPrivacyShieldActive);
    void startScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated);
    void cancelScan();
    // The staleness test over the roots' current content modification
    // dates (by standardized path; a root without one is skipped).
    bool isCacheStale(const QStringList& roots, double now, const QHash<QString, double>& currentRootDates) const;

    // --- incremental updates
    void enqueueChangedPaths(const QStringList& paths, bool isPrivacyShieldActive);
    void applyChangedPaths(const QStringList& paths, bool isPrivacyShieldActive);
    int removePaths(const QStringList& paths);

    // What tests and the home's tests seed the store with.
    void setClusters(const QList<DiscoveredSourceCluster>& clusters);
    void setScanning(bool scanning);

    // At most `limit` of the most recently modified files that are not
    // marked missing and are pictures, movies or PDFs (judged by name).
    static QStringList previewURLs(const QList<SourceFileItem>& items, int limit);

    // Shown when a scan the user asked for is refused for heat.
    static QString thermalRefusalText();

Q_SIGNALS:
    void clustersChanged();
    void isScanningChanged();
    void stateChanged();  // any other observed value
    void revisionChanged();
    void loaded();
    void saved();  // a write ran (on the GUI thread, after it)
    void pruned(int removed);
    void scanFinished();  // a scan published or was dropped
    void refreshChecked(bool scanned);
    void deltaApplied();  // an incremental batch was merged or dropped

private:
    struct Token {
        std::atomic_bool cancelled{false};
    };

    OriginsScanHooks hooks() const;
    void setClustersAndCount(QList<DiscoveredSourceCluster> clusters);
    void bumpRevision();
    void setScanningFlag(bool scanning);
    void beginScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated);
    void runScanWorker(const QUuid& scanID, OriginsScanInput input);
    void publish(const OriginsScanOutcome& outcome);
    void decideRefresh(const QStringList& roots, bool isPrivacyShieldActive, const QHash<QString, double>& rootDates);
    void startDeltaWorker(const QStringList& paths, bool isPrivacyShieldActive);
    // The grouping with a batch's outcome merged in; none when nothing changed.
    // Pure: the worker runs it over a copy.
    static std::optional<QList<DiscoveredSourceCluster>> mergedClusters(const QList<DiscoveredSourceCluster>& clusters,
                                                                        const OriginsDeltaOutcome& outcome);
    void applyMerged(std::optional<QList<DiscoveredSourceCluster>> merged, const QHash<QString, double>& parentDates);
    void refreshTrackedParentFolderDates(const QStringList& paths);
    void applyParentDates(const QHash<QString, double>& dates);
    QSet<QString> trackedParents(const QStringList& paths) const;

    std::optional<QString> m_directory;
    Environment m_env;
    QThreadPool m_saveQueue;
    QTimer m_saveTimer;
    QTimer m_deltaTimer;

    QList<DiscoveredSourceCluster> m_clusters;
    std::optional<double> m_lastScanDate;
    qint64 m_scannedFilesCount = 0;
    bool m_scanning = false;
    bool m_scanFailed = false;
    QStringList m_scanErrors;
    quint64 m_revision = 0;
    bool m_hasDeferredChanges = false;
    QSet<QString> m_scannedRootPaths;
    QHash<QString, double> m_folderModificationDates;
    std::optional<double> m_lastAutoRefreshAttempt;
    QUuid m_activeScanID = QUuid::createUuid();
    QSet<QString> m_pendingChangedPaths;
    bool m_pendingShield = false;

    std::shared_ptr<Token> m_scanToken;
    std::shared_ptr<Token> m_deltaToken;
    bool m_deltaRunning = false;
    // A batch that arrived while another was being read; it runs next, so a
    // late batch never merges over a newer one.
    std::optional<std::pair<QSet<QString>, bool>> m_queuedDelta;
    // Moves on with every change of the clusters, so a prune's answer about
    // an older grouping is dropped.
    quint64 m_generation = 0;
};
