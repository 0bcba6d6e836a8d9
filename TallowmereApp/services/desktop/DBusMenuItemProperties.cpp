// DBusMenuItemProperties: its marshalling.
#include "desktop/DBusMenuItemProperties.h"

#include <QDBusMetaType>

// Registered once, on the first call. GetGroupProperties returns a list of these, so the list type
// is needed besides the struct.
void DBusMenuItemProperties::registerType() {
    static const bool once = [] {
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
        return true;
    }();
    (void)once;
}

// Writes (ia{sv}); the reader below depends on the same order of number, then properties.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}
