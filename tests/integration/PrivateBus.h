// A dbus-daemon of a test's own, started with the object and ended with it,
// with named connections to it.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        // Without the program the address stays empty and isUp() is false, which a test can check
        // before it connects.
        if (daemon.isEmpty()) return;
        // --nofork keeps the daemon as this process's direct child, so the destructor can end it.
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(30000)) return;
        // Output may come in pieces, so this waits for a whole line, giving up when a wait fails.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {}
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    bool isUp() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        // Remembered for the destructor. Qt keeps connection names per process, so a name already
        // in use returns its existing connection.
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
