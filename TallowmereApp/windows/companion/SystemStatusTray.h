// The tray item docked in an XEmbed tray (X11 panels that host no
// StatusNotifier items): a QSystemTrayIcon. A left click calls onTrigger
// with the icon's place; a right click opens the context menu. Made only
// while the desktop has an XEmbed tray and no StatusNotifierWatcher: Qt
// settles on its kind of tray when the first one is made, and with no
// watcher then it stays with XEmbed. Main thread.
#pragma once

#include "companion/StatusTray.h"

#include <memory>

class QSystemTrayIcon;

class SystemStatusTray : public StatusTray {
public:
    SystemStatusTray();
    ~SystemStatusTray() override;

    bool hasIcon() const override;
    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setVisible(bool visible) override;
    void setContextMenu(QMenu* menu) override;
    QRect geometry() const override;
    Kind kind() const override { return Kind::xembed; }

private:
    std::unique_ptr<QSystemTrayIcon> m_item;
};
