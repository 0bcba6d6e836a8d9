// X11Display: the connection, the root window, atoms and event selection.
#include "components/X11Display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

xcb_connection_t* X11Display::connection()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The cast gives null both without an application object and with a non-graphical one. The
    // connection returned below belongs to Qt, so callers must not disconnect it.
    if (!gui || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t X11Display::rootWindow(xcb_connection_t* c)
{
    // Reads setup data xcb already holds, with no round trip; c must not be null.
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t X11Display::atom(xcb_connection_t* c, const QByteArray& name)
{
    // Waits for the server's answer, so keep it out of frequently run code.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
}

void X11Display::selectEvents(xcb_connection_t* c, xcb_window_t window, quint32 mask)
{
    if (xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr)) {
        // The change below replaces this client's whole mask on the window, so the bits already
        // selected are merged in first.
        mask |= attributes->your_event_mask;
        std::free(attributes);
    }
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; without the flush the selection could sit unsent.
    xcb_flush(c);
}
