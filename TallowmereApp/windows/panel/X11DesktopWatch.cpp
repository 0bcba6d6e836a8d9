// The X11 desktop's virtual-desktop switches and compositing state.
#include "panel/X11DesktopWatch.h"

#include "components/X11Display.h"
#include "desktop/RootPropertyWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using X11Display::atom;
using X11Display::connection;

} // namespace

// Reports virtual-desktop switches, tells whether a compositor is running, and pins a window to
// all desktops. The callback is posted to the event loop, so it runs after the property
// notification has been handled. The timer's context is the application object, so a call already
// queued can still run after the watch is destroyed; whatever the callback captures must allow for
// that.
X11DesktopWatch::X11DesktopWatch(std::function<void()> switched)
    : m_currentDesktop(std::make_unique<RootPropertyWatch>(
          QByteArrayLiteral("_NET_CURRENT_DESKTOP"), [switched = std::move(switched)](const QByteArray&) {
              if (switched) QTimer::singleShot(0, QCoreApplication::instance(), switched);
          }))
{
}

X11DesktopWatch::~X11DesktopWatch() = default;

bool X11DesktopWatch::compositing()
{
    xcb_connection_t* c = connection();
    if (!c) return false;
    // A compositing manager owns this selection for screen 0 while it runs, so having an owner is
    // the answer.
    const xcb_atom_t selection = atom(c, QByteArrayLiteral("_NET_WM_CM_S0"));
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!reply) return false;
    const bool owned = reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

void X11DesktopWatch::showOnAllDesktops(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t root = c ? X11Display::rootWindow(c) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE || !window) return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = atom(c, QByteArrayLiteral("_NET_WM_DESKTOP"));
    if (desktop == XCB_ATOM_NONE) return;
    const quint32 all = 0xFFFFFFFF;
    // The property serves a window not yet mapped; the message below asks the window manager to
    // move one it already manages.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = desktop;
    message.data.data32[0] = all;
    message.data.data32[1] = 2;  // from a pager or similar: honoured as asked
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without a flush both could wait unsent.
    xcb_flush(c);
}
