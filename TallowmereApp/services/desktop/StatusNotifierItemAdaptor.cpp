// StatusNotifierItemAdaptor: the item's properties and the desktop's calls.
#include "desktop/StatusNotifierItemAdaptor.h"

#include "desktop/StatusNotifierItem.h"

// Answers the desktop's property reads and calls by passing them to the item, which is both its
// QObject parent and the target of m_item. The constructor registers the picture and tooltip types
// with QtDBus, which needs them to marshal those properties.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem& item)
    : QDBusAbstractAdaptor(&item), m_item(item) {
    StatusNotifierPixmap::registerType();
    StatusNotifierToolTip::registerType();
}

QString StatusNotifierItemAdaptor::status() const {
    return m_item.status();
}

QString StatusNotifierItemAdaptor::iconName() const {
    return m_item.iconName();
}

QList<StatusNotifierPixmap> StatusNotifierItemAdaptor::iconPixmap() const {
    // The flag decides, not the list's emptiness, so an icon without pictures is also converted
    // just once until forgetPixmaps clears the flag.
    if (!m_pixmapsMade) {
        m_pixmaps = StatusNotifierPixmap::fromIcon(m_item.icon());
        m_pixmapsMade = true;
    }
    return m_pixmaps;
}

StatusNotifierToolTip StatusNotifierItemAdaptor::toolTip() const {
    // Only the title is filled; the icon name, pictures and description go out empty.
    StatusNotifierToolTip tip;
    tip.title = m_item.toolTip();
    return tip;
}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const {
    return QDBusObjectPath(StatusNotifierItem::menuPath);
}

void StatusNotifierItemAdaptor::Activate(int x, int y) {
    m_item.activate(QPoint(x, y));
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y) {
    m_item.secondaryActivate(QPoint(x, y));
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y) {
    m_item.showContextMenu(QPoint(x, y));
}

void StatusNotifierItemAdaptor::Scroll(int delta, const QString& orientation) {
    m_item.scroll(delta, orientation);
}
