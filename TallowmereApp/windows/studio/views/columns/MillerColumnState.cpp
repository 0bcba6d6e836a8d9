// MillerColumnState: see MillerColumnState.h.
#include "studio/views/columns/MillerColumnState.h"

#include "index/IndexStore.h"

void MillerColumnState::trim()
{
    const int last = int(columnPath.size());
    std::erase_if(columnRows, [last](const auto& entry) { return entry.first > last; });
    std::erase_if(columnSelections, [last](const auto& entry) { return entry.first > last; });
}

void MillerColumnState::applyRenamedPath(const QString& from, const QString& to)
{
    // A match ends at the whole old path or continues with "/", so a rename
    // of /x/Pro leaves /x/Projects alone.
    const auto remap = [&](const QString& path) { return IndexStore::remappedPath(path, from, to); };
    const auto renamed = [&](const ResultRow& row) {
        const std::optional<QString> moved = remap(row.url);
        return moved ? row.renaming(*moved) : row;
    };
    if (baseRootFolder)
        if (const std::optional<QString> moved = remap(*baseRootFolder)) baseRootFolder = *moved;
    for (QString& folder : columnPath)
        if (const std::optional<QString> moved = remap(folder)) folder = *moved;
    for (auto& [column, rows] : columnRows)
        for (ResultRow& row : rows) row = renamed(row);
    for (auto& [column, row] : columnSelections) row = renamed(row);
    ++directoryRevision;
}
