// The application's X11 display, for the few calls Qt does not make for it
// (root-window properties, selections, key grabs, workspaces): the xcb
// connection, the root window, atoms by name and event selection. Null / none on other
// platforms (Wayland, offscreen tests), so callers do nothing there.
// GUI thread.
#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace X11Display {

// The xcb connection of the running graphical application on the xcb
// platform; null otherwise.
xcb_connection_t* connection();
// The first screen's root window; XCB_WINDOW_NONE when there is no screen.
xcb_window_t rootWindow(xcb_connection_t* c);
// The atom named `name`, made when the server has none yet; XCB_ATOM_NONE
// when the server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name);
// Adds `mask` to this client's event mask on `window`, keeping what it had
// selected before (Qt's own selection or another watch's), and flushes.
void selectEvents(xcb_connection_t* c, xcb_window_t window, quint32 mask);

} // namespace X11Display
