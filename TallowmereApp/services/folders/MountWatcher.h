// Tells when a volume is mounted or unmounted: the kernel marks
// /proc/self/mounts readable-with-priority on every change of the mount
// table; the watcher re-reads it and reports each mount point that came or
// went. The controller hands them to volumeChanged(). Main thread.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QSocketNotifier;

class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(QObject* parent = nullptr);
    ~MountWatcher() override;

    // The mount points in a mounts table's text (octal escapes decoded).
    static QSet<QString> mountPoints(const QByteArray& table);

Q_SIGNALS:
    void volumeChanged(const QString& mountPoint);

private:
    void reread();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QSet<QString> m_points;
};
