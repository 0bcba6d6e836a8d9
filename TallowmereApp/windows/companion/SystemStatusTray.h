// The tray item in the desktop's system tray: a QSystemTrayIcon, shown over
// StatusNotifierItem or the XEmbed tray, whichever the desktop hosts. A left
// click calls onTrigger with the icon's place; a right click opens the
// context menu. Made only where QSystemTrayIcon::isSystemTrayAvailable().
// Main thread.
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
    bool isSystemTray() const override { return true; }

private:
    std::unique_ptr<QSystemTrayIcon> m_item;
};
