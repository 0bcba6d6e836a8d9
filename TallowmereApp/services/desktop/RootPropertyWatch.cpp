// RootPropertyWatch: the native event filter for the root window's property
// changes.
#include "desktop/RootPropertyWatch.h"

#include "components/X11Display.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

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
    xcb_connection_t* c = X11Display::connection();
    m_root = c ? X11Display::rootWindow(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (m_root == XCB_WINDOW_NONE) return;
    m_state = State::NoAtom;
    m_atom = X11Display::atom(c, name);
    if (m_atom == XCB_ATOM_NONE) return;
    // Property changes of the root window reach this client too, beside
    // whatever Qt or another watch selected there before.
    X11Display::selectEvents(c, m_root, XCB_EVENT_MASK_PROPERTY_CHANGE);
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
    xcb_connection_t* c = X11Display::connection();
    const QByteArray value =
        change->state == XCB_PROPERTY_NEW_VALUE && c ? valueOn(c, m_root, m_atom) : QByteArray();
    if (m_changed) m_changed(value);
    return false;
}
