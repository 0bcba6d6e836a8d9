// The tray item's tooltip as StatusNotifierItem hosts read it (D-Bus
// (sa(iiay)ss)): an icon name, pictures, a title and a description. Made by
// StatusNotifierItem for its ToolTip property. Main thread.
#pragma once

#include "desktop/StatusNotifierPixmap.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

struct StatusNotifierToolTip {
    QString iconName;
    QList<StatusNotifierPixmap> pixmaps;
    QString title;
    QString description;

    // Makes the type known to QtDBus; any number of calls.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& tip);

Q_DECLARE_METATYPE(StatusNotifierToolTip)
