// NotifierStatusTray: the StatusNotifierItem behind the tray item.
#include "companion/NotifierStatusTray.h"

#include "desktop/StatusNotifierItem.h"

#include <QCursor>
#include <QMenu>

// Keeps the base StatusTray and the D-Bus item in step: each setter stores the value in the base
// first, then passes it to the item. Clicks come back from the item as places, which become the
// anchor for onTrigger or the menu and the answer of geometry().
NotifierStatusTray::NotifierStatusTray(const QDBusConnection& bus) : m_item(std::make_unique<StatusNotifierItem>(bus)) {
    auto trigger = [this](const QPoint& place) {
        m_lastPlace = anchorAt(place);
        if (onTrigger) onTrigger(m_lastPlace);
    };
    QObject::connect(m_item.get(), &StatusNotifierItem::activated, m_item.get(), trigger);
    QObject::connect(m_item.get(), &StatusNotifierItem::secondaryActivated, m_item.get(), trigger);
    QObject::connect(m_item.get(), &StatusNotifierItem::contextMenuRequested, m_item.get(), [this](const QPoint& place) {
        QMenu* menu = contextMenu();
        if (!menu) return;
        const QRect anchor = anchorAt(place);
        m_lastPlace = anchor;
        // Refilled by its aboutToShow, as on any opening.
        menu->popup(anchor.isEmpty() ? QCursor::pos() : anchor.topLeft());
    });
}

// Defined here, where StatusNotifierItem is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
NotifierStatusTray::~NotifierStatusTray() = default;

QRect NotifierStatusTray::anchorAt(const QPoint& place) {
    // (0, 0) gives an empty rectangle, so the menu opens at the cursor; (1900, 1060) gives a 1 by
    // 1 anchor there.
    if (place.isNull()) return {};
    return QRect(place, QSize(1, 1));
}

bool NotifierStatusTray::hasIcon() const {
    return !m_item->icon().isNull();
}

void NotifierStatusTray::setIcon(const QIcon& icon) {
    StatusTray::setIcon(icon);
    m_item->setIcon(icon);
    // Shown only once it has a picture (the panel would draw a blank).
    if (isVisible() && !icon.isNull()) m_item->setShown(true);
}

void NotifierStatusTray::setToolTip(const QString& text) {
    StatusTray::setToolTip(text);
    m_item->setToolTip(text);
}

void NotifierStatusTray::setVisible(bool visible) {
    StatusTray::setVisible(visible);
    // Without a picture only the base records the wish; setIcon shows the item later.
    m_item->setShown(visible && !m_item->icon().isNull());
}

void NotifierStatusTray::setContextMenu(QMenu* menu) {
    StatusTray::setContextMenu(menu);
    m_item->setMenu(menu);
}

QRect NotifierStatusTray::geometry() const {
    return m_lastPlace;
}
