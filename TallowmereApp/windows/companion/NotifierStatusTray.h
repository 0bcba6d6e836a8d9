// The tray item shown by a StatusNotifier host (the desktop's panel over
// D-Bus): the item on the session bus carries the picture, the tooltip and
// the right-click menu; a left or middle click calls onTrigger with the place
// the host names, and a host that leaves the menu to the item gets the
// context menu popped up there. The item registers itself with every
// watcher that appears, so this tray stays put while panels come and go.
// Made by the status menu controller while the desktop has a watcher.
// Main thread.
#pragma once

#include "companion/StatusTray.h"

#include <QDBusConnection>
#include <QPoint>
#include <memory>

class StatusNotifierItem;

class NotifierStatusTray : public StatusTray {
public:
    explicit NotifierStatusTray(const QDBusConnection& bus = QDBusConnection::sessionBus());
    ~NotifierStatusTray() override;

    bool hasIcon() const override;
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setVisible(bool visible) override;
    void setContextMenu(QMenu* menu) override;
    QRect geometry() const override;
    Kind kind() const override { return Kind::statusNotifier; }

    StatusNotifierItem& item() { return *m_item; }

private:
    // The host's place for a click as the popup's anchor; empty when the
    // host names none (many send (0, 0)).
    static QRect anchorAt(const QPoint& place);

    std::unique_ptr<StatusNotifierItem> m_item;
    QRect m_lastPlace;
};
