// What the locations section knows about folders the application model
// reports as unavailable, without ever touching the file system on the GUI
// thread: the diagnoses come from FolderHealth, which checks each folder on
// a worker and keeps the last answer, so a hung network or FUSE mount only
// leaves a folder in its "Needs access" look until its check returns. A
// click on a problem row asks for a fresh diagnosis and waits for it at most
// a time-out; past that the last known diagnosis (or none) decides.
// GUI thread.
#pragma once

#include "appcore/FolderDiagnostic.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class FolderHealth;
class QTimer;

class SidebarLocationsProbe : public QObject {
    Q_OBJECT
public:
    // `health` must outlive the probe.
    explicit SidebarLocationsProbe(FolderHealth& health, QObject* parent = nullptr);
    ~SidebarLocationsProbe() override;

    // The last known problem of `path`; none while nothing is wrong or no
    // check has come back yet (one is then started).
    std::optional<FolderAccessIssue> knownIssue(const QString& path);
    // Starts a fresh check of each path that has none running.
    void refresh(const QStringList& paths);
    // A fresh diagnosis of `path`, delivered once on the GUI thread: the
    // check's answer, or after `timeoutMs` the last known one. Nothing is
    // delivered once `receiver` is gone.
    void diagnose(const QString& path, int timeoutMs, QObject* receiver,
                  std::function<void(std::optional<FolderAccessIssue>)> done);

    static constexpr int clickTimeoutMs = 2'000;

    // How fresh checks are started (FolderHealth::refresh by default);
    // tests stand in a check that never returns, as on a dead mount.
    void setCheckStarter(std::function<void(const QStringList&)> starter) { m_startChecks = std::move(starter); }

Q_SIGNALS:
    // A stored diagnosis changed.
    void changed();

private:
    struct Pending {
        QPointer<QObject> receiver;
        std::function<void(std::optional<FolderAccessIssue>)> done;
        QTimer* timer = nullptr;
    };
    void answered(const QString& path);
    void finish(quint64 id, std::optional<FolderAccessIssue> issue);

    FolderHealth& m_health;
    std::function<void(const QStringList&)> m_startChecks;
    QHash<quint64, QString> m_pendingPaths;
    QHash<quint64, Pending> m_pending;
    quint64 m_nextID = 1;
};
