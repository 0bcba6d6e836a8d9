// Engine: folder watching. The chosen folders and the code folders each have
// one watcher; changes are filtered down to paths the crawl would visit,
// debounced, and turned into one "sync" (or "sync code") for the helper.
// Every field here belongs to the watch queue.
#include "engine/Engine.h"

#include "Platform/AppPaths.h"
#include "engine/FolderWatcher.h"
#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "index/SafeSpecManager.h"
#include "Platform/PathText.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Turns folder events into sync requests. The start methods copy the folder lists under the
// engine's lock and create watchers whose batches arrive on the watch queue. A batch that survives
// filtering restarts a debounce timer, which fires on the watch queue and hands the sync over to
// the index queue. Paths held back by a suppression take a separate timer that waits for the
// suppression to end.
QStringList existingFolders(const QStringList& folders) {
    QStringList kept;
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir()) kept << folder;
    return kept;
}

using PathText::lastComponent;

} // namespace

void Engine::startWatching() {
    // The old watcher goes first, so no two sets of folders are watched at once, and none is left
    // when the new list turns out empty.
    m_watcher.reset();
    QStringList roots, excluded;
    {
        // The lists are copied so that the lock is not held during the disk checks and the
        // watcher's creation below.
        std::lock_guard guard(m_lock);
        roots = m_roots;
        excluded = m_excluded;
    }
    const QStringList kept = existingFolders(roots);
    // Both lists are replaced before the early return, so later filtering never goes on with the
    // previous folders.
    m_watchedRoots = FolderSelection::spellings(kept);
    m_watchedSkips = FolderSelection::spellings(excluded);
    if (kept.isEmpty()) return;
    auto post = [this](std::function<void()> work) { dispatch(Queue::watch, std::move(work)); };
    m_watcher = FolderWatcher::create(
        kept, m_host.foldersLatency, post, [this](const QStringList& paths) { foldersChanged(paths); },
        [this] {
            log(QStringLiteral("watch: FSEvents requested folder rescan"));
            // A rescan names no usable set of changed paths, so it skips the filter and the
            // debounce and asks for a sync directly.
            dispatch(Queue::index, [this] { requestSync(); });
        });
    log(m_watcher ? QStringLiteral("watch: %1 folders").arg(kept.size()) : QStringLiteral("watch: can't watch the folders"));
}

void Engine::startWatchingCode() {
    m_codeWatcher.reset();
    // A timer still pending from the previous code folders is dropped, and the burst start with
    // it, so the next change begins its own longest wait.
    m_codeSyncDebounce.cancel();
    m_codeChangedSince.reset();
    QStringList roots;
    {
        std::lock_guard guard(m_lock);
        roots = m_codeRoots;
    }
    const QStringList kept = existingFolders(roots);
    if (kept.isEmpty()) return;
    auto post = [this](std::function<void()> work) { dispatch(Queue::watch, std::move(work)); };
    m_codeWatcher = FolderWatcher::create(
        kept, m_host.codeLatency, post, [this](const QStringList& paths) { codeChanged(paths); },
        [this] {
            log(QStringLiteral("watch: FSEvents requested code rescan"));
            dispatch(Queue::index, [this] {
                // The helper is looked at on the index queue, at the time of sending. When none is
                // running, starting one takes the place of the command.
                if (m_helper) send(QStringLiteral("sync code"));
                else startHelper();
            });
        });
    log(m_codeWatcher ? QStringLiteral("watch: %1 code folders").arg(kept.size())
                      : QStringLiteral("watch: can't watch the code folders"));
}

// Sorts a batch into paths to sync now and paths that are only suppressed for a time, then starts
// or extends the debounce for the first group. A batch can feed both timers.
void Engine::foldersChanged(const QStringList& paths) {
    const QString home = AppPaths::home();
    QStringList relevant;
    std::optional<double> deadline;
    for (const QString& path : paths) {
        bool walked = false;
        for (const QString& root : m_watchedRoots)
            if ((walked = Rules::isWalked(path, root, home, m_watchedSkips))) break;
        if (walked) {
            relevant << path;
            continue;
        }
        // A path refused above may be refused only because of a suppression. The repeated check
        // with its last argument set tells that from a path outside the watched area, which is
        // ignored. The latest deadline of the batch wins: 5 and 9 give 9.
        if (const std::optional<double> until = SafeSpecManager::shared().suppressionDeadline(path)) {
            for (const QString& root : m_watchedRoots)
                if (Rules::isWalked(path, root, home, m_watchedSkips, true)) {
                    deadline = std::max(deadline.value_or(*until), *until);
                    break;
                }
        }
    }
    if (deadline) scheduleDeferredReconciliation(*deadline);
    if (relevant.isEmpty()) return;
    log(QStringLiteral("watch: %1 changed (%2)").arg(relevant.size()).arg(lastComponent(relevant.first())));
    for (const QString& path : relevant) {
        // The cap bounds only the set handed to the listener. Dropping further paths loses no
        // sync, because requestSync takes no paths.
        if (m_pendingWatchedPaths.size() >= 257) break;
        m_pendingWatchedPaths.insert(path);
    }
    const double moment = now();
    // Marks the first change of a burst and stays put while later batches restart the timer, so a
    // steady stream of changes cannot postpone the sync forever.
    if (!m_foldersChangedSince) m_foldersChangedSince = moment;
    m_syncDebounce.cancel();
    // Waits for the quiet time, but no longer than what remains of the longest wait. With a quiet
    // time of 2 and a longest wait of 10, a change 9 s into the burst waits 1 s; at 12 s the
    // remainder is -2 and the floor gives 0.05.
    const double delay = std::max(std::min(m_host.foldersLongestWait - (moment - *m_foldersChangedSince),
                                           m_host.foldersQuietSeconds),
                                  0.05);
    m_syncDebounce = dispatch(
        Queue::watch,
        [this] {
            m_foldersChangedSince.reset();
            // The set is copied and emptied before the listener runs, so changes that arrive later
            // collect for the next burst.
            const QStringList changed(m_pendingWatchedPaths.cbegin(), m_pendingWatchedPaths.cend());
            m_pendingWatchedPaths.clear();
            if (!changed.isEmpty()) {
                std::function<void(const QStringList&)> listener;
                {
                    // Only the copy is made under the lock; the listener itself runs after it is
                    // released.
                    std::lock_guard guard(m_lock);
                    listener = m_onWatchedFilesChanged;
                }
                if (listener) listener(changed);
            }
            dispatch(Queue::index, [this] { requestSync(); });
        },
        delay);
}

// Same debounce as foldersChanged, with a different filter: a single piece that starts with a dot
// or is listed in codeNoise drops the whole path, so "/a/.git/config" starts nothing.
void Engine::codeChanged(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths) {
        bool noise = false;
        for (const QStringView piece : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            if (piece.startsWith(QLatin1Char('.')) || codeNoise().contains(piece.toString())) {
                noise = true;
                break;
            }
        if (!noise) kept << path;
    }
    if (kept.isEmpty()) return;
    const double moment = now();
    if (!m_codeChangedSince) m_codeChangedSince = moment;
    m_codeSyncDebounce.cancel();
    const double delay = std::max(std::min(m_codeLongestWait - (moment - *m_codeChangedSince), m_codeQuietSeconds), 0.0);
    // The captured paths serve only the log line, which names the first path of the last batch.
    // "sync code" carries no paths, so replacing the timer of an earlier batch loses nothing.
    m_codeSyncDebounce = dispatch(
        Queue::watch,
        [this, kept] {
            m_codeChangedSince.reset();
            log(QStringLiteral("watch: code changed (%1)").arg(lastComponent(kept.first())));
            dispatch(Queue::index, [this] {
                if (m_helper) send(QStringLiteral("sync code"));
                else startHelper();
            });
        },
        delay);
}

// Moves to the watch queue before touching the watched roots. One path inside them is enough,
// since the deadline is shared by all the paths.
void Engine::onSuppression(const QStringList& paths, double deadline) {
    dispatch(Queue::watch, [this, paths, deadline] {
        if (m_watchedRoots.isEmpty()) return;
        const QString home = AppPaths::home();
        for (const QString& path : paths)
            for (const QString& root : m_watchedRoots)
                if (Rules::isWalked(path, root, home, m_watchedSkips, true)) {
                    scheduleDeferredReconciliation(deadline);
                    return;
                }
    });
}

// Reads the watch queue's fields directly, so it must be called on that queue. The mark is
// released before the sync is requested, so the sync does not find the path still suppressed.
void Engine::readArrivedFile(const QString& path) {
    if (m_watchedRoots.isEmpty() || !QFileInfo::exists(path)) return;
    const QString home = AppPaths::home();
    for (const QString& root : m_watchedRoots)
        if (Rules::isWalked(path, root, home, m_watchedSkips, true)) {
            // The write is over and the index holds nothing of it: the mark
            // would only keep it out of search.
            SafeSpecManager::shared().release({path});
            log(QStringLiteral("watch: %1 arrived by our own hand; reading it now").arg(lastComponent(path)));
            dispatch(Queue::index, [this] { requestSync(); });
            return;
        }
}

void Engine::scheduleDeferredReconciliation(double deadline) {
    // One timer serves all suppressions and only ever moves later. A deadline at or before the
    // pending one is already covered by it.
    if (m_deferredPending && deadline <= m_deferredSyncDeadline) return;
    m_deferredSyncDeadline = m_deferredPending ? std::max(m_deferredSyncDeadline, deadline) : deadline;
    m_deferredSyncWorkItem.cancel();
    m_deferredPending = true;
    // Fires slightly after the deadline, so the suppression has run out by then: a deadline 2 s
    // ahead waits 2.35 s, and one long past waits 0.05 s.
    const double delay = std::max(m_deferredSyncDeadline - now() + 0.35, 0.05);
    m_deferredSyncWorkItem = dispatch(
        Queue::watch,
        [this] {
            m_deferredPending = false;
            m_deferredSyncDeadline = 0;
            log(QStringLiteral("watch: reconciling index after SafeSpec suppression expired"));
            dispatch(Queue::index, [this] { requestSync(); });
        },
        delay);
}
