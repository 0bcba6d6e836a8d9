// StatusNotifierToolTip: its marshalling.
#include "desktop/StatusNotifierToolTip.h"

#include <QDBusMetaType>

// Registers the tooltip type with QtDBus and marshals its four fields as one structure. The
// picture type is registered first because the tooltip contains a list of pictures.
void StatusNotifierToolTip::registerType() {
    static const bool once = [] {
        StatusNotifierPixmap::registerType();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
    (void)once;
}

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& tip) {
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.description;
    argument.endStructure();
    return argument;
}

// Mirrors the order of the writing operator; a field added or moved in one must follow in the
// other.
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& tip) {
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.description;
    argument.endStructure();
    return argument;
}
