// DBusMenuLayoutItem: its marshalling, children wrapped in variants.
#include "desktop/DBusMenuLayoutItem.h"

#include <QDBusMetaType>
#include <QDBusVariant>

// The type itself must be registered because children travel inside variants, which QtDBus can
// only marshal for types it knows. The same holds for the shortcut lists held in the property map.
void DBusMenuLayoutItem::registerType() {
    static const bool once = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        // The shortcut property: key combinations, each a list of names.
        qDBusRegisterMetaType<QList<QStringList>>();
        return true;
    }();
    (void)once;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    // Recursive: marshalling the variant calls this operator again for the child, down to entries
    // without children.
    for (const DBusMenuLayoutItem& child : item.children) argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // Lets an item be reused for reading without keeping its former children.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant wrapped;
        argument >> wrapped;
        DBusMenuLayoutItem child;
        // A structure inside a received variant arrives as an unread QDBusArgument, so it is taken
        // out and read by this same operator.
        wrapped.variant().value<QDBusArgument>() >> child;
        item.children << child;
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}
