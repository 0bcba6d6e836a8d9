#include "studio/sidebar/SidebarLocationsProbe.h"

#include "appcore/FolderHealth.h"

#include <QTimer>

SidebarLocationsProbe::SidebarLocationsProbe(FolderHealth& health, QObject* parent)
    : QObject(parent), m_health(health), m_startChecks([&health](const QStringList& paths) { health.refresh(paths); })
{
    connect(&m_health, &FolderHealth::changed, this, &SidebarLocationsProbe::changed);
    connect(&m_health, &FolderHealth::answered, this, &SidebarLocationsProbe::answered);
}

SidebarLocationsProbe::~SidebarLocationsProbe() = default;

std::optional<FolderAccessIssue> SidebarLocationsProbe::knownIssue(const QString& path)
{
    const auto answer = m_health.answer(path);
    if (!answer || !answer->problem) return std::nullopt;
    return answer->problem->issue;
}

void SidebarLocationsProbe::refresh(const QStringList& paths) { m_startChecks(paths); }

void SidebarLocationsProbe::diagnose(const QString& path, int timeoutMs, QObject* receiver,
                                     std::function<void(std::optional<FolderAccessIssue>)> done)
{
    const quint64 id = m_nextID++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, id, path] {
        // The check is still out (a dead mount): act on what was last known.
        const auto answer = m_health.answer(path);
        finish(id, answer && answer->problem ? std::optional(answer->problem->issue) : std::nullopt);
    });
    m_pending.insert(id, Pending{receiver, std::move(done), timer});
    m_pendingPaths.insert(id, path);
    timer->start(timeoutMs);
    m_startChecks({path});
}

void SidebarLocationsProbe::answered(const QString& path)
{
    const QList<quint64> ids = m_pendingPaths.keys(path);
    if (ids.isEmpty()) return;
    const auto answer = m_health.answer(path);
    const std::optional<FolderAccessIssue> issue =
        answer && answer->problem ? std::optional(answer->problem->issue) : std::nullopt;
    for (quint64 id : ids) finish(id, issue);
}

void SidebarLocationsProbe::finish(quint64 id, std::optional<FolderAccessIssue> issue)
{
    const auto found = m_pending.find(id);
    if (found == m_pending.end()) return;
    Pending pending = std::move(*found);
    m_pending.erase(found);
    m_pendingPaths.remove(id);
    pending.timer->deleteLater();
    if (pending.receiver && pending.done) pending.done(issue);
}
