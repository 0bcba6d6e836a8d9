// IntegrationBus: the object, its two adaptors and the bus name.
#include "integration/IntegrationBus.h"

#include "integration/IntentsAdaptor.h"
#include "integration/ServicesAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

IntegrationBus::IntegrationBus(IntegrationHost host, QObject* parent)
    : QObject(parent), m_intents(host), m_services(host) {
    // The adaptors are children: the bus finds them when the object is
    // exported with its adaptors.
    new IntentsAdaptor(*this);
    new ServicesAdaptor(*this);
}

IntegrationBus::~IntegrationBus() {
    withdraw();
}

bool IntegrationBus::publish(QDBusConnection bus, QString* error) {
    withdraw();
    const auto fail = [&](const QString& what) {
        if (error) *error = what;
        withdraw();
        return false;
    };
    if (!bus.isConnected()) return fail(QStringLiteral("no session bus"));
    m_bus = bus;
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors))
        return fail(QStringLiteral("the object %1 is taken").arg(objectPath));
    m_ownsObject = true;
    // Never queued and never handed over: a second owner is refused.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return fail(QStringLiteral("the name %1 is owned by another process").arg(serviceName));
    m_ownsName = true;
    return true;
}

void IntegrationBus::withdraw() {
    if (!m_bus) return;
    if (m_ownsName && m_bus->isConnected()) m_bus->interface()->unregisterService(serviceName);
    m_ownsName = false;
    if (m_ownsObject) m_bus->unregisterObject(objectPath);
    m_ownsObject = false;
    m_bus.reset();
}
