// Notices every new screenshot the desktop writes into its screenshot folder
// and reacts as the preferences say: announces it to the origins store,
// starts the clipboard-only hand-off when that retention mode is on, stages
// it, and shows the floating card. It also owns the periodic retention sweep
// (every 900 s, only on mains power) and the hand-off tasks. One shared
// instance, started by the application controller after launch and by the
// Screenshots settings pane; the menu-bar companion asks it for the folder.
// GUI thread; the sweep's file work and the hand-off's verdict and file read
// run on the global thread pool and post their results back.
#pragma once

#include "capture/ScreenshotRetentionSweep.h"
#include "capture/ScreenshotServices.h"
#include "Platform/NotificationCenter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

class QTimer;
class ScreenshotHandOff;

class ScreenshotWatcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)
public:
    static ScreenshotWatcher& shared();
    explicit ScreenshotWatcher(ScreenshotServices services, QObject* parent = nullptr);
    ~ScreenshotWatcher() override;

    void start();
    void stop();
    bool isMonitoring() const { return m_isMonitoring; }
    QString monitoredDirectory() const { return m_monitoredDirectory; }

    // Where the desktop puts new screenshots (ScreenshotFolder::resolve).
    QString screenshotDirectory() const;
    static bool isSafeScreenshotDirectory(const QString& folder);

    void checkAndRebindLocationIfNeeded();
    void rebindLocation(const QString& folder);
    // Starts a sweep when every guard passes; returns at once.
    void performRetentionSweep();

    // What tests look at.
    bool isSweeping() const { return m_sweep != nullptr; }
    bool isSweepTimerActive() const;
    const ScreenshotSignatureMemory& evaluatedSignatures() const { return m_evaluatedSignatures; }
    int handOffCount() const { return int(m_captureTasks.size()); }
    const ScreenshotServices& services() const { return m_services; }
    // One batch of changed paths from the stream.
    void handleChangedPaths(const QStringList& paths);

Q_SIGNALS:
    void isMonitoringChanged(bool monitoring);
    // A sweep ended (finished or cancelled) and its memory is applied.
    void sweepEnded();
    // A hand-off ended, whatever it did.
    void handOffEnded(const QString& path);

private:
    struct RunningSweep;
    void setMonitoring(bool monitoring);
    void retentionPreferencesChanged();
    void handOffFinished(const QString& path, ScreenshotHandOff* task);

    ScreenshotServices m_services;
    std::shared_ptr<void> m_stream;
    bool m_isMonitoring = false;
    QString m_monitoredDirectory;
    QHash<QString, double> m_recentlyStagedPaths;
    QTimer* m_sweepTimer = nullptr;
    std::shared_ptr<RunningSweep> m_sweep;
    QHash<QString, ScreenshotHandOff*> m_captureTasks;
    ScreenshotSignatureMemory m_evaluatedSignatures;
    ObserverToken m_retentionObserver;
};
