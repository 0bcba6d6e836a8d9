// InstanceBus: QtDBus signals; a synchronous call to the bus daemon after
// sending makes sure the signals left before the second copy exits.
#include "shell/InstanceBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

InstanceBus::InstanceBus(QObject* parent) : QObject(parent) {}

bool InstanceBus::listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QString p = QLatin1String(path), i = QLatin1String(interface);
    bool ok = bus.connect(QString(), p, i, QStringLiteral("openSearchWindow"), this, SLOT(windowMessage(QDBusMessage)));
    ok = bus.connect(QString(), p, i, QStringLiteral("openPanel"), this, SLOT(panelMessage(QDBusMessage))) && ok;
    ok = bus.connect(QString(), p, i, QStringLiteral("openURL"), this, SLOT(urlMessage(QDBusMessage))) && ok;
    ok = bus.connect(QString(), p, i, QStringLiteral("dropFiles"), this, SLOT(dropMessage(QDBusMessage))) && ok;
    return ok;
}

bool InstanceBus::sendHandOff(const QString& holderPid, const QStringList& urls) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    const QString p = QLatin1String(path), i = QLatin1String(interface);
    if (!urls.isEmpty()) {
        QDBusMessage forward = QDBusMessage::createSignal(p, i, QStringLiteral("openURL"));
        forward << urls;
        bus.send(forward);
    } else {
        QDBusMessage window = QDBusMessage::createSignal(p, i, QStringLiteral("openSearchWindow"));
        window << holderPid;
        bus.send(window);
    }
    // Messages on one connection are delivered in order: once this call is
    // answered, the signals above have reached the bus.
    bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
    return true;
}

bool InstanceBus::sendOpenPanel() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    bus.send(QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface), QStringLiteral("openPanel")));
    bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
    return true;
}

bool InstanceBus::sendDrop(const QStringList& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage drop = QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface), QStringLiteral("dropFiles"));
    drop << paths;
    bus.send(drop);
    bus.interface()->serviceOwner(QStringLiteral("org.freedesktop.DBus"));
    return true;
}

void InstanceBus::windowMessage(const QDBusMessage&) {
    Q_EMIT openSearchWindow();
}

void InstanceBus::panelMessage(const QDBusMessage&) {
    Q_EMIT openPanel();
}

void InstanceBus::urlMessage(const QDBusMessage& message) {
    QStringList urls;
    for (const QVariant& argument : message.arguments()) urls << argument.toStringList();
    if (!urls.isEmpty()) Q_EMIT openURL(urls);
}

void InstanceBus::dropMessage(const QDBusMessage& message) {
    QStringList paths;
    for (const QVariant& argument : message.arguments()) paths << argument.toStringList();
    if (!paths.isEmpty()) Q_EMIT dropFiles(paths);
}
