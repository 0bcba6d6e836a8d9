// The tray item as the status menu controller sees it: a picture, a tooltip,
// a visibility, a context menu, and the place it occupies on screen. This
// base keeps all of it in memory and shows nothing, which is what runs
// where the desktop has no system tray (and in tests, which count the
// pictures it is given); NotifierStatusTray shows it through a
// StatusNotifier host, SystemStatusTray in an XEmbed tray.
// Main thread.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <functional>

class QMenu;

class StatusTray {
public:
    virtual ~StatusTray() = default;

    // Whether the item has a picture now (the desktop may also drop it).
    virtual bool hasIcon() const { return !m_icon.isNull(); }
    virtual void setIcon(const QIcon& icon) { m_icon = icon; }
    const QIcon& icon() const { return m_icon; }
    virtual void setToolTip(const QString& text) { m_toolTip = text; }
    const QString& toolTip() const { return m_toolTip; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // The menu a right click opens; the tray does not own it.
    virtual void setContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* contextMenu() const { return m_menu; }
    // Where the item sits on screen; empty when unknown.
    virtual QRect geometry() const { return {}; }
    // How the item reaches the desktop: not at all, as a StatusNotifierItem
    // on the session bus, or docked in an XEmbed tray.
    enum class Kind { none, statusNotifier, xembed };
    virtual Kind kind() const { return Kind::none; }
    // Whether anything is shown on the desktop.
    bool isSystemTray() const { return kind() != Kind::none; }

    // Called on a left click (or a middle click), with the item's place
    // (empty when the desktop does not say).
    std::function<void(const QRect& place)> onTrigger;

private:
    QIcon m_icon;
    QString m_toolTip;
    bool m_visible = false;
    QMenu* m_menu = nullptr;
};
