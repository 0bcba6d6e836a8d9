// One entry's properties of an exported menu (D-Bus (ia{sv})), as the
// com.canonical.dbusmenu GetGroupProperties call returns them. Made by
// DBusMenuExporter. Main thread.
#pragma once

#include <QDBusArgument>
#include <QMetaType>
#include <QVariantMap>

struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;

    // Makes the type and its list known to QtDBus; any number of calls.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);

Q_DECLARE_METATYPE(DBusMenuItemProperties)
