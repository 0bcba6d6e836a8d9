// What the X11 desktop tells the search panel: a switch of virtual desktop
// (the root window's _NET_CURRENT_DESKTOP changing), so the panel can follow
// the user to the new desktop, and whether a compositing manager runs (the
// owner of _NET_WM_CM_S<screen>), without which a window cannot draw a soft
// shadow of its own. Outside the xcb platform it reports nothing and says no
// compositor runs. The switches come through the desktop service's
// RootPropertyWatch. Main thread only.
#pragma once

#include <functional>
#include <memory>

class QWindow;
class RootPropertyWatch;

class X11DesktopWatch final {
public:
    // Starts watching; `switched` runs (after the event is handled) on each switch.
    explicit X11DesktopWatch(std::function<void()> switched);
    ~X11DesktopWatch();
    X11DesktopWatch(const X11DesktopWatch&) = delete;
    X11DesktopWatch& operator=(const X11DesktopWatch&) = delete;

    // A compositing manager runs on the default screen.
    static bool compositing();
    // Asks the window manager to show `window` on every virtual desktop
    // (_NET_WM_DESKTOP 0xFFFFFFFF, as property and as request).
    static void showOnAllDesktops(QWindow* window);

private:
    std::unique_ptr<RootPropertyWatch> m_currentDesktop;
};
