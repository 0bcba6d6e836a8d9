// The review logic of the Forgotten Downloads tab, apart from any view:
// filtering and sorting the scanned downloads into the visible list,
// cutting that list into sections, range and one-click group selection,
// and where the keyboard focus goes after items leave the list. Pure
// functions; the cleaner's model calls them once per change of its inputs
// (never per drawn row). Any thread.
#pragma once

#include "workflows/stale/StaleCleanerVocabulary.h"

#include <QSet>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace ForgottenDownloadsEngine {

struct Filter {
    bool showingKeptOnly = false;
    std::optional<DownloadStaleCategory> category;
    DownloadSizeHorizon sizeHorizon = DownloadSizeHorizon::all;
    DownloadLastOpenedFilter lastOpenedFilter = DownloadLastOpenedFilter::all;
    std::optional<DownloadFlagReason> flagReason;
    QString searchQuery;
    DownloadSortColumn sortColumn = DownloadSortColumn::suggested;
    bool sortAscending = false;
};

// The visible list. With `showingKeptOnly` it starts from the kept
// (ignored) downloads instead of the scanned ones.
std::vector<StaleDownloadItem> filterAndSort(const std::vector<StaleDownloadItem>& items,
                                             const std::vector<StaleDownloadItem>& ignoredItems, const Filter& filter,
                                             double referenceDate);
// The same list as places in `items` (or `ignoredItems` when showing the
// kept ones): what the model keeps, so a change of filter or order moves
// numbers, never items. Sorts a compact key per item.
// `nameRanks` (one per item of `items`, from `nameRanks()`) spares the
// name order its collation keys; ignored when showing the kept items.
std::vector<std::size_t> filterAndSortIndices(const std::vector<StaleDownloadItem>& items,
                                              const std::vector<StaleDownloadItem>& ignoredItems, const Filter& filter,
                                              double referenceDate, const std::vector<std::uint32_t>* nameRanks = nullptr);
// Each item's place in the name order (case-insensitive, digits as
// numbers); equal names share a place. Made once per scan, off the GUI thread.
std::vector<std::uint32_t> nameRanks(const std::vector<StaleDownloadItem>& items);
// The sections of an index list over `source`, as places in it; the
// section records carry no items.
struct IndexSection {
    QString id;
    QString title;
    std::optional<QString> subtitle;
    std::vector<std::size_t> indices;
    bool operator==(const IndexSection&) const = default;
};
std::vector<IndexSection> groupedSectionIndices(const std::vector<StaleDownloadItem>& source,
                                                const std::vector<std::size_t>& visible, DownloadSortColumn column,
                                                bool ascending);
// Whether `a` goes before `b` in the column's order.
bool comesBefore(const StaleDownloadItem& a, const StaleDownloadItem& b, DownloadSortColumn column, bool ascending);
// Takes the list by value: pass it moved when it is not needed afterwards.
std::vector<DownloadGroupSection> groupedSections(std::vector<StaleDownloadItem> visible, DownloadSortColumn column,
                                                  bool ascending);
QString subtitle(DownloadSuggestionTier tier);

QSet<QUuid> rangeSelectionIDs(const std::vector<StaleDownloadItem>& items, const std::optional<QUuid>& anchor,
                              const QUuid& target);
bool isGroupSelected(const std::vector<StaleDownloadItem>& group, const QSet<QUuid>& selected);
void toggleGroupSelection(const std::vector<StaleDownloadItem>& group, QSet<QUuid>& selected);

// Where the focus goes after `removed` left the list: kept when it stayed;
// the item that slid into the removed focus's place (or the new last one);
// else the first visible item; none for an empty list.
template <typename Id, typename Item, typename IdOf>
std::optional<Id> nextFocusID(const std::optional<Id>& current, const QSet<Id>& removed,
                              const std::vector<Item>& previousVisible, const std::vector<Item>& updatedVisible,
                              IdOf idOf) {
    if (current && !removed.contains(*current)) return current;
    if (current) {
        for (std::size_t index = 0; index < previousVisible.size(); ++index) {
            if (idOf(previousVisible[index]) != *current) continue;
            if (updatedVisible.empty()) return std::nullopt;
            return idOf(updatedVisible[std::min(index, updatedVisible.size() - 1)]);
        }
    }
    if (updatedVisible.empty()) return std::nullopt;
    return idOf(updatedVisible.front());
}

} // namespace ForgottenDownloadsEngine
