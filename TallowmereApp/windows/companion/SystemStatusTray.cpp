// SystemStatusTray: the QSystemTrayIcon behind the tray item.
#include "companion/SystemStatusTray.h"

#include <QSystemTrayIcon>

SystemStatusTray::SystemStatusTray() : m_item(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(m_item.get(), &QSystemTrayIcon::activated, m_item.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // The context menu opens by itself on a right click.
                         if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::MiddleClick) return;
                         if (onTrigger) onTrigger(m_item->geometry());
                     });
}

SystemStatusTray::~SystemStatusTray() {
    m_item->hide();
}

bool SystemStatusTray::hasIcon() const {
    return !m_item->icon().isNull();
}

void SystemStatusTray::setIcon(const QIcon& icon) {
    StatusTray::setIcon(icon);
    m_item->setIcon(icon);
    // Shown only once it has a picture (the desktop would draw a blank).
    if (isVisible() && !icon.isNull() && !m_item->isVisible()) m_item->show();
}

void SystemStatusTray::setToolTip(const QString& text) {
    StatusTray::setToolTip(text);
    m_item->setToolTip(text);
}

void SystemStatusTray::setVisible(bool visible) {
    StatusTray::setVisible(visible);
    m_item->setVisible(visible && !m_item->icon().isNull());
}

void SystemStatusTray::setContextMenu(QMenu* menu) {
    StatusTray::setContextMenu(menu);
    m_item->setContextMenu(menu);
}

QRect SystemStatusTray::geometry() const {
    return m_item->geometry();
}
