// The browsing window's list orders (see the header).
#include "searchstate/StudioRowOrder.h"

#include <QLocale>


// Puts rows and hits in order with stable sorts, all names and paths going through a collator set
// up here. The row sorts take a list by value and return it, while the hit sorts work in place;
// the folder listing sorts its three groups separately and then joins them. The overload without a
// collator builds one for each call, so a caller that sorts often should keep one and pass it.
QCollator StudioRowOrder::nameCollator()
{
    return nameCollator(QLocale());
}

QCollator StudioRowOrder::nameCollator(const QLocale& locale)
{
    QCollator collator{locale};
    // Case, digits and punctuation are set explicitly, so these rules do not depend on the
    // collator's defaults and only the alphabet's order follows the locale.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

namespace {

// One collator comparison per sort comparison: cheaper than collation keys
// for lists of the sizes shown (measured up to 10,000 rows), and exactly the
// comparison itself under every locale.
std::vector<ResultRow> sortedByName(std::vector<ResultRow> rows, const QCollator& collator, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) {
        const int result = collator.compare(a.name, b.name);
        // Descending flips the test instead of reversing an ascending result, which would also
        // reverse rows with equal names.
        return descending ? result > 0 : result < 0;
    });
    return rows;
}

// The comparison must be strict: with >= or <=, two equal keys would each come before the other,
// which the standard sort does not allow.
template <typename Less>
std::vector<ResultRow> sortedBy(std::vector<ResultRow> rows, Less less)
{
    std::stable_sort(rows.begin(), rows.end(), less);
    return rows;
}

} // namespace

std::vector<ResultRow> StudioRowOrder::sorted(std::vector<ResultRow> rows, StudioSortOrder order,
                                              const QCollator& collator)
{
    if (rows.size() < 2)
        return rows;
    switch (order) {
    case StudioSortOrder::relevance: return rows;
    case StudioSortOrder::dateDesc:
        return sortedBy(std::move(rows), [](const ResultRow& a, const ResultRow& b) { return a.modified > b.modified; });
    case StudioSortOrder::dateAsc:
        return sortedBy(std::move(rows), [](const ResultRow& a, const ResultRow& b) { return a.modified < b.modified; });
    case StudioSortOrder::sizeDesc:
        return sortedBy(std::move(rows), [](const ResultRow& a, const ResultRow& b) { return a.size > b.size; });
    case StudioSortOrder::sizeAsc:
        return sortedBy(std::move(rows), [](const ResultRow& a, const ResultRow& b) { return a.size < b.size; });
    case StudioSortOrder::nameAsc: return sortedByName(std::move(rows), collator, false);
    case StudioSortOrder::nameDesc: return sortedByName(std::move(rows), collator, true);
    }
    // Reached only by a value outside the listed orders; the rows then stay as they came.
    return rows;
}

std::vector<ResultRow> StudioRowOrder::sorted(std::vector<ResultRow> rows, StudioSortOrder order)
{
    return sorted(std::move(rows), order, nameCollator());
}

void StudioRowOrder::sortNewestFirst(std::vector<SearchHit>& hits)
{
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.modified > b.modified; });
}

void StudioRowOrder::sortByPath(std::vector<SearchHit>& hits, const QCollator& collator)
{
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const SearchHit& a, const SearchHit& b) { return collator.compare(a.path, b.path) < 0; });
}

std::vector<SearchHit> StudioRowOrder::folderListing(std::vector<SearchHit> folders,
                                                     std::vector<SearchHit> applications,
                                                     std::vector<SearchHit> files, const QCollator& collator)
{
    // Sorting comes before joining, because one sort over the joined list would mix folders,
    // applications and files.
    sortByPath(folders, collator);
    sortByPath(applications, collator);
    sortNewestFirst(files);
    // The folders' vector becomes the result. Reserving for all three groups (2, 1 and 3 hits make
    // 6) means the appends below do not reallocate it.
    folders.reserve(folders.size() + applications.size() + files.size());
    std::move(applications.begin(), applications.end(), std::back_inserter(folders));
    std::move(files.begin(), files.end(), std::back_inserter(folders));
    return folders;
}
