// One picture of the tray item as StatusNotifierItem hosts read it (D-Bus
// (iiay)): width, height and ARGB32 pixels in network byte order. The item's
// IconPixmap and its tooltip carry a list of them (a(iiay)), one per size the
// icon offers. Made by StatusNotifierItem on every new picture. Main thread.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>

class QIcon;

struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    // Every size the icon has, each once, at its pixel size.
    static QList<StatusNotifierPixmap> fromIcon(const QIcon& icon);
    // Makes the type and its list known to QtDBus; any number of calls.
    static void registerType();
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);

Q_DECLARE_METATYPE(StatusNotifierPixmap)
