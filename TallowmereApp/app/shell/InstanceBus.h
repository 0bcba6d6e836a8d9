// The messages between copies of the application on the D-Bus session bus.
// Two are signals (object /com/tallowmere, interface com.tallowmere) that any
// process may send, as they only bring a window forward: "openSearchWindow"
// (a second copy asks the first to show its window; the argument is the
// holder's process id as text, or empty) and "openPanel" (the search panel).
// The two that make the first copy act on files are method calls to the bus
// name the first copy owns ("com.tallowmere.Tallowmere.Instance", object
// /com/tallowmere/Instance): "OpenURL" (the URLs a second copy was started
// with, forwarded because every URL launch is a new process) and "DropFiles"
// (the absolute paths of `tallowmere --drop PATH...`, handled as files
// dropped on the tray item). A broadcast signal of either name, from any
// sender, is ignored, and a call is taken only from a connection of the same
// user. The first copy listens; a second copy waits for the answer before it
// exits.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <optional>

class QDBusMessage;

class InstanceBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tallowmere")
public:
    static constexpr const char* path = "/com/tallowmere";
    static constexpr const char* interface = "com.tallowmere";
    static constexpr const char* serviceName = "com.tallowmere.Tallowmere.Instance";
    static constexpr const char* handOffPath = "/com/tallowmere/Instance";

    explicit InstanceBus(QObject* parent = nullptr);
    ~InstanceBus() override;
    // Starts listening and takes the bus name; false without a bus or when
    // another process owns the name.
    bool listen(QDBusConnection bus = QDBusConnection::sessionBus());
    // Sends the hand-off of a second copy; false when the bus is not there
    // or the first copy did not take it.
    static bool sendHandOff(const QString& holderPid, const QStringList& urls,
                            QDBusConnection bus = QDBusConnection::sessionBus());
    static bool sendOpenPanel();
    // Hands the paths of `--drop` to the first copy; false when it did not
    // take them.
    static bool sendDrop(const QStringList& paths, QDBusConnection bus = QDBusConnection::sessionBus());

Q_SIGNALS:
    void openSearchWindow();
    void openPanel();
    void openURL(const QStringList& urls);
    void dropFiles(const QStringList& paths);

public Q_SLOTS:
    // The hand-off calls, answered at once; the work follows on the event loop.
    Q_SCRIPTABLE void OpenURL(const QStringList& urls, const QDBusMessage& message);
    Q_SCRIPTABLE void DropFiles(const QStringList& paths, const QDBusMessage& message);

private Q_SLOTS:
    void windowMessage(const QDBusMessage& message);
    void panelMessage(const QDBusMessage& message);

private:
    bool fromThisUser(const QDBusMessage& message) const;

    std::optional<QDBusConnection> m_bus;
    bool m_ownsName = false;
};
