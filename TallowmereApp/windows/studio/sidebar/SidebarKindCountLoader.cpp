// SidebarKindCountLoader: see SidebarKindCountLoader.h.
#include "studio/sidebar/SidebarKindCountLoader.h"

#include "studio/window/StudioAppLink.h"

#include <QPointer>
#include <QTimer>

// Turns bursts of requests into single engine counts. request() starts a count or, if one is in
// flight, only marks another as wanted; finish() stores the answer, and giveUp() takes over when
// the watchdog fires first. Both then start the wanted count. The generation number ties an answer
// to its count.
SidebarKindCountLoader::SidebarKindCountLoader(StudioAppLink& link, QObject* parent)
    : QObject(parent), m_link(link), m_watchdog(new QTimer(this))
{
    m_watchdog->setSingleShot(true);
    m_watchdog->setInterval(giveUpMilliseconds);
    connect(m_watchdog, &QTimer::timeout, this, &SidebarKindCountLoader::giveUp);
}

void SidebarKindCountLoader::request()
{
    if (m_inFlight) {
        m_pending = true;
        return;
    }
    start();
}

SidebarKindCountLoader::Counts SidebarKindCountLoader::sum(const std::vector<Engine::RootSummary>& summaries)
{
    Counts counts;
    for (const Engine::RootSummary& summary : summaries)
        for (const auto& [kind, count] : summary.counts.indexedKinds) counts[kind] += count;
    return counts;
}

void SidebarKindCountLoader::start()
{
    m_pending = false;
    m_inFlight = true;
    ++m_started;
    const quint64 generation = ++m_generation;
    m_watchdog->start();
    QPointer<SidebarKindCountLoader> self(this);
    m_link.rootSummaries(false, [self, generation](std::vector<Engine::RootSummary> summaries) {
        if (self) self->finish(generation, summaries);
    });
}

void SidebarKindCountLoader::finish(quint64 generation, const std::vector<Engine::RootSummary>& summaries)
{
    if (generation != m_generation) return;  // given up, or superseded
    m_watchdog->stop();
    m_inFlight = false;
    Counts counts = sum(summaries);
    // The first answer is announced even when it is empty, so listeners learn that counting has
    // finished; later ones only when a number differs.
    const bool changed = !m_hasCounts || counts != m_counts;
    m_counts = std::move(counts);
    m_hasCounts = true;
    if (changed) Q_EMIT countsChanged();
    if (m_pending) start();
}

void SidebarKindCountLoader::giveUp()
{
    if (!m_inFlight) return;
    // Moving the generation on makes the late answer fail the check in finish(). The previous
    // counts stay.
    ++m_generation;
    m_inFlight = false;
    if (m_pending) start();
}
