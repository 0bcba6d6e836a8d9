// SettingsState: readings, coalesced refreshes, the highlight and the revision.
#include "settings/SettingsState.h"

#include "settings/SettingsBackend.h"
#include "studio/SearchModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace {

// Milliseconds since the first call, which starts the timer. Only differences between two readings
// mean anything.
qint64 monotonicNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

// A database file and its write-ahead log; missing files count 0.
std::int64_t databaseSize(const QString& directory, const QString& name)
{
    const QString path = QDir(directory).filePath(name);
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

} // namespace

// Two single-shot timers carry the delayed work: one runs the refresh that statusChanged
// scheduled, the other ends the highlight that reveal set. An empty clock falls back to
// monotonicNow.
SettingsState::SettingsState(SettingsBackend& backend, QObject* parent, Clock clock)
    : QObject(parent), m_backend(backend), m_clock(clock ? std::move(clock) : Clock(monotonicNow))
{
    m_hasScreenRecordingAccess = m_backend.screenRecordingAccess();
    m_pendingTimer = new QTimer(this);
    m_pendingTimer->setSingleShot(true);
    m_pendingTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pendingTimer, &QTimer::timeout, this, [this] {
        // Cleared before the refresh, so a status change reported while it runs can schedule the
        // next one.
        m_refreshPending = false;
        refresh();
    });
    m_highlightTimer = new QTimer(this);
    m_highlightTimer->setSingleShot(true);
    m_highlightTimer->setTimerType(Qt::PreciseTimer);
    connect(m_highlightTimer, &QTimer::timeout, this, [this] {
        if (!m_highlightedEntry) return;
        m_highlightedEntry.reset();
        Q_EMIT highlightChanged(m_highlightedEntry);
        Q_EMIT changed();
    });
}

SettingsState::~SettingsState() = default;

void SettingsState::setLaunchAtLogin(bool on)
{
    m_loginProblem = m_backend.setLaunchAtLogin(on);
    // Read back instead of assumed from the argument, so a refused change shows the real state
    // beside its problem.
    m_launchAtLogin = m_backend.launchAtLoginEnabled();
    Q_EMIT changed();
}

void SettingsState::setChecksForUpdates(bool on)
{
    if (m_backend.hasUpdateFeed()) m_backend.setAutomaticUpdateChecks(on);
    // Without an update feed this is false whatever was asked for.
    const bool now = m_backend.hasUpdateFeed() && m_backend.automaticUpdateChecks();
    if (now == m_checksForUpdates) return;
    m_checksForUpdates = now;
    Q_EMIT changed();
}

void SettingsState::setRecordingShortcut(bool recording)
{
    if (recording == m_isRecordingShortcut) return;
    m_isRecordingShortcut = recording;
    Q_EMIT recordingShortcutChanged(recording);
    Q_EMIT changed();
}

void SettingsState::bumpPrefsRevision()
{
    ++m_prefsRevision;
    Q_EMIT prefsRevisionChanged(m_prefsRevision);
}

void SettingsState::refresh()
{
    // Numbers this refresh so late replies can be told apart: if refresh 5 starts while the
    // summaries of 4 are under way, those of 4 are dropped.
    const int generation = ++m_refreshGeneration;
    m_lastRefresh = m_clock();
    Q_EMIT refreshStarted(generation);
    m_launchAtLogin = m_backend.launchAtLoginEnabled();
    m_checksForUpdates = m_backend.hasUpdateFeed() && m_backend.automaticUpdateChecks();
    m_hasScreenRecordingAccess = m_backend.screenRecordingAccess();
    const QString directory = m_backend.indexDirectory();
    m_indexSize = databaseSize(directory, QStringLiteral("index.sqlite"));
    m_codeIndexSize = databaseSize(directory, QStringLiteral("code.sqlite"));
    Q_EMIT changed();
    // The callbacks can outlive this object; the pointer turns null when it is destroyed and is
    // tested before each use.
    QPointer<SettingsState> self = this;
    m_backend.rootSummaries(true, [self, generation](std::vector<Engine::RootSummary> code) {
        if (!self) return;
        // The code summaries wait inside the second request, so both lists are replaced together
        // and come from the same refresh.
        self->m_backend.rootSummaries(false, [self, generation, code = std::move(code)](
                                                 std::vector<Engine::RootSummary> main) mutable {
            if (!self || self->m_refreshGeneration != generation) return;
            self->m_codeSummaries = std::move(code);
            self->m_summaries = std::move(main);
            Q_EMIT self->summariesChanged();
            Q_EMIT self->changed();
        });
    });
}

void SettingsState::statusChanged()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    qint64 delay = 0;
    // If the last refresh began 300 ms ago, this waits refreshSpacingMs less 300. Once the spacing
    // has passed the difference is negative and becomes 0. Further calls before the timer fires
    // are absorbed by the pending flag.
    if (m_lastRefresh) delay = std::max<qint64>(0, refreshSpacingMs - (m_clock() - *m_lastRefresh));
    m_pendingTimer->start(int(delay));
}

void SettingsState::reveal(const SettingsEntry& entry, SearchModel* model)
{
    if (model) model->setNavSection(StudioNavSection::settings(entry.tab));
    m_highlightedEntry = entry.id;
    Q_EMIT highlightChanged(m_highlightedEntry);
    Q_EMIT changed();
    // Starting a running timer restarts it, so a second reveal gets the full highlightMs.
    m_highlightTimer->start(highlightMs);
}
