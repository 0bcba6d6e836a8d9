// See ForgottenDownloadsEngine.h.
#include "workflows/ForgottenDownloadsEngine.h"

#include "cleanup/CleanupCandidate.h"
#include "cleanup/DownloadClassification.h"

#include <QCollator>
#include <QLocale>
#include <QObject>
#include <algorithm>
#include <array>

namespace ForgottenDownloadsEngine {

namespace {

int reasonRank(const StaleDownloadItem& item) {
    const auto reason = item.primaryReason();
    return reason ? DownloadClassification::sortRank(*reason) : 99;
}

// The order the file manager lists names in: case-insensitive, digits as numbers.
const QCollator& nameCollator() {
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

template <typename T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The categories' places in the order of their raw texts, made once (the
// texts are fixed, so comparing places is comparing the texts).
int categoryPlace(DownloadStaleCategory category) {
    static const std::array<int, 5> places = [] {
        std::array<DownloadStaleCategory, 5> all{DownloadStaleCategory::installer, DownloadStaleCategory::archive,
                                                 DownloadStaleCategory::document, DownloadStaleCategory::media,
                                                 DownloadStaleCategory::other};
        std::sort(all.begin(), all.end(), [](DownloadStaleCategory a, DownloadStaleCategory b) {
            return DownloadClassification::toText(a) < DownloadClassification::toText(b);
        });
        std::array<int, 5> made{};
        for (int place = 0; place < 5; ++place) made[std::size_t(all[std::size_t(place)])] = place;
        return made;
    }();
    return places[std::size_t(category)];
}

bool hasReason(const StaleDownloadItem& item, DownloadFlagReason reason) {
    return std::find(item.flagReasons.begin(), item.flagReasons.end(), reason) != item.flagReasons.end();
}

} // namespace

bool comesBefore(const StaleDownloadItem& a, const StaleDownloadItem& b, DownloadSortColumn column, bool ascending) {
    // The first key follows the direction; the tie-breaks do not.
    const auto first = [ascending](int order) -> std::optional<bool> {
        if (order == 0) return std::nullopt;
        return ascending ? order < 0 : order > 0;
    };
    const auto largerSizeFirst = [&]() { return a.size > b.size; };
    switch (column) {
    case DownloadSortColumn::suggested:
        if (auto decided = first(compareValues(a.cleanupScore, b.cleanupScore))) return *decided;
        if (a.size != b.size) return a.size > b.size;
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
        if (neverA != neverB) return ascending ? neverA : neverB;
        const double dateA = a.lastAccessDate.value_or(distantPast), dateB = b.lastAccessDate.value_or(distantPast);
        if (auto decided = first(compareValues(dateA, dateB))) return *decided;
        return largerSizeFirst();
    }
    case DownloadSortColumn::category:
        if (auto decided = first(compareValues(categoryPlace(a.category), categoryPlace(b.category)))) return *decided;
        return a.cleanupScore > b.cleanupScore;
    case DownloadSortColumn::name:
        if (auto decided = first(nameCollator().compare(a.name, b.name))) return *decided;
        return largerSizeFirst();
    }
    return false;
}

std::vector<StaleDownloadItem> filterAndSort(const std::vector<StaleDownloadItem>& items,
                                             const std::vector<StaleDownloadItem>& ignoredItems, const Filter& filter,
                                             double referenceDate) {
    const std::vector<StaleDownloadItem>& source = filter.showingKeptOnly ? ignoredItems : items;
    const QString query = filter.searchQuery.trimmed().toLower();
    // The sort moves indices, not the items (each holds several texts and
    // lists), and a name sort compares collation keys made once per item.
    std::vector<std::size_t> kept;
    kept.reserve(source.size());
    for (std::size_t index = 0; index < source.size(); ++index) {
        const StaleDownloadItem& item = source[index];
        if (filter.category && item.category != *filter.category) continue;
        if (!StaleCleaner::passes(filter.sizeHorizon, item)) continue;
        if (!StaleCleaner::passes(filter.lastOpenedFilter, item, referenceDate)) continue;
        if (filter.flagReason && !hasReason(item, *filter.flagReason)) continue;
        if (!query.isEmpty() && !item.name.toLower().contains(query)
            && !item.primaryReasonSummary().toLower().contains(query))
            continue;
        kept.push_back(index);
    }
    if (filter.sortColumn == DownloadSortColumn::name) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(source.size());
        for (const StaleDownloadItem& item : source) keys.push_back(nameCollator().sortKey(item.name));
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            const int order = keys[a].compare(keys[b]);
            if (order != 0) return filter.sortAscending ? order < 0 : order > 0;
            return source[a].size > source[b].size;
        });
    } else {
        std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
            return comesBefore(source[a], source[b], filter.sortColumn, filter.sortAscending);
        });
    }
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

std::vector<DownloadGroupSection> groupedSections(std::vector<StaleDownloadItem> visible, DownloadSortColumn column,
                                                  bool ascending) {
    std::vector<DownloadGroupSection> sections;
    if (visible.empty()) return sections;
    // Every item belongs to exactly one section, so each is moved, not copied.
    std::vector<bool> placed(visible.size(), false);
    const auto add = [&](DownloadGroupSection section, const std::function<bool(const StaleDownloadItem&)>& belongs) {
        // Counted first: the item type's move may throw, so a growing vector
        // would copy every item it holds at each step.
        std::size_t members = 0;
        for (std::size_t index = 0; index < visible.size(); ++index)
            if (!placed[index] && belongs(visible[index])) ++members;
        section.items.reserve(members);
        for (std::size_t index = 0; index < visible.size(); ++index)
            if (!placed[index] && belongs(visible[index])) {
                placed[index] = true;
                section.items.push_back(std::move(visible[index]));
            }
        if (!section.items.empty()) sections.push_back(std::move(section));
    };
    switch (column) {
    case DownloadSortColumn::suggested: {
        std::vector<DownloadSuggestionTier> tiers{DownloadSuggestionTier::strong, DownloadSuggestionTier::moderate,
                                                  DownloadSuggestionTier::review};
        if (ascending) std::reverse(tiers.begin(), tiers.end());
        for (DownloadSuggestionTier tier : tiers)
            add({QStringLiteral("tier-") + DownloadClassification::toText(tier), StaleCleaner::titleOf(DownloadClassification::toText(tier)), subtitle(tier), {}},
                [tier](const StaleDownloadItem& item) { return item.suggestionTier == tier; });
        break;
    }
    case DownloadSortColumn::reason: {
        std::vector<DownloadFlagReason> reasons{DownloadFlagReason::installedInstaller, DownloadFlagReason::extractedArchive,
                                                DownloadFlagReason::duplicateDownload,  DownloadFlagReason::neverOpened,
                                                DownloadFlagReason::largeUnused,        DownloadFlagReason::dormantOld};
        std::stable_sort(reasons.begin(), reasons.end(),
                         [](DownloadFlagReason a, DownloadFlagReason b) { return DownloadClassification::sortRank(a) < DownloadClassification::sortRank(b); });
        if (!ascending) std::reverse(reasons.begin(), reasons.end());
        for (DownloadFlagReason reason : reasons)
            add({QStringLiteral("reason-") + DownloadClassification::toText(reason), StaleCleaner::titleOf(DownloadClassification::toText(reason)), std::nullopt, {}},
                [reason](const StaleDownloadItem& item) { return item.primaryReason() == reason; });
        add({QStringLiteral("reason-none"), QObject::tr("Other Downloads"), std::nullopt, {}},
            [](const StaleDownloadItem& item) { return !item.primaryReason().has_value(); });
        break;
    }
    case DownloadSortColumn::category: {
        std::vector<DownloadStaleCategory> categories{DownloadStaleCategory::installer, DownloadStaleCategory::archive,
                                                      DownloadStaleCategory::document, DownloadStaleCategory::media,
                                                      DownloadStaleCategory::other};
        std::sort(categories.begin(), categories.end(), [ascending](DownloadStaleCategory a, DownloadStaleCategory b) {
            return ascending ? DownloadClassification::toText(a) < DownloadClassification::toText(b) : DownloadClassification::toText(b) < DownloadClassification::toText(a);
        });
        for (DownloadStaleCategory category : categories)
            add({QStringLiteral("cat-") + DownloadClassification::toText(category), StaleCleaner::titleOf(DownloadClassification::toText(category)), std::nullopt, {}},
                [category](const StaleDownloadItem& item) { return item.category == category; });
        break;
    }
    case DownloadSortColumn::size:
    case DownloadSortColumn::dateAdded:
    case DownloadSortColumn::lastOpened:
    case DownloadSortColumn::name:
        sections.push_back({QStringLiteral("all"), QString(), std::nullopt, std::move(visible)});
        break;
    }
    return sections;
}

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

bool isGroupSelected(const std::vector<StaleDownloadItem>& group, const QSet<QUuid>& selected) {
    return !group.empty()
           && std::all_of(group.begin(), group.end(), [&](const StaleDownloadItem& item) { return selected.contains(item.id); });
}

void toggleGroupSelection(const std::vector<StaleDownloadItem>& group, QSet<QUuid>& selected) {
    if (group.empty()) return;
    const bool all = isGroupSelected(group, selected);
    for (const StaleDownloadItem& item : group) {
        if (all) selected.remove(item.id);
        else selected.insert(item.id);
    }
}

} // namespace ForgottenDownloadsEngine
