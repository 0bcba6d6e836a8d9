// Engine: state, queues, the coalesced status post and the public controls.
// Controls run on the caller's thread (usually the main thread) and only take
// the lock for short assignments; everything else is dispatched to a queue.
#include "engine/Engine.h"

#include "Platform/AppPaths.h"
#include "engine/FolderWatcher.h"
#include "engine/IndexWriter.h"
#include "engine/SupervisedProcess.h"
#include "index/SafeSpecManager.h"
#include "search/Searcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTimer>
#include <future>

namespace {

// Builds one log fragment such as ["~/src", "/data"], with each path quoted so that spaces and
// commas inside a path stay readable. The home test needs the exact folder or the folder plus a
// slash: with home "/home/me", "/home/me/src" becomes "~/src", but "/home/me2" stays whole. An
// empty home turns the shortening off, and an empty list gives "[]".
QString pathList(const QStringList& paths, bool abbreviate) {
    QStringList quoted;
    const QString home = AppPaths::home();
    for (QString path : paths) {
        if (abbreviate && !home.isEmpty() && (path == home || path.startsWith(home + QLatin1Char('/'))))
            path = QLatin1Char('~') + path.mid(home.size());
        quoted << QLatin1Char('"') + path + QLatin1Char('"');
    }
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

// Built on the first call and then shared by reference, so callers must not expect a fresh copy.
// QSet lookups are case-sensitive, which is why "build" and "Build", or "vendor" and "Vendor", are
// both listed; a new name needs an entry for each spelling that should match.
const QSet<QString>& Engine::codeNoise() {
    static const QSet<QString> names{
        QStringLiteral("node_modules"), QStringLiteral("bower_components"), QStringLiteral("venv"),
        QStringLiteral("site-packages"), QStringLiteral("__pycache__"), QStringLiteral("DerivedData"),
        QStringLiteral("Pods"), QStringLiteral("Carthage"), QStringLiteral("vendor"), QStringLiteral("Vendor"),
        QStringLiteral("third_party"), QStringLiteral("build"), QStringLiteral("Build"), QStringLiteral("dist"),
        QStringLiteral("out"), QStringLiteral("target"), QStringLiteral("obj"), QStringLiteral("coverage"),
        QStringLiteral("wandb"), QStringLiteral("mlruns"), QStringLiteral("lightning_logs")};
    return names;
}

// Only prepares state and queues; opening the index, starting the helper and watching folders wait
// for start(). The two durations are clamped here, so later code can rely on at least 1 s of
// encoder idle time and a quiet time that is not negative: a setting of 0.2 idle seconds becomes
// 1.
Engine::Engine(EngineSettings settings, std::optional<QString> backfillBlocker, std::optional<double> heldUntil,
               StatusCallback onStatus, EngineHost host)
    : m_indexDirectory(settings.indexDirectory),
      m_modelsDirectory(settings.modelsDirectory),
      m_encoderIdleSeconds(std::max(1.0, settings.encoderIdleSeconds)),
      m_codeQuietSeconds(std::max(0.0, settings.codeQuietSeconds)),
      m_helperExecutable(settings.helperExecutable),
      m_builtInEmbedder(settings.builtInEmbedder),
      m_developmentWords(settings.developmentWords),
      m_host(std::move(host)),
      m_onStatus(std::move(onStatus)),
      m_link(std::make_shared<Link>()) {
    // The link is shared with closures that may outlive the engine. They reach it through this
    // pointer, under the link's lock, and the destructor sets it to null.
    m_link->engine = this;
    m_indexQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.index"), 5);
    m_searchQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.search"), 0);
    m_keywordQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.keyword"), 0);
    m_maintenanceQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.maintenance"), 5);
    m_encoderQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.encoder"), 0);
    m_watchQueue = std::make_unique<SerialQueue>(QStringLiteral("Tallowmere.watch"), 5);

    m_roots = settings.roots;
    m_excluded = settings.excludedFolders;
    m_excludedTypes = settings.excludedTypes;
    m_codeRoots = settings.codeRoots;
    m_codeExcluded = settings.codeExcluded;
    // With no folders chosen at launch nothing is pruned. setFolders and setCodeFolders set the
    // flag whatever their lists hold, because there an empty list is a deliberate change.
    m_pruneWanted = !settings.roots.isEmpty();
    m_backfillBlocker = std::move(backfillBlocker);
    m_heldUntil = heldUntil;
    // Written straight into the status rather than through update(), so construction posts nothing
    // to the main thread; statusNow() already gives these values.
    m_status.waitingFor = m_backfillBlocker;
    m_status.heldUntil = m_heldUntil;

    // Paths the application itself writes: once their suppression ends inside
    // a watched folder, the index is reconciled.
    m_suppressionObserver = NotificationCenter::defaultCenter().addObserver(
        SafeSpecManager::safeSpecDidSuppressPaths,
        [link = m_link](const QString&, const NotificationCenter::Payload& payload) {
            const QVariant paths = payload.value(SafeSpecManager::suppressedPathsUserInfoKey);
            const QVariant deadline = payload.value(SafeSpecManager::suppressionDeadlineUserInfoKey);
            // A payload without a string list or a deadline that reads as a number is ignored,
            // since a reconcile needs both the paths and the time their suppression ends.
            if (paths.typeId() != QMetaType::QStringList || !deadline.isValid()) return;
            bool ok = false;
            const double when = deadline.toDouble(&ok);
            if (!ok) return;
            // The lock stays held for the whole of onSuppression(), so the destructor, which needs
            // it to clear the pointer, waits until a running call has returned.
            std::lock_guard guard(link->lock);
            if (Engine* engine = link->engine) engine->onSuppression(paths.toStringList(), when);
        });
}

// The order matters. Outside callers are cut off first, then new dispatches are refused, then the
// queues go, and only then the objects that queued work uses. Moving the watchers or the helper's
// input ahead of the queues would let work that is still finishing meet them half gone.
Engine::~Engine() {
    m_suppressionObserver.reset();
    {
        std::lock_guard guard(m_link->lock);
        // Answers and status posts already waiting on the main thread find null here and return
        // without calling back.
        m_link->engine = nullptr;
    }
    {
        // Taking the lock exclusively waits for any dispatch() still inside its shared section, so
        // none can be holding a queue pointer once m_closing is set. The lock is released before
        // the queues are reset, because work finishing there may call dispatch() itself and would
        // otherwise block.
        std::unique_lock guard(m_queuesLock);
        m_closing = true;
    }
    // Due work still runs; delayed work (debounces, idle exits) is dropped.
    m_watchQueue.reset();
    m_indexQueue.reset();
    m_encoderQueue.reset();
    m_searchQueue.reset();
    m_keywordQueue.reset();
    m_maintenanceQueue.reset();
    m_watcher.reset();
    m_codeWatcher.reset();
    // The helper is not stopped: it ends when its input closes.
    if (m_helper) m_helper->closeInput();
}

// Looks the queue up and hands over the work under one shared lock, so the destructor can't reset
// the queue in between. Many threads can dispatch at once. During shutdown the work is dropped and
// an empty item returned, so callers can't count on their closure running. A delay of 0 or less
// means a plain async.
SerialQueue::WorkItem Engine::dispatch(Queue queue, std::function<void()> work, double delaySeconds) {
    std::shared_lock guard(m_queuesLock);
    if (m_closing) return {};
    SerialQueue* target = nullptr;
    switch (queue) {
    case Queue::index: target = m_indexQueue.get(); break;
    case Queue::search: target = m_searchQueue.get(); break;
    case Queue::keyword: target = m_keywordQueue.get(); break;
    case Queue::maintenance: target = m_maintenanceQueue.get(); break;
    case Queue::encoder: target = m_encoderQueue.get(); break;
    case Queue::watch: target = m_watchQueue.get(); break;
    }
    if (!target) return {};
    return delaySeconds > 0 ? target->asyncAfter(delaySeconds, std::move(work)) : target->async(std::move(work));
}

// Seconds since the epoch with milliseconds as the fraction, unless the host supplies a clock. The
// sync event's "started" time is compared with values from here, so a host clock must use the same
// scale as the helper.
double Engine::now() const {
    if (m_host.now) return m_host.now();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

void Engine::log(const QString& line) const {
    if (m_host.log) m_host.log(line);
    else qInfo().noquote() << line;
}

// Runs work on the application object's thread, from whichever thread calls. Without an
// application object the work is dropped.
void Engine::postToMain(std::function<void()> work, double delaySeconds) const {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [work = std::move(work), delaySeconds] {
            // The timer is started inside the queued call because QTimer::singleShot belongs to
            // the thread that starts it and needs that thread's event loop; the engine's queue
            // threads are not where it should fire. A delay of 0.1 becomes 100 ms, counted from
            // when the main thread gets here.
            if (delaySeconds > 0) QTimer::singleShot(int(delaySeconds * 1000), QCoreApplication::instance(), work);
            else work();
        },
        Qt::QueuedConnection);
}

// Delivers a result on the main thread. Whether it is still wanted is decided there, just before
// the reply, and not when it is posted: a ticket that goes stale while the post waits suppresses
// the reply. A caller may therefore never hear back. The link's lock is released before reply
// runs, so a slow reply doesn't hold it.
template <typename T>
void Engine::answer(const ResultTicket& ticket, std::function<void(T)> reply, T value) const {
    if (!reply) return;
    postToMain([link = m_link, ticket, reply = std::move(reply), value = std::move(value)]() mutable {
        {
            std::lock_guard guard(link->lock);
            if (!link->engine) return;
        }
        if (ticket.isStale()) return;
        reply(std::move(value));
    });
}

// Instantiations used by the other engine files.
template void Engine::answer(const ResultTicket&, std::function<void(Engine::SearchResult)>, Engine::SearchResult) const;
// The template's body is in this source file, so another file can only link against the types
// listed here. A new result type answered from elsewhere needs its own line.
template void Engine::answer(const ResultTicket&, std::function<void(std::optional<Engine::QueryVector>)>,
                             std::optional<Engine::QueryVector>) const;
template void Engine::answer(const ResultTicket&, std::function<void(std::vector<SearchHit>)>,
                             std::vector<SearchHit>) const;
template void Engine::answer(const ResultTicket&, std::function<void(std::optional<QString>)>,
                             std::optional<QString>) const;
template void Engine::answer(const ResultTicket&, std::function<void(std::vector<Engine::RootSummary>)>,
                             std::vector<Engine::RootSummary>) const;
template void Engine::answer(const ResultTicket&,
                             std::function<void(std::variant<std::vector<DuplicateItem>, Engine::SearchFailure>)>,
                             std::variant<std::vector<DuplicateItem>, Engine::SearchFailure>) const;
template void Engine::answer(
    const ResultTicket&, std::function<void(std::variant<std::vector<StaleScreenshotItem>, Engine::SearchFailure>)>,
    std::variant<std::vector<StaleScreenshotItem>, Engine::SearchFailure>) const;

// Every status change: applied under the lock, then at most one post per
// 0.1 s carries the newest value to the main thread.
void Engine::update(const std::function<void(EngineStatus&)>& change) {
    bool pending = false;
    {
        std::lock_guard guard(m_lock);
        change(m_status);
        // Only the call that turns the flag from false to true posts. With three updates inside
        // 0.1 s, the first posts, the other two just alter m_status, and the one callback sees the
        // result of all three.
        pending = std::exchange(m_statusPostPending, true);
    }
    if (!pending) postStatus();
}

void Engine::postStatus() {
    postToMain(
        [link = m_link] {
            Engine* engine = nullptr;
            EngineStatus copy;
            {
                std::lock_guard guard(link->lock);
                engine = link->engine;
                if (!engine) return;
                std::lock_guard statusGuard(engine->m_lock);
                // Clearing the flag and copying the status share one locked section. A change made
                // before it is in the copy; a change made after it finds the flag false and posts
                // again. Splitting the two could leave the last change unreported.
                engine->m_statusPostPending = false;
                copy = engine->m_status;
            }
            // Called with both locks released, so the callback may use statusNow() or the
            // controls, which take m_lock.
            if (engine->m_onStatus) engine->m_onStatus(copy);
        },
        0.1);
}

EngineStatus Engine::statusNow() const {
    std::lock_guard guard(m_lock);
    return m_status;
}

// Sums the store's counts over all kinds. Files in state "partial" count as searchable along with
// "done". With 5 done, 2 partial, 3 pending and 1 failed, files is 11 and searchable is 7. A state
// not named here still adds to files, so the groups need not sum to the total.
void Engine::apply(const IndexStore::Counts& counts) {
    std::int64_t files = 0, searchable = 0, pending = 0, failed = 0, skipped = 0;
    for (const auto& [kind, states] : counts.byKindAndState)
        for (const auto& [state, n] : states) {
            files += n;
            if (state == QLatin1String("done") || state == QLatin1String("partial")) searchable += n;
            if (state == QLatin1String("pending")) pending += n;
            if (state == QLatin1String("failed")) failed += n;
            if (state == QLatin1String("skipped")) skipped += n;
        }
    update([&](EngineStatus& s) {
        s.files = files;
        s.searchable = searchable;
        s.pending = pending;
        s.failed = failed;
        s.skipped = skipped;
        s.unfinished = counts.unfinished;
        s.vectors = counts.vectors;
    });
}

// Same sums for the code index, written only to the status's code group so that the main index's
// figures stay as they are. Failed and skipped files are counted in files but not shown
// separately.
void Engine::applyCode(const IndexStore::Counts& counts) {
    std::int64_t files = 0, searchable = 0, pending = 0;
    for (const auto& [kind, states] : counts.byKindAndState)
        for (const auto& [state, n] : states) {
            files += n;
            if (state == QLatin1String("done") || state == QLatin1String("partial")) searchable += n;
            if (state == QLatin1String("pending")) pending += n;
        }
    update([&](EngineStatus& s) {
        s.code.files = files;
        s.code.searchable = searchable;
        s.code.pending = pending;
        s.code.vectors = counts.vectors;
    });
}

// --- controls

void Engine::start() {
    dispatch(Queue::search, [this] {
        if (openSearcher()) {
            dispatch(Queue::index, [this] {
                m_indexOpened = true;
                startHelper();
            });
        } else {
            // The file is examined only after opening has failed. The activity's text is the same
            // either way; indexDamaged is what tells a damaged file from other causes.
            const bool damaged = isDamagedIndexFile(m_indexDirectory + QLatin1Char('/') + IndexStore::mainFile);
            update([damaged](EngineStatus& s) {
                s.activity = EngineStatus::Activity::failed(QStringLiteral("Can't open the index"));
                s.indexDamaged = damaged;
            });
        }
    });
    dispatch(Queue::watch, [this] {
        startWatching();
        startWatchingCode();
    });
}

// The flag is set in its own scope because update() takes m_lock again. It is in place before the
// index queue's work runs, so code there that reads m_paused already sees the new value.
void Engine::setPaused(bool paused) {
    {
        std::lock_guard guard(m_lock);
        m_paused = paused;
    }
    update([paused](EngineStatus& s) { s.paused = paused; });
    log(paused ? QStringLiteral("indexing paused") : QStringLiteral("indexing resumed"));
    dispatch(Queue::index, [this, paused] {
        if (paused) {
            // Any restart asked for earlier is withdrawn first, so that stopping the helper for a
            // pause isn't followed by a start left over from, say, a folder change.
            m_restartHelper = false;
            stopHelper(m_host.helperStopGrace);
        } else if (!m_helper) {
            startHelper();
        } else {
            // Resumed while a helper object still exists, possibly one that the pause is stopping.
            // The restart and the time of the wanted sync are noted, and a sync event that started
            // at or after that time clears the wish.
            m_restartHelper = true;
            m_syncWantedAt = now();
        }
    });
}

void Engine::setHeldUntil(std::optional<double> until) {
    {
        std::lock_guard guard(m_lock);
        m_heldUntil = until;
    }
    update([until](EngineStatus& s) { s.heldUntil = until; });
    dispatch(Queue::index, [this, until] {
        if (!until) startHelper();
        else if (m_helper) stopHelper(m_host.helperStopGrace);
    });
}

// The reason's text is only for the status; the helper is told just on or off. With no helper
// running, a blocker needs no message, while its removal tries to start one.
void Engine::setBackfillBlocker(std::optional<QString> blocker) {
    {
        std::lock_guard guard(m_lock);
        m_backfillBlocker = blocker;
    }
    update([blocker](EngineStatus& s) { s.waitingFor = blocker; });
    const bool blocked = blocker.has_value();
    dispatch(Queue::index, [this, blocked] {
        if (m_helper) send(blocked ? QStringLiteral("backfill off") : QStringLiteral("backfill on"));
        else if (!blocked) startHelper();
    });
}

// Clears what the missing model left behind: the waiting flag set by a "waiting" event, and the
// encoder's failure latch, which otherwise makes runningEncoder() refuse at once. The latch
// belongs to the encoder queue, so it is reset there.
void Engine::modelArrived() {
    update([](EngineStatus& s) { s.waitingForModel = false; });
    dispatch(Queue::encoder, [this] { m_encoderFailed = false; });
    dispatch(Queue::index, [this] { requestSync(); });
}

void Engine::setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes) {
    {
        std::lock_guard guard(m_lock);
        m_roots = roots;
        m_excluded = excluded;
        m_excludedTypes = excludedTypes;
    }
    // Paths are logged in full here, while setCodeFolders shortens the home folder. Excluded types
    // such as log and tmp come out as "skipping .log, .tmp".
    QString line = QStringLiteral("folders: ") + pathList(roots, false);
    if (!excluded.isEmpty()) line += QStringLiteral(" minus ") + pathList(excluded, false);
    if (!excludedTypes.isEmpty())
        line += QStringLiteral(" \u00b7 skipping .") + excludedTypes.join(QStringLiteral(", ."));
    log(line);
    const bool empty = roots.isEmpty();
    // The missing and unreadable lists describe the old folders, so they are emptied until a
    // "missing" event reports on the new ones. With no folders left, the activity is set to idle
    // here.
    update([empty](EngineStatus& s) {
        s.missingRoots.clear();
        s.unreadableRoots.clear();
        if (empty) s.activity = EngineStatus::Activity::idle();
    });
    dispatch(Queue::watch, [this] { startWatching(); });
    dispatch(Queue::index, [this] {
        // A running helper is stopped and marked for restart rather than told of the new folders.
        // Pruning is requested in both cases, so files under folders no longer chosen can leave
        // the index.
        m_pruneWanted = true;
        if (!m_helper) {
            startHelper();
        } else {
            m_restartHelper = true;
            stopHelper(m_host.helperStopGrace);
        }
    });
}

void Engine::setCodeFolders(const QStringList& roots, const QStringList& excluded) {
    bool hadRoots = false;
    {
        std::lock_guard guard(m_lock);
        // Read before the new list replaces the old one. It separates turning code search off from
        // setting an empty list when it was already empty; only the former asks for the code index
        // to be deleted.
        hadRoots = !m_codeRoots.isEmpty();
        m_codeRoots = roots;
        m_codeExcluded = excluded;
    }
    QString line = QStringLiteral("code folders: ") + pathList(roots, true);
    if (!excluded.isEmpty()) line += QStringLiteral(" minus ") + pathList(excluded, true);
    log(line);
    const bool empty = roots.isEmpty();
    if (empty) update([](EngineStatus& s) { s.code = EngineStatus::Code(); });
    dispatch(Queue::watch, [this] { startWatchingCode(); });
    // Each queue drops its own code slots after the work already on it.
    dispatch(Queue::search, [this, empty, hadRoots] {
        if (empty) {
            m_codeSearcher.reset();
            m_codeWriter.reset();
        } else if (!m_codeSearcher) {
            openCodeSearcher();
        }
        // The dispatches are nested, not issued side by side, so the index queue's step can't run
        // before the search, keyword and maintenance queues have let go of their code searchers,
        // writer and store. Side by side, the file could be deleted while one of them still had it
        // open.
        dispatch(Queue::keyword, [this, empty, hadRoots] {
            if (empty) m_keywordCodeSearcher.reset();
            dispatch(Queue::maintenance, [this, empty, hadRoots] {
                if (empty) m_maintenanceCodeStore.reset();
                dispatch(Queue::index, [this, empty, hadRoots] {
                    m_pruneWanted = true;
                    // Choosing folders again cancels a deletion still waiting for the helper to
                    // exit. Turn code search off and on again quickly, and the existing code index
                    // is kept.
                    if (!empty) m_deleteCodeIndex = false;
                    else if (hadRoots) m_deleteCodeIndex = true;
                    // With a helper running, deletion has to wait for its exit, so only the
                    // restart is arranged here. Without one, the old index is removed before
                    // startHelper() can launch a process that opens it.
                    if (m_helper) {
                        m_restartHelper = true;
                        stopHelper(m_host.helperStopGrace);
                    } else {
                        removeCodeIndexIfAsked();
                        startHelper();
                    }
                });
            });
        });
    });
}

void Engine::rescan() {
    dispatch(Queue::index, [this] {
        bool canRun = false;
        bool code = false;
        {
            std::lock_guard guard(m_lock);
            // Paused, held or without folders, no sync is expected, and a "syncing" activity would
            // have no sync event to end it. The sync is requested regardless.
            canRun = !m_paused && !m_heldUntil && (!m_roots.isEmpty() || !m_codeRoots.isEmpty());
            code = !m_codeRoots.isEmpty();
        }
        if (canRun)
            update([](EngineStatus& s) {
                // Only idle gives way to syncing, so a rescan doesn't hide a failure or the
                // progress of a pass under way.
                if (s.activity.is(EngineStatus::Activity::Case::idle)) s.activity = EngineStatus::Activity::syncing();
            });
        requestSync();
        if (code && m_helper) send(QStringLiteral("sync code"));
    });
}

void Engine::volumesChanged() {
    dispatch(Queue::watch, [this] {
        startWatching();
        startWatchingCode();
    });
    dispatch(Queue::index, [this] {
        requestSync();
        bool code = false;
        {
            std::lock_guard guard(m_lock);
            code = !m_codeRoots.isEmpty();
        }
        if (code) send(QStringLiteral("sync code"));
    });
}

Engine::BrowsingExclusions Engine::browsingExclusions() const {
    std::lock_guard guard(m_lock);
    BrowsingExclusions exclusions;
    exclusions.folders = m_excluded;
    // Types are lowercased as they are copied, so "JPG" is stored as "jpg"; callers should look up
    // a lowercased extension.
    for (const QString& type : m_excludedTypes) exclusions.extensions.insert(type.toLower());
    return exclusions;
}

QStringList Engine::codeRoots() const {
    std::lock_guard guard(m_lock);
    return m_codeRoots;
}

void Engine::setOnWatchedFilesChanged(std::function<void(const QStringList&)> listener) {
    std::lock_guard guard(m_lock);
    m_onWatchedFilesChanged = std::move(listener);
}

// Replaces any earlier listener. reportMoves() calls it on the index queue, not the main thread,
// so a listener that touches the interface has to hand the work over itself.
void Engine::setOnIndexMovedFiles(std::function<void(const MovedPaths&)> listener) {
    std::lock_guard guard(m_lock);
    m_onIndexMovedFiles = std::move(listener);
}

// On the index queue, after every helper exit and before a start.
void Engine::removeCodeIndexIfAsked() {
    // Does nothing while a helper exists, since it may have the file open; the request then stays
    // set for the call after its exit.
    if (!m_deleteCodeIndex || m_helper) return;
    m_deleteCodeIndex = false;
    const QString base = m_indexDirectory + QLatin1Char('/') + IndexStore::codeFile;
    // The write-ahead log and shared-memory files go with the database, because SQLite would
    // otherwise find them beside a new file of the same name. Files that don't exist are passed
    // over, as the result of remove is not used.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(base + suffix);
    log(QStringLiteral("code search off: the code index was deleted"));
}

void Engine::drainForTesting() {
    // Twice over, since work on one queue hands on to others.
    for (int round = 0; round < 3; ++round)
        for (Queue queue : {Queue::watch, Queue::index, Queue::encoder, Queue::search, Queue::keyword, Queue::maintenance}) {
            std::promise<void> done;
            auto future = done.get_future();
            {
                std::shared_lock guard(m_queuesLock);
                if (m_closing) return;
            }
            dispatch(queue, [&done] { done.set_value(); });
            future.wait();
        }
}
