// SettingsState: readings, coalesced refreshes, the highlight and the revision.
#include "settings/SettingsState.h"

#include "index/IndexStore.h"
#include "settings/SettingsBackend.h"
#include "searchstate/SearchModel.h"

#include <QDir>
#include <algorithm>

SettingsState::SettingsState(SettingsBackend& backend, QObject* parent, PanelClock* clock)
    : QObject(parent), m_backend(backend), m_clock(clock ? *clock : PanelClock::live())
{
    m_hasScreenRecordingAccess = m_backend.screenRecordingAccess();
}

SettingsState::~SettingsState()
{
    if (m_pendingRefresh) m_pendingRefresh->cancel();
    if (m_highlightClear) m_highlightClear->cancel();
}

void SettingsState::setLaunchAtLogin(bool on)
{
    m_loginProblem = m_backend.setLaunchAtLogin(on);
    m_launchAtLogin = m_backend.launchAtLoginEnabled();
    Q_EMIT changed();
}

void SettingsState::setChecksForUpdates(bool on)
{
    if (m_backend.hasUpdateFeed()) m_backend.setAutomaticUpdateChecks(on);
    m_checksForUpdates = m_backend.hasUpdateFeed() && m_backend.automaticUpdateChecks();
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
    const int generation = ++m_refreshGeneration;
    m_lastRefresh = m_clock.monotonic();
    Q_EMIT refreshStarted(generation);

    // The cheap readings, at once; equal values notify nobody.
    bool moved = false;
    const auto assign = [&moved](auto& field, auto value) {
        if (field == value) return;
        field = std::move(value);
        moved = true;
    };
    assign(m_launchAtLogin, m_backend.launchAtLoginEnabled());
    assign(m_checksForUpdates, m_backend.hasUpdateFeed() && m_backend.automaticUpdateChecks());
    assign(m_hasScreenRecordingAccess, m_backend.screenRecordingAccess());
    const QDir directory(m_backend.indexDirectory());
    assign(m_indexSize, IndexStore::size(directory.filePath(IndexStore::mainFile)));
    assign(m_codeIndexSize, IndexStore::size(directory.filePath(IndexStore::codeFile)));
    if (moved) Q_EMIT changed();

    // The summaries, code folders first, off the GUI thread. One pair of
    // queries at a time: a refresh that begins while one is out asks for one
    // more pair once it is back, so the engine's queue never holds more than
    // a pair however often refreshes come.
    if (m_summariesInFlight) {
        m_summariesWanted = true;
        return;
    }
    querySummaries();
}

void SettingsState::querySummaries()
{
    m_summariesInFlight = true;
    m_summariesWanted = false;
    QPointer<SettingsState> self = this;
    m_backend.rootSummaries(true, [self](std::vector<Engine::RootSummary> code) {
        if (!self) return;
        self->m_backend.rootSummaries(false, [self, code = std::move(code)](
                                                 std::vector<Engine::RootSummary> main) mutable {
            if (!self) return;
            self->storeSummaries(std::move(code), std::move(main));
        });
    });
}

void SettingsState::storeSummaries(std::vector<Engine::RootSummary> code, std::vector<Engine::RootSummary> main)
{
    m_summariesInFlight = false;
    // Only one pair is ever out, so these answers are the newest there are:
    // they are stored even when a newer refresh began meanwhile (when the
    // queries take longer than the 2 s spacing, dropping them would leave the
    // page without summaries for as long as indexing runs). That refresh's
    // own pair follows at once and replaces them.
    m_codeSummaries = std::move(code);
    m_summaries = std::move(main);
    Q_EMIT summariesChanged();
    Q_EMIT changed();
    if (m_summariesWanted) querySummaries();
}

void SettingsState::statusChanged()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    double delay = 0;
    if (m_lastRefresh) delay = std::max(0.0, refreshSpacingMs / 1000.0 - (m_clock.monotonic() - *m_lastRefresh));
    m_pendingRefresh = std::make_shared<PanelTask>();
    QPointer<SettingsState> self = this;
    m_clock.after(delay, m_pendingRefresh, [self] {
        if (!self) return;
        self->m_pendingRefresh.reset();
        self->m_refreshPending = false;
        self->refresh();
    });
}

void SettingsState::reveal(const SettingsEntry& entry, SearchModel* model)
{
    if (model) model->setNavSection(StudioNavSection::settings(entry.tab));
    if (m_highlightedEntry != entry.id) {
        m_highlightedEntry = entry.id;
        Q_EMIT highlightChanged(m_highlightedEntry);
        Q_EMIT changed();
    }
    // A second reveal restarts the wait: the earlier clear never runs.
    if (m_highlightClear) m_highlightClear->cancel();
    m_highlightClear = std::make_shared<PanelTask>();
    QPointer<SettingsState> self = this;
    m_clock.after(highlightMs / 1000.0, m_highlightClear, [self] {
        if (self) self->clearHighlight();
    });
}

void SettingsState::clearHighlight()
{
    m_highlightClear.reset();
    if (!m_highlightedEntry) return;
    m_highlightedEntry.reset();
    Q_EMIT highlightChanged(m_highlightedEntry);
    Q_EMIT changed();
}
