// The rows the browsing window shows: ordering, grouping and selection.
//
// The lists are pure functions of the model's fields and of the stores they
// read. Painting asks `isSelected` for every row, and each answer needs the
// visible rows, so the current and visible lists are kept in a snapshot
// that lives until a field or store they read changes (the rows revision)
// or the day turns (date groups are relative to today).
#include "searchstate/SearchModel.h"

#include "Platform/Calendar.h"
#include "Platform/NotificationCenter.h"
#include "collections/CollectionsStore.h"
#include "components/RowFactsCache.h"
#include "searchstate/PanelClock.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/ItemClassifier.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "appcore/StudioNotifications.h"
#include "searchstate/StudioRowFilter.h"
#include "searchstate/StudioRowOrder.h"

#include <QCollator>
#include <QDateTime>

#include <algorithm>

// One collator is set up once and then used by each applySort call, so all name orders in the
// window follow the same rules.
struct SearchModel::NameCollator {
    QCollator collator = StudioRowOrder::nameCollator();
};

// The type is complete only in this source file, so the object has to be made here; code elsewhere
// can hold the pointer.
std::shared_ptr<SearchModel::NameCollator> SearchModel::makeNameCollator()
{
    return std::make_shared<NameCollator>();
}

namespace {

// Fields no row list reads: their changes keep the remembered lists.
bool listsIgnore(SearchModel::Field field)
{
    using F = SearchModel::Field;
    // A field that is not listed counts as read by the lists, so forgetting one costs a needless
    // rebuild. Listing a field that currentSections or rowsSnapshot does read would leave old rows
    // on screen. Selection belongs here because a click must not rebuild the lists.
    switch (field) {
    case F::selection:
    case F::selectedIDs:
    case F::navigated:
    case F::scrollTargetID:
    case F::previewOverride:
    case F::columns:
    case F::showsSidebar:
    case F::isFullScreen:
    case F::showsPreview:
    case F::gridCardSize:
    case F::gridImageAspectMode:
    case F::gridCardStyle:
    case F::isSearchLoading:
    case F::isRecentFetching:
    case F::isRecentLoading:
    case F::isSimilarityLoading:
    case F::isHomeRelatedLoading:
    case F::smartRenameTarget:
    case F::renameTargetRow:
    case F::moveToFolderTarget:
    case F::cropTargetRow:
    case F::pdfCutTargetRow:
    case F::showingNLEExportSheet:
    case F::isShowingSaveSmartBinSheet:
    case F::compareTarget:
    case F::isShowingCheatSheet:
        return true;
    default:
        return false;
    }
}

// The local day holding `seconds`, as [start, end) in seconds since 1970.
std::pair<double, double> dayAround(double seconds)
{
    // Both ends are local midnights, not a start plus 86400 seconds, so a day of 23 or 25 hours at
    // a clock change is still covered exactly. The end already belongs to the next day.
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000)).date();
    return {double(QDateTime(day, QTime(0, 0)).toSecsSinceEpoch()),
            double(QDateTime(day.addDays(1), QTime(0, 0)).toSecsSinceEpoch())};
}

// Keeps the section order and drops nothing: a row that sits in two groups appears twice in the
// result.
std::vector<ResultRow> flattened(const auto& sections)
{
    std::vector<ResultRow> rows;
    for (const auto& section : sections)
        rows.insert(rows.end(), section.rows.begin(), section.rows.end());
    return rows;
}

bool isComparable(const ResultRow& row)
{
    // A folder is refused first, whatever kind it carries.
    if (row.isFolder)
        return false;
    switch (row.kind) {
    case FileKind::image:
    case FileKind::screenshot:
    case FileKind::video:
    case FileKind::pdf: return true;
    default: return false;
    }
}

} // namespace

// Ties the rows revision to everything the lists read. A list that starts reading another store
// needs a connection here, or rowsSnapshot goes on returning the old rows after that store
// changes. The model is the receiver of each connection, so Qt drops them when the model is
// destroyed, although the shared stores live on.
SearchModel::RowsWatch::RowsWatch(SearchModel& model)
{
    SearchModel* self = &model;
    auto bump = [self] { self->invalidateRows(); };
    QObject::connect(self, &SearchModel::changed, self, [self](SearchModel::Field field) {
        if (!listsIgnore(field))
            self->invalidateRows();
    });
    QObject::connect(&RecentlyOpenedStore::shared(), &RecentlyOpenedStore::itemsChanged, self, bump);
    QObject::connect(&PinnedFilesStore::shared(), &PinnedFilesStore::itemsChanged, self, bump);
    QObject::connect(&CollectionsStore::shared(), &CollectionsStore::collectionsChanged, self, bump);
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    QObject::connect(&shield, &PrivacyShieldStore::isActiveChanged, self, bump);
    QObject::connect(&shield, &PrivacyShieldStore::hideGhostFoldersChanged, self, bump);
    QObject::connect(&shield, &PrivacyShieldStore::cloakedFolderPathsChanged, self, bump);
    // Tags arrive after a read off the main thread; tag groups follow them.
    QObject::connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, self, bump);
}

// Only counts; nothing is rebuilt here. If ten fields change before the next paint, the revision
// rises by ten and the next rowsSnapshot call builds the lists once.
void SearchModel::invalidateRows()
{
    ++m_rowsRevision;
}

// ---- ordering and grouping ----

std::vector<ResultRow> SearchModel::applySort(std::vector<ResultRow> rows) const
{
    return StudioRowOrder::sorted(std::move(rows), m_sortOrder, m_nameCollator->collator);
}

// Returns a list because one row can belong to several groups, as a file with two tags does.
// Callers pass one time and one calendar for a whole list, so that no two rows are dated against
// different moments.
std::vector<GroupBucket> SearchModel::rowBuckets(const ResultRow& row, double now, const Calendar& calendar) const
{
    switch (m_groupMode) {
    case ItemGroupMode::tags: {
        // From the facts cache, never from the disk on this thread.
        QStringList names;
        for (const FileTag& tag : RowFactsCache::shared().tags(row.url))
            names.append(tag.name);
        return ItemClassifier::tagBuckets(names);
    }
    case ItemGroupMode::dateModified: return {ItemClassifier::dateBucket(row.modified, now, calendar)};
    default: return row.buckets(m_groupMode, now);
    }
}

// Rows are sorted before they are grouped, so the grouping receives them in the chosen order.
// Without grouping the answer is one section that has no bucket, even when there are no rows;
// rowsSnapshot relies on the missing bucket to recognise a list shown ungrouped.
std::vector<SearchModel::RowSection> SearchModel::displaySections(std::vector<ResultRow> rows, double now) const
{
    std::vector<ResultRow> sorted = applySort(std::move(rows));
    if (m_groupMode == ItemGroupMode::none)
        return {RowSection{std::nullopt, std::move(sorted)}};
    std::vector<RowSection> sections;
    const Calendar calendar = Calendar::current();
    const auto groups = ItemGrouping::group<ResultRow>(
        sorted, [&](const ResultRow& row) { return rowBuckets(row, now, calendar); });
    sections.reserve(groups.size());
    for (const auto& [bucket, members] : groups)
        sections.push_back(RowSection{bucket, members});
    return sections;
}

// Returns the grouped order as a flat list. With grouping on, a row of two groups occurs twice.
std::vector<ResultRow> SearchModel::displayOrder(std::vector<ResultRow> rows) const
{
    return flattened(displaySections(std::move(rows), m_clock.wallTime()));
}

// The search results alone, computed anew at each call. Workflow rows, column rows and collapsed
// groups play no part, unlike in rowsSnapshot; applySelectionRule uses this list to find the first
// result.
std::vector<ResultRow> SearchModel::rows() const
{
    std::vector<ResultRow> list = displayOrder(m_results.ranked);
    // The weaker results are ordered by themselves and appended, so the sort order cannot lift one
    // of them above a ranked result.
    if (m_showWeaker) {
        std::vector<ResultRow> weaker = displayOrder(m_results.weaker);
        list.insert(list.end(), std::make_move_iterator(weaker.begin()), std::make_move_iterator(weaker.end()));
    }
    return list;
}

// ---- the current rows ----

std::vector<ResultRow> SearchModel::recentlyOpenedRows() const
{
    // The chosen kind wins over m_filter, which counts only when no kind is chosen. The feed below
    // follows the same rule.
    return StudioRowFilter::keepingKind(
        RecentlyOpenedStore::shared().visibleRows(PrivacyShieldStore::shared().isActive()),
        m_activeKind ? m_activeKind : m_filter);
}

std::vector<ResultRow> SearchModel::sortedRecentRows(double now) const
{
    // The recent section, and the timeline when it is set to opened files, take their rows from
    // the store of opened files; other sections use the feed rows. currentSections makes the same
    // test, so the two have to change together.
    const bool opened = m_navSection.kind() == StudioNavSection::Kind::recent
        || (m_navSection.kind() == StudioNavSection::Kind::timeline
            && m_timelineRecentScope == TimelineRecentScope::opened);
    if (opened)
        return flattened(displaySections(recentlyOpenedRows(), now));
    return flattened(
        displaySections(StudioRowFilter::keepingKind(m_allRecentRows, m_activeKind ? m_activeKind : m_filter), now));
}

std::vector<ResultRow> SearchModel::sortedRecentRows() const
{
    return sortedRecentRows(m_clock.wallTime());
}

// The order of the tests is the order of precedence: workflow rows, column rows, opened files, a
// bin, the feed and last the search results. The first that applies supplies the whole list.
std::vector<SearchModel::RowSection> SearchModel::currentSections(double now) const
{
    auto flat = [](std::vector<ResultRow> rows) { return std::vector<RowSection>{{std::nullopt, std::move(rows)}}; };
    // Shown exactly as given, neither sorted nor grouped.
    if (m_workflowRows)
        return flat(*m_workflowRows);
    // Column rows count only in the column view. Ones left over after a change of view are ignored
    // here.
    if (m_viewMode == StudioViewMode::columns && m_columnNavigationRows)
        return displaySections(*m_columnNavigationRows, now);

    const bool recentOpened = m_navSection.kind() == StudioNavSection::Kind::recent
        || (m_navSection.kind() == StudioNavSection::Kind::timeline
            && m_timelineRecentScope == TimelineRecentScope::opened);
    // The typed text filters this list directly instead of showing search results. The rows form
    // one section without a bucket even when grouping is on; rowsSnapshot groups them itself once
    // some group is collapsed.
    if (recentOpened)
        return flat(applySort(StudioRowFilter::matchingQuery(recentlyOpenedRows(), m_query, true)));

    if (m_navSection.kind() == StudioNavSection::Kind::bin) {
        const std::vector<ProjectCollection>& collections = CollectionsStore::shared().collections();
        const auto found = std::find_if(collections.begin(), collections.end(),
                                        [&](const ProjectCollection& c) { return c.id == m_navSection.binID(); });
        // A bin whose id is no longer in the store falls through to the feed or the search below.
        if (found != collections.end()) {
            // The shield sees the stored paths before any row is made, so a hidden item does not
            // reach the sort or the text filter.
            const QList<CollectionItem> items = PrivacyShieldStore::shared().visiblePaths<CollectionItem>(
                QList<CollectionItem>(found->items.begin(), found->items.end()),
                PrivacyShieldStore::shared().isActive(), [](const CollectionItem& item) { return item.filePath; });
            std::vector<ResultRow> rows;
            rows.reserve(items.size());
            for (const CollectionItem& item : items)
                rows.push_back(ResultRow::fromCollection(item.rowRecord()));
            return flat(applySort(StudioRowFilter::matchingQuery(std::move(rows), m_query, false)));
        }
    }

    // Empty text alone does not mean the feed: a picture, a similarity search or a filter-bar
    // choice can have results without any text. m_hasResults covers that last case, which is why
    // code returning to the feed has to clear it.
    const bool showsSearch = !StudioRowFilter::trimmedBlanks(m_query).isEmpty() || m_queryImageVector.has_value()
        || m_queryImageThumbnail.has_value() || m_imageQueryState != ImageQueryState::idle || m_isSimilaritySearch
        || m_hasResults;
    if (!showsSearch) {
        // The feed (sortedRecentRows). On the home section this is the
        // showcase's newest-files band, the band the model starts with.
        return displaySections(
            StudioRowFilter::keepingKind(m_allRecentRows, m_activeKind ? m_activeKind : m_filter), now);
    }

    // Ranked and weaker results are grouped separately. With ranked groups A and B and a weaker
    // group A, the answer has three sections A, B, A, and the two A sections share one bucket id,
    // so collapsing A hides both.
    std::vector<RowSection> sections = displaySections(m_results.ranked, now);
    if (m_showWeaker) {
        std::vector<RowSection> weaker = displaySections(m_results.weaker, now);
        sections.insert(sections.end(), std::make_move_iterator(weaker.begin()), std::make_move_iterator(weaker.end()));
    }
    return sections;
}

// Hands out a shared pointer, so a caller that keeps it in a local can go on using references into
// the lists even if a setter makes the next call build a new snapshot. Callers that look up rows
// in place must hold that pointer for as long as they use the lists.
std::shared_ptr<const SearchModel::RowsSnapshot> SearchModel::rowsSnapshot() const
{
    const double now = m_clock.wallTime();
    // The day is checked along with the revision: lists built at 23:50 are rebuilt at 00:01 though
    // no field changed. Testing both ends also catches a clock that was set back to an earlier
    // day.
    if (m_rowsSnapshot && m_rowsSnapshot->revision == m_rowsRevision && now >= m_rowsSnapshot->dayStart
        && now < m_rowsSnapshot->dayEnd)
        return m_rowsSnapshot;

    auto snapshot = std::make_shared<RowsSnapshot>();
    snapshot->revision = m_rowsRevision;
    // The day range and the date groups come from the same reading of the clock, so a midnight
    // passing during the build cannot make them disagree.
    std::tie(snapshot->dayStart, snapshot->dayEnd) = dayAround(now);
    std::vector<RowSection> sections = currentSections(now);
    snapshot->current = flattened(sections);

    // With nothing collapsed, or no grouping at all, the visible list is the current list. Ids in
    // m_collapsedSections are ignored while grouping is off.
    if (m_groupMode == ItemGroupMode::none || m_collapsedSections.isEmpty()) {
        snapshot->visible = snapshot->current;
    } else {
        // Grouped lists leave out their collapsed groups as shown; a list
        // shown ungrouped is grouped first. Regrouping the shown list instead
        // would list a row of two groups twice in each and merge the weaker
        // results' groups into the ranked ones.
        for (RowSection& section : sections) {
            if (section.bucket) {
                if (!m_collapsedSections.contains(section.bucket->id))
                    snapshot->visible.insert(snapshot->visible.end(), section.rows.begin(), section.rows.end());
                continue;
            }
            const Calendar calendar = Calendar::current();
            const auto groups = ItemGrouping::group<ResultRow>(
                section.rows, [&](const ResultRow& row) { return rowBuckets(row, now, calendar); });
            for (const auto& [bucket, members] : groups)
                if (!m_collapsedSections.contains(bucket.id))
                    snapshot->visible.insert(snapshot->visible.end(), members.begin(), members.end());
        }
    }
    // Filled from the end because insert replaces an earlier entry, which leaves each id at its
    // first position. For the ids A, B, A the index gets A at 2, B at 1 and then A at 0. The
    // signed counter starts at -1 for an empty list, so the loop does not run.
    for (qsizetype i = qsizetype(snapshot->current.size()) - 1; i >= 0; --i)
        snapshot->currentAt.insert(snapshot->current[i].id, i);
    for (qsizetype i = qsizetype(snapshot->visible.size()) - 1; i >= 0; --i)
        snapshot->visibleAt.insert(snapshot->visible[i].id, i);
    m_rowsSnapshot = snapshot;
    return snapshot;
}

std::vector<ResultRow> SearchModel::currentRows() const
{
    // A copy of the whole list. Code that asks about single rows uses the snapshot and its index
    // instead.
    return rowsSnapshot()->current;
}

std::vector<ResultRow> SearchModel::visibleRows() const
{
    return rowsSnapshot()->visible;
}

// ---- selection ----

bool SearchModel::showsPreviewOverride() const
{
    // The override gives way as soon as another row has the focus, even before anything clears it.
    return m_previewOverride && (!m_selection || *m_selection == m_previewOverride->id);
}

// Takes a click with its modifier keys: Control toggles the row, Shift extends from the focused
// row, and anything else selects this row alone.
void SearchModel::select(const ResultRow& row, Qt::KeyboardModifiers modifiers)
{
    setPreviewOverride(std::nullopt);
    // Opens each collapsed group that holds the row. This has to come before the Shift case,
    // because extendSelectionTo finds rows only in the visible list.
    if (m_groupMode != ItemGroupMode::none && !m_collapsedSections.isEmpty()) {
        QSet<QString> collapsed = m_collapsedSections;
        for (const GroupBucket& bucket : rowBuckets(row, m_clock.wallTime(), Calendar::current()))
            collapsed.remove(bucket.id);
        setCollapsedSections(collapsed);
    }
    // These two lines mark the row as the user's choice: applySelectionRule keeps it when the same
    // search runs again, and selectionIsTheUsers no longer takes it for an automatic focus.
    setNavigated(true);
    m_focusOnlyIDs.reset();

    if (modifiers.testFlag(Qt::ControlModifier)) {
        QSet<QString> ids = m_selectedIDs;
        if (ids.contains(row.id)) {
            ids.remove(row.id);
            setSelectedIDs(ids);
            // The focus moves only if the row taken out had it; otherwise it stays where it is.
            if (m_selection == row.id) {
                // The next focus is the first remaining selected row in the
                // order shown (then in the current rows, then by id), so the
                // same clicks always focus the same row.
                std::optional<QString> next;
                // The pointer is held in a local because the loop below works through references
                // into the snapshot.
                const auto held = rowsSnapshot();
                const RowsSnapshot& lists = *held;
                for (const auto* list : {&lists.visible, &lists.current}) {
                    for (const ResultRow& shown : *list)
                        if (ids.contains(shown.id)) {
                            next = shown.id;
                            break;
                        }
                    if (next)
                        break;
                }
                if (!next && !ids.isEmpty())
                    next = *std::min_element(ids.begin(), ids.end());
                setSelection(next);
            }
        } else {
            ids.insert(row.id);
            setSelectedIDs(ids);
            setSelection(row.id);
        }
    } else if (!(modifiers.testFlag(Qt::ShiftModifier) && m_selection && extendSelectionTo(row))) {
        // Reached by a plain click, and also by a Shift click that has no focused row to start
        // from or whose start or end is not visible.
        setSelection(row.id);
        setSelectedIDs(QSet<QString>{row.id});
    }

    // Posted after the setters, so an observer that asks the model finds the new selection.
    NotificationCenter::defaultCenter().post(StudioNotifications::didSelectResultItem,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
}

// The caller must have checked that m_selection is set, since it is dereferenced here. A false
// answer means that nothing was changed, and select then falls back to selecting the single row.
bool SearchModel::extendSelectionTo(const ResultRow& row)
{
    const auto held = rowsSnapshot();
    const RowsSnapshot& lists = *held;
    const auto from = lists.visibleAt.constFind(*m_selection);
    const auto to = lists.visibleAt.constFind(row.id);
    if (from == lists.visibleAt.constEnd() || to == lists.visibleAt.constEnd())
        return false;
    // Starts from the present selection, so rows chosen before outside the range stay selected.
    QSet<QString> ids = m_selectedIDs;
    // Works in either direction and includes both ends: with the focus at 6 and a click at 3, rows
    // 3, 4, 5 and 6 are added.
    for (qsizetype i = std::min(*from, *to); i <= std::max(*from, *to); ++i)
        ids.insert(lists.visible[i].id);
    setSelectedIDs(ids);
    // The focus moves to the clicked row, so the next Shift click extends from there and not from
    // where the first range began.
    setSelection(row.id);
    return true;
}

// Takes the visible rows only, so rows that appear solely in collapsed groups are not selected.
void SearchModel::selectAll()
{
    setPreviewOverride(std::nullopt);
    const auto held = rowsSnapshot();
    const RowsSnapshot& lists = *held;
    QSet<QString> ids;
    ids.reserve(qsizetype(lists.visible.size()));
    for (const ResultRow& row : lists.visible)
        ids.insert(row.id);
    // The focus stays where it was if that row is among the visible ones. Otherwise it goes to the
    // first row, or to none when the list is empty.
    std::optional<QString> focus = m_selection;
    if (!focus || !ids.contains(*focus))
        focus = lists.visible.empty() ? std::nullopt : std::optional<QString>(lists.visible.front().id);
    setSelectedIDs(ids);
    setSelection(focus);
    setNavigated(true);
    m_focusOnlyIDs.reset();
}

// Selects a row that need not be in any list, since the model keeps the row itself and not just
// its id. The selection is set to the same id, which is the condition showsPreviewOverride tests.
void SearchModel::selectPreviewOverride(const ResultRow& row)
{
    setPreviewOverride(row);
    setSelection(row.id);
    setSelectedIDs(QSet<QString>{row.id});
    setNavigated(true);
    m_focusOnlyIDs.reset();
    NotificationCenter::defaultCenter().post(StudioNotifications::didSelectResultItem,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
}

// Sets a focus that the user did not ask for and remembers the resulting set of ids.
// selectionIsTheUsers later compares against it, so m_focusOnlyIDs has to be copied after
// setSelectedIDs.
void SearchModel::focusByItself(const std::optional<QString>& id)
{
    setSelection(id);
    setSelectedIDs(id ? QSet<QString>{*id} : QSet<QString>{});
    m_focusOnlyIDs = m_selectedIDs;
}

// Tells a choice from a focus the window set by itself. After a feed focuses A, the remembered and
// the selected set are both {A} and the answer is false; a Control click on B resets the
// remembered set, so the answer becomes true.
bool SearchModel::selectionIsTheUsers() const
{
    if (m_previewOverride) return true;
    if (m_selectedIDs.isEmpty()) return false;
    // A search's top row is the user's pick: it is what they asked for.
    return !m_focusOnlyIDs || *m_focusOnlyIDs != m_selectedIDs || hasActiveQuery();
}

std::vector<ResultRow> SearchModel::userSelectedRows() const
{
    // Returns no rows for an automatic focus, so a command built on this list does not act on a
    // row nobody chose.
    return selectionIsTheUsers() ? actionSelectedRows() : std::vector<ResultRow>{};
}

// Has to agree with selectedRow about the row that counts when little or nothing is selected, or
// the highlight and the preview would show different files.
bool SearchModel::isSelected(const ResultRow& row) const
{
    if (showsPreviewOverride())
        return row.id == m_previewOverride->id;
    // With fewer than two ids the focus decides, not the set. With no focus either, the first
    // visible row counts as selected.
    if (m_selectedIDs.size() < 2) {
        if (m_selection)
            return *m_selection == row.id;
        const auto held = rowsSnapshot();
        const RowsSnapshot& lists = *held;
        return !lists.visible.empty() && lists.visible.front().id == row.id;
    }
    return m_selectedIDs.contains(row.id);
}

std::optional<ResultRow> SearchModel::selectedRow() const
{
    if (showsPreviewOverride())
        return m_previewOverride;
    const auto held = rowsSnapshot();
    const RowsSnapshot& lists = *held;
    if (!m_selection)
        return lists.visible.empty() ? std::nullopt : std::optional<ResultRow>(lists.visible.front());
    if (const auto at = lists.visibleAt.constFind(*m_selection); at != lists.visibleAt.constEnd())
        return lists.visible[*at];
    // A focused row inside a collapsed group is missing from the visible list but still in the
    // current one, so its preview stays open. An id in neither list gives no row.
    if (const auto at = lists.currentAt.constFind(*m_selection); at != lists.currentAt.constEnd())
        return lists.current[*at];
    return std::nullopt;
}

// The rows come in the order shown, not in the order they were clicked.
std::vector<ResultRow> SearchModel::selectedRows() const
{
    if (showsPreviewOverride())
        return {*m_previewOverride};
    const auto held = rowsSnapshot();
    const RowsSnapshot& lists = *held;
    if (!m_selectedIDs.isEmpty()) {
        // Each selected row once, where it is first shown: a row listed in
        // two groups is still one row (one file for every command).
        std::vector<ResultRow> selected;
        QSet<QString> taken;
        for (const ResultRow& row : lists.visible)
            if (m_selectedIDs.contains(row.id) && !taken.contains(row.id)) {
                taken.insert(row.id);
                selected.push_back(row);
            }
        return selected;
    }
    // Used only when no ids are selected. Unlike selectedRow, this does not fall back to the first
    // visible row, so with no focus the list is empty.
    if (m_selection) {
        if (const auto at = lists.visibleAt.constFind(*m_selection); at != lists.visibleAt.constEnd())
            return {lists.visible[*at]};
    }
    return {};
}

// The rows are already unique by id. This second pass drops a row whose file another row has
// already supplied, so each path occurs once.
QStringList SearchModel::selectedURLs() const
{
    QStringList urls;
    QSet<QString> taken;
    for (const ResultRow& row : selectedRows())
        if (!taken.contains(row.url)) {
            taken.insert(row.url);
            urls.append(row.url);
        }
    return urls;
}

bool SearchModel::canCompareSelectedRows() const
{
    const std::vector<ResultRow> selected = selectedRows();
    // The size is tested first, so the two index accesses are reached only with exactly two rows.
    return selected.size() == 2 && isComparable(selected[0]) && isComparable(selected[1]);
}
