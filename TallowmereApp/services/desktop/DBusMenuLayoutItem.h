// One entry of an exported menu with the entries below it, as the
// com.canonical.dbusmenu GetLayout call returns it (D-Bus (ia{sv}av), each
// child a variant holding the same structure). Made by DBusMenuExporter;
// read back by the tests. Main thread.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;

    // Makes the type known to QtDBus; any number of calls.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);

Q_DECLARE_METATYPE(DBusMenuLayoutItem)
