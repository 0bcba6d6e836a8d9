// What a multi-column list shows, read back the way the canvases' tests
// compare it: the names of its file rows in order, headings left out.
#pragma once

#include "studio/views/list/ListEntryModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"

#include <QString>
#include <vector>

// The names of the rows `view` lists (none for no view).
inline std::vector<QString> listedRowNames(const StudioMultiColumnListView* view)
{
    std::vector<QString> names;
    if (!view) return names;
    for (const ListEntry& entry : view->entries().entries())
        if (entry.kind == ListEntry::Kind::row) names.push_back(entry.row.name);
    return names;
}
