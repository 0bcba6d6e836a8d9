// AllWorkspaces: see AllWorkspaces.h.
#include "components/AllWorkspaces.h"
#include "components/X11Display.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

// Puts a window on all workspaces in one of two ways: before mapping, the desktop property is
// written straight onto the window; once mapped, the change is requested through a message to the
// root window. keep runs the first at once and the second after a delay, and without an X11
// connection both end early.
void AllWorkspaces::show(QWidget* window, bool mapped)
{
    xcb_connection_t* connection = X11Display::connection();
    if (!connection || !window) return;
    const xcb_atom_t desktop = X11Display::atom(connection, QByteArrayLiteral("_NET_WM_DESKTOP"));
    const xcb_window_t root = X11Display::rootWindow(connection);
    if (desktop == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return;
    const uint32_t all = 0xFFFFFFFF;
    if (!mapped) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), desktop, XCB_ATOM_CARDINAL,
                            32, 1, &all);
        xcb_flush(connection);
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = desktop;
    message.data.data32[0] = all;
    message.data.data32[1] = 2;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

void AllWorkspaces::keep(QWidget* window)
{
    show(window, false);
    QPointer<QWidget> target(window);
    // The window is also the timer's context, so destroying it cancels the call. A window hidden
    // within the 100 ms gets no request.
    QTimer::singleShot(100, window, [target] {
        if (target && target->isVisible()) show(target, true);
    });
}
