// SystemTrayPresence: the bus name and the tray selection's owner.
#include "desktop/SystemTrayPresence.h"

#include "components/X11Display.h"
#include "desktop/StatusNotifierItem.h"

#include <xcb/xcb.h>

#include <cstdlib>

// Asks the session bus and the X server afresh at each call and caches no answer, so a tray that
// comes or goes shows up at the next question.
bool SystemTrayPresence::statusNotifierWatcher() {
    return StatusNotifierItem::watcherPresent();
}

bool SystemTrayPresence::xembedTray() {
    xcb_connection_t* c = X11Display::connection();
    if (!c) return false;
    // The suffix 0 names the X screen, so only that screen's tray counts.
    const xcb_atom_t selection = X11Display::atom(c, QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    if (selection == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    // A failed request gives a null reply and counts as no tray; free accepts null.
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}
