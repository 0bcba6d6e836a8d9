// One event a desktop reports on an exported menu entry (D-Bus (isvu)): the
// entry, what happened ("clicked", "hovered", "opened", "closed"), its data
// and the time. The com.canonical.dbusmenu EventGroup call carries a list of
// them; DBusMenuExporter acts on them. Main thread.
#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QMetaType>
#include <QString>

struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;

    // Makes the type and its list known to QtDBus; any number of calls.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

Q_DECLARE_METATYPE(DBusMenuEvent)
