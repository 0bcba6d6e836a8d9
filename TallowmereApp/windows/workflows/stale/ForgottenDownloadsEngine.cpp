// See ForgottenDownloadsEngine.h.
#include "workflows/stale/ForgottenDownloadsEngine.h"

#include "cleanup/CleanupCandidate.h"
#include "cleanup/DownloadClassification.h"

#include <QCollator>
#include <QLocale>
#include <QObject>
#include <algorithm>
#include <array>
#include <cstdint>

namespace ForgottenDownloadsEngine {

namespace {

// An item without a primary reason ranks 99, so it follows reasons with smaller ranks when
// ascending and precedes them when descending. sortKey uses the same number, which keeps both
// forms of the order alike.
int reasonRank(const StaleDownloadItem& item) {
    const auto reason = item.primaryReason();
    return reason ? DownloadClassification::sortRank(*reason) : 99;
}

// The order the file manager lists names in: case-insensitive, digits as numbers.
const QCollator& nameCollator() {
    // One collator per thread, made at that thread's first call and kept until the thread ends. A
    // later change of the default locale does not reach a collator that already exists.
    thread_local const QCollator collator = [] {
        // The C locale's collator compares code units only, so it would put
        // "File 10" before "File 2"; English rules stand in for it.
        const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    return collator;
}

// Three-way result built from operator< alone: -1, 0 or 1. Values of which neither is less than
// the other count as equal, which hands the decision to the caller's tie-break.
template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The categories' places in the order of their raw texts, made once (the
// texts are fixed, so comparing places is comparing the texts).
int categoryPlace(DownloadStaleCategory category) {
    // Indexed by the category's integer value, so the five values must be 0 to 4. A new category
    // needs an entry in the list below and a larger array.
    static const std::array<int, 5> places = [] {
        std::array<DownloadStaleCategory, 5> all{DownloadStaleCategory::installer, DownloadStaleCategory::archive,
                                                 DownloadStaleCategory::document, DownloadStaleCategory::media,
                                                 DownloadStaleCategory::other};
        std::sort(all.begin(), all.end(), [](DownloadStaleCategory a, DownloadStaleCategory b) {
            return DownloadClassification::toText(a) < DownloadClassification::toText(b);
        });
        std::array<int, 5> made{};
        // Turns the sorted list inside out: `all` leads from place to category, `made` from
        // category to place. If the category with value 3 sorts first, made[3] becomes 0.
        for (int place = 0; place < 5; ++place) made[std::size_t(all[std::size_t(place)])] = place;
        return made;
    }();
    return places[std::size_t(category)];
}

// Looks through the whole list of flagged reasons, so an item passes the reason filter even when
// the wanted reason is not its primary one.
bool hasReason(const StaleDownloadItem& item, DownloadFlagReason reason) {
    return std::find(item.flagReasons.begin(), item.flagReasons.end(), reason) != item.flagReasons.end();
}

} // namespace

// Pairwise form of the order that sortKey and keyBefore express as numbers; a change to a key or
// tie-break here has to be made there too. Items equal in every compared key give false both ways,
// as a strict ordering requires.
bool comesBefore(const StaleDownloadItem& a, const StaleDownloadItem& b, DownloadSortColumn column, bool ascending) {
    // The first key follows the direction; the tie-breaks do not.
    const auto first = [ascending](int order) -> std::optional<bool> {
        // An empty result means a tie and sends the caller on to its tie-break. With order -1,
        // ascending gives true and descending gives false.
        if (order == 0) return std::nullopt;
        return ascending ? order < 0 : order > 0;
    };
    const auto largerSizeFirst = [&]() { return a.size > b.size; };
    switch (column) {
    case DownloadSortColumn::suggested:
        if (auto decided = first(compareValues(a.cleanupScore, b.cleanupScore))) return *decided;
        if (a.size != b.size) return a.size > b.size;
        // With equal score and size the earlier date added comes first, whichever way the column
        // is sorted.
        return a.dateAdded < b.dateAdded;
    case DownloadSortColumn::reason:
        if (auto decided = first(compareValues(reasonRank(a), reasonRank(b)))) return *decided;
        if (a.cleanupScore != b.cleanupScore) return a.cleanupScore > b.cleanupScore;
        return largerSizeFirst();
    case DownloadSortColumn::size:
        if (auto decided = first(compareValues(a.size, b.size))) return *decided;
        return a.cleanupScore > b.cleanupScore;
    case DownloadSortColumn::dateAdded:
        if (auto decided = first(compareValues(a.dateAdded, b.dateAdded))) return *decided;
        return largerSizeFirst();
    case DownloadSortColumn::lastOpened: {
        const bool neverA = a.isNeverOpened(), neverB = b.isNeverOpened();
        // The flag settles mixed pairs before dates are looked at: the never-opened item comes
        // first when ascending and last when descending.
        if (neverA != neverB) return ascending ? neverA : neverB;
        const double dateA = a.lastAccessDate.value_or(distantPast), dateB = b.lastAccessDate.value_or(distantPast);
        if (auto decided = first(compareValues(dateA, dateB))) return *decided;
        return largerSizeFirst();
    }
    case DownloadSortColumn::category:
        if (auto decided = first(compareValues(categoryPlace(a.category), categoryPlace(b.category)))) return *decided;
        return a.cleanupScore > b.cleanupScore;
    case DownloadSortColumn::name:
        // Just the sign of the collator's result matters. Names that differ only in case compare
        // as equal and fall through to the size.
        if (auto decided = first(nameCollator().compare(a.name, b.name))) return *decided;
        return largerSizeFirst();
    }
    return false;
}

namespace {

// One item's order as plain numbers: the first keys carry the direction (a
// descending key is stored negated), the tie-breaks do not; ties keep the
// list order (the sort is stable).
struct SortKey {
    double first0 = 0;
    // Second part of the main key, used by the last-opened order alone; the other columns leave it
    // 0 so that it never decides.
    double first1 = 0;
    // Sizes and scores are stored negated here, which puts the larger one first under keyBefore's
    // smallest-first comparison.
    double tie0 = 0;
    double tie1 = 0;
    // Place of the item in the list being filtered. sortKey leaves it 0 and filterAndSortIndices
    // fills it in afterwards; it takes no part in the comparison.
    std::uint32_t index = 0;
};

// Packs the order of comesBefore into numbers that sort smallest first. Suggested, descending,
// with score 80 and size 500 gives {-80, 0, -500, dateAdded}: a higher score has a smaller key,
// then a larger size does. Sizes stay exact as doubles up to 2^53.
SortKey sortKey(const StaleDownloadItem& item, DownloadSortColumn column, bool ascending) {
    const double sign = ascending ? 1 : -1;
    const double size = double(item.size);
    SortKey key;
    switch (column) {
    case DownloadSortColumn::suggested:
        key = {sign * item.cleanupScore, 0, -size, item.dateAdded};
        break;
    case DownloadSortColumn::reason:
        key = {sign * reasonRank(item), 0, -double(item.cleanupScore), -size};
        break;
    case DownloadSortColumn::size:
        key = {sign * size, 0, -double(item.cleanupScore), 0};
        break;
    case DownloadSortColumn::dateAdded:
        key = {sign * item.dateAdded, 0, -size, 0};
        break;
    // first0 separates the two groups and first1 orders dates inside them. Ascending, never-opened
    // items hold 0 and opened ones 1; descending, opened ones hold -1 and so move ahead of 0.
    case DownloadSortColumn::lastOpened:
        // Never-opened files lead an ascending order and close a descending one.
        key = {sign * (item.isNeverOpened() ? 0 : 1), sign * item.lastAccessDate.value_or(distantPast), -size, 0};
        break;
    case DownloadSortColumn::category:
        key = {sign * categoryPlace(item.category), 0, -double(item.cleanupScore), 0};
        break;
    case DownloadSortColumn::name:
        key = {0, 0, -size, 0};  // the first key is the name's collation key
        break;
    }
    return key;
}

// Compares field by field, and a later field counts only when the earlier ones are equal. The
// index is left out, so the sort must be a stable one to keep list order among ties.
bool keyBefore(const SortKey& a, const SortKey& b) {
    if (a.first0 != b.first0) return a.first0 < b.first0;
    if (a.first1 != b.first1) return a.first1 < b.first1;
    if (a.tie0 != b.tie0) return a.tie0 < b.tie0;
    return a.tie1 < b.tie1;
}

} // namespace

// Gives each item a dense rank by name, in the items' own order, so that later name sorts can
// compare numbers. Equal names share a rank, which lets the size tie-break work: "a 2", "a 10", "A
// 2" receive 0, 1, 0.
std::vector<std::uint32_t> nameRanks(const std::vector<StaleDownloadItem>& items) {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const StaleDownloadItem& item : items) keys.push_back(nameCollator().sortKey(item.name));
    std::vector<std::uint32_t> order(items.size());
    for (std::uint32_t place = 0; place < order.size(); ++place) order[place] = place;
    // Sorts places rather than the keys themselves, so that keys[i] still belongs to items[i] when
    // the ranks are written back.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<std::uint32_t> ranks(items.size());
    std::uint32_t rank = 0;
    for (std::size_t place = 0; place < order.size(); ++place) {
        // The rank grows only where the key differs from its predecessor in sorted order; counting
        // every place would give equal names different ranks.
        if (place > 0 && keys[order[place - 1]].compare(keys[order[place]]) != 0) ++rank;
        ranks[order[place]] = rank;
    }
    return ranks;
}

// An item must pass every filter that is set. The returned indices point into ignoredItems when
// showingKeptOnly is set and into items otherwise, so the caller must look them up in that same
// list. `ranks`, if given, must come from nameRanks over these very items; just the length is
// compared here.
std::vector<std::size_t> filterAndSortIndices(const std::vector<StaleDownloadItem>& items,
                                              const std::vector<StaleDownloadItem>& ignoredItems, const Filter& filter,
                                              double referenceDate, const std::vector<std::uint32_t>* ranks) {
    const std::vector<StaleDownloadItem>& source = filter.showingKeptOnly ? ignoredItems : items;
    const QString query = filter.searchQuery.trimmed().toLower();
    // Ranks describe `items`, so they are ignored while the kept list is shown. Without usable
    // ranks a name sort makes its own collation keys below.
    const bool usesRanks = ranks && !filter.showingKeptOnly && ranks->size() == items.size();
    std::vector<SortKey> keys;
    keys.reserve(source.size());
    for (std::size_t index = 0; index < source.size(); ++index) {
        const StaleDownloadItem& item = source[index];
        if (filter.category && item.category != *filter.category) continue;
        if (!StaleCleaner::passes(filter.sizeHorizon, item)) continue;
        if (!StaleCleaner::passes(filter.lastOpenedFilter, item, referenceDate)) continue;
        if (filter.flagReason && !hasReason(item, *filter.flagReason)) continue;
        // The query is already trimmed and lowercased, and it may match the name or the summary of
        // the primary reason. A query of blanks alone becomes empty and filters nothing.
        if (!query.isEmpty() && !item.name.toLower().contains(query)
            && !item.primaryReasonSummary().toLower().contains(query))
            continue;
        SortKey key = sortKey(item, filter.sortColumn, filter.sortAscending);
        key.index = std::uint32_t(index);
        // sortKey leaves the name column's first key at 0, and the rank fills it: rank 3 becomes 3
        // ascending and -3 descending. Ranks made over the full list still order a filtered part
        // correctly, since only their relation matters.
        if (filter.sortColumn == DownloadSortColumn::name && usesRanks)
            key.first0 = (filter.sortAscending ? 1.0 : -1.0) * double((*ranks)[index]);
        keys.push_back(key);
    }
    if (filter.sortColumn == DownloadSortColumn::name && !usesRanks) {
        // Names compare by collation keys made once per kept item.
        std::vector<QCollatorSortKey> names;
        names.reserve(keys.size());
        for (const SortKey& key : keys) names.push_back(nameCollator().sortKey(source[key.index].name));
        // The sort moves places, not keys, because names[i] and keys[i] must keep belonging
        // together while the comparison reads both.
        std::vector<std::uint32_t> order(keys.size());
        for (std::uint32_t place = 0; place < order.size(); ++place) order[place] = place;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int compared = names[a].compare(names[b]);
            if (compared != 0) return filter.sortAscending ? compared < 0 : compared > 0;
            // tie0 holds the negated size, so among equal names the larger file comes first in
            // both directions.
            return keys[a].tie0 < keys[b].tie0;
        });
        std::vector<std::size_t> visible;
        visible.reserve(order.size());
        // Two steps back to the source: a place leads to its key, and the key's index leads to the
        // item.
        for (std::uint32_t place : order) visible.push_back(keys[place].index);
        return visible;
    }
    // Keys were added in source order, so a stable sort leaves fully tied items as the list had
    // them.
    std::stable_sort(keys.begin(), keys.end(), keyBefore);
    std::vector<std::size_t> visible;
    visible.reserve(keys.size());
    for (const SortKey& key : keys) visible.push_back(key.index);
    return visible;
}

std::vector<StaleDownloadItem> filterAndSort(const std::vector<StaleDownloadItem>& items,
                                             const std::vector<StaleDownloadItem>& ignoredItems, const Filter& filter,
                                             double referenceDate) {
    // Must pick the list by the same test as filterAndSortIndices, or the indices would address
    // the wrong items.
    const std::vector<StaleDownloadItem>& source = filter.showingKeptOnly ? ignoredItems : items;
    const std::vector<std::size_t> kept = filterAndSortIndices(items, ignoredItems, filter, referenceDate);
    std::vector<StaleDownloadItem> visible;
    visible.reserve(kept.size());
    for (std::size_t index : kept) visible.push_back(source[index]);
    return visible;
}

QString subtitle(DownloadSuggestionTier tier) {
    switch (tier) {
    case DownloadSuggestionTier::strong:
        return QObject::tr("Installed installers, extracted archives, duplicates, or large unused files");
    case DownloadSuggestionTier::moderate: return QObject::tr("Old or never-opened files worth reviewing");
    case DownloadSuggestionTier::review:
        return StaleCleaner::titleOf(QStringLiteral("Opened recently or installer not verified in /Applications"));
    }
    return {};
}

// Takes the list by value because its items are moved out into the sections. The list should
// already be sorted: grouping keeps the order it finds.
std::vector<DownloadGroupSection> groupedSections(std::vector<StaleDownloadItem> visible, DownloadSortColumn column,
                                                  bool ascending) {
    // The index form over the list itself; each item is then moved, not copied.
    std::vector<std::size_t> places(visible.size());
    for (std::size_t place = 0; place < places.size(); ++place) places[place] = place;
    std::vector<DownloadGroupSection> sections;
    // Grouping has finished before the first item is moved, so it reads intact items. An index
    // lands in no more than one section, so no item is moved from twice.
    for (IndexSection& section : groupedSectionIndices(visible, places, column, ascending)) {
        DownloadGroupSection made{std::move(section.id), std::move(section.title), std::move(section.subtitle), {}};
        made.items.reserve(section.indices.size());
        for (std::size_t index : section.indices) made.items.push_back(std::move(visible[index]));
        sections.push_back(std::move(made));
    }
    return sections;
}

// Splits an already sorted list of indices into sections without sorting inside them. Sections
// that stay empty are left out, and an empty list gives no section at all.
std::vector<IndexSection> groupedSectionIndices(const std::vector<StaleDownloadItem>& source,
                                                const std::vector<std::size_t>& visible, DownloadSortColumn column,
                                                bool ascending) {
    std::vector<IndexSection> sections;
    if (visible.empty()) return sections;
    // Each section is a bucket; every item goes to exactly one, in one pass.
    std::vector<IndexSection> buckets;
    // Runs parallel to `buckets`: entry i is the key value whose items bucket i receives. Both
    // must be filled before `bucketed` is called.
    std::vector<int> slotOf;  // bucket of a key value
    // keyOf must return 0 to keyCount - 1. Indices 4, 7, 2 with keys 1, 0, 1 are collected as {7}
    // for key 0 and {4, 2} for key 1, then handed out in bucket order. Items whose key has no
    // bucket would not appear in the result.
    const auto bucketed = [&](auto keyOf, int keyCount) {
        std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(keyCount));
        for (std::size_t index : visible) members[std::size_t(keyOf(source[index]))].push_back(index);
        for (IndexSection& section : buckets) {
            // The section's distance from the start of `buckets` is its position, which finds its
            // key in slotOf.
            const int key = slotOf[std::size_t(&section - buckets.data())];
            // The list is moved out, so a key value may belong to one bucket only; a second bucket
            // with that key would come up empty.
            section.indices = std::move(members[std::size_t(key)]);
            if (!section.indices.empty()) sections.push_back(std::move(section));
        }
    };
    switch (column) {
    case DownloadSortColumn::suggested: {
        std::vector<DownloadSuggestionTier> tiers{DownloadSuggestionTier::strong, DownloadSuggestionTier::moderate,
                                                  DownloadSuggestionTier::review};
        if (ascending) std::reverse(tiers.begin(), tiers.end());
        for (DownloadSuggestionTier tier : tiers) {
            buckets.push_back({QStringLiteral("tier-") + DownloadClassification::toText(tier),
                               StaleCleaner::titleOf(DownloadClassification::toText(tier)), subtitle(tier), {}});
            slotOf.push_back(int(tier));
        }
        bucketed([](const StaleDownloadItem& item) { return int(item.suggestionTier); }, 3);
        break;
    }
    case DownloadSortColumn::reason: {
        std::vector<DownloadFlagReason> reasons{DownloadFlagReason::installedInstaller, DownloadFlagReason::extractedArchive,
                                                DownloadFlagReason::duplicateDownload,  DownloadFlagReason::neverOpened,
                                                DownloadFlagReason::largeUnused,        DownloadFlagReason::dormantOld};
        // Sorting by sortRank gives the sections the same order that reasonRank gives the items.
        // The reversal for descending comes after it.
        std::stable_sort(reasons.begin(), reasons.end(), [](DownloadFlagReason a, DownloadFlagReason b) {
            return DownloadClassification::sortRank(a) < DownloadClassification::sortRank(b);
        });
        if (!ascending) std::reverse(reasons.begin(), reasons.end());
        for (DownloadFlagReason reason : reasons) {
            buckets.push_back({QStringLiteral("reason-") + DownloadClassification::toText(reason),
                               StaleCleaner::titleOf(DownloadClassification::toText(reason)), std::nullopt, {}});
            slotOf.push_back(int(reason));
        }
        // Added after the reversal, so this section closes the list in both directions, unlike the
        // item order, where rank 99 changes ends with the direction.
        buckets.push_back({QStringLiteral("reason-none"), QObject::tr("Other Downloads"), std::nullopt, {}});
        // 6 stands for "no reason" and must not be the integer value of a real one. A new reason
        // needs an entry in the list above, and this key and the key count of 7 have to leave room
        // for it.
        slotOf.push_back(6);
        bucketed([](const StaleDownloadItem& item) {
            const auto reason = item.primaryReason();
            return reason ? int(*reason) : 6;
        }, 7);
        break;
    }
    case DownloadSortColumn::category: {
        std::vector<DownloadStaleCategory> categories{DownloadStaleCategory::installer, DownloadStaleCategory::archive,
                                                      DownloadStaleCategory::document, DownloadStaleCategory::media,
                                                      DownloadStaleCategory::other};
        // Descending swaps the operands instead of reversing afterwards. Places are distinct, so
        // no ties arise and a plain sort is enough.
        std::sort(categories.begin(), categories.end(), [ascending](DownloadStaleCategory a, DownloadStaleCategory b) {
            return ascending ? categoryPlace(a) < categoryPlace(b) : categoryPlace(b) < categoryPlace(a);
        });
        for (DownloadStaleCategory category : categories) {
            buckets.push_back({QStringLiteral("cat-") + DownloadClassification::toText(category),
                               StaleCleaner::titleOf(DownloadClassification::toText(category)), std::nullopt, {}});
            slotOf.push_back(int(category));
        }
        bucketed([](const StaleDownloadItem& item) { return int(item.category); }, 5);
        break;
    }
    case DownloadSortColumn::size:
    case DownloadSortColumn::dateAdded:
    case DownloadSortColumn::lastOpened:
    case DownloadSortColumn::name:
        // These columns have no natural groups: the indices go unchanged into a single section
        // with an empty title.
        sections.push_back({QStringLiteral("all"), QString(), std::nullopt, visible});
        break;
    }
    return sections;
}

// Selects from anchor to target, both included and in either direction: with A, B, C, D, anchor D
// and target B give B, C, D. A target not in the list gives an empty set; a missing or unlisted
// anchor gives the target alone.
QSet<QUuid> rangeSelectionIDs(const std::vector<StaleDownloadItem>& items, const std::optional<QUuid>& anchor,
                              const QUuid& target) {
    const auto position = [&](const QUuid& id) -> std::optional<std::size_t> {
        for (std::size_t index = 0; index < items.size(); ++index)
            if (items[index].id == id) return index;
        return std::nullopt;
    };
    const auto to = position(target);
    if (!to) return {};
    const auto from = anchor ? position(*anchor) : std::nullopt;
    if (!from) return {target};
    QSet<QUuid> ids;
    for (std::size_t index = std::min(*from, *to); index <= std::max(*from, *to); ++index) ids.insert(items[index].id);
    return ids;
}

// An empty group counts as not selected; all_of by itself would report true for it.
bool isGroupSelected(const std::vector<StaleDownloadItem>& group, const QSet<QUuid>& selected) {
    return !group.empty()
           && std::all_of(group.begin(), group.end(), [&](const StaleDownloadItem& item) { return selected.contains(item.id); });
}

// A partly selected group becomes fully selected, and only a fully selected one is cleared. IDs
// outside the group are left as they are.
void toggleGroupSelection(const std::vector<StaleDownloadItem>& group, QSet<QUuid>& selected) {
    if (group.empty()) return;
    // Read once before the loop, because the loop changes `selected`, and asking again midway
    // could turn a removal into an insertion.
    const bool all = isGroupSelected(group, selected);
    for (const StaleDownloadItem& item : group) {
        if (all) selected.remove(item.id);
        else selected.insert(item.id);
    }
}

} // namespace ForgottenDownloadsEngine
