// The browsing window's view modes with their raw values ("Grid", "List",
// "Columns", "Gallery"), which are also the English titles looked up in the
// string table, and the picker's symbol and tooltip shortcut of each. Pure.
#pragma once

#include <QString>

enum class StudioViewMode { grid, list, columns, gallery };

namespace StudioViewModes {
QString rawValue(StudioViewMode mode);
QString symbol(StudioViewMode mode);
// "⌃⌘1" … in the string table's key form.
QString shortcut(StudioViewMode mode);
// "Grid (Meta+Ctrl+1)": the localised title, a blank, the shortcut in
// parentheses.
QString tooltip(StudioViewMode mode);
// "Grid view".
QString accessibleName(StudioViewMode mode);
} // namespace StudioViewModes
