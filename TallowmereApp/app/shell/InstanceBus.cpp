// InstanceBus: QtDBus signals for the window and the panel, method calls to
// the first copy's bus name for URLs and dropped files.
#include "shell/InstanceBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <unistd.h>

namespace {
// A second copy waits this long for the first one's answer.
constexpr int handOffTimeoutMilliseconds = 10'000;

bool call(QDBusConnection& bus, const QString& method, const QStringList& argument) {
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(InstanceBus::serviceName),
                                                          QLatin1String(InstanceBus::handOffPath),
                                                          QLatin1String(InstanceBus::interface), method);
    message << argument;
    // With the events running: in a test the first copy answers on this thread.
    return bus.call(message, QDBus::BlockWithGui, handOffTimeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}
} // namespace

InstanceBus::InstanceBus(QObject* parent) : QObject(parent) {}

InstanceBus::~InstanceBus() {
    if (!m_bus || !m_bus->isConnected()) return;
    if (m_ownsName) m_bus->interface()->unregisterService(QLatin1String(serviceName));
    m_bus->unregisterObject(QLatin1String(handOffPath));
}

bool InstanceBus::listen(QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    m_bus = bus;
    const QString p = QLatin1String(path), i = QLatin1String(interface);
    bool ok = bus.connect(QString(), p, i, QStringLiteral("openSearchWindow"), this, SLOT(windowMessage(QDBusMessage)));
    ok = bus.connect(QString(), p, i, QStringLiteral("openPanel"), this, SLOT(panelMessage(QDBusMessage))) && ok;
    ok = bus.registerObject(QLatin1String(handOffPath), this, QDBusConnection::ExportScriptableSlots) && ok;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QLatin1String(serviceName), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    m_ownsName = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    return ok && m_ownsName;
}

bool InstanceBus::sendHandOff(const QString& holderPid, const QStringList& urls, QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    if (!urls.isEmpty()) return call(bus, QStringLiteral("OpenURL"), urls);
    QDBusMessage window = QDBusMessage::createSignal(QLatin1String(path), QLatin1String(interface),
                                                     QStringLiteral("openSearchWindow"));
    window << holderPid;
    bus.send(window);
    // Messages on one connection are delivered in order: once this call is
    // answered, the signal above has reached the bus.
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

bool InstanceBus::sendDrop(const QStringList& paths, QDBusConnection bus) {
    if (!bus.isConnected()) return false;
    return call(bus, QStringLiteral("DropFiles"), paths);
}

bool InstanceBus::fromThisUser(const QDBusMessage& message) const {
    // A session bus may be opened to other users; their calls are refused.
    if (!m_bus || !m_bus->isConnected()) return false;
    const QDBusReply<uint> uid = m_bus->interface()->serviceUid(message.service());
    return uid.isValid() && uid.value() == uint(::getuid());
}

void InstanceBus::OpenURL(const QStringList& urls, const QDBusMessage& message) {
    if (urls.isEmpty() || !fromThisUser(message)) return;
    // The reply leaves first; what the URLs ask for may show a question.
    QMetaObject::invokeMethod(this, [this, urls] { Q_EMIT openURL(urls); }, Qt::QueuedConnection);
}

void InstanceBus::DropFiles(const QStringList& paths, const QDBusMessage& message) {
    if (paths.isEmpty() || !fromThisUser(message)) return;
    QMetaObject::invokeMethod(this, [this, paths] { Q_EMIT dropFiles(paths); }, Qt::QueuedConnection);
}

void InstanceBus::windowMessage(const QDBusMessage&) {
    Q_EMIT openSearchWindow();
}

void InstanceBus::panelMessage(const QDBusMessage&) {
    Q_EMIT openPanel();
}
