// Draws the actions of a selection (SelectionActions) as a QMenu, the same
// way in every host: titles as menu text, keys printed beside them (printed
// only: each window's key table owns the keys), symbols as icons in the
// menu's text colour, the destructive role marked, a tag's colour dot and
// check mark, submenus nested. What an item does is the host's: `perform`
// gets the chosen item. GUI thread.
#pragma once

#include "files/SelectionActions.h"

#include <functional>
#include <vector>

class QMenu;

namespace SelectionActionMenu {

using Perform = std::function<void(const SelectionAction& item)>;
// Fills a submenu item's menu itself (the window's Open With reads the
// desktop as it opens); false leaves it to the item's own submenu.
using FillSubmenu = std::function<bool(QMenu& submenu, const SelectionAction& item)>;

void fill(QMenu& menu, const std::vector<SelectionAction>& items, const Perform& perform,
          const FillSubmenu& fillSubmenu = {});

} // namespace SelectionActionMenu
