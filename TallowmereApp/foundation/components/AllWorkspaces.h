// Keeps a top-level window on every workspace under an X11 window manager:
// the desktop number 0xFFFFFFFF on the window before it is mapped, and once
// mapped the same asked of the root window as a pager would. Nothing happens
// on other platforms (offscreen tests included). GUI thread.
#pragma once

class QWidget;

namespace AllWorkspaces {

// `mapped`: false before the window is shown (property on the window),
// true after (a request to the window manager).
void show(QWidget* window, bool mapped);
// Both steps for a window being shown now: at once, and again 100 ms later
// when it is still visible (the window manager sets the workspace anew each
// time the window is mapped).
void keep(QWidget* window);

} // namespace AllWorkspaces
