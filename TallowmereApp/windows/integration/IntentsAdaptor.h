// The interface "com.tallowmere.Intents" of the application's bus object:
// Search(s) -> s, InspectFile(s path, s file name) -> s and
// FindFiles(s query, x limit) -> (as paths, s dialog), over IntentLogic.
// Texts and paths are checked (BusArguments) and refused with
// org.freedesktop.DBus.Error.InvalidArgs; FindFiles answers once the engine
// has, and with com.tallowmere.Error.NotReady when there is no application
// controller. Main thread.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class IntegrationBus;

class IntentsAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tallowmere.Intents")
public:
    explicit IntentsAdaptor(IntegrationBus& bus);

public Q_SLOTS:
    QString Search(const QString& query);
    QString InspectFile(const QString& path, const QString& fileName);
    QStringList FindFiles(const QString& query, qlonglong limit, QString& dialog);

private:
    IntegrationBus& m_bus;
};
