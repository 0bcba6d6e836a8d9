// The browsing window's view modes with their raw values ("Grid", "List",
// "Columns", "Gallery"), which are also the English titles looked up in the
// string table, and the picker's symbol, command and tooltip key of each.
// Pure.
#pragma once

#include <QString>

enum class StudioViewMode { grid, list, columns, gallery };

namespace StudioViewModes {
QString rawValue(StudioViewMode mode);
QString symbol(StudioViewMode mode);
// The identifier of the command that switches to the mode ("view.grid"),
// its key's entry in CommandKeys.
QString commandID(StudioViewMode mode);
// The key that switches to the mode, "Ctrl+Shift+1".
QString shortcut(StudioViewMode mode);
// "Grid (Ctrl+Shift+1)": the localised title, a blank, the key in
// parentheses.
QString tooltip(StudioViewMode mode);
// "Grid view".
QString accessibleName(StudioViewMode mode);
} // namespace StudioViewModes
