// DBusMenuEvent: its marshalling.
#include "desktop/DBusMenuEvent.h"

#include <QDBusMetaType>

// The static's initializer runs on the first call only. The list is registered as well because
// EventGroup takes one as its argument.
void DBusMenuEvent::registerType() {
    static const bool once = [] {
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        return true;
    }();
    (void)once;
}

// The field order is the wire signature (isvu); the reading operator below must keep the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}
