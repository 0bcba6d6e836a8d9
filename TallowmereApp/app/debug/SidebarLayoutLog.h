// For driving the browsing window from outside ("-debugStudioLog"): writes
// to the log where the sidebar's rows, headers, buttons and fields sit, as
// "debug: sidebar: <name>@x,y | …" with each centre in the window's own
// coordinates (an open context menu's items as "menu:<text>@x,y"), once at
// first and again whenever the layout changes, so a script can click a row
// or a menu item by its name. GUI thread.
#pragma once

class QString;
class QWidget;

namespace SidebarLayoutLog {

// Follows the sidebar of `window` until the window is gone.
void follow(QWidget* window);
// The line for the sidebar inside `window` as it is now (empty without one).
QString describe(const QWidget* window);

} // namespace SidebarLayoutLog
