// TrayHostWatcher: the bus name and the XEmbed tray manager.
#include "companion/TrayHostWatcher.h"

#include "components/X11Display.h"
#include "desktop/StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using X11Display::atom;
using X11Display::connection;
using X11Display::selectEvents;

} // namespace

TrayHostWatcher::TrayHostWatcher(QObject* parent) : QObject(parent), m_settle(new QTimer(this)) {
    // Several signals may come for one change (the bus name, the manager):
    // they are gathered into one report.
    m_settle->setSingleShot(true);
    // Zero fires on the next pass of the event loop. Starting a running timer restarts it, so two
    // signals handled in one pass give one changed(), sent after the fields below are up to date.
    m_settle->setInterval(0);
    connect(m_settle, &QTimer::timeout, this, &TrayHostWatcher::changed);

    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_bus = new QDBusServiceWatcher(statusNotifierWatcher, bus,
                                        QDBusServiceWatcher::WatchForRegistration
                                            | QDBusServiceWatcher::WatchForUnregistration,
                                        this);
        connect(m_bus, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            m_watcher = true;
            m_settle->start();
        });
        connect(m_bus, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            m_watcher = false;
            m_settle->start();
        });
        // Asked after the signals are connected, so a watcher that registers in between is still
        // noticed. This first answer only sets the field; changed() reports later changes.
        m_watcher = StatusNotifierItem::watcherPresent(bus);
    }

    xcb_connection_t* c = connection();
    xcb_screen_iterator_t screens = c ? xcb_setup_roots_iterator(xcb_get_setup(c)) : xcb_screen_iterator_t{};
    // Without an X connection or a screen only the bus is watched: m_x11 stays false, and the
    // destructor has no event filter to remove.
    if (!c || screens.rem <= 0) return;
    m_managerAtom = atom(c, QByteArrayLiteral("MANAGER"));
    // S0 is the tray selection of screen 0, which matches the root window of the first screen used
    // below.
    m_selectionAtom = atom(c, QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    if (m_managerAtom == XCB_ATOM_NONE || m_selectionAtom == XCB_ATOM_NONE) return;
    // A new manager tells every client through the root window, with the
    // structure-notify mask.
    selectEvents(c, screens.data->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_x11 = true;
    watchManager();
}

StatusTray::Kind TrayHostWatcher::choose(bool statusNotifierWatcher, bool xembedTray) {
    // The watcher wins when both are there: (true, true) gives statusNotifier, and xembed is
    // chosen only for (false, true).
    if (statusNotifierWatcher) return StatusTray::Kind::statusNotifier;
    if (xembedTray) return StatusTray::Kind::xembed;
    return StatusTray::Kind::none;
}

TrayHostWatcher::~TrayHostWatcher() {
    if (m_x11 && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayHostWatcher::watchManager() {
    xcb_connection_t* c = connection();
    if (!c) return;
    // The request and its reply run back to back, so this waits for the X server. A failed reply
    // counts as no manager, and the reply is the caller's to free.
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selectionAtom), nullptr);
    m_manager = reply ? reply->owner : XCB_WINDOW_NONE;
    std::free(reply);
    // The manager's window has to be watched itself: its destroy event is what tells
    // nativeEventFilter() that the tray has gone.
    if (m_manager != XCB_WINDOW_NONE) selectEvents(c, m_manager, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

bool TrayHostWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as the manager's announcement is. Without
    // the mask a client message would arrive as 161 (33 + 128) and match nothing.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // In a MANAGER message the second value names the selection that was taken; managers of
        // other selections use the same message and are passed over.
        if (client->type == m_managerAtom && client->format == 32 && client->data.data32[1] == m_selectionAtom) {
            // The new owner is looked up before the report, so m_manager already holds its window
            // when changed() goes out.
            watchManager();
            m_settle->start();
        }
    } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        // Destroy events of other windows come through here too, so only the manager's own window
        // counts. Clearing the field keeps a later window with a reused id from being taken for
        // it.
        if (m_manager != XCB_WINDOW_NONE && destroyed->window == m_manager) {
            m_manager = XCB_WINDOW_NONE;
            m_settle->start();
        }
    }
    // Qt's own tray icon reads these too.
    return false;
}
