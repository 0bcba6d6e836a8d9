/*
 * Groups files by where they came from, and keeps that grouping current in memory and in a cache
 * file. Store state changes on the GUI thread; pool workers get copies and post their results back
 * through the event loop. A result counts only while its token, scan id or m_generation still
 * fits, so late answers cannot overwrite newer state. Full scans replace the grouping, while
 * debounced batches of changed paths are merged into it. Changes that cannot be merged now set a
 * deferred flag, which makes the cache stale and lets the next refresh run a full scan.
 */
#include "origins/OriginsStore.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/StoreFile.h"
#include "Platform/UserDefaults.h"
#include "Platform/WriteReplacing.h"
#include "components/PlatformFlags.h"
#include "index/Model.h"
#include "origins/OriginsCacheFile.h"
#include "origins/OriginsPathRule.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppSettings.h"
#include "appcore/FolderDiagnostic.h"
#include "tags/SourceClusterer.h"
#include "Platform/FileTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

// The index's answer a scan waits on, given once: by the source, or, when
// every copy of it is dropped unanswered (the engine asked has ended, as a
// closed controller's does), with no files on the GUI thread, so that the
// scan goes on instead of staying "scanning" for good.
class AnsweredOnce {
public:
    // Copying is deleted because two copies could each answer; callers share one instance through
    // a shared_ptr, and the last release runs the destructor.
    explicit AnsweredOnce(std::function<void(QStringList)> reply) : m_reply(std::move(reply)) {}
    AnsweredOnce(const AnsweredOnce&) = delete;
    AnsweredOnce& operator=(const AnsweredOnce&) = delete;
    ~AnsweredOnce()
    {
        // An empty m_reply means the answer was already given. Otherwise the empty list is queued
        // to the application object, since the last copy may be dropped on another thread or in
        // the middle of the asking call.
        if (!m_reply) return;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [reply = std::move(m_reply)] { reply({}); }, Qt::QueuedConnection);
    }
    void operator()(QStringList paths)
    {
        // The exchange empties m_reply before the call, so a second answer does nothing and the
        // destructor finds nothing left to send.
        if (auto reply = std::exchange(m_reply, {})) reply(std::move(paths));
    }

private:
    std::function<void(QStringList)> m_reply;
};

// Milliseconds divided by 1000, so 1500 ms becomes 1.5; the fraction is kept for comparison with
// file dates.
double nowSeconds() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// The heat as last read; the reading itself (system files, the bus) runs on
// a pool thread at most every few seconds, so the GUI thread never waits.
ThermalState cachedThermalState()
{
    // Atomics, because the pool thread writes the state while a caller reads it. Until a first
    // reading has finished the answer is nominal.
    static std::atomic<int> state{int(ThermalState::nominal)};
    static std::atomic<qint64> readAt{0};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - readAt.exchange(now) > 5000)
        (void)QtConcurrent::run([] { state.store(int(PowerState::shared().thermalState())); });
    // Returns what is stored now; a reading started just above usually shows up in a later call.
    return ThermalState(state.load());
}

// Serious and critical both stop scans and delta reads; any other state lets them run.
bool isHot(ThermalState state) { return state == ThermalState::serious || state == ThermalState::critical; }

// Joins the clusters' items cluster after cluster, so the list as a whole is not in date order;
// reclustered() sorts it.
QList<SourceFileItem> allItems(const QList<DiscoveredSourceCluster>& clusters)
{
    QList<SourceFileItem> items;
    for (const DiscoveredSourceCluster& cluster : clusters) items.append(cluster.items);
    return items;
}

// Groups a flat item list anew. The items go to the clusterer newest first, and the stable sort
// leaves files with equal dates in the order they came in.
QList<DiscoveredSourceCluster> reclustered(QList<SourceFileItem> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const SourceFileItem& a, const SourceFileItem& b) { return a.modified > b.modified; });
    return SourceClusterer::cluster(items, OriginsScanner::clusterThreshold);
}

// The path is standardized first because the result is looked up among the keys of
// m_folderModificationDates, which are standardized too. "/home/u/a.txt" gives "/home/u".
QString parentFolder(const QString& path)
{
    const QString standard = OriginsCacheFile::standardizedPath(path);
    const qsizetype slash = standard.lastIndexOf(u'/');
    // Covers a file directly below the root, as "/a.txt" with its slash at 0, and a path with no
    // slash at all, where lastIndexOf gives -1.
    if (slash <= 0) return QStringLiteral("/");
    return standard.left(slash);
}

} // namespace

// The mount roots and the download folder are read once, here, while the functions are asked again
// at each use. recentFiles is not set; while it is empty, beginScan starts the worker without
// asking the index.
OriginsStore::Environment OriginsStore::Environment::live()
{
    Environment env;
    env.now = nowSeconds;
    env.lowPowerMode = [] { return PlatformFlags::shared().lowPowerMode(); };
    env.thermalState = cachedThermalState;
    env.isCloaked = [](const QString& path) { return PrivacyShieldStore::shared().isPathCloaked(path); };
    env.mountRoots = FolderDiagnostic::mountRoots();
    env.downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return env;
}

OriginsStore& OriginsStore::shared()
{
    // Created at the first call and never deleted here, so the destructor's wait for the save
    // queue does not happen for this instance. The load is asynchronous: callers can see an empty
    // store until loaded() is emitted.
    static OriginsStore* store = [] {
        auto* made = new OriginsStore(defaultDirectory(), Environment::live());
        made->load(true);
        return made;
    }();
    return *store;
}

OriginsStore::OriginsStore(QObject* parent) : OriginsStore(std::nullopt, Environment::live(), parent) {}

// Without a directory the store lives in memory only: cacheFile() is then empty, and load() and
// save() do no file work. Missing clock, power and heat functions get plain defaults so they can
// be called without a test.
OriginsStore::OriginsStore(std::optional<QString> directory, Environment environment, QObject* parent)
    : QObject(parent), m_directory(std::move(directory)), m_env(std::move(environment))
{
    if (!m_env.now) m_env.now = nowSeconds;
    if (!m_env.lowPowerMode) m_env.lowPowerMode = [] { return false; };
    if (!m_env.thermalState) m_env.thermalState = [] { return ThermalState::nominal; };
    // One thread makes loads and saves run in the order they were queued, so an older payload
    // cannot land on top of a newer one.
    m_saveQueue.setMaxThreadCount(1);
    m_saveQueue.setObjectName(QStringLiteral("com.tallowmere.origins.save"));
    m_saveTimer.setSingleShot(true);
    m_deltaTimer.setSingleShot(true);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        // The single-shot timer is already inactive here, so save() sees no pending save and would
        // not announce the change itself.
        Q_EMIT stateChanged();
        save();
    });
    connect(&m_deltaTimer, &QTimer::timeout, this, [this] {
        // The batch and its shield flag are copied out and the set cleared first, so paths that
        // arrive later start a new batch.
        const QStringList paths(m_pendingChangedPaths.begin(), m_pendingChangedPaths.end());
        const bool shield = m_pendingShield;
        m_pendingChangedPaths.clear();
        Q_EMIT stateChanged();
        applyChangedPaths(paths, shield);
    });
}

OriginsStore::~OriginsStore()
{
    // The workers hold the tokens by shared_ptr, so the flags stay valid after the store is gone.
    // Writes already queued are allowed to finish.
    if (m_scanToken) m_scanToken->cancelled = true;
    if (m_deltaToken) m_deltaToken->cancelled = true;
    m_saveQueue.waitForDone();
}

QString OriginsStore::defaultDirectory()
{
    if (UserDefaults::standard().text(QStringLiteral("defaultsSuite")))
        return AppSettings::load().indexDirectory + QStringLiteral("/saved");
    return AppPaths::applicationSupport();
}

// An empty result means nothing is kept on disk; load() and save() both test for it.
QString OriginsStore::cacheFile() const
{
    if (!m_directory) return {};
    return *m_directory + u'/' + QLatin1String(OriginsCacheFile::fileName);
}

bool OriginsStore::isTransientOrIgnoredPath(const QString& path)
{
    return OriginsPathRule::isTransientOrIgnoredPath(path);
}

QString OriginsStore::thermalRefusalText()
{
    return QStringLiteral("Scanning is paused while the computer is running hot. Try again when it has cooled down.");
}

// Workers get copies of these functions and the mount list, so they need not reach into m_env.
OriginsScanHooks OriginsStore::hooks() const { return {m_env.isCloaked, m_env.now, m_env.mountRoots}; }

// Signals only when the flag changes. isCacheStale() treats the flag as stale, and beginScan()
// clears it, as the full scan takes in the changed files.
void OriginsStore::markDeferredChanges()
{
    if (m_hasDeferredChanges) return;
    m_hasDeferredChanges = true;
    Q_EMIT stateChanged();
}

// Every replacement of the grouping goes through here, because the generation number tells a prune
// or delta worker that the clusters it copied are no longer current. It neither raises the
// revision nor saves; callers do that when it is wanted.
void OriginsStore::setClustersAndCount(QList<DiscoveredSourceCluster> clusters)
{
    ++m_generation;
    m_clusters = std::move(clusters);
    qint64 files = 0;
    for (const DiscoveredSourceCluster& cluster : m_clusters) files += cluster.count();
    m_scannedFilesCount = files;
    Q_EMIT clustersChanged();
}

void OriginsStore::bumpRevision()
{
    ++m_revision;
    Q_EMIT revisionChanged();
}

void OriginsStore::setClusters(const QList<DiscoveredSourceCluster>& clusters) { setClustersAndCount(clusters); }

void OriginsStore::setScanning(bool scanning) { setScanningFlag(scanning); }

void OriginsStore::setScanningFlag(bool scanning)
{
    if (m_scanning == scanning) return;
    m_scanning = scanning;
    Q_EMIT isScanningChanged();
}

// --- cache file

void OriginsStore::load(bool autoPrune)
{
    // Reading, decoding and filtering run on the save queue, and the result is taken over on the
    // GUI thread. loaded() is emitted even when there was no usable cache, so a listener need not
    // tell the cases apart.
    const QString file = cacheFile();
    if (file.isEmpty()) {
        Q_EMIT loaded();
        return;
    }
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run(&m_saveQueue, [self, file, autoPrune] {
        std::optional<OriginsCachePayload> payload;
        // A cache (rebuilt by the next scan) that is a link or unreadable counts as none.
        if (const StoreFile::Bytes read = StoreFile::readBytes(file); const auto* bytes = std::get_if<QByteArray>(&read))
            payload = OriginsCacheFile::decode(*bytes);
        if (payload) {
            // A payload without recorded roots is filtered against an empty set.
            const QSet<QString> roots = payload->scannedRootPaths
                                            ? QSet<QString>(payload->scannedRootPaths->begin(), payload->scannedRootPaths->end())
                                            : QSet<QString>();
            payload->clusters = OriginsCacheFile::filtered(payload->clusters, roots);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, payload = std::move(payload), autoPrune] {
                if (!self) return;
                // A scan that published meanwhile holds newer state than the file.
                if (payload && !self->m_lastScanDate && !self->m_scanning) {
                    self->m_lastScanDate = payload->lastScanDate;
                    self->setClustersAndCount(payload->clusters);
                    // Missing roots become an empty set, which isCacheStale() counts as stale once
                    // any root is asked for. Missing folder dates become an empty map, and the
                    // last scan date then serves as the baseline.
                    const QStringList roots = payload->scannedRootPaths.value_or(QStringList());
                    self->m_scannedRootPaths = QSet<QString>(roots.begin(), roots.end());
                    self->m_folderModificationDates = payload->folderModificationDates.value_or(QHash<QString, double>());
                    Q_EMIT self->stateChanged();
                }
                Q_EMIT self->loaded();
                // Pruning comes after the takeover, since it checks the paths held in m_clusters
                // at that moment.
                if (autoPrune) self->pruneMissingFiles();
            },
            Qt::QueuedConnection);
    });
}

void OriginsStore::save()
{
    // Stopping the timer makes this save stand in for the debounced one. The pending state is read
    // first, because stop() would hide it.
    const bool wasPending = m_saveTimer.isActive();
    m_saveTimer.stop();
    if (wasPending) Q_EMIT stateChanged();
    const QString file = cacheFile();
    // Without a scan date there is no finished grouping to write, and saved() is not emitted.
    if (!m_lastScanDate || file.isEmpty()) return;
    // The payload is a copy taken now, so changes made while the write waits in the queue belong
    // to the next save.
    OriginsCachePayload payload;
    payload.lastScanDate = *m_lastScanDate;
    payload.scannedFilesCount = m_scannedFilesCount;
    payload.clusters = m_clusters;
    payload.scannedRootPaths = QStringList(m_scannedRootPaths.begin(), m_scannedRootPaths.end());
    payload.folderModificationDates = m_folderModificationDates;
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run(&m_saveQueue, [self, file, payload = std::move(payload)] {
        // Failures are left for the next save to mend; the state is unharmed.
        try {
            const QByteArray bytes = OriginsCacheFile::encode(payload);
            FileSystem::createPrivateFolder(QFileInfo(file).absolutePath());
            // Every path and where-from address of the user's files: owner only.
            writeReplacing(bytes, file, 0600);
        } catch (const std::exception&) {
        }
        // Emitted after a failed write as well, so it says that the attempt is over, not that the
        // file is new.
        QMetaObject::invokeMethod(self.data(), [self] { if (self) Q_EMIT self->saved(); }, Qt::QueuedConnection);
    });
}

void OriginsStore::scheduleDebouncedSave()
{
    // Starting a running timer restarts it, so a burst of changes leads to one write after the
    // last of them.
    m_saveTimer.start(saveDebounceMilliseconds);
    Q_EMIT stateChanged();
}

// Blocks until queued work is done. A save still waiting on the debounce timer is not in the queue
// yet; calling save() first puts it there.
void OriginsStore::waitForSaves() { m_saveQueue.waitForDone(); }

// Drops items whose files are gone. The disk checks run on a pool thread over copied paths, and
// pruned() reports the number removed, 0 included.
void OriginsStore::pruneMissingFiles()
{
    QStringList paths;
    for (const DiscoveredSourceCluster& cluster : m_clusters)
        for (const SourceFileItem& item : cluster.items) paths << item.path;
    const quint64 generation = m_generation;
    const QStringList mountRoots = m_env.mountRoots;
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, paths, generation, mountRoots] {
        QSet<QString> gone;
        for (const QString& path : paths) {
            struct stat status {};
            // lstat looks at the entry itself, so a symbolic link whose target is missing still
            // counts as present.
            if (::lstat(QFile::encodeName(path).constData(), &status) == 0) continue;
            // Files on an unplugged drive are absent for now, not deleted; without this test
            // unplugging it would empty their clusters.
            if (!OriginsScanner::isOnUnmountedVolume(path, mountRoots)) gone.insert(path);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, gone, generation] {
                if (!self) return;
                int removed = 0;
                // Clusters replaced meanwhile were checked against old files.
                if (generation == self->m_generation && !gone.isEmpty()) {
                    QList<DiscoveredSourceCluster> kept;
                    // Items are taken out within their clusters and only emptied clusters go; the
                    // rest is not grouped anew.
                    for (DiscoveredSourceCluster cluster : self->m_clusters) {
                        removed += int(cluster.items.removeIf([&](const SourceFileItem& item) { return gone.contains(item.path); }));
                        if (!cluster.items.isEmpty()) kept.append(cluster);
                    }
                    if (removed > 0) {
                        self->setClustersAndCount(kept);
                        self->bumpRevision();
                        self->scheduleDebouncedSave();
                    }
                }
                Q_EMIT self->pruned(removed);
            },
            Qt::QueuedConnection);
    });
}

// --- full scans

bool OriginsStore::isCacheStale(const QStringList& roots, double now, const QHash<QString, double>& currentRootDates) const
{
    // Without a scan date there is nothing to compare with, so this test must come before the uses
    // of *m_lastScanDate below.
    if (!m_lastScanDate) return true;
    if (m_hasDeferredChanges) return true;
    const QSet<QString> normalized = OriginsScanner::normalizedRootPaths(roots);
    if (!m_scannedRootPaths.isEmpty() && m_scannedRootPaths != normalized) return true;
    // A cache with no recorded roots cannot vouch for the folders asked for now.
    if (m_scannedRootPaths.isEmpty() && !normalized.isEmpty()) return true;
    for (const QString& folder : OriginsScanner::candidateFolders(roots)) {
        const QString standard = OriginsCacheFile::standardizedPath(folder);
        const auto current = currentRootDates.constFind(standard);
        // A folder without a current date could not be read, which is no sign of change; a hung or
        // unplugged root does not force a scan.
        if (current == currentRootDates.cend()) continue;
        // The folder's own recorded date is preferred, else the last scan date. With a recorded
        // 950, a current 960 is stale even if the scan ended at 1000; with no record, 960 is
        // compared with 1000 and is not.
        const double baseline = m_folderModificationDates.value(standard, *m_lastScanDate);
        if (*current > baseline) return true;
    }
    // A folder's date moves when its direct entries change, not for changes deeper down, so age
    // alone must also make the cache stale at some point.
    return now - *m_lastScanDate >= staleFallbackInterval;
}

// Asks for an automatic scan if one is due. The answer comes through refreshChecked(), at once or
// after the folder dates have been read.
void OriginsStore::refreshIfNeeded(const QStringList& roots, bool isPrivacyShieldActive)
{
    if (m_scanning || isHot(m_env.thermalState()) || m_env.lowPowerMode()) {
        Q_EMIT refreshChecked(false);
        return;
    }
    if (!m_lastScanDate) {
        // With no earlier scan the dates would not be looked at, so reading them is skipped.
        decideRefresh(roots, isPrivacyShieldActive, {});
        return;
    }
    // The roots' dates are read off the GUI thread: a root on a hung network
    // mount must not freeze the window.
    const QStringList folders = OriginsScanner::candidateFolders(roots);
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, roots, folders, isPrivacyShieldActive] {
        const QHash<QString, double> dates = OriginsScanner::snapshotFolderModificationDates(folders);
        QMetaObject::invokeMethod(
            self.data(), [self, roots, dates, isPrivacyShieldActive] {
                if (self) self->decideRefresh(roots, isPrivacyShieldActive, dates);
            },
            Qt::QueuedConnection);
    });
}

void OriginsStore::decideRefresh(const QStringList& roots, bool isPrivacyShieldActive, const QHash<QString, double>& rootDates)
{
    // Tested again because a scan may have started while the dates were being read.
    if (m_scanning) {
        Q_EMIT refreshChecked(false);
        return;
    }
    const double now = m_env.now();
    if (m_lastScanDate) {
        if (!isCacheStale(roots, now, rootDates)) {
            Q_EMIT refreshChecked(false);
            return;
        }
        // The cooldown holds back only repeats over the same roots; a changed choice of folders is
        // scanned without waiting.
        if (m_scannedRootPaths == OriginsScanner::normalizedRootPaths(roots) && m_lastAutoRefreshAttempt &&
            now - *m_lastAutoRefreshAttempt < autoRefreshCooldown) {
            Q_EMIT refreshChecked(false);
            return;
        }
    }
    // Noted before the scan starts, so an attempt that fails or is cancelled also counts towards
    // the cooldown.
    m_lastAutoRefreshAttempt = now;
    Q_EMIT stateChanged();
    startScan(roots, isPrivacyShieldActive, false);
    Q_EMIT refreshChecked(true);
}

void OriginsStore::startScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated)
{
    if (m_scanning) return;
    // Heat refuses scans the user asked for too. scanFinished() is still emitted, so a waiting
    // screen gets its end and the reason in m_scanErrors.
    if (isHot(m_env.thermalState())) {
        m_scanFailed = true;
        // Said in words, so the screen does not blame the folders' permissions.
        m_scanErrors = {thermalRefusalText()};
        setScanningFlag(false);
        Q_EMIT stateChanged();
        Q_EMIT scanFinished();
        return;
    }
    // Low power mode holds back automatic scans only, and does so without a signal.
    if (!userInitiated && m_env.lowPowerMode()) return;
    beginScan(roots, isPrivacyShieldActive, userInitiated);
}

void OriginsStore::beginScan(const QStringList& roots, bool isPrivacyShieldActive, bool userInitiated)
{
    // The full scan reads the folders afresh, so running, pending and queued deltas are dropped.
    // m_deltaRunning stays set until the cancelled worker's own callback clears it.
    if (m_scanToken) m_scanToken->cancelled = true;
    if (m_deltaToken) m_deltaToken->cancelled = true;
    m_deltaTimer.stop();
    m_pendingChangedPaths.clear();
    m_queuedDelta.reset();
    // Cleared at the start, not the end: a change that arrives during the scan sets it again and
    // so survives the scan's end.
    m_hasDeferredChanges = false;
    // A new id makes callbacks of earlier scans and deltas fail their check.
    m_activeScanID = QUuid::createUuid();
    m_scanFailed = false;
    m_scanErrors.clear();
    // Set before the index is asked, so a second startScan() is refused during that wait as well.
    setScanningFlag(true);
    Q_EMIT stateChanged();

    OriginsScanInput input;
    input.roots = roots;
    input.isPrivacyShieldActive = isPrivacyShieldActive;
    input.userInitiated = userInitiated;
    input.downloadFolder = m_env.downloadFolder;
    const QUuid scanID = m_activeScanID;
    if (!m_env.recentFiles) {
        runScanWorker(scanID, std::move(input));
        return;
    }
    QPointer<OriginsStore> self(this);
    auto answered = std::make_shared<AnsweredOnce>([self, scanID, input](QStringList paths) mutable {
        // A cancel or a newer scan during the wait has changed the id; the late answer must not
        // start a worker then.
        if (!self || self->m_activeScanID != scanID) return;
        input.recentIndexedPaths = std::move(paths);
        self->runScanWorker(scanID, std::move(input));
    });
    m_env.recentFiles(OriginsScanner::recentIndexedFileLimit,
                      [answered](QStringList paths) { (*answered)(std::move(paths)); });
}

void OriginsStore::runScanWorker(const QUuid& scanID, OriginsScanInput input)
{
    // Each run has its own token, so cancelling an old run cannot stop a new one.
    auto token = std::make_shared<Token>();
    m_scanToken = token;
    const OriginsScanHooks scanHooks = hooks();
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, scanID, input = std::move(input), token, scanHooks] {
        OriginsScanOutcome outcome = OriginsScanner::scan(input, token->cancelled, scanHooks);
        QMetaObject::invokeMethod(
            self.data(),
            [self, scanID, token, outcome = std::move(outcome)] {
                if (!self) return;
                // Cancelled or overtaken: whatever stopped it owns the state.
                if (token->cancelled.load() || self->m_activeScanID != scanID) return;
                self->publish(outcome);
                Q_EMIT self->scanFinished();
            },
            Qt::QueuedConnection);
    });
}

void OriginsStore::publish(const OriginsScanOutcome& outcome)
{
    // Errors, roots and folder dates are taken from each outcome that gets here, even an
    // incomplete one that leaves the grouping alone.
    m_scanErrors = outcome.errors;
    m_scannedRootPaths = outcome.scannedRoots;
    m_folderModificationDates = outcome.folderModDates;
    m_scanFailed = outcome.wasIncomplete;
    // A scan of unplugged folders that found nothing keeps the old grouping.
    if (!outcome.wasIncomplete || !outcome.clusters.isEmpty()) {
        // An incomplete scan that did find files is published too, with m_scanFailed still set.
        setClustersAndCount(outcome.clusters);
        m_lastScanDate = m_env.now();
        bumpRevision();
        save();
    }
    setScanningFlag(false);
    Q_EMIT stateChanged();
}

// Stops the scan and any delta read but keeps the grouping and the last scan date. The new id also
// drops an index answer still on its way, which no token covers.
void OriginsStore::cancelScan()
{
    m_activeScanID = QUuid::createUuid();
    if (m_scanToken) m_scanToken->cancelled = true;
    if (m_deltaToken) m_deltaToken->cancelled = true;
    m_deltaTimer.stop();
    const bool wasScanning = m_scanning;
    setScanningFlag(false);
    Q_EMIT stateChanged();
    // The cancelled worker's callback returns without a signal, so the end is announced here, and
    // only if a scan was under way.
    if (wasScanning) Q_EMIT scanFinished();
}

// --- incremental updates

void OriginsStore::enqueueChangedPaths(const QStringList& paths, bool isPrivacyShieldActive)
{
    QStringList kept;
    for (const QString& path : paths)
        if (!isTransientOrIgnoredPath(path)) kept << path;
    if (kept.isEmpty()) return;
    // Before a first scan there is no grouping to merge into, and during one the result would be
    // replaced, so the changes are only remembered.
    if (!m_lastScanDate || m_scanning) {
        markDeferredChanges();
        return;
    }
    // The sizes are added without regard to repeats: 3 pending and 2 new paths count as 5 even if
    // one is in both and the set would hold 4.
    if (m_pendingChangedPaths.size() + kept.size() <= maxDeltaBatchSize) {
        for (const QString& path : kept) m_pendingChangedPaths.insert(path);
        // The latest shield setting applies to the whole batch, earlier paths included.
        m_pendingShield = isPrivacyShieldActive;
        m_deltaTimer.start(deltaDebounceMilliseconds);
        Q_EMIT stateChanged();
        return;
    }
    // Too many at once: only a full scan takes these in.
    m_pendingChangedPaths.clear();
    m_deltaTimer.stop();
    // Set directly instead of through markDeferredChanges(), which stays silent if the flag was
    // already set; the emptied batch has to be announced in any case.
    m_hasDeferredChanges = true;
    Q_EMIT stateChanged();
}

void OriginsStore::applyChangedPaths(const QStringList& paths, bool isPrivacyShieldActive)
{
    QSet<QString> unique;
    for (const QString& path : paths)
        if (!path.isEmpty()) unique.insert(path);
    if (unique.isEmpty()) return;
    if (m_scanning || isHot(m_env.thermalState()) || m_env.lowPowerMode()) {
        markDeferredChanges();
        Q_EMIT deltaApplied();
        return;
    }
    if (m_deltaRunning) {
        // One read at a time: a batch that finished late could otherwise put
        // back a file deleted meanwhile, or an old size.
        if (!m_queuedDelta) m_queuedDelta = std::make_pair(QSet<QString>(), false);
        // Batches that arrive during a read merge into one follow-up batch. deltaApplied() for
        // them comes when that batch has run.
        m_queuedDelta->first.unite(unique);
        m_queuedDelta->second = isPrivacyShieldActive;
        return;
    }
    startDeltaWorker(QStringList(unique.begin(), unique.end()), isPrivacyShieldActive);
}

// Keeps just the parent folders that the last scan recorded a date for; the others play no part in
// isCacheStale().
QSet<QString> OriginsStore::trackedParents(const QStringList& paths) const
{
    QSet<QString> parents;
    if (m_folderModificationDates.isEmpty()) return parents;
    for (const QString& path : paths) {
        const QString parent = parentFolder(path);
        if (m_folderModificationDates.contains(parent)) parents.insert(parent);
    }
    return parents;
}

void OriginsStore::startDeltaWorker(const QStringList& paths, bool isPrivacyShieldActive)
{
    auto token = std::make_shared<Token>();
    m_deltaToken = token;
    m_deltaRunning = true;
    const QUuid scanID = m_activeScanID;
    const OriginsScanHooks deltaHooks = hooks();
    const QSet<QString> parents = trackedParents(paths);
    // The re-grouping runs here too, over a copy of the grouping; it is used
    // when the grouping is still the one copied, else merged again below.
    const QList<DiscoveredSourceCluster> snapshot = m_clusters;
    const quint64 generation = m_generation;
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, paths, isPrivacyShieldActive, token, deltaHooks, scanID, parents, snapshot, generation] {
        OriginsDeltaOutcome outcome = OriginsScanner::readChangedPaths(paths, isPrivacyShieldActive, token->cancelled, deltaHooks);
        auto merged = mergedClusters(snapshot, outcome);
        const QHash<QString, double> parentDates =
            OriginsScanner::snapshotFolderModificationDates(QStringList(parents.begin(), parents.end()));
        QMetaObject::invokeMethod(
            self.data(),
            [self, token, scanID, generation, outcome = std::move(outcome), merged = std::move(merged), parentDates]() mutable {
                if (!self) return;
                // Cleared even for a cancelled batch, and before the queued one is started, which
                // would otherwise only be queued again.
                self->m_deltaRunning = false;
                if (!token->cancelled.load() && !self->m_scanning && self->m_activeScanID == scanID) {
                    // A prune or removal replaced the grouping during the read, so the outcome is
                    // merged into the current one, this time on the GUI thread.
                    if (generation != self->m_generation) merged = mergedClusters(self->m_clusters, outcome);
                    self->applyMerged(std::move(merged), parentDates);
                }
                Q_EMIT self->deltaApplied();
                if (self->m_queuedDelta) {
                    // Copied out before the reset, which destroys the stored pair.
                    const auto next = *self->m_queuedDelta;
                    self->m_queuedDelta.reset();
                    self->applyChangedPaths(QStringList(next.first.begin(), next.first.end()), next.second);
                }
            },
            Qt::QueuedConnection);
    });
}

// Uses only its arguments, so it can run on the worker and on the GUI thread. It gives nothing
// back when the outcome changes no item, which spares a new revision and a save.
std::optional<QList<DiscoveredSourceCluster>> OriginsStore::mergedClusters(const QList<DiscoveredSourceCluster>& clusters,
                                                                         const OriginsDeltaOutcome& outcome)
{
    QHash<QString, SourceFileItem> byPath;
    QStringList order;
    for (const DiscoveredSourceCluster& cluster : clusters)
        for (const SourceFileItem& item : cluster.items) {
            // The order list keeps first positions, since a hash has no order of its own. With a,
            // b, c stored, b removed and d new, it reads a, b, c, d, and the final lookup skips b,
            // giving a, c, d.
            if (!byPath.contains(item.path)) order << item.path;
            byPath.insert(item.path, item);
        }
    bool changed = false;
    for (const QString& path : outcome.removed)
        if (byPath.remove(path) > 0) changed = true;
    for (const SourceFileItem& fresh : outcome.upserted) {
        const auto stored = byPath.constFind(fresh.path);
        // A file reported as changed but equal in size, date and provenance is no change.
        if (stored != byPath.cend() && stored->size == fresh.size && FileTime::same(stored->modified, fresh.modified) &&
            stored->source == fresh.source && stored->originDomain == fresh.originDomain &&
            stored->whereFromURL == fresh.whereFromURL)
            continue;
        if (stored == byPath.cend()) order << fresh.path;
        byPath.insert(fresh.path, fresh);
        changed = true;
    }
    if (!changed) return std::nullopt;
    QList<SourceFileItem> items;
    items.reserve(byPath.size());
    for (const QString& path : order)
        if (const auto it = byPath.constFind(path); it != byPath.cend()) items << *it;
    return reclustered(std::move(items));
}

void OriginsStore::applyMerged(std::optional<QList<DiscoveredSourceCluster>> merged, const QHash<QString, double>& parentDates)
{
    // Folder dates are taken over even when no item changed; otherwise a change that touched no
    // item would make the next check call the cache stale.
    applyParentDates(parentDates);
    if (!merged) return;
    setClustersAndCount(std::move(*merged));
    // save() writes nothing without a scan date, so a grouping that came from a delta alone gets
    // one here.
    if (!m_lastScanDate) m_lastScanDate = m_env.now();
    bumpRevision();
    scheduleDebouncedSave();
}

// Takes paths out at once, without looking at the disk, and returns how many items went. When none
// match, nothing is signalled or saved.
int OriginsStore::removePaths(const QStringList& paths)
{
    QSet<QString> gone;
    for (const QString& path : paths)
        if (!path.isEmpty()) gone.insert(path);
    if (gone.isEmpty() || m_clusters.isEmpty()) return 0;
    QList<SourceFileItem> items = allItems(m_clusters);
    const int removed = int(items.removeIf([&](const SourceFileItem& item) { return gone.contains(item.path); }));
    if (removed == 0) return 0;
    setClustersAndCount(reclustered(std::move(items)));
    bumpRevision();
    // Deleting a file moves its folder's date forward. Unless the recorded date follows,
    // isCacheStale() would ask for a full scan because of this removal.
    refreshTrackedParentFolderDates(QStringList(gone.begin(), gone.end()));
    scheduleDebouncedSave();
    return removed;
}

void OriginsStore::refreshTrackedParentFolderDates(const QStringList& paths)
{
    const QSet<QString> parents = trackedParents(paths);
    if (parents.isEmpty()) return;
    QPointer<OriginsStore> self(this);
    (void)QtConcurrent::run([self, parents] {
        const auto dates = OriginsScanner::snapshotFolderModificationDates(QStringList(parents.begin(), parents.end()));
        QMetaObject::invokeMethod(
            self.data(), [self, dates] { if (self) self->applyParentDates(dates); }, Qt::QueuedConnection);
    });
}

// Replaces recorded dates but adds no folders: a held 100 with 120 read becomes 120, and an
// unknown folder is passed over. No save is scheduled here; the dates are written with the next
// one.
void OriginsStore::applyParentDates(const QHash<QString, double>& dates)
{
    bool changed = false;
    for (auto it = dates.cbegin(); it != dates.cend(); ++it) {
        // Only folders the last scan took a date of are followed.
        const auto held = m_folderModificationDates.find(it.key());
        if (held == m_folderModificationDates.end() || *held == it.value()) continue;
        *held = it.value();
        changed = true;
    }
    if (changed) Q_EMIT stateChanged();
}

// Picks up to `limit` items to preview: images, videos and PDFs not marked as missing. An item
// without a path is classified by its name.
QStringList OriginsStore::previewURLs(const QList<SourceFileItem>& items, int limit)
{
    if (limit <= 0) return {};
    // Pointers avoid copying the items while sorting; they stay valid because `items` outlives the
    // call.
    std::vector<const SourceFileItem*> candidates;
    for (const SourceFileItem& item : items) {
        if (item.isMissing) continue;
        const FileKind kind = FileKinds::classify(item.path.isEmpty() ? item.name : item.path);
        if (kind == FileKind::image || kind == FileKind::video || kind == FileKind::pdf) candidates.push_back(&item);
    }
    // Newest first; equal dates keep the store's order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SourceFileItem* a, const SourceFileItem* b) { return a->modified > b->modified; });
    QStringList urls;
    for (const SourceFileItem* item : candidates) {
        // With limit 2 and dates 30, 50, 50, the two items dated 50 are returned in their given
        // order.
        if (urls.size() >= limit) break;
        urls << item->url;
    }
    return urls;
}
