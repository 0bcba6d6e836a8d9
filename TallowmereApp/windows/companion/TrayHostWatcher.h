// Tells when a system tray comes or goes while the application runs (a panel
// restarted, a tray applet added or removed): the StatusNotifierWatcher on
// the session bus registering or leaving, and on X11 an XEmbed tray manager
// announcing itself (its MANAGER message on the root window) or its window
// going away. Each change is reported through changed(); the listener then
// reads kind(), the tray the item should use now. Main thread.
#pragma once

#include "companion/StatusTray.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

class QDBusServiceWatcher;
class QTimer;

class TrayHostWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TrayHostWatcher(QObject* parent = nullptr);
    ~TrayHostWatcher() override;

    static inline const QString statusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

    bool hasStatusNotifierWatcher() const { return m_watcher; }
    bool hasXEmbedTray() const { return m_manager != 0; }
    // The tray for what the desktop offers: a StatusNotifier host whenever a
    // watcher is there (it takes items at any time, also after a restart),
    // else an XEmbed tray, else none.
    static StatusTray::Kind choose(bool statusNotifierWatcher, bool xembedTray);
    StatusTray::Kind kind() const { return choose(hasStatusNotifierWatcher(), hasXEmbedTray()); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void changed();

private:
    // Follows the current XEmbed manager's window, so its end is seen.
    void watchManager();

    QTimer* m_settle;
    QDBusServiceWatcher* m_bus = nullptr;
    bool m_watcher = false;
    bool m_x11 = false;
    quint32 m_managerAtom = 0;    // MANAGER
    quint32 m_selectionAtom = 0;  // _NET_SYSTEM_TRAY_S<screen>
    quint32 m_manager = 0;        // the manager's window, 0 for none
};
