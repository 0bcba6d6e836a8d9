// The settings that keep the widths of the side panes a resize divider
// drags: the browsing window's sidebar and its right-hand drawer, whose
// width the workflow pages' inspector drawers share, so a drawer keeps its
// width from page to page.
#pragma once

#include <QString>

namespace PaneWidthKeys {

inline const QString sidebar = QStringLiteral("studioSidebarWidth");
inline const QString rightDrawer = QStringLiteral("studioRightDrawerWidth");

} // namespace PaneWidthKeys
