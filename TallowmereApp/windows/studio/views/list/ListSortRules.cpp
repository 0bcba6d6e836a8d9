// ListSortRules: see ListSortRules.h.
#include "studio/views/list/ListSortRules.h"

namespace ListSortRules {

StudioSortOrder firstOrder(SortCategory category)
{
    switch (category) {
    case SortCategory::name: return StudioSortOrder::nameAsc;
    case SortCategory::size: return StudioSortOrder::sizeDesc;
    case SortCategory::date: return StudioSortOrder::dateDesc;
    }
    // Each case above returns, so this line is reached only by a value outside the three
    // enumerators.
    return StudioSortOrder::relevance;
}

StudioSortOrder secondOrder(SortCategory category)
{
    switch (category) {
    case SortCategory::name: return StudioSortOrder::nameDesc;
    case SortCategory::size: return StudioSortOrder::sizeAsc;
    case SortCategory::date: return StudioSortOrder::dateAsc;
    }
    return StudioSortOrder::relevance;
}

bool isSortActive(SortCategory category, StudioSortOrder order)
{
    // Relevance is neither order of a column, so no column counts as active while it is set.
    return order == firstOrder(category) || order == secondOrder(category);
}

bool sortAscending(SortCategory category, StudioSortOrder order)
{
    // False can mean descending or another column's order; isSortActive tells the two apart.
    switch (category) {
    case SortCategory::name: return order == StudioSortOrder::nameAsc;
    case SortCategory::size: return order == StudioSortOrder::sizeAsc;
    case SortCategory::date: return order == StudioSortOrder::dateAsc;
    }
    return false;
}

StudioSortOrder cycledOrder(SortCategory category, StudioSortOrder current)
{
    // Any order but the column's first leads to its first. From dateDesc, clicks on size give
    // sizeDesc, sizeAsc, then sizeDesc again.
    return current == firstOrder(category) ? secondOrder(category) : firstOrder(category);
}

} // namespace ListSortRules
