// The messages between copies of the application, as signals on the D-Bus
// session bus (object /com/tallowmere, interface com.tallowmere):
// "openSearchWindow" (a second copy asks the first to show its window; the
// argument is the holder's process id as text, or empty), "openPanel" (any
// process may ask for the search panel), and "openURL" (a list of strings:
// the URLs a second copy was started with, forwarded because every URL
// launch is a new process), and "dropFiles" (a list of strings: the absolute
// paths of `tallowmere --drop PATH...`, handled as files dropped on the tray
// item). The first copy listens; a second copy sends and
// waits until the bus has taken the messages before it exits.
#pragma once

#include <QObject>
#include <QStringList>

class QDBusMessage;

class InstanceBus : public QObject {
    Q_OBJECT
public:
    static constexpr const char* path = "/com/tallowmere";
    static constexpr const char* interface = "com.tallowmere";

    explicit InstanceBus(QObject* parent = nullptr);
    // Starts listening; false without a session bus.
    bool listen();
    // Sends the hand-off of a second copy; false when the bus is not there.
    static bool sendHandOff(const QString& holderPid, const QStringList& urls);
    static bool sendOpenPanel();
    // Hands the paths of `--drop` to the first copy; false without a bus.
    static bool sendDrop(const QStringList& paths);

Q_SIGNALS:
    void openSearchWindow();
    void openPanel();
    void openURL(const QStringList& urls);
    void dropFiles(const QStringList& paths);

private Q_SLOTS:
    void windowMessage(const QDBusMessage& message);
    void panelMessage(const QDBusMessage& message);
    void urlMessage(const QDBusMessage& message);
    void dropMessage(const QDBusMessage& message);
};
