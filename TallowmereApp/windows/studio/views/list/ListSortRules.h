// The list view's sortable columns and the sort cycle of their header cells:
// which column shows a chevron for the window's sort order, which way it
// points, and the order a click on a column sets (the first click sorts
// names A to Z and sizes and dates largest or newest first; each further
// click on the same column flips the direction; no click returns to
// relevance). Pure; any thread.
#pragma once

#include "searchstate/StudioEnums.h"

namespace ListSortRules {

// Name, Size and Modified; Kind does not sort.
enum class SortCategory { name, size, date };

bool isSortActive(SortCategory category, StudioSortOrder order);
// Whether the active column sorts ascending (its chevron points up).
bool sortAscending(SortCategory category, StudioSortOrder order);
StudioSortOrder firstOrder(SortCategory category);
StudioSortOrder secondOrder(SortCategory category);
// The order after a click on `category`'s header cell.
StudioSortOrder cycledOrder(SortCategory category, StudioSortOrder current);

} // namespace ListSortRules
