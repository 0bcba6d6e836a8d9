// Navigation of the browsing window model: sections, history, smart
// collections, keyboard movement and new folders. GUI thread; the only file
// system work (does the parent exist, make the folder) runs on the thread
// pool and comes back through a queued call that drops stale answers.
#include "searchstate/SearchModel.h"

#include "appcore/GuiThread.h"
#include "collections/CollectionsStore.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "Platform/Calendar.h"
#include "Platform/Error.h"
#include "Platform/StringTable.h"
#include "Platform/SystemError.h"
#include "searchstate/PanelClock.h"
#include "playback/PreviewPlayback.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"
#include "search/QueryParser.h"
#include "searchstate/StudioNavigationRules.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

using namespace StudioNavigationRules;
using NavKind = StudioNavSection::Kind;

namespace {

// Holds `syncingNavigation` for one navigation step and gives back the value
// it found, so a step may run inside another.
class SyncingNavigation {
public:
    // The old value is read in the initializer list, before the body raises the flag. Nested use
    // works out like this: the outer guard finds false and sets true, the inner one finds true and
    // puts back true at its end, and the outer one puts back false.
    explicit SyncingNavigation(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
    ~SyncingNavigation() { m_flag = m_saved; }
    // A copy would write its saved value back at the end of its own life and could lower the flag
    // in the middle of a step, so copying is ruled out.
    SyncingNavigation(const SyncingNavigation&) = delete;
    SyncingNavigation& operator=(const SyncingNavigation&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// A library section that carries a kind is a filtered feed and does not count as home.
bool isHome(const StudioNavSection& section)
{
    return section.kind() == NavKind::library && !section.libraryKind();
}

const QString folderMissingIcon = QStringLiteral("folder.badge.questionmark");
const QString folderPlusIcon = QStringLiteral("folder.badge.plus");

} // namespace

// Stores the section and, when it really changed outside a navigation step, runs the whole move
// through applyNavigation. That method calls back here to store its target, and does so under
// SyncingNavigation; without the raised flag the two would call each other again. No history step
// is recorded on this path.
void SearchModel::setNavSection(const StudioNavSection& value)
{
    // Taken before store() overwrites the field; afterwards nothing would be left to compare with
    // or to pass on as the section being left.
    const StudioNavSection old = m_navSection;
    store(m_navSection, value, Field::navSection);
    if (value == old || syncingNavigation) return;
    applyNavigation(value, old);
}

// MARK: moving between sections

void SearchModel::browse(const StudioNavSection& section, bool recordHistory)
{
    if (section == m_navSection) {
        // Choosing the section shown starts it over without a history step.
        if (isHome(section) || section.kind() == NavKind::bin)
            clearSearchContext();
        else if (!m_query.isEmpty())
            setQuery(QString());
        // Neither a collection nor a workflow page shows a feed, so there is nothing to reload for
        // them.
        if (section.kind() == NavKind::bin || section.isWorkflow()) return;
        // Emptying the text does not always end the search: filters may still make it active, and
        // then the search runs again instead of the feed.
        if (hasActiveQuery())
            runShownSearch();
        else
            loadRecent(false, false);
        return;
    }
    const StudioNavSection previous = m_navSection;
    // The focus of a feed section is remembered under the key its feed was
    // loaded with (before the move clears any filter), so coming back to it
    // shows the same row again.
    if (!previous.isWorkflow() && previous.kind() != NavKind::bin && m_selection && !hasActiveQuery())
        lastSelectionBySection[feedCacheKey(previous)] = *m_selection;
    if (moveClearsSearch(previous, section)) clearSearchContext();
    // A recorded step also ends the forward branch. With A behind, B shown and C ahead, browsing
    // to D leaves A and B on the back stack and nothing ahead.
    if (recordHistory) {
        QList<StudioNavSection> back = m_backStack;
        back.append(previous);
        setBackStack(back);
        setForwardStack({});
    }
    applyNavigation(section, previous);
}

// The shared path of browse, stepHistory and setNavSection. The caller names the section being
// left because setNavSection has already stored the new one by this point; reading m_navSection
// then would make the move look like one from the target to itself. History is the caller's
// business.
void SearchModel::applyNavigation(const StudioNavSection& to, const std::optional<StudioNavSection>& from)
{
    // Copies: the fields they may refer to change below.
    const StudioNavSection target = to;
    const StudioNavSection previous = from.value_or(m_navSection);

    // Dropped before the early return below, so a tab change discards the page's inner step too.
    workflowInnerBack = nullptr;
    // A tab change only stores the section: filters, selection and view state stay as they are and
    // nothing is loaded.
    if (isTabChange(previous, target)) {
        SyncingNavigation syncing(syncingNavigation);
        setNavSection(target);
        return;
    }

    // The old section's view state goes; the collapsed groups are announced
    // even when none were collapsed, so every view starts expanded.
    setColumnNavigationRows(std::nullopt);
    setWorkflowRows(std::nullopt);
    setPreviewOverride(std::nullopt);
    setFolderScopeCleared(false);
    if (!m_collapsedSections.isEmpty())
        setCollapsedSections({});
    else
        Q_EMIT changed(Field::collapsedSections);
    setNavigated(false);

    if (isBin(previous) && previous != target) clearSearchContext();

    if (target.isWorkflow()) {
        PreviewPlayback::shared().pause();
        QuickLookCoordinator& quickLook = QuickLookCoordinator::shared();
        if (quickLook.isVisible()) quickLook.closePanel();
    }

    if (target.kind() == NavKind::bin) {
        CollectionsStore& collections = CollectionsStore::shared();
        const ProjectCollection* collection = collections.collection(*target.binID());
        if (!collection) {
            ToastManager::shared().show(StringTable::localized(QStringLiteral("Collection no longer exists")),
                                        folderMissingIcon);
            // Nothing has been stored for the missing collection yet when the move came from
            // browse or the history, so the model still stands on the section it was leaving. If
            // that is home already, this call takes the same-section branch and reloads it.
            // Passing false keeps the fallback itself out of the history.
            browse(StudioNavSection::library(), false);
            return;
        }
        // The items are copied out so that nothing below depends on the store's pointer once the
        // model starts changing.
        const std::vector<CollectionItem> items = collection->items;
        clearSearchContext();
        {
            SyncingNavigation syncing(syncingNavigation);
            setFilter(std::nullopt);
            setActiveKind(std::nullopt);
            setActiveFolder(std::nullopt);
            setNavSection(target);
        }
        // The collection's rows come from the store; focus its first visible one.
        const std::vector<CollectionItem> visible =
            collections.visibleItems(items, PrivacyShieldStore::shared().isActive());
        // Stays empty when the collection has no visible item, for instance when the privacy
        // shield hides what it holds; focusByItself then gets no row.
        std::optional<QString> focus;
        if (!visible.empty()) focus = ResultRow::fromCollection(visible.front().rowRecord()).id;
        focusByItself(focus);
        return;
    }

    if (target.kind() == NavKind::smartBin) {
        const std::vector<SmartBin>& bins = CollectionsStore::shared().smartBins();
        const auto found = std::find_if(bins.begin(), bins.end(),
                                        [&target](const SmartBin& bin) { return bin.id == *target.binID(); });
        if (found == bins.end()) {
            ToastManager::shared().show(StringTable::localized(QStringLiteral("Saved search no longer exists")),
                                        folderMissingIcon);
            browse(StudioNavSection::library(), false);
            return;
        }
        // The copy keeps the search independent of the store's list, which found points into.
        // History is false because the caller of this method has already dealt with it; true would
        // push the section being left a second time.
        openSmartBin(SmartBin(*found), false);
        return;
    }

    {
        // Kind, folder and section change together under one guard, so storing the section does
        // not start another navigation. The block closes before anything is loaded, which gives
        // the flag back its earlier value first.
        SyncingNavigation syncing(syncingNavigation);
        if (target.kind() == NavKind::library) {
            const std::optional<ResultGroupKind> kind = target.libraryKind();
            setFilter(kind);
            setActiveKind(kind);
            // Plain home starts without any search. A section for a kind keeps the query, so typed
            // text carries over, but loses the colour where that kind has no use for one: both the
            // filter and the colour words in the text.
            if (!kind) {
                clearSearchContext();
            } else if (kindDropsColor(*kind)) {
                clearColorFilter();
                // The test ignores case, so "Color:red" is caught as well, and a query without
                // such a word is not set again.
                if (m_query.toLower().contains(QLatin1String("color:"))) setQuery(withoutColorTokens(m_query));
            }
        } else {
            setFilter(std::nullopt);
            setActiveKind(std::nullopt);
            if (m_activeColor) clearColorFilter();
        }
        // The timeline window's own handler runs even while syncing.
        if (const auto window = target.timelineWindow()) setRecentWindow(*window);
        if (target.kind() == NavKind::applications)
            setActiveFolder(applicationsFolder);
        else
            setActiveFolder(target.folderPath());
        setNavSection(target);
        if (target.isWorkflow() || target.kind() == NavKind::recent || target.kind() == NavKind::timeline)
            clearSearchContext();
    }
    if (target.isWorkflow()) return;
    // Reached with a query still active when the move kept it, for example from one kind to
    // another. The results are then searched anew for the new scope, and the feed cache is not
    // consulted.
    if (hasActiveQuery()) {
        runShownSearch();
        return;
    }
    // A feed seen before shows at once from the cache, on the row that had
    // the focus when it was left; a quiet reload then checks for changes.
    const FeedCacheKey key = feedCacheKey(target);
    if (const std::optional<FeedCacheEntry> entry = cachedFeedEntry(key);
        entry && (!entry->hits.empty() || entry->folderReadError)) {
        showCachedFeed(*entry);
        const std::vector<ResultRow> rows = currentRows();
        std::optional<QString> focus;
        const auto remembered = lastSelectionBySection.find(key);
        // The remembered row is taken only if it is still among the rows; otherwise the first row
        // gets the focus, and with no rows there is none.
        for (const ResultRow& row : rows)
            if (remembered != lastSelectionBySection.end() && row.id == remembered->second) focus = row.id;
        if (!focus && !rows.empty()) focus = rows.front().id;
        focusByItself(focus);
        loadRecent(true, false);
        return;
    }
    // Otherwise the section's feed loads afresh.
    setRecentHits({});
    setFolderReadError(std::nullopt);
    setTagSearchWasLimited(false);
    setSelection(std::nullopt);
    setSelectedIDs({});
    loadRecent(false, false);
}

// The colour lives in three places: the active colour, the parsed filters and the pills. They are
// cleared together, since one left behind would still filter or still show. Colour words in the
// query text are not touched; a caller that wants them gone rewrites the query itself, as
// applyNavigation does.
void SearchModel::clearColorFilter()
{
    setActiveColor(std::nullopt);
    if (m_activeFilters.color) {
        QueryFilters filters = m_activeFilters;
        filters.color = std::nullopt;
        setActiveFilters(filters);
    }
    const QList<QueryPill> kept = withoutColorPills(m_activePills);
    if (kept.size() != m_activePills.size()) setActivePills(kept);
}

void SearchModel::browseDownloads()
{
    // value(0) yields an empty string when the system names no location, and the fallback under
    // the home folder takes over.
    QString path = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation).value(0);
    if (path.isEmpty()) path = AppPaths::home() + QStringLiteral("/Downloads");
    // Brings the path to one spelling, so "/a/Downloads/" becomes "/a/Downloads" and the section
    // does not differ by a trailing slash.
    path = QDir::cleanPath(QUrl::fromLocalFile(path).toLocalFile());
    browse(StudioNavSection::folder(path), true);
    ToastManager::shared().show(StringTable::localized(QStringLiteral("Showing Downloads")),
                                QStringLiteral("arrow.down.circle"));
}

void SearchModel::browseFolder(const QString& path)
{
    browse(StudioNavSection::folder(path), true);
}

// MARK: history

void SearchModel::goBack()
{
    stepHistory(true);
}

void SearchModel::goForward()
{
    stepHistory(false);
}

// Moves one section between the stacks, whose last entry is the nearest one. With A and B behind
// and C shown, going back takes B, leaves A behind and puts C ahead. It goes straight to
// applyNavigation because browse with recording would empty the forward stack. An empty stack
// makes this a no-op.
void SearchModel::stepHistory(bool backwards)
{
    QList<StudioNavSection> from = backwards ? m_backStack : m_forwardStack;
    if (from.isEmpty()) return;
    const StudioNavSection taken = from.takeLast();
    const StudioNavSection current = m_navSection;
    QList<StudioNavSection> to = backwards ? m_forwardStack : m_backStack;
    to.append(current);
    setBackStack(backwards ? from : to);
    setForwardStack(backwards ? to : from);
    applyNavigation(taken, current);
}

bool SearchModel::canGoBack() const
{
    return !m_backStack.isEmpty();
}

bool SearchModel::canGoForward() const
{
    return !m_forwardStack.isEmpty();
}

// Tries the nearest step first: the page's own inner step, then the history, and finally the
// library, so the button leads somewhere even with no history.
void SearchModel::workflowBack()
{
    if (workflowInnerBack) {
        // A copy: the inner step may navigate and so drop the installed one.
        const std::function<void()> inner = workflowInnerBack;
        inner();
    } else if (!m_backStack.isEmpty()) {
        goBack();
    } else {
        browse(StudioNavSection::library(), true);
    }
}

// Starts from the folder being browsed, else from the folder the search is limited to; with
// neither, or with no parent above it, nothing happens. The existence check runs on the pool
// because a slow or absent volume could hold up the window.
void SearchModel::goUp()
{
    std::optional<QString> start = currentBrowsingFolder();
    if (!start) start = effectiveSearchFolder();
    if (!start) return;
    const std::optional<QString> parent = parentFolder(*start);
    if (!parent) return;
    // Numbers the request so that only the latest answer counts. After two quick calls, 1 and 2,
    // the answer to 1 finds 2 in the field and is dropped. The section is compared as well,
    // because other navigation does not advance this number.
    const std::uint64_t request = ++m_goUpRequest;
    const StudioNavSection shown = m_navSection;
    QPointer<SearchModel> self(this);
    const QString parentPath = *parent;
    // The pool thread only carries the guarded pointer along; it is tested and used in the posted
    // call, on the GUI thread.
    QThreadPool::globalInstance()->start([self, request, shown, parentPath] {
        const bool exists = QFileInfo::exists(parentPath);
        GuiThread::post(
            [self, request, shown, parentPath, exists] {
                // The user moved on while the folder was checked: nothing to do.
                if (!self || self->m_goUpRequest != request || self->m_navSection != shown) return;
                if (exists) self->browse(StudioNavSection::folder(parentPath), true);
            });
    });
}

// MARK: movement and selection

void SearchModel::move(int by)
{
    setPreviewOverride(std::nullopt);
    const std::vector<ResultRow> shown = visibleRows();
    if (shown.empty()) return;
    // Stays -1 when nothing is selected or the selected row is not among the visible ones, and
    // steppedIndex is left to choose where to start.
    int current = -1;
    if (m_selection) {
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [this](const ResultRow& row) { return row.id == *m_selection; });
        if (found != shown.end()) current = static_cast<int>(found - shown.begin());
    }
    // The result indexes the rows unchecked, so steppedIndex has to return a value from 0 to size
    // minus 1. The early return for an empty list is what makes such a value possible.
    const int index = steppedIndex(static_cast<int>(shown.size()), current, by, m_viewMode == StudioViewMode::grid);
    const QString id = shown[static_cast<std::size_t>(index)].id;
    setSelection(id);
    setSelectedIDs({id});
    setNavigated(true);
    m_focusOnlyIDs.reset();
    setScrollTargetID(id);
}

// Narrows several selected rows to the main one and reports whether there was anything to narrow,
// so a caller can tell if the call had an effect. With a, b and c selected and b the main row, b
// stays and the result is true; with b alone the result is false. The preview override goes in
// both cases.
bool SearchModel::clearMultiSelection()
{
    setPreviewOverride(std::nullopt);
    if (m_selectedIDs.size() < 2) return false;
    setSelectedIDs(m_selection ? QSet<QString>{*m_selection} : QSet<QString>{});
    return true;
}

// MARK: smart collections

void SearchModel::openSmartBin(const SmartBin& bin, bool recordHistory)
{
    const StudioNavSection section = StudioNavSection::smartBin(bin.id);
    // Reopening the smart collection already shown adds no step, so going back does not land on
    // the same page.
    if (recordHistory && m_navSection != section) {
        QList<StudioNavSection> back = m_backStack;
        back.append(m_navSection);
        setBackStack(back);
        setForwardStack({});
    }
    // A page's own back step belongs to the page that is being left.
    workflowInnerBack = nullptr;
    // Has to come before the saved filters are set, or it would wipe them again.
    clearSearchContext();
    // Parsed against the present time, so relative words such as "last week" mean the week before
    // today and not before the day of saving. Only the colour is taken from the result; the other
    // filters come from the stored fields.
    const ParsedQuery parsed = QueryParser::parse(bin.fullQueryString(), m_clock.wallTime(), Calendar::current());
    {
        // Without the guard, storing the section would lead through applyNavigation back into this
        // method.
        SyncingNavigation syncing(syncingNavigation);
        setNavSection(section);
        // The saved text as typed: its filter words ("kind:pdf", "last week")
        // stay in the field and keep working when the search runs again.
        setQuery(bin.query);
        setActiveColor(parsed.filters.color);
        setActiveKind(bin.kindFilter ? ResultGroupKinds::fromText(*bin.kindFilter) : std::nullopt);
        setActiveFolder(bin.folderScope);
        setActiveSource(bin.sourceFilter);
        // A stored size that is no longer recognised falls back to no limit instead of failing,
        // and the date below is handled the same way.
        setActiveSize(bin.sizeFilter ? SearchSizeFilters::fromRaw(*bin.sizeFilter).value_or(SearchSizeFilter::any)
                                     : SearchSizeFilter::any);
        setActiveDate(bin.dateFilter
                          ? SearchDateFilters::fromRaw(*bin.dateFilter).value_or(SearchDateFilter::anytime)
                          : SearchDateFilter::anytime);
    }
    // One search for the whole set, after the guard is released and every filter is in place.
    run();
}

// The criteria are all gathered before openSmartBin runs, because that clears the search context
// they are read from. The folder is the effective scope, which is not simply the active folder
// field.
void SearchModel::saveCurrentSearchAsSmartBin(const QString& name)
{
    SmartBinSearch search;
    search.query = m_query;
    search.color = m_activeColor;
    search.kind = m_activeKind;
    search.date = m_activeDate;
    search.size = m_activeSize;
    search.folder = effectiveSearchFolder();
    search.source = m_activeSource;
    search.pills = m_activePills;
    const SmartBin draft = smartBinDraft(search, name);
    // The store hands back an identical smart collection instead of adding a second.
    const SmartBin bin = CollectionsStore::shared().saveSmartBin(draft.name, draft.query, draft.kindFilter,
                                                                 draft.dateFilter, draft.folderScope,
                                                                 draft.sourceFilter, draft.sizeFilter);
    ToastManager::shared().show(
        StringTable::formatted(QStringLiteral("Saved Smart Collection “%@”"), {bin.name}), folderPlusIcon);
    // Recorded in the history, so going back returns to the section where the search was made.
    openSmartBin(bin, true);
}

// MARK: new folders

void SearchModel::createNewFolder(const QString& name)
{
    const QString folderName = name.isEmpty() ? StringTable::localized(QStringLiteral("Untitled Folder")) : name;
    const std::optional<QString> parent = effectiveSearchFolder();
    const QString noLocation = StringTable::localized(QStringLiteral("Select a folder location to create a new folder"));
    if (!parent) {
        ToastManager::shared().show(noLocation, folderPlusIcon);
        return;
    }
    QPointer<SearchModel> self(this);
    const QString parentPath = *parent;
    // The task gets copies of everything it needs and does not touch the model, which may be gone
    // before it ends.
    QThreadPool::globalInstance()->start([self, parentPath, folderName, noLocation] {
        QString made;
        std::optional<QString> failure;
        const bool parentExists = QFileInfo::exists(parentPath);
        // A missing parent is not treated as a failure: the task skips the creation, and the user
        // gets the same message as with no folder chosen.
        if (parentExists) {
            // An exception cannot travel to the GUI thread by itself, so it is turned into text
            // here and handed over with the result. A value in failure is what marks the attempt
            // as failed.
            try {
                made = FileOperationManager::createNewFolder(parentPath, folderName);
            } catch (const SystemError& error) {
                failure = SystemError::describe(error.code());
            } catch (const TallowmereError& error) {
                failure = error.message();
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        }
        GuiThread::post(
            [self, parentExists, made, failure, noLocation] {
                // A folder that was made stays made; only the reaction of a
                // window that is gone is dropped.
                if (!self) return;
                ToastManager& toasts = ToastManager::shared();
                if (!parentExists) {
                    toasts.show(noLocation, folderPlusIcon);
                    return;
                }
                if (failure) {
                    toasts.show(StringTable::formatted(QStringLiteral("Failed to create folder: %@"), {*failure}),
                                QStringLiteral("exclamationmark.triangle"));
                    return;
                }
                // The cached feeds predate the folder, so they are dropped before the reload;
                // otherwise a later visit could show a list without it.
                self->clearFeedCache();
                self->resetHomeRelatedAnchor();
                self->loadRecent(false, false);
                // The path of the new folder serves as its row id, which puts the selection on it.
                self->setSelection(made);
                self->setSelectedIDs({made});
                toasts.show(StringTable::formatted(QStringLiteral("Created folder %@"), {QFileInfo(made).fileName()}),
                            folderPlusIcon);
            });
    });
}
