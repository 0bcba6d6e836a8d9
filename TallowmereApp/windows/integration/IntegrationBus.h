// The application's service on the session bus: the primary copy owns the
// name "com.tallowmere.Tallowmere" and exports, on the object
// "/com/tallowmere", the interfaces "com.tallowmere.Intents" (IntentsAdaptor)
// and "com.tallowmere.Services" (ServicesAdaptor). Other programs, the
// `tallowmere search|inspect|find` verbs and the `--stage`-style options
// reach the running application through them. The same object path carries
// the copies' hand-off signals (InstanceBus), which this leaves alone.
//
// The adaptors' calls run on the main thread; the bus hands each call's
// context to this object (QDBusContext), which the adaptors read to reply
// late or with an error. Made by the delegate for the primary copy only.
#pragma once

#include "integration/IntegrationHost.h"
#include "integration/IntentLogic.h"
#include "integration/ServiceRequests.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <optional>

class IntegrationBus : public QObject, public QDBusContext {
    Q_OBJECT
public:
    static inline const QString serviceName = QStringLiteral("com.tallowmere.Tallowmere");
    static inline const QString objectPath = QStringLiteral("/com/tallowmere");
    static inline const QString intentsInterface = QStringLiteral("com.tallowmere.Intents");
    static inline const QString servicesInterface = QStringLiteral("com.tallowmere.Services");
    // A Services entry that failed; the message is the entry's error text.
    static inline const QString serviceFailedError = QStringLiteral("com.tallowmere.Error.ServiceFailed");
    // No application controller to answer with (the find intent).
    static inline const QString notReadyError = QStringLiteral("com.tallowmere.Error.NotReady");

    explicit IntegrationBus(IntegrationHost host, QObject* parent = nullptr);
    ~IntegrationBus() override;

    // Exports the object and takes the name on `bus`; false (with what went
    // wrong in `error`) when either fails, for instance when another process
    // owns the name. Nothing stays registered after a failure.
    bool publish(QDBusConnection bus, QString* error = nullptr);
    void withdraw();

    const IntentLogic& intents() const { return m_intents; }
    const ServiceRequests& services() const { return m_services; }

private:
    IntentLogic m_intents;
    ServiceRequests m_services;
    std::optional<QDBusConnection> m_bus;
    bool m_ownsObject = false;
    bool m_ownsName = false;
};
