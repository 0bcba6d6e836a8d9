// DuplicateCleanerModel: view state, the derived queue, selection and texts.
// The file actions are in DuplicateCleanerActions.cpp.
#include "workflows/duplicates/DuplicateCleanerModel.h"

#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "duplicates/DuplicateMediaKind.h"

#include "prefs/PrivacyMasker.h"

#include <QCollator>
#include <QLocale>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

using StringTable::formatted;
using StringTable::localized;

// Turns the scan store's groups and the page's filter, sort and search settings into one cached
// snapshot, and works out phase, selection and texts from it. A setter changes its input and calls
// touch(), which outdates the snapshot; the next derived() call cloaks, filters, sorts and totals
// afresh. The snapshot is keyed by the store's revision and the touch() count, so reads in between
// cost nothing. Selection is held as two ids beside the snapshot and matched against the queue
// when read, so it may name a group the queue no longer shows. Changes of selection or of the
// operating flag emit changed() without outdating the snapshot.
DuplicateCleanerModel::DuplicateCleanerModel(DuplicateScanStore& store, Environment environment, QObject* parent)
    : QObject(parent), m_store(store), m_environment(std::move(environment)),
      m_files(m_environment.files ? m_environment.files : DuplicateFileOps::system()) {
    // Passed on without touch(): the store's revision is the other half of the snapshot's key.
    connect(&m_store, &DuplicateScanStore::changed, this, &DuplicateCleanerModel::changed);
    // The page made last undoes the store's entries (an older page may
    // still be going away).
    m_store.setUndoPerformer(this, [this](const QUuid& id) { undoAction(id); });
}

// The count goes up before the signal, so a slot that calls derived() from changed() already gets
// the new queue.
void DuplicateCleanerModel::touch() {
    ++m_inputs;
    Q_EMIT changed();
}

void DuplicateCleanerModel::setFilter(DuplicateFilter filter) {
    // An unchanged value keeps the snapshot and emits nothing. The selection isn't repaired here;
    // selectedGroup() falls back to the queue's front if the chosen group drops out.
    if (filter == m_filter) return;
    m_filter = filter;
    touch();
}

void DuplicateCleanerModel::setMediaFilter(DuplicateMediaFilter filter) {
    if (filter == m_mediaFilter) return;
    m_mediaFilter = filter;
    touch();
}

void DuplicateCleanerModel::setSortOrder(DuplicateSortOrder order) {
    if (order == m_sortOrder) return;
    m_sortOrder = order;
    touch();
}

void DuplicateCleanerModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    touch();
}

void DuplicateCleanerModel::setShowSmallFiles(bool show) {
    if (show == m_showSmallFiles) return;
    m_showSmallFiles = show;
    touch();
}

// Leaves m_filter, the choice between exact and look-alike groups, as it is. The four fields
// change before the single touch(), so listeners never see a half-reset state.
void DuplicateCleanerModel::resetFilters() {
    m_mediaFilter = DuplicateMediaFilter::all;
    m_sortOrder = DuplicateSortOrder::largestSavings;
    m_searchQuery.clear();
    m_showSmallFiles = false;
    touch();
}

// Counts departures from the values resetFilters() sets, so a reset brings it to 0. Images with
// small files shown and a search of two spaces gives 2, since the search is trimmed here as in
// derived(). m_filter isn't counted.
int DuplicateCleanerModel::activeFilterCount() const {
    return int(!m_searchQuery.trimmed().isEmpty()) + int(m_mediaFilter != DuplicateMediaFilter::all) +
           int(m_sortOrder != DuplicateSortOrder::largestSavings) + int(m_showSmallFiles);
}

QString DuplicateCleanerModel::title(DuplicateMediaFilter filter) {
    switch (filter) {
    case DuplicateMediaFilter::all: return localized(QStringLiteral("All Types"));
    case DuplicateMediaFilter::images: return localized(QStringLiteral("Images"));
    case DuplicateMediaFilter::videos: return localized(QStringLiteral("Videos"));
    case DuplicateMediaFilter::pdfs: return localized(QStringLiteral("PDFs"));
    case DuplicateMediaFilter::other: return localized(QStringLiteral("Other"));
    }
    return {};
}

QString DuplicateCleanerModel::title(DuplicateSortOrder order) {
    switch (order) {
    case DuplicateSortOrder::largestSavings: return localized(QStringLiteral("Largest Savings"));
    case DuplicateSortOrder::mostCopies: return localized(QStringLiteral("Most Copies"));
    case DuplicateSortOrder::name: return localized(QStringLiteral("Name"));
    case DuplicateSortOrder::newest: return localized(QStringLiteral("Newest"));
    }
    return {};
}

namespace {

bool passesMedia(const DuplicateGroup& group, DuplicateMediaFilter filter) {
    if (filter == DuplicateMediaFilter::all) return true;
    // The last arm takes whatever isn't named above it, so a new filter value needs an arm of its
    // own or it will act as other.
    const DuplicateMediaKind wanted = filter == DuplicateMediaFilter::images   ? DuplicateMediaKind::image
                                      : filter == DuplicateMediaFilter::videos ? DuplicateMediaKind::video
                                      : filter == DuplicateMediaFilter::pdfs   ? DuplicateMediaKind::pdf
                                                                               : DuplicateMediaKind::other;
    // One file of the wanted kind is enough, and the whole group passes with it. A group of mixed
    // kinds can therefore show under more than one filter.
    return std::any_of(group.files.begin(), group.files.end(),
                       [&](const DuplicateItem& file) { return DuplicateMediaKinds::classify(file.path) == wanted; });
}

// The name or the folder of a file contains the needle, ignoring case; the
// path is split at its last slash without building file-info objects.
bool passesSearch(const DuplicateGroup& group, const QString& needle) {
    if (needle.isEmpty()) return true;
    return std::any_of(group.files.begin(), group.files.end(), [&](const DuplicateItem& file) {
        const qsizetype slash = file.path.lastIndexOf(QLatin1Char('/'));
        const QStringView path(file.path);
        // Most files miss: one look at the whole path settles those.
        if (!path.contains(needle, Qt::CaseInsensitive)) return false;
        // Name and folder are searched apart, so a needle that spans the last slash fails:
        // "pics/cat" is found in "/a/pics/cat.jpg" as a whole, but neither in "cat.jpg" nor in
        // "/a/pics".
        const QStringView name = slash < 0 ? path : path.mid(slash + 1);
        // A file directly under the root keeps "/" as its folder; a path without a slash has no
        // folder and is all name.
        const QStringView folder = slash < 0 ? QStringView() : slash == 0 ? path.left(1) : path.left(slash);
        return name.contains(needle, Qt::CaseInsensitive) || folder.contains(needle, Qt::CaseInsensitive);
    });
}

// What the copies other than the rule's keeper take (the choice left
// aside), without copying the group.
std::int64_t defaultReclaimable(const DuplicateGroup& group) {
    // Three files of 10 bytes give 20. The tiny rule in derived() measures groups by this, so
    // picking another keeper doesn't push a group over the limit and out of the queue.
    const DuplicateItem* keeper = group.ruleKeeper();
    if (group.files.size() < 2 || !keeper) return 0;
    std::int64_t bytes = 0;
    for (const DuplicateItem& file : group.files)
        if (file.id != keeper->id) bytes += file.size;
    return bytes;
}

// Names in the Finder-like order: letter case aside, digits by their value.
// The C locale's collator compares code units only (and its sort keys
// ignore both settings), so English rules stand in for it there.
QCollator nameCollator() {
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    // Puts "img2" before "img10", which a plain character comparison would reverse.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

// The reference points at m_cache, which the next recomputation overwrites, so don't hold it
// across a touch() or a change of the store. Whatever else the result depends on, such as the
// answers of isCloaked, shows only once the revision or the touch() count moves.
const DuplicateCleanerModel::Derived& DuplicateCleanerModel::derived() const {
    const std::pair<std::uint64_t, std::uint64_t> key{m_store.revision(), m_inputs};
    if (m_cacheKey == key) return m_cache;
    Derived out;
    // 1. Privacy cloaking.
    const std::vector<DuplicateGroup>& stored = m_store.duplicateGroups();
    if (!m_environment.isCloaked) {
        // With no cloaking hook the store's list is pointed at, not copied. nameRanks() is later
        // told which of the two cases it has by whether this pointer is set.
        out.storedGroups = &stored;
    } else {
        out.cloakedGroups.reserve(stored.size());
        for (const DuplicateGroup& group : stored) {
            std::vector<DuplicateItem> files;
            for (const DuplicateItem& file : group.files)
                if (!m_environment.isCloaked(file.path)) files.push_back(file);
            // A group needs two shown files to be a duplicate at all: if two of three are cloaked,
            // the group goes.
            if (files.size() < 2) continue;
            // Starts without a chosen keeper. The choice is carried over below only if that file
            // is still shown, otherwise the id would name a file missing from this copy.
            DuplicateGroup shown{group.id, group.kind, group.similarity, std::move(files), std::nullopt};
            if (group.chosenKeeperID &&
                std::any_of(shown.files.begin(), shown.files.end(), [&](const DuplicateItem& f) { return f.id == *group.chosenKeeperID; }))
                shown.chosenKeeperID = group.chosenKeeperID;
            out.cloakedGroups.push_back(std::move(shown));
        }
    }
    // 2.–6. Counts, then the kind, media and search filters and the tiny
    // rule; each group's copies to trash are counted once and the queue is
    // a list of indices until it is sorted.
    const std::vector<DuplicateGroup>& visible = out.visibleGroups();
    const QString needle = m_searchQuery.trimmed().toLower();
    std::vector<std::size_t> picked;
    // Indexed by place in visible, not in picked, so sorting picked leaves these entries valid.
    std::vector<DuplicateScanStore::TrashTotals> totals(visible.size());
    picked.reserve(visible.size());
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const DuplicateGroup& group = visible[i];
        const bool exact = group.kind == DuplicateGroup::MatchKind::exact;
        // Totals and the two kind counts are taken ahead of the filters, so the counts cover all
        // visible groups whatever filter is on.
        totals[i] = m_store.trashTotals(group);
        if (exact) ++out.exactGroupsCount;
        else ++out.perceptualGroupsCount;
        // Under the exact filter a look-alike group gives true != false and is skipped; under the
        // look-alike filter it gives false != false and stays.
        if (m_filter != DuplicateFilter::all && (m_filter == DuplicateFilter::exact) != exact) continue;
        if (!passesMedia(group, m_mediaFilter) || !passesSearch(group, needle)) continue;
        if (defaultReclaimable(group) < tinyBytes) {
            // Counts groups, not files, and only those that passed the filters above. It goes up
            // even when small ones are shown; phase() uses it to tell a queue emptied by the tiny
            // rule from one with no matches.
            ++out.smallFilesCount;
            if (!m_showSmallFiles) continue;
        }
        picked.push_back(i);
    }
    // 7. Sort, stably. Each group's sort key is worked out once, not per
    // comparison; names compare by collation keys.
    auto sortBy = [&picked](const auto& keyOf, const auto& before) {
        using Key = std::decay_t<decltype(keyOf(picked.front()))>;
        std::vector<std::pair<Key, std::size_t>> keyed;
        keyed.reserve(picked.size());
        // Each key travels with its index, so the sort never moves the groups themselves.
        for (const std::size_t index : picked) keyed.emplace_back(keyOf(index), index);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&](const auto& a, const auto& b) { return before(a.first, b.first); });
        for (std::size_t i = 0; i < keyed.size(); ++i) picked[i] = keyed[i].second;
    };
    // Skipping an empty list also spares the name ranking, which would otherwise run over all
    // visible groups.
    if (!picked.empty()) switch (m_sortOrder) {
    // No sort runs: picked keeps the order of the visible groups, so this order has to come from
    // the store's list.
    case DuplicateSortOrder::largestSavings: break;
    case DuplicateSortOrder::mostCopies:
        sortBy([&](std::size_t i) {
                   // Copies first, then bytes to break ties: groups of 3 copies with 5 MB, 3 with
                   // 9 MB and 2 with 1 GB come out as 9 MB, 5 MB, 1 GB.
                   return std::pair{visible[i].files.size(), visible[i].files.size() < 2 ? std::int64_t(0) : totals[i].bytes};
               },
               [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });
        break;
    case DuplicateSortOrder::name: {
        // Every visible group's place in the name order, worked out once per
        // change of the store's groups and keepers (filters and searches only
        // pick from it); sorting the picked ones is then a sort of integers.
        const std::vector<std::size_t>& rank = nameRanks(visible, out.storedGroups != nullptr);
        sortBy([&](std::size_t i) { return rank[i]; }, [](std::size_t a, std::size_t b) { return a < b; });
        break;
    }
    case DuplicateSortOrder::newest:
        sortBy([&](std::size_t i) {
                   // A floor below real timestamps, so a group without files sorts last. Otherwise
                   // a group counts as new as its newest file.
                   double value = -1e300;
                   for (const DuplicateItem& file : visible[i].files) value = std::max(value, file.modified);
                   return value;
               },
               [](double a, double b) { return a > b; });
        break;
    }
    // 8. The queue and its freeable bytes. The batch actions reach only
    // the exact groups the queue shows, so their totals are taken here: a
    // group the filters or the tiny rule hide is never trashed unseen.
    out.filteredGroups.reserve(picked.size());
    for (const std::size_t i : picked) {
        const DuplicateGroup& group = visible[i];
        out.filteredGroups.push_back(group);
        if (group.files.size() >= 2) out.filteredReclaimableBytes += totals[i].bytes;
        // The bytes above include look-alike groups; from here on only exact ones count.
        // confirmCleanAll() quotes these two totals in its question.
        if (group.kind != DuplicateGroup::MatchKind::exact) continue;
        out.visibleExactFilesToCleanCount += totals[i].count;
        if (group.files.size() >= 2) out.visibleExactReclaimable += totals[i].bytes;
    }
    m_cache = std::move(out);
    m_cacheKey = key;
    return m_cache;
}

// Gives each visible index its place in name order. Two caches serve it: the finished ranks,
// reused while the store's revision stands, and a collation key per keeper file, which outlives
// revisions so that a small change doesn't rebuild every key.
const std::vector<std::size_t>& DuplicateCleanerModel::nameRanks(const std::vector<DuplicateGroup>& visible,
                                                                  bool isStoreList) const {
    // The store's own list is known by its revision; a cloaked copy is
    // ranked afresh each time.
    if (isStoreList && m_nameRankRevision == m_store.revision() && m_nameRanks.size() == visible.size())
        return m_nameRanks;
    // Keys of files that have left the list would otherwise pile up. With 100 groups the map is
    // emptied once it holds more than 1424 entries, and the keys still needed are made again
    // below.
    if (m_nameKeys.size() > 4 * visible.size() + 1024) m_nameKeys.clear();
    std::optional<QCollator> collator;
    auto keyOf = [&](const DuplicateGroup& group) -> QCollatorSortKey {
        const DuplicateItem* keeper = m_store.activeKeeperIn(group);
        if (!collator) collator = nameCollator();
        if (!keeper) return collator->sortKey(QString());
        const auto known = m_nameKeys.find(keeper->id);
        // The path is checked as well as the id, so a file that keeps its id under a new path gets
        // a fresh key.
        if (known != m_nameKeys.end() && known->second.first == keeper->path) return known->second.second;
        std::pair<QString, QCollatorSortKey> made{keeper->path, collator->sortKey(keeper->name())};
        // An existing entry is assigned to, because emplace would leave the old key in place.
        if (known != m_nameKeys.end()) known->second = made;
        else m_nameKeys.emplace(keeper->id, made);
        return made.second;
    };
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keyed;
    keyed.reserve(visible.size());
    for (std::size_t i = 0; i < visible.size(); ++i) keyed.emplace_back(keyOf(visible[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    m_nameRanks.assign(visible.size(), 0);
    // Inverts the sort: names b, c, a are sorted as indices 2, 0, 1, which gives ranks 1, 2, 0.
    for (std::size_t place = 0; place < keyed.size(); ++place) m_nameRanks[keyed[place].second] = place;
    // Ranks of a cloaked copy are stored without a revision, so a later call can't take them for
    // the store's own list.
    m_nameRankRevision = isStoreList ? std::optional(m_store.revision()) : std::nullopt;
    return m_nameRanks;
}

// The order of the tests matters: a running scan hides an earlier failure, and the snapshot is
// built only once the store has groups.
DuplicateCleanerModel::Phase DuplicateCleanerModel::phase() const {
    if (m_store.isScanning()) return Phase::scanning;
    if (m_store.scanFailed()) return Phase::failed;
    if (m_store.duplicateGroups().empty()) return Phase::emptyOrClean;
    const Derived& snapshot = derived();
    // The store has groups but none are visible, which only cloaking can cause, as the filters act
    // after this list.
    if (snapshot.visibleGroups().empty()) return Phase::privacyHidden;
    // Applies only with the kind filter on all. With another kind chosen, an empty queue stays in
    // the workspace phase.
    if (snapshot.filteredGroups.empty() && m_filter == DuplicateFilter::all && !m_showSmallFiles &&
        snapshot.smallFilesCount > 0)
        return Phase::onlyTiny;
    return Phase::workspace;
}

// Returns a copy. If the remembered id isn't in the queue the front group stands in, but the id is
// left as it is, so the earlier group is selected again should it return.
std::optional<DuplicateGroup> DuplicateCleanerModel::selectedGroup() const {
    const auto& queue = derived().filteredGroups;
    if (m_focusedGroupID)
        for (const DuplicateGroup& group : queue)
            if (group.id == *m_focusedGroupID) return group;
    if (queue.empty()) return std::nullopt;
    return queue.front();
}

std::vector<DuplicateItem> DuplicateCleanerModel::orderedFiles(const DuplicateGroup& group) const {
    if (group.files.size() == 2) {
        // A pair is shown keeper first, so choosing the other file swaps the two; larger groups
        // get their order from the helper.
        const DuplicateItem keeper = m_store.activeKeeper(group).value_or(group.files.front());
        const DuplicateItem& other = group.files[0].id == keeper.id ? group.files[1] : group.files[0];
        return {keeper, other};
    }
    return DuplicateTriageHelper::orderedFilesForDisplay(group);
}

// A focused id counts only if it belongs to this group; otherwise the keeper is used, then the
// first file. An empty group yields a default item, so callers always get a value.
DuplicateItem DuplicateCleanerModel::focusedFile(const DuplicateGroup& group) const {
    if (m_focusedFileID)
        for (const DuplicateItem& file : orderedFiles(group))
            if (file.id == *m_focusedFileID) return file;
    if (const auto keeper = m_store.activeKeeper(group)) return *keeper;
    return group.files.empty() ? DuplicateItem{} : group.files.front();
}

// With A, B, C in order and A kept, focus on C gives C, while focus on A gives B, the first file
// not kept. Nothing is returned when all are kept.
std::optional<DuplicateItem> DuplicateCleanerModel::comparisonCandidate(const std::vector<DuplicateItem>& ordered,
                                                                        const std::set<std::int64_t>& keepIDs) const {
    if (m_focusedFileID && !keepIDs.count(*m_focusedFileID))
        for (const DuplicateItem& file : ordered)
            if (file.id == *m_focusedFileID) return file;
    for (const DuplicateItem& file : ordered)
        if (!keepIDs.count(file.id)) return file;
    return std::nullopt;
}

std::optional<QString> DuplicateCleanerModel::duplicatesSummary() const {
    if (m_store.isScanning()) return std::nullopt;
    const auto& queue = derived().filteredGroups;
    if (queue.empty()) return std::nullopt;
    const QString base = queue.size() == 1 ? localized(QStringLiteral("1 group"))
                                           : formatted(QStringLiteral("%lld groups"), {qint64(queue.size())});
    std::int64_t bytes = 0;
    for (const DuplicateGroup& group : queue)
        if (group.files.size() >= 2)
            for (const DuplicateItem& file : m_store.filesToTrash(group)) bytes += file.size;
    // With nothing to free, the text is the group count alone.
    if (bytes < 1) return base;
    return formatted(QStringLiteral("%@ · %@ can be freed"), {base, Formatters::byteCount(bytes)});
}

QString DuplicateCleanerModel::folderScopeText() const {
    QStringList names;
    // cleanPath drops a trailing slash, without which "/x/Photos/" would have an empty file name
    // instead of "Photos".
    for (const QString& root : m_environment.roots ? m_environment.roots() : QStringList())
        names << QFileInfo(QDir::cleanPath(root)).fileName();
    if (names.isEmpty()) return localized(QStringLiteral("your folders"));
    if (names.size() == 1) return names.front();
    if (names.size() <= 3) {
        // The list formatter's English form.
        const QString last = names.takeLast();
        // takeLast() has already shortened the list, so more than one name left means three at
        // first: "A and B", but "A, B, and C".
        return names.join(QStringLiteral(", ")) + (names.size() > 1 ? QStringLiteral(", and ") : QStringLiteral(" and ")) + last;
    }
    // Five folders read "A, B and 3 more".
    return formatted(QStringLiteral("%@ and %lld more"),
                     {names[0] + QStringLiteral(", ") + names[1], qint64(names.size() - 2)});
}

// Clearing the file focus first makes ensureValidSelection() put it on the new group's keeper. An
// id that isn't in the queue ends up at the front group.
void DuplicateCleanerModel::selectGroup(const QString& groupID) {
    m_focusedGroupID = groupID;
    m_focusedFileID.reset();
    ensureValidSelection();
    Q_EMIT changed();
}

// The id isn't checked here; focusedFile() passes over one that isn't in its group.
void DuplicateCleanerModel::focusFile(std::int64_t itemID) {
    m_focusedFileID = itemID;
    Q_EMIT changed();
}

void DuplicateCleanerModel::moveSelection(int step) {
    const auto& queue = derived().filteredGroups;
    if (queue.empty()) return;
    const std::optional<DuplicateGroup> current = selectedGroup();
    int index = 0;
    for (int i = 0; i < int(queue.size()); ++i)
        if (current && queue[std::size_t(i)].id == current->id) index = i;
    // Stops at either end instead of wrapping. At the top, a step of -1 selects the same group
    // again, which moves the file focus back to its keeper.
    const int next = std::clamp(index + step, 0, int(queue.size()) - 1);
    selectGroup(queue[std::size_t(next)].id);
}

// Emits nothing itself, so the caller has to signal the change.
void DuplicateCleanerModel::ensureValidSelection() {
    const auto& queue = derived().filteredGroups;
    if (queue.empty()) {
        m_focusedGroupID.reset();
        m_focusedFileID.reset();
        return;
    }
    auto keeperOf = [this](const DuplicateGroup& group) {
        if (const auto keeper = m_store.activeKeeper(group)) return keeper->id;
        return group.files.empty() ? std::int64_t(0) : group.files.front().id;
    };
    if (m_focusedGroupID)
        for (const DuplicateGroup& group : queue)
            if (group.id == *m_focusedGroupID) {
                // While the chosen group is still queued, a file focus inside it is kept; only a
                // missing or foreign one moves to the keeper.
                const bool member = m_focusedFileID && std::any_of(group.files.begin(), group.files.end(),
                                                                   [&](const DuplicateItem& f) { return f.id == *m_focusedFileID; });
                if (!member) m_focusedFileID = keeperOf(group);
                return;
            }
    m_focusedGroupID = queue.front().id;
    m_focusedFileID = keeperOf(queue.front());
}

void DuplicateCleanerModel::show(const Toast& toast) {
    // A toast hook in the environment replaces the shared manager entirely.
    if (m_environment.toast) return m_environment.toast(toast);
    ToastManager::shared().show(toast.message, toast.icon, toast.style, toast.actionTitle, toast.action);
}

QString DuplicateCleanerModel::shownName(const QString& name) const {
    // The hook is asked on each call, so a changed setting applies at the next read. Without a
    // hook the name is shown plainly.
    return m_environment.masksTitles && m_environment.masksTitles() ? PrivacyMasker::mask(name) : name;
}

QString DuplicateCleanerModel::shownFolderLabel(const QString& label) const {
    return m_environment.masksPaths && m_environment.masksPaths() ? PrivacyMasker::mask(label) : label;
}

QString DuplicateCleanerModel::displayFolderPath(const QString& path) const {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.txt" gives "/a", "/b.txt" gives "/", and a bare name gives an empty folder. The file
    // name is cut off before any masking.
    const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
    return shownFolderLabel(folder);
}

// Signals without touch(), as the queue doesn't depend on it. The page's confirmations refuse to
// open while it is set.
void DuplicateCleanerModel::setOperating(bool operating) {
    if (operating == m_isOperating) return;
    m_isOperating = operating;
    Q_EMIT changed();
}

void DuplicateCleanerModel::startScan() {
    // Without an engine the request is dropped silently.
    if (m_environment.engine) m_store.startScan(m_environment.engine, false);
}
