// The orders of the browsing window's lists: the seven orders the user picks
// for result and feed rows, and the fixed orders of the lists the window
// builds itself (the tag feed, the listing of a folder) and of the
// applications of the Open With menu.
//
// Every sort is stable with no secondary key: elements whose keys compare
// equal keep the order they came in. Names compare through `nameCollator()`:
// the user's locale, letter case ignored, digits as characters (so "x10"
// comes before "x2"). Pure; any thread, provided each thread uses its own
// collator.
#pragma once

#include "components/ResultRow.h"
#include "search/SearchHit.h"
#include "searchstate/StudioEnums.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

class StudioRowOrder {
public:
    // The user's locale (or `locale`), case-insensitive, not numeric-aware.
    static QCollator nameCollator();
    static QCollator nameCollator(const QLocale& locale);

    // `rows` in `order`; relevance returns them untouched. Never drops or
    // adds a row. The name orders ask `collator` once per comparison.
    static std::vector<ResultRow> sorted(std::vector<ResultRow> rows, StudioSortOrder order,
                                         const QCollator& collator);
    static std::vector<ResultRow> sorted(std::vector<ResultRow> rows, StudioSortOrder order);

    // Later modification first; equal times keep the fetched order. The tag
    // feed's order, also the order of plain files in a folder listing.
    static void sortNewestFirst(std::vector<SearchHit>& hits);

    // A folder's listing: the subfolders, then the applications, each by
    // whole path in name order, then the plain files newest first (a file
    // whose date could not be read carries 0 and so comes last).
    static std::vector<SearchHit> folderListing(std::vector<SearchHit> folders, std::vector<SearchHit> applications,
                                                std::vector<SearchHit> files, const QCollator& collator);

    // The Open With menu's order: by display name in name order; equal names
    // keep the given order. The names are asked for during the comparisons.
    template <typename Item>
    static void sortByDisplayName(std::vector<Item>& items, const std::function<QString(const Item&)>& displayName,
                                  const QCollator& collator)
    {
        std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
            return collator.compare(displayName(a), displayName(b)) < 0;
        });
    }

private:
    static void sortByPath(std::vector<SearchHit>& hits, const QCollator& collator);
};
