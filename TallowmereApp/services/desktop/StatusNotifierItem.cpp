// StatusNotifierItem: the name, the registration and the exported menu.
#include "desktop/StatusNotifierItem.h"

#include "appcore/AppLog.h"
#include "desktop/DBusMenuExporter.h"
#include "desktop/StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMenu>

namespace {

// Keeps one tray item published on a D-Bus connection and known to whichever watcher is running
// there. Showing it claims a bus name first and registers second, because the registration message
// carries that name; hiding releases the name. A watcher's arrival on the bus runs the
// registration again. Answers come back asynchronously and are matched to the newest call through
// m_attempt. Icon and tooltip setters store the value before emitting the adaptor's change signal,
// and the desktop's calls enter through the adaptor and leave as this class's signals.
const QString registerCall = QStringLiteral("RegisterStatusNotifierItem");

} // namespace

// The adaptor, the menu exporter and the watcher are given this object as parent, so the QObject
// tree frees them and the destructor deletes none of them. m_bus is declared ahead of them in the
// class, so it is ready when their initialisers use it.
StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus), m_adaptor(new StatusNotifierItemAdaptor(*this)),
      m_menu(new DBusMenuExporter(m_bus, menuPath, this)),
      m_watcher(new QDBusServiceWatcher(watcherService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this)) {
    // ExportAdaptors publishes the attached adaptors but not this class's own signals and slots. A
    // failure is only logged and construction goes on.
    if (!m_bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors))
        AppLog::shared().write(QStringLiteral("tray: the tray item could not be put on the session bus"));
    // A panel that starts later, or starts again, has a watcher of its own
    // that knows nothing of earlier registrations.
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // The new watcher has accepted nothing yet, so the flag falls until its answer comes.
        // While the item is hidden the call below returns at once.
        m_registered = false;
        registerWithWatcher();
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { m_registered = false; });
}

StatusNotifierItem::~StatusNotifierItem() {
    // m_service keeps its text after hiding, so m_shown is what tells whether the name still has
    // to be released here.
    if (!m_service.isEmpty() && m_shown) m_bus.unregisterService(m_service);
    m_bus.unregisterObject(itemPath);
}

bool StatusNotifierItem::watcherPresent(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(watcherService).value();
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
    m_icon = icon;
    // The cached pictures go before the signal is sent; a host that reads IconPixmap in response
    // would otherwise get the old icon.
    m_adaptor->forgetPixmaps();
    Q_EMIT m_adaptor->NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    // An unchanged text sends no signal, which spares hosts a needless read.
    if (text == m_toolTip) return;
    m_toolTip = text;
    Q_EMIT m_adaptor->NewToolTip();
}

void StatusNotifierItem::setMenu(QMenu* menu) {
    m_menu->setMenu(menu);
}

QMenu* StatusNotifierItem::menu() const {
    return m_menu->menu();
}

QString StatusNotifierItem::iconName() const {
    return m_icon.name();
}

void StatusNotifierItem::setShown(bool shown) {
    if (shown == m_shown) return;
    // Set before registerWithWatcher runs, since that method returns early while m_shown is false.
    m_shown = shown;
    if (!shown) {
        // Giving the name up is how an item leaves the desktop's panel.
        m_registered = false;
        if (!m_service.isEmpty()) m_bus.unregisterService(m_service);
        return;
    }
    claimName();
    registerWithWatcher();
}

void StatusNotifierItem::claimName() {
    if (!m_bus.isConnected()) return;
    // An item shown again first tries to take back its earlier name; a new one is made only when
    // that fails.
    if (!m_service.isEmpty() && m_bus.registerService(m_service)) return;
    // Another item of this process may hold a name already.
    static int next = 0;
    // The counter is shared by the instances in this process and never goes back. For process 4321
    // the first candidate ends in "-4321-1", and a refusal moves on to "-4321-2", for at most
    // eight tries per call.
    for (int tries = 0; tries < 8; ++tries) {
        const QString name =
            QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++next);
        if (m_bus.registerService(name)) {
            m_service = name;
            return;
        }
    }
    AppLog::shared().write(QStringLiteral("tray: the tray item found no free name on the session bus"));
}

void StatusNotifierItem::registerWithWatcher() {
    if (!m_shown || m_service.isEmpty() || !m_bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService, registerCall);
    call << m_service;
    // The lambda keeps its own copy of this number. With calls 1 and 2 in flight, the answer to 1
    // finds m_attempt at 2 and is dropped.
    const quint64 attempt = ++m_attempt;
    // Never waited for: the watcher may be slow, or live in this process.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, attempt](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        // Hiding does not raise m_attempt, so an answer that arrives after hiding needs the
        // m_shown test as well.
        if (attempt != m_attempt || !m_shown) return;
        const QDBusPendingReply<> reply = *answered;
        if (reply.isError()) {
            // No watcher yet is the usual start on a desktop without a
            // panel; the watcher's arrival sends the registration again.
            if (reply.error().type() != QDBusError::ServiceUnknown)
                AppLog::shared().write(QStringLiteral("tray: the StatusNotifierWatcher refused the tray item: %1")
                                           .arg(reply.error().message()));
            return;
        }
        m_registered = true;
        AppLog::shared().write(
            QStringLiteral("tray: the tray item registered with the desktop's StatusNotifierWatcher as %1").arg(m_service));
        Q_EMIT registered();
    });
}

void StatusNotifierItem::activate(const QPoint& place) {
    Q_EMIT activated(place);
}

void StatusNotifierItem::secondaryActivate(const QPoint& place) {
    Q_EMIT secondaryActivated(place);
}

void StatusNotifierItem::showContextMenu(const QPoint& place) {
    Q_EMIT contextMenuRequested(place);
}

void StatusNotifierItem::scroll(int, const QString&) {
    // Scrolling over the item changes nothing in this application.
}
