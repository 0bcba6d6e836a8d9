// The application's controller of the index. One instance, made by the
// application controller from the settings and kept for the whole run. It runs
// and supervises the indexing helper (`furrow index-service`), watches the
// chosen folders and code folders, holds the read-only searchers that answer
// queries, runs the query encoder, and publishes one EngineStatus to the main
// thread, at most once per 0.1 s and always the newest value.
//
// Controls never block their caller: they change the lock-guarded state at
// once and do the rest on the engine's six serial queues:
//   index        (niceness 5)  the helper: launch, commands, output, exits
//   search       (0)           main and code searchers with vectors
//   keyword      (0)           word-only searchers, recent files, segment text
//   maintenance  (5)           folder summaries, duplicate candidates
//   encoder      (0)           the query encoder
//   watch        (5)           folder events, debouncing, reconciliation
// Each field belongs to one queue or to the lock; answers of asynchronous calls
// are posted to the main thread and dropped when their ticket went stale.
//
// The code is split by responsibility: EngineCore.cpp (state, status, controls),
// EngineProcess.cpp (the helper process), EngineEvents.cpp (its events),
// EngineWatching.cpp (folder watching), EngineSearching.cpp (searcher slots,
// searches, index writes), EngineEncoder.cpp (query encoder),
// EngineMaintenance.cpp (maintenance queries, data reset), EngineSimilar.cpp
// (similar and recent files, segment text, folder summaries).
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/SerialQueue.h"
#include "engine/EngineSettings.h"
#include "engine/EngineStatus.h"
#include "engine/LineBuffer.h"
#include "engine/QueryVectorCache.h"
#include "engine/ResultTicket.h"
#include "index/IndexStore.h"
#include "cleanup/DuplicateItem.h"
#include "cleanup/DuplicateScanner.h"
#include "cleanup/StaleScreenshotItem.h"
#include "search/QueryFilters.h"
#include "search/SearchHit.h"

#include <QSet>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <variant>
#include <vector>

class EmbeddingWorker;
class FolderWatcher;
class IndexWriter;
class Searcher;
class SupervisedProcess;

class Engine final {
public:
    using StatusCallback = std::function<void(const EngineStatus&)>;

    enum class SearchFailure { indexUnavailable, queryFailed };
    using SearchResult = std::variant<std::vector<SearchHit>, SearchFailure>;

    struct QueryVector {
        std::vector<float> values;
        QString source;
        bool operator==(const QueryVector&) const = default;
    };

    struct RootSummary {
        QString path;
        bool missing = false;
        bool unreadable = false;
        IndexStore::RootCounts counts;
        bool operator==(const RootSummary&) const = default;
    };

    // Folder names whose changes never start a code sync.
    static const QSet<QString>& codeNoise();

    // Starts nothing: no process, watcher or searcher exists until start().
    Engine(EngineSettings settings, std::optional<QString> backfillBlocker, std::optional<double> heldUntil,
           StatusCallback onStatus, EngineHost host = {});
    // Stops the watchers and drains the queues; the helper is left to end when
    // its input closes.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- controls (EngineCore.cpp); any thread, never block
    void start();
    // The application is quitting: from now on an exit of the helper ends
    // it for good (it is not restarted, nor counted as a crash), whoever
    // ended it first. Any thread.
    void beginQuit();
    void setPaused(bool paused);
    void setHeldUntil(std::optional<double> until);
    void setBackfillBlocker(std::optional<QString> blocker);
    void modelArrived();
    void setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes);
    void setCodeFolders(const QStringList& roots, const QStringList& excluded);
    void rescan();
    void volumesChanged();
    void deleteFileFromIndex(const QString& path);
    void moveFileInIndex(const QString& from, const QString& to);
    struct BrowsingExclusions {
        QStringList folders;
        QSet<QString> extensions;
    };
    BrowsingExclusions browsingExclusions() const;
    // The folders of the code index, as last set.
    QStringList codeRoots() const;
    void setOnWatchedFilesChanged(std::function<void(const QStringList&)> listener);
    // (old path, new path) of files moved outside the application that a
    // sync found moved (the helper's "moved" events).
    using MovedPaths = std::vector<std::pair<QString, QString>>;
    // Called on the index queue with each batch, before the sync's counts.
    void setOnIndexMovedFiles(std::function<void(const MovedPaths&)> listener);

    // A copy of the status now (for tests and the status hook; the main
    // thread normally reads the posted copies).
    EngineStatus statusNow() const;

    // --- searches (EngineSearching.cpp); answers arrive on the main thread
    void searchResult(const QString& query, const std::optional<QueryVector>& vector, bool prefixLast,
                      const std::optional<QSet<FileKind>>& kinds, const std::optional<QueryFilters>& filters,
                      int limit, bool code, bool exact, ResultTicket ticket,
                      std::function<void(SearchResult)> reply);
    void prewarm();

    // --- query encoder (EngineEncoder.cpp)
    void embedAhead(const QString& text, bool code);
    void embedQuery(const QString& text, bool code, bool auxiliary, ResultTicket ticket,
                    std::function<void(std::optional<QueryVector>)> reply);
    void embedImage(const QString& path, ResultTicket ticket, std::function<void(std::optional<QueryVector>)> reply);
    void embedImageData(const QByteArray& data, ResultTicket ticket,
                        std::function<void(std::optional<QueryVector>)> reply);

    // --- maintenance (EngineMaintenance.cpp)
    void allIndexedDuplicateItems(std::function<void(std::variant<std::vector<DuplicateItem>, SearchFailure>)> reply);
    // What the index keeps of these pictures for the look-alike scan
    // (Searcher::storedPictures); nothing without an index or when it can't
    // be read. `reply` runs on the maintenance queue, not the main thread:
    // the scan that asks waits on its own background thread.
    void storedPictures(std::vector<DuplicateItem> items,
                        std::function<void(std::map<std::int64_t, DuplicateScanner::StoredPicture>)> reply);
    void staleScreenshots(double cutoffDate,
                          std::function<void(std::variant<std::vector<StaleScreenshotItem>, SearchFailure>)> reply);
    // Stops and closes everything; `done` runs on the main thread once the
    // reset status has been delivered to the status callback.
    void prepareForDataReset(std::function<void()> done);
    // A main index that SQLite finds damaged (the status says so with
    // `indexDamaged`) is set aside, never deleted: the database with its
    // journal and the caches derived from it take the name
    // "index.sqlite.damaged-<date>-<time>" (plus their own endings) in the
    // index folder, a new empty index takes its place and the helper reads
    // every chosen folder into it. `done` gets the name the damaged file
    // now has, or an error (nothing was moved); main thread.
    struct SetAside {
        QString keptAs;
        std::optional<QString> error;
    };
    void rebuildDamagedIndex(std::function<void(SetAside)> done);
    // Whether SQLite reports the index file at `path` as damaged (not a
    // database, or a malformed one); false for one that is only unreadable.
    static bool isDamagedIndexFile(const QString& path);
    // Removes the index's own files from `indexDirectory` (and nothing else);
    // call only after prepareForDataReset() finished. Returns the names that
    // could not be removed.
    static QStringList removeIndexFiles(const QString& indexDirectory);

    // --- similar and recent files, text, summaries (EngineSimilar.cpp)
    void recentFiles(const std::optional<QSet<FileKind>>& kinds, const std::optional<QString>& pathPrefix,
                     std::optional<double> since, std::optional<std::int64_t> minSize,
                     std::optional<std::int64_t> maxSize, int limit, int offset, ResultTicket ticket,
                     std::function<void(std::vector<SearchHit>)> reply);
    void textOfSegment(std::int64_t segment, bool code, std::function<void(std::optional<QString>)> reply);
    void rootSummaries(bool code, std::function<void(std::vector<RootSummary>)> reply);
    void vectorForSegment(std::int64_t segment, const QString& path, bool isCode,
                          std::function<void(std::optional<QueryVector>)> reply);
    void findSimilar(std::int64_t segment, const std::optional<QString>& path,
                     const std::optional<QueryVector>& vector, const std::optional<QSet<FileKind>>& kinds,
                     bool isCode, const std::optional<QueryFilters>& filters, int limit, double zGate,
                     bool allowOnDemandEmbed, ResultTicket ticket, std::function<void(std::vector<SearchHit>)> reply);

    // For tests: waits until every queue has run what was queued before.
    void drainForTesting();
    // Hands bytes to the helper-output reader as if the running helper had
    // written them (tests of the event handling).
    void feedHelperOutputForTesting(const QByteArray& bytes);
    // The helper's process id, when one runs (tests).
    std::optional<pid_t> helperPidForTesting();

private:
    // ----- core
    // Lets threads that outlive a call (process watchers, main-thread posts)
    // reach the engine only while it exists.
    struct Link {
        std::mutex lock;
        Engine* engine = nullptr;
    };
    enum class Queue { index, search, keyword, maintenance, encoder, watch };
    // Hands work to one of the queues; dropped once the engine is closing.
    SerialQueue::WorkItem dispatch(Queue queue, std::function<void()> work, double delaySeconds = 0);
    double now() const;
    void log(const QString& line) const;
    void update(const std::function<void(EngineStatus&)>& change);
    void postStatus();
    void apply(const IndexStore::Counts& counts);
    void applyCode(const IndexStore::Counts& counts);
    void postToMain(std::function<void()> work, double delaySeconds = 0) const;
    template <typename T>
    void answer(const ResultTicket& ticket, std::function<void(T)> reply, T value) const;
    void removeCodeIndexIfAsked();
    void onSuppression(const QStringList& paths, double deadline);
    // Watch queue: a file the application put into a chosen folder that the
    // index holds nothing of (moveFileInIndex moved no entry) loses its mark
    // and a sync reads it.
    void readArrivedFile(const QString& path);

    // ----- helper process (index queue)
    void startHelper();
    void stopHelper(double within);
    void send(const QString& command);
    void received(quint64 identity, const QByteArray& chunk);
    void helperExited(int status, quint64 identity);
    void requestSync();
    QStringList helperArguments(bool backfill, const QStringList& roots, const QStringList& excluded,
                                const QStringList& excludedTypes, const QStringList& codeRoots,
                                const QStringList& codeExcluded) const;

    // ----- events (index queue)
    void handle(const nlohmann::json& event);
    void handleCode(const nlohmann::json& event);
    void applyCounts(const nlohmann::json& event);
    void reportMoves(const nlohmann::json& event);
    void reportUpgrade(const nlohmann::json& event, bool code);

    // ----- watching (watch queue)
    void startWatching();
    void startWatchingCode();
    void foldersChanged(const QStringList& paths);
    void codeChanged(const QStringList& paths);
    void scheduleDeferredReconciliation(double deadline);

    // ----- searcher slots
    bool openSearcher();
    void openCodeSearcher();
    Searcher* ensureSearcherIfPresent();
    Searcher* ensureKeywordSearcherIfPresent();
    Searcher* ensureKeywordCodeSearcherIfPresent();
    Searcher* ensureMaintenanceSearcherIfPresent();
    IndexStore* ensureMaintenanceCodeStoreIfPresent();
    void refreshSearcher(bool force);
    void refreshCodeSearcher(bool force);
    SearchResult searchJob(const QString& query, const std::optional<QueryVector>& vector, bool prefixLast,
                           const std::optional<QSet<FileKind>>& kinds, const std::optional<QueryFilters>& filters,
                           int limit, bool exact, bool onKeywordQueue, const ResultTicket& ticket);
    SearchResult searchCodeJob(const QString& query, const std::optional<QueryVector>& vector, bool prefixLast,
                               const std::optional<QueryFilters>& filters, int limit, bool exact,
                               bool onKeywordQueue, const ResultTicket& ticket);
    void pruneMissingFiles(const QStringList& paths, bool isCode);
    IndexWriter& writer(bool code);

    // ----- encoder (encoder queue)
    EmbeddingWorker* runningEncoder(bool needsMedia);
    std::optional<QueryVector> vectorFor(const QString& text, bool code);
    void stopEncoder();
    void scheduleIdleExit();
    std::optional<QueryVector> imageVector(const QString& path, const QString& key);

    // ----- constants and settings
    const QString m_indexDirectory;
    const QString m_modelsDirectory;
    const double m_encoderIdleSeconds;
    const double m_codeQuietSeconds;
    const double m_codeLongestWait = 600;
    const QString m_helperExecutable;
    const bool m_builtInEmbedder;
    const QStringList m_developmentWords;
    const EngineHost m_host;
    const StatusCallback m_onStatus;
    std::shared_ptr<Link> m_link;

    // ----- the lock and what it guards
    mutable std::mutex m_lock;
    QStringList m_roots, m_excluded, m_excludedTypes, m_codeRoots, m_codeExcluded;
    bool m_paused = false;
    std::optional<double> m_heldUntil;
    std::optional<QString> m_backfillBlocker;
    std::function<void(const QStringList&)> m_onWatchedFilesChanged;
    std::function<void(const MovedPaths&)> m_onIndexMovedFiles;
    EngineStatus m_status;
    bool m_statusPostPending = false;
    std::optional<QString> m_newestTyped;

    // ----- index queue
    // Set once start() has opened the index: no helper runs before, whatever
    // control (folders, pause, power, hours) asks for one, so the helper and
    // the engine never create a new index's schema at the same time.
    bool m_indexOpened = false;
    std::shared_ptr<SupervisedProcess> m_helper;
    double m_helperStarted = 0;
    LineBuffer m_helperOutput;
    bool m_restartHelper = false;
    std::optional<quint64> m_stoppingHelperID;
    std::deque<double> m_watchdogStops;
    std::deque<double> m_crashStops;
    bool m_pruneWanted = false;
    std::optional<double> m_syncWantedAt;
    std::optional<double> m_indexingPassStarted;
    std::int64_t m_indexingPassDone = 0;
    bool m_deleteCodeIndex = false;

    // ----- watch queue
    std::unique_ptr<FolderWatcher> m_watcher;
    std::unique_ptr<FolderWatcher> m_codeWatcher;
    QStringList m_watchedRoots, m_watchedSkips;
    SerialQueue::WorkItem m_syncDebounce;
    std::optional<double> m_foldersChangedSince;
    QSet<QString> m_pendingWatchedPaths;
    SerialQueue::WorkItem m_deferredSyncWorkItem;
    bool m_deferredPending = false;
    double m_deferredSyncDeadline = 0;
    SerialQueue::WorkItem m_codeSyncDebounce;
    std::optional<double> m_codeChangedSince;
    ObserverToken m_suppressionObserver;

    // ----- searcher slots (each on its queue)
    std::unique_ptr<Searcher> m_searcher, m_codeSearcher;          // search
    std::unique_ptr<Searcher> m_keywordSearcher, m_keywordCodeSearcher;  // keyword
    std::unique_ptr<Searcher> m_maintenanceSearcher;                // maintenance
    std::shared_ptr<IndexStore> m_maintenanceCodeStore;             // maintenance
    std::unique_ptr<IndexWriter> m_writer, m_codeWriter;            // search
    bool m_warnedAboutSource = false;
    std::atomic<double> m_lastSearcherRefresh{0};
    std::atomic<double> m_lastCodeRefresh{0};

    // ----- encoder queue
    std::unique_ptr<EmbeddingWorker> m_encoder;
    std::atomic<bool> m_encoderFailed{false};
    std::atomic<bool> m_quitting{false};
    SerialQueue::WorkItem m_encoderIdleExit;
    QueryVectorCache m_vectorCache;

    // ----- the queues; dispatch() reads them under a shared hold of
    // m_queuesLock, the destructor closes them under an exclusive one
    mutable std::shared_mutex m_queuesLock;
    bool m_closing = false;
    std::unique_ptr<SerialQueue> m_indexQueue, m_searchQueue, m_keywordQueue, m_maintenanceQueue, m_encoderQueue,
        m_watchQueue;
};
