// Counts the indexed files per kind over every chosen folder for the
// sidebar's library rows. The engine does the counting on its own queue; the
// answer comes back on the GUI thread. The indexed-file count ticks many
// times a second while indexing and the engine cannot cancel a count once
// queued, so requests are coalesced: at most one count is in flight, and any
// number of requests made meanwhile lead to one more count after it. Only
// the answer of the newest count is kept; an answer that arrives after the
// loader is gone, or after a count was given up, changes nothing.
#pragma once

#include "index/Model.h"

#include <QObject>
#include <map>
#include <vector>

#include "engine/Engine.h"

class QTimer;
class StudioAppLink;

class SidebarKindCountLoader : public QObject {
    Q_OBJECT
public:
    using Counts = std::map<FileKind, qint64>;

    explicit SidebarKindCountLoader(StudioAppLink& link, QObject* parent = nullptr);

    // Asks for fresh counts (now, or after the count in flight).
    void request();
    // Empty until the first count has answered.
    const Counts& counts() const { return m_counts; }
    bool hasCounts() const { return m_hasCounts; }
    bool isLoading() const { return m_inFlight; }
    // How many counts were asked of the engine (for the tests).
    int countsStarted() const { return m_started; }

    // The sum of every summary's indexed kinds.
    static Counts sum(const std::vector<Engine::RootSummary>& summaries);
    // A count not answered within this long is given up (its late answer is
    // ignored) so that later requests are not held up for ever.
    static constexpr int giveUpMilliseconds = 30'000;

Q_SIGNALS:
    void countsChanged();

private:
    void start();
    void finish(quint64 generation, const std::vector<Engine::RootSummary>& summaries);
    void giveUp();

    StudioAppLink& m_link;
    QTimer* m_watchdog;
    Counts m_counts;
    quint64 m_generation = 0;
    bool m_inFlight = false;
    bool m_pending = false;
    bool m_hasCounts = false;
    int m_started = 0;
};
