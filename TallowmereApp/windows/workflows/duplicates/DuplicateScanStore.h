// The one shared model of the duplicate finder: the groups of the last
// scan, the copies the user keeps in each group, the signatures of the
// groups the user dismissed, the state of a running scan and the in-memory
// undo history. Its durable part lives in "duplicate_cache.json"
// (DuplicateCacheFile, owner-only), loaded when the store is made and written
// whole, on the serial queue "com.tallowmere.duplicates.save", after every
// change that matters; nothing is written before the first scan. A damaged
// file is reported in the log and kept beside as "duplicate_cache.json.damaged"
// before anything replaces it (when no copy can be made, the file is left
// alone and nothing is saved over it). Until the file is read, a scan waits:
// its result would otherwise replace the dismissals and keeper choices the
// file holds.
//
// Every property has its own change signal. A whole-value assignment emits
// only when the value really changes; the store's own in-place edits always
// emit. `revision` counts every emit, so a view can tell at a glance whether
// anything changed since it last looked. GUI thread only; the scan's matching
// and the existence checks run on worker threads over copies.
#pragma once

#include "cleanup/DuplicateGroup.h"
#include "cleanup/DuplicateScanner.h"
#include "workflows/duplicates/DuplicateUndoAction.h"
#include "components/PageUndoHistory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

class Calendar;
class Engine;
class PowerState;
class SerialQueue;

class DuplicateScanStore : public QObject {
    Q_OBJECT
public:
    using KeeperMap = std::map<QString, std::int64_t>;
    using MultiKeeperMap = std::map<QString, std::set<std::int64_t>>;
    using KeySet = std::set<QString>;

    // Where the scan gets the index's files: the engine's
    // allIndexedDuplicateItems, or a test's fake. `reply` may be called on
    // any thread; the store hops back to its own.
    enum class SourceFailure { indexUnavailable, queryFailed };
    using SourceResult = std::variant<std::vector<DuplicateItem>, SourceFailure>;
    using ItemSource = std::function<void(std::function<void(SourceResult)> reply)>;

    // What the index keeps of the look-alike scan's pictures, asked once from
    // the scan's worker thread (which it blocks); none: nothing is kept.
    using StoredPictures = std::function<std::map<std::int64_t, DuplicateScanner::StoredPicture>(
        const std::vector<DuplicateItem>& items, const std::atomic<bool>* cancelled)>;

    // The matching job's two scans (the core's scanner unless a test sets
    // its own); both run on a worker thread and may read files.
    struct Matcher {
        std::function<std::vector<DuplicateGroup>(const std::vector<DuplicateItem>&, const std::atomic<bool>*)> exact;
        std::function<std::vector<DuplicateGroup>(const std::vector<DuplicateItem>&, float,
                                                  const std::atomic<bool>*)> lookAlike;
    };

    struct Options {
        // The folder of the cache file; none: the default folder.
        std::optional<QString> directory;
        PowerState* power = nullptr;  // none: the process's
        std::function<double()> now;  // seconds since 1970; none: the clock
        Matcher matcher;
        // Existence of a path on disk; none: the file system.
        std::function<bool(const QString&)> exists;
        // The calendar of the freshness label; none: the user's.
        std::shared_ptr<const Calendar> calendar;
        // Read and decode the cache file on a worker thread (the shared
        // store: at 10,000 groups the load costs far more than a frame);
        // otherwise in the constructor.
        bool loadInBackground = false;
        // Where a damaged cache file is reported; none: the application log.
        std::function<void(const QString&)> log;
    };

    static DuplicateScanStore& shared();
    // The engine's allIndexedDuplicateItems as a source; the engine must
    // outlive the scans started with it.
    static ItemSource engineSource(Engine& engine);
    // The engine's storedPictures, waited for; the engine must outlive the
    // scans that use it.
    static StoredPictures engineStoredPictures(Engine& engine);
    // Where the default look-alike scan reads the index's prints and texts;
    // taken by each scan as it starts (store's thread).
    void setStoredPictures(StoredPictures stored) { m_storedPictures = std::move(stored); }
    DuplicateScanStore();
    explicit DuplicateScanStore(Options options, QObject* parent = nullptr);
    ~DuplicateScanStore() override;

    static constexpr const char* cacheFileName = "duplicate_cache.json";
    static inline const QStringList imageExtensions = {"jpg", "jpeg", "png", "heic", "webp"};
    static constexpr std::size_t lookAlikeInputCap = 200;
    static bool isImage(const DuplicateItem& item);

    // --- state
    const std::vector<DuplicateGroup>& duplicateGroups() const { return m_duplicateGroups; }
    std::optional<double> lastScanDate() const { return m_lastScanDate; }
    std::int64_t scannedFilesCount() const { return m_scannedFilesCount; }
    std::int64_t visualImageCount() const { return m_visualImageCount; }
    const KeeperMap& customKeepers() const { return m_customKeepers; }
    const MultiKeeperMap& multiKeepers() const { return m_multiKeepers; }
    const KeySet& ignoredGroupKeys() const { return m_ignoredGroupKeys; }
    bool isScanning() const { return m_isScanning; }
    const QString& scanProgressText() const { return m_scanProgressText; }
    bool scanFailed() const { return m_scanFailed; }
    const std::vector<DuplicateUndoAction>& undoStack() const { return m_undoStack; }
    const QString& cachePath() const { return m_cachePath; }
    std::uint64_t revision() const { return m_revision; }
    // The cache file has been read (or found missing or damaged); `loaded`
    // tells when.
    bool isLoaded() const { return m_loaded; }

    // Whole-value assignments (emit only on a change).
    void setDuplicateGroups(std::vector<DuplicateGroup> groups);
    // The cleaner's own edits of the undo history (always emit). The keeper
    // choices of the action's snapshot groups that it does not hold yet are
    // copied into it, so its undo can put them back.
    void pushUndoAction(DuplicateUndoAction action);
    // Removes the entry with `id`; false when it is not there.
    bool removeUndoAction(const QUuid& id);
    // The duplicate cleaner's page history: one entry for every action
    // pushed here, in the same order. It lives with the store, not with a
    // page, so a toast's Undo still works after the page was made anew; the
    // entry's undo is done by the page's model that `setUndoPerformer` named.
    PageUndoHistory& undoHistory() { return *m_undoHistory; }
    // The page entry of action `id`; 0 when it has none.
    quint64 undoEntryOf(const QUuid& id) const;
    // The model that undoes an action when its entry is undone, while it lives.
    void setUndoPerformer(QObject* owner, std::function<void(const QUuid&)> perform);
    // The cleaner's own edits of the keeper maps (always emit; no save).
    void eraseKeeperEntries(const QString& groupID);

    // --- keepers
    std::optional<DuplicateItem> activeKeeper(const DuplicateGroup& group) const;
    // The same keeper as a member of `group.files` (none: no files).
    const DuplicateItem* activeKeeperIn(const DuplicateGroup& group) const;
    // Every copy of a look-alike group nobody chose a keeper in: pictures
    // that only look alike are never marked for the Trash on the scan's
    // word alone (byte-identical copies are joined into exact groups).
    bool keepsEveryCopy(const DuplicateGroup& group) const;
    std::set<std::int64_t> keepers(const DuplicateGroup& group) const;
    std::vector<DuplicateItem> filesToTrash(const DuplicateGroup& group) const;
    std::int64_t reclaimable(const DuplicateGroup& group) const;
    // How many copies `filesToTrash` gives and their bytes, worked out
    // without building the lists (the derived queue asks this per group).
    struct TrashTotals {
        int count = 0;
        std::int64_t bytes = 0;
    };
    TrashTotals trashTotals(const DuplicateGroup& group) const;
    void setCustomKeeper(const QString& groupID, std::int64_t keeperID);
    bool toggleKeeper(std::int64_t itemID, const DuplicateGroup& group);
    void resetToBestSingleKeeper(const DuplicateGroup& group);
    // Many groups at once with one save (the bulk keeper actions): each
    // group's entries are cleared and, when `keeperID` gives one, set.
    void setSingleKeepers(const std::vector<std::pair<QString, std::optional<std::int64_t>>>& choices);

    // --- dismissals
    static QString signature(const DuplicateGroup& group);
    void resetIgnoredGroups();

    // "Checked just now", "Checked today, 3:45 PM", "Checked Dec 14, 2026".
    std::optional<QString> scanFreshnessLabel(double now) const;

    // Writes the cache in the background (nothing before the first scan).
    void save();
    // Waits until every save asked for so far has reached the disk (tests,
    // shut-down).
    void flushSaves();

    // --- scanning (DuplicateScanStoreScan.cpp)
    // Starts a scan unless one runs (or, for a scheduled one, unless on
    // mains power, at nominal heat and outside power saving); `done` runs
    // when it has finished, failed, been cancelled or not started. Asked
    // before the cache file is read, the scan starts once it is.
    void startScan(ItemSource source, bool isScheduled, std::function<void()> done = {});
    void cancelScan();
    // Drops files that no longer exist; `done` runs when it is over.
    void pruneMissingFilesOnDisk(std::function<void()> done = {});

    // --- records (DuplicateScanStoreRecords.cpp)
    void dismissGroup(const DuplicateGroup& group);
    void removeBatchFiles(const std::map<QString, std::set<std::int64_t>>& byGroupID);
    // `customKeepers` and `multiKeepers` (an undo action's) are put back for
    // the restored groups that have no choice of their own by then, as far
    // as their files came back.
    void applyRestoredSnapshots(const std::vector<DuplicateGroup>& snapshots,
                                const std::map<std::int64_t, QString>& restoredPathsByItemID,
                                const std::optional<QString>& clearedDismissedKey, bool verifyFilesOnDisk,
                                const KeeperMap& customKeepers = {}, const MultiKeeperMap& multiKeepers = {});

Q_SIGNALS:
    void duplicateGroupsChanged();
    void lastScanDateChanged();
    void scannedFilesCountChanged();
    void visualImageCountChanged();
    void customKeepersChanged();
    void multiKeepersChanged();
    void ignoredGroupKeysChanged();
    void isScanningChanged();
    void scanProgressTextChanged();
    void scanFailedChanged();
    void undoStackChanged();
    // After any of the above.
    void changed();
    // Once, when the cache file has been read.
    void loaded();

private:
    // Tells a scan's matching to stop (its result is dropped), and nothing
    // else: the application is quitting.
    void stopMatchingAtQuit();
    struct ScanRun;

    struct PendingStart {
        ItemSource source;
        bool isScheduled = false;
        std::function<void()> done;
    };

    void load();
    void apply(const struct DuplicateCachePayloadHolder& payload);
    void finishLoad(const struct DuplicateCacheRead& read);
    void log(const QString& line) const;
    void notify(void (DuplicateScanStore::*signal)());
    template <typename T>
    void assign(T& field, T value, void (DuplicateScanStore::*signal)()) {
        if (field == value) return;
        field = std::move(value);
        notify(signal);
    }
    void setScanning(bool scanning);
    void setProgressText(const QString& text);
    void setScanFailed(bool failed);
    void keepOnlyKeepersOf(const std::vector<DuplicateGroup>& groups);
    std::optional<DuplicateGroup> prunedGroup(const DuplicateGroup& group, std::vector<DuplicateItem> remaining);
    void finishScan(const std::shared_ptr<ScanRun>& run, std::vector<DuplicateGroup> groups);
    double now() const;
    bool exists(const QString& path) const;

    Options m_options;
    std::vector<DuplicateGroup> m_duplicateGroups;
    std::optional<double> m_lastScanDate;
    std::int64_t m_scannedFilesCount = 0;
    std::int64_t m_visualImageCount = 0;
    KeeperMap m_customKeepers;
    MultiKeeperMap m_multiKeepers;
    KeySet m_ignoredGroupKeys;
    StoredPictures m_storedPictures;
    bool m_isScanning = false;
    QString m_scanProgressText;
    bool m_scanFailed = false;
    std::vector<DuplicateUndoAction> m_undoStack;
    PageUndoHistory* m_undoHistory = new PageUndoHistory(this);
    std::map<QUuid, quint64> m_undoEntries;  // action id -> page entry
    QPointer<QObject> m_undoPerformerOwner;
    std::function<void(const QUuid&)> m_undoPerformer;
    QString m_cachePath;
    std::unique_ptr<SerialQueue> m_saveQueue;
    std::shared_ptr<ScanRun> m_scan;
    std::uint64_t m_revision = 0;
    bool m_loaded = false;
    // A damaged file that could not be copied aside: never saved over.
    bool m_cacheHeld = false;
    std::vector<PendingStart> m_pendingStarts;
};
