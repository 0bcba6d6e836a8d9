// The one model behind the settings page: the live readings no store keeps
// (per-folder summaries, index sizes, the login item, update checks, screen
// capture access), the hot-key recorder flag, the highlighted catalogue row
// and a revision that moves after every preference write so panes draw again.
// Engine status changes are coalesced into at most one refresh every 2 s;
// one pair of summary queries is out at a time, and a refresh that begins
// meanwhile gets its own pair once that one is back. Time and delayed work come
// from a PanelClock (the live one over QTimer; tests advance a fake one), so
// the 2 s spacing and the 1.6 s highlight are tested without sleeping.
// Owned by AppController for the application's life. GUI thread.
#pragma once

#include "engine/Engine.h"
#include "searchstate/PanelClock.h"
#include "settings/PrefBinding.h"
#include "settings/SettingsCatalog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SearchModel;
class SettingsBackend;

class SettingsState : public QObject {
    Q_OBJECT
public:
    // `clock` outlives the state; none: PanelClock::live().
    explicit SettingsState(SettingsBackend& backend, QObject* parent = nullptr, PanelClock* clock = nullptr);
    ~SettingsState() override;

    // ---- readings ----
    // None until the first refresh has stored its results.
    const std::optional<std::vector<Engine::RootSummary>>& summaries() const { return m_summaries; }
    const std::vector<Engine::RootSummary>& codeSummaries() const { return m_codeSummaries; }
    std::int64_t indexSize() const { return m_indexSize; }
    std::int64_t codeIndexSize() const { return m_codeIndexSize; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    const std::optional<QString>& loginProblem() const { return m_loginProblem; }
    bool checksForUpdates() const { return m_checksForUpdates; }
    bool hasScreenRecordingAccess() const { return m_hasScreenRecordingAccess; }
    bool isRecordingShortcut() const { return m_isRecordingShortcut; }
    const std::optional<QString>& highlightedEntry() const { return m_highlightedEntry; }
    int prefsRevision() const { return m_prefsRevision; }

    // ---- writes ----
    // The General pane's switches: act through the backend, then read back
    // the real state, so a refused change springs back. These two always
    // notify, even when the reading stays as it was, so that a switch the
    // user moved is drawn again from the reading.
    void setLaunchAtLogin(bool on);
    void setChecksForUpdates(bool on);
    void setRecordingShortcut(bool recording);
    // Moves the revision by one (also done by the menu command that pins the
    // privacy shield, which writes its preference directly).
    void bumpPrefsRevision();

    // A binding whose write runs `set` and then moves the revision by one,
    // also when the value written equals the old one.
    template <typename T>
    PrefBinding<T> preference(std::function<T()> get, std::function<void(T)> set)
    {
        QPointer<SettingsState> self = this;
        return {std::move(get), [self, set = std::move(set)](T value) {
                    set(std::move(value));
                    if (self) self->bumpPrefsRevision();
                }};
    }

    // Reads the cheap values at once and asks the backend for the summaries
    // (code folders first). One pair of summary queries is out at a time; a
    // refresh that begins meanwhile gets a pair of its own as soon as that one
    // is back, so the last stored summaries always come from queries begun
    // after the newest refresh, and older answers never replace newer ones.
    void refresh();
    // Called on every engine status change: one refresh, no sooner than 2 s
    // after the previous one began.
    void statusChanged();
    // Shows the entry's tab in `model`'s window (none: the highlight only) and
    // highlights its row for 1.6 s, then fades it out over 0.4 s.
    void reveal(const SettingsEntry& entry, SearchModel* model);

    // The two add-folders sheets; set by the controller when it makes the state.
    std::function<void()> addFolders = [] {};
    std::function<void()> addCodeFolders = [] {};

    SettingsBackend& backend() { return m_backend; }
    // Refreshes begun so far (tests and benchmarks).
    int refreshGeneration() const { return m_refreshGeneration; }
    bool isRefreshPending() const { return m_refreshPending; }

    // Coalescing and highlight delays, in milliseconds. The fade is drawn
    // by the rows once highlightChanged() reports no entry.
    static constexpr int refreshSpacingMs = 2000;
    static constexpr int highlightMs = 1600;
    static constexpr int highlightFadeMs = 400;

Q_SIGNALS:
    // Any reading above changed (the two summary lists on every assignment).
    void changed();
    void summariesChanged();
    void highlightChanged(const std::optional<QString>& entryId);
    void prefsRevisionChanged(int revision);
    void recordingShortcutChanged(bool recording);
    // A refresh began (counted by the coalescing benchmark).
    void refreshStarted(int generation);

private:
    void querySummaries();
    void storeSummaries(std::vector<Engine::RootSummary> code, std::vector<Engine::RootSummary> main);
    void clearHighlight();

    SettingsBackend& m_backend;
    PanelClock& m_clock;
    std::optional<std::vector<Engine::RootSummary>> m_summaries;
    std::vector<Engine::RootSummary> m_codeSummaries;
    std::int64_t m_indexSize = 0;
    std::int64_t m_codeIndexSize = 0;
    bool m_launchAtLogin = false;
    std::optional<QString> m_loginProblem;
    bool m_checksForUpdates = false;
    bool m_hasScreenRecordingAccess = false;
    bool m_isRecordingShortcut = false;
    std::optional<QString> m_highlightedEntry;
    int m_prefsRevision = 0;
    // Seconds on m_clock's monotonic time; none: never (the distant past).
    std::optional<double> m_lastRefresh;
    bool m_refreshPending = false;
    int m_refreshGeneration = 0;
    bool m_summariesInFlight = false;
    // A refresh began while the pair out was already asked.
    bool m_summariesWanted = false;
    // Cancelled when the state goes, so no delayed work outlives it.
    std::shared_ptr<PanelTask> m_pendingRefresh;
    std::shared_ptr<PanelTask> m_highlightClear;
};
