/*
 * Remembers three keys and the feed's first path, compares them with a fresh state snapshot, and
 * runs the loader behind each one that differs. Appearing clears the keys so that the comparison
 * finds them all changed; disappearing forgets them and cancels the wait. Only the status reload
 * goes through the clock, while the others call their actions directly. Loaders ask for the state
 * again instead of taking the snapshot, since an earlier action may have changed it.
 */
#include "studio/canvas/CanvasLoadCoordinator.h"

#include "searchstate/PanelClock.h"

namespace {
QString word(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

CanvasLoadCoordinator::CanvasLoadCoordinator(PanelClock& clock, std::function<State()> state, Actions actions,
                                             QObject* parent)
    : QObject(parent), m_clock(clock), m_state(std::move(state)), m_actions(std::move(actions))
{
}

CanvasLoadCoordinator::~CanvasLoadCoordinator()
{
    // The waiting callback holds a bare pointer to this object; cancelling makes it return before
    // it touches a member.
    if (m_statusTask) m_statusTask->cancel();
}

QString CanvasLoadCoordinator::statusKey(qint64 files, qint64 searchable)
{
    return QString::number(files) + u'-' + QString::number(searchable);
}

QString CanvasLoadCoordinator::originsKey(bool isHome, bool shieldActive, qint64 searchable)
{
    // Only whether anything is searchable counts: going from 0 to 1 changes the key, going from 5
    // to 6 does not.
    return word(isHome) + u'-' + word(shieldActive) + u'-' + word(searchable > 0);
}

// A finished reload also marks its task cancelled, so a task that merely exists is not proof of a
// wait.
bool CanvasLoadCoordinator::isStatusReloadPending() const { return m_statusTask && !m_statusTask->isCancelled(); }

void CanvasLoadCoordinator::appear()
{
    if (m_appeared) return;
    m_appeared = true;
    m_statusKey.reset();
    m_homeKey.reset();
    m_originsKey.reset();
    // The first row seen at appearance is only recorded.
    m_firstRowPath = m_state().firstRowPath;
    reevaluate();
}

void CanvasLoadCoordinator::disappear()
{
    if (!m_appeared) return;
    m_appeared = false;
    if (m_statusTask) m_statusTask->cancel();
    m_statusTask.reset();
    m_lastObservedStatusKey.reset();
    m_statusKey.reset();
    m_homeKey.reset();
    m_originsKey.reset();
    m_firstRowPath.reset();
}

void CanvasLoadCoordinator::reevaluate()
{
    if (!m_appeared) return;
    const State state = m_state();
    const QString status = statusKey(state.files, state.searchable);
    if (m_statusKey != status) {
        // The key is stored before its loader runs, so a reevaluate() called from within an action
        // does not start the same loader again.
        m_statusKey = status;
        runStatusTask(status);
    }
    // An empty optional differs from false as well as true, so the first pass after appearing
    // always gets here.
    if (m_homeKey != state.isHome) {
        m_homeKey = state.isHome;
        runHomeTask(state.isHome);
    }
    const QString origins = originsKey(state.isHome, state.shieldActive, state.searchable);
    if (m_originsKey != origins) {
        m_originsKey = origins;
        runOriginsTask();
    }
    // The outer optional says whether a path was recorded at all, the inner one whether the feed
    // has a first row. A feed that becomes empty therefore counts as a change.
    if (m_firstRowPath && *m_firstRowPath != state.firstRowPath) {
        m_firstRowPath = state.firstRowPath;
        const State now = m_state();
        if (now.isHome && now.showcaseMode == HomeShowcaseMode::related && m_actions.loadHomeRelated)
            m_actions.loadHomeRelated(now.searchable);
    }
}

void CanvasLoadCoordinator::runStatusTask(const QString& key)
{
    // A new key cancels the wait of the previous one.
    if (m_statusTask) m_statusTask->cancel();
    m_statusTask.reset();
    if (!m_lastObservedStatusKey) {
        m_lastObservedStatusKey = key;
        return;
    }
    if (*m_lastObservedStatusKey == key) return;
    // After "10-8" is recorded, "11-8" starts a wait and "12-8" replaces it, giving one reload.
    // Going back to "10-8" during the wait still reloads, as only the latest key is compared.
    m_lastObservedStatusKey = key;
    auto task = std::make_shared<PanelTask>();
    m_statusTask = task;
    m_clock.after(statusSettleSeconds, task, [this, task] {
        if (task->isCancelled()) return;
        task->cancel();  // done: no longer pending
        // The cache is cleared ahead of the reload, which would otherwise run with the old entries
        // still in place.
        if (m_actions.clearFeedCache) m_actions.clearFeedCache();
        if (m_actions.loadRecent) m_actions.loadRecent(true);
        const State state = m_state();
        if (state.isHome && state.showcaseMode == HomeShowcaseMode::related && m_actions.loadHomeRelated)
            m_actions.loadHomeRelated(state.searchable);
    });
}

void CanvasLoadCoordinator::runHomeTask(bool isHome)
{
    if (!isHome || !m_actions.loadRecent) return;
    // Silent only when there are hits on show already.
    m_actions.loadRecent(m_state().hasRecentHits);
}

bool CanvasLoadCoordinator::originsAllowed(const State& state) const
{
    // Also requires both origins actions to be set, so callers invoke them without testing again.
    return state.isHome && !state.shieldActive && state.hasFolders && state.searchable > 0 &&
           m_actions.pruneOrigins && m_actions.refreshOrigins;
}

void CanvasLoadCoordinator::runOriginsTask()
{
    const State state = m_state();
    if (!originsAllowed(state)) return;
    // A missing originsScanning counts as no scan running.
    if (m_actions.originsScanning && m_actions.originsScanning()) return;
    m_actions.pruneOrigins();
    m_actions.refreshOrigins();
}

void CanvasLoadCoordinator::applicationActivated()
{
    if (!m_appeared) return;
    const State state = m_state();
    // Unlike the keyed loader, a running scan does not hold this one back.
    if (!originsAllowed(state)) return;
    m_actions.pruneOrigins();
    m_actions.refreshOrigins();
}
