// RootPropertyWatch: the native event filter for the root window's property
// changes.
#include "desktop/RootPropertyWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* connection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The property's value now (at most 256 bytes), empty when it is gone.
QByteArray valueOn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_ANY, 0, 64), nullptr);
    if (!reply) return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

} // namespace

RootPropertyWatch::RootPropertyWatch(const QByteArray& name, std::function<void(const QByteArray&)> changed)
    : m_changed(std::move(changed))
{
    xcb_connection_t* c = connection();
    const xcb_screen_iterator_t screens = c ? xcb_setup_roots_iterator(xcb_get_setup(c)) : xcb_screen_iterator_t{};
    if (!c || screens.rem <= 0) return;
    m_root = screens.data->root;
    xcb_intern_atom_reply_t* interned =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    m_state = State::NoAtom;
    if (!interned) return;
    m_atom = interned->atom;
    std::free(interned);
    if (m_atom == XCB_ATOM_NONE) return;
    // Property changes of the root window reach this client too; the mask
    // is this client's own, so it keeps whatever Qt or another watch
    // selected before.
    quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    if (xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, m_root), nullptr)) {
        mask |= attributes->your_event_mask;
        std::free(attributes);
    }
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_state = State::Watching;
}

RootPropertyWatch::~RootPropertyWatch()
{
    if (m_state == State::Watching && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool RootPropertyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
    if (change->window != m_root || change->atom != m_atom) return false;
    // Read as the change is handled: a later change has an event of its own.
    xcb_connection_t* c = connection();
    const QByteArray value =
        change->state == XCB_PROPERTY_NEW_VALUE && c ? valueOn(c, m_root, m_atom) : QByteArray();
    if (m_changed) m_changed(value);
    return false;
}
