// The application's tray item as a StatusNotifierItem on the session bus, for
// desktops whose panel hosts items over D-Bus (most Wayland and KDE, GNOME
// with its extension, many X11 panels): a service name of its own
// ("org.kde.StatusNotifierItem-<pid>-<n>"), the item at /StatusNotifierItem
// and its right-click menu at /MenuBar (com.canonical.dbusmenu). The item
// registers with the desktop's org.kde.StatusNotifierWatcher when shown and
// again every time a watcher appears on the bus (a panel that starts after
// the application, or one that restarted), so a late panel still gets it.
// Hidden, it gives its name up and the watcher drops it. Clicks come back
// as signals with the place the desktop names. Made by the companion's tray
// (NotifierStatusTray); main thread.
#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class DBusMenuExporter;
class QDBusServiceWatcher;
class QMenu;
class StatusNotifierItemAdaptor;

class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierItem(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    static inline const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
    static inline const QString itemPath = QStringLiteral("/StatusNotifierItem");
    static inline const QString menuPath = QStringLiteral("/MenuBar");

    // Whether a watcher is on `bus` now.
    static bool watcherPresent(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void setIcon(const QIcon& icon);
    const QIcon& icon() const { return m_icon; }
    void setToolTip(const QString& text);
    const QString& toolTip() const { return m_toolTip; }
    // The menu of a right click; never owned.
    void setMenu(QMenu* menu);
    QMenu* menu() const;
    // Shown: the name is held and the item registered with the watcher.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // The name the item holds while shown (empty before the first showing).
    const QString& serviceName() const { return m_service; }
    // Whether the current watcher took the last registration.
    bool isRegistered() const { return m_registered; }

    // What the item's properties read (StatusNotifierItemAdaptor).
    QString iconName() const;
    QString status() const { return QStringLiteral("Active"); }

    // The desktop's calls (StatusNotifierItemAdaptor).
    void activate(const QPoint& place);
    void secondaryActivate(const QPoint& place);
    void showContextMenu(const QPoint& place);
    void scroll(int delta, const QString& orientation);

Q_SIGNALS:
    // A left click (Activate), a middle click (SecondaryActivate) and a
    // right click on a host that leaves the menu to the item (ContextMenu),
    // with the place the host names ((0, 0) when it names none).
    void activated(const QPoint& place);
    void secondaryActivated(const QPoint& place);
    void contextMenuRequested(const QPoint& place);
    // The watcher answered a registration.
    void registered();

private:
    void claimName();
    void registerWithWatcher();

    QDBusConnection m_bus;
    StatusNotifierItemAdaptor* m_adaptor;
    DBusMenuExporter* m_menu;
    QDBusServiceWatcher* m_watcher;
    QIcon m_icon;
    QString m_toolTip;
    QString m_service;
    bool m_shown = false;
    bool m_registered = false;
    // Counts the registrations sent, so an answer to an older one is ignored.
    quint64 m_attempt = 0;
};
