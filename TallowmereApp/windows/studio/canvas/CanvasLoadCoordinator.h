// The canvas's loaders, each keyed like a view task that restarts when its
// key changes: the status reload (a change of the engine's file counts
// reloads the feed once, silently, after a 0.3 s settle that every further
// change restarts; the first status seen is only recorded), the home reload
// when the main library comes up, the origins refresh (main library, shield
// off, something searchable, no scan running), the refresh when the
// application comes to the front, and the related band's rebuild when the
// feed's first row changes. Work older than a key change is dropped: every
// wait carries a task that the next change cancels. Time comes from the
// clock it is given, so tests move it by hand. GUI thread.
#pragma once

#include "searchstate/HomeShowcase.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PanelClock;
class PanelTask;

class CanvasLoadCoordinator : public QObject {
    Q_OBJECT
public:
    // What the loaders read, asked afresh at every step.
    struct State {
        qint64 files = 0;
        qint64 searchable = 0;
        bool isHome = false;          // the main library is shown
        bool shieldActive = false;
        bool hasFolders = false;
        bool hasRecentHits = false;
        HomeShowcaseMode showcaseMode = HomeShowcaseMode::recentlyAdded;
        std::optional<QString> firstRowPath;
    };
    // What the loaders do. The origins calls may be left empty (no store):
    // the origins loaders then do nothing.
    struct Actions {
        std::function<void()> clearFeedCache;  // the section feed cache and the related anchor
        std::function<void(bool silent)> loadRecent;
        std::function<void(qint64 searchable)> loadHomeRelated;
        std::function<bool()> originsScanning;
        std::function<void()> pruneOrigins;
        std::function<void()> refreshOrigins;  // starts the store's refresh; returns at once
    };

    static constexpr double statusSettleSeconds = 0.3;

    CanvasLoadCoordinator(PanelClock& clock, std::function<State()> state, Actions actions,
                          QObject* parent = nullptr);
    ~CanvasLoadCoordinator() override;

    // The canvas came on screen: every loader runs once with its key.
    void appear();
    // The canvas left the screen: pending work is cancelled and the next
    // appearance starts from the beginning (the status is recorded again).
    void disappear();
    bool isAppeared() const { return m_appeared; }
    // Something the keys read may have changed: the loaders whose key
    // changed run again, the first-row observer checks its path.
    void reevaluate();
    // The application became active.
    void applicationActivated();

    // "1204-1180".
    static QString statusKey(qint64 files, qint64 searchable);
    // "true-false-true": main library, shield on, something searchable.
    static QString originsKey(bool isHome, bool shieldActive, qint64 searchable);

    const std::optional<QString>& lastObservedStatusKey() const { return m_lastObservedStatusKey; }
    bool isStatusReloadPending() const;

private:
    void runStatusTask(const QString& key);
    void runHomeTask(bool isHome);
    void runOriginsTask();
    bool originsAllowed(const State& state) const;

    PanelClock& m_clock;
    std::function<State()> m_state;
    Actions m_actions;
    bool m_appeared = false;
    std::optional<QString> m_lastObservedStatusKey;
    std::optional<QString> m_statusKey;
    std::optional<bool> m_homeKey;
    std::optional<QString> m_originsKey;
    std::optional<std::optional<QString>> m_firstRowPath;
    std::shared_ptr<PanelTask> m_statusTask;
};
