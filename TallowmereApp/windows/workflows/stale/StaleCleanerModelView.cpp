// The stale cleaner's view state: the tab, the view mode, the sheets and
// the filters and sorting of both tabs (see StaleCleanerModel.h).
#include "workflows/stale/StaleCleanerModel.h"

#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/Error.h"
#include "prefs/PrivacyMasker.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>

// --- tabs and view

void StaleCleanerModel::setLocalTab(StaleCleanerTab tab) {
    if (tab == m_localTab) return;
    // The effective tab is compared before and after the assignment, because a window tab can be
    // set next to the local one and the argument alone does not show whether the page switched.
    const StaleCleanerTab before = activeTab();
    m_localTab = tab;
    recompute();
    if (activeTab() != before || !m_windowTab) rescanCurrentTab(true);
    else Q_EMIT changed();
}

void StaleCleanerModel::setWindowTab(std::optional<StaleCleanerTab> tab) {
    if (tab == m_windowTab) return;
    const StaleCleanerTab before = activeTab();
    m_windowTab = tab;
    // The local tab follows the window's choice. Resetting the window tab later leaves this value
    // in place, so the local tab does not jump back to an older one.
    if (tab) m_localTab = *tab;
    recompute();
    if (activeTab() != before) rescanCurrentTab(true);
    else Q_EMIT changed();
}

void StaleCleanerModel::appeared() {
    // The window's tab wins over the initial one. The scan starts after this assignment so that it
    // works on the right tab.
    m_localTab = m_windowTab.value_or(m_initialTab);
    rescanCurrentTab(true);
}

void StaleCleanerModel::disappeared() {
    // The flag is raised before the pointer is dropped, since after the reset the model could no
    // longer reach it.
    if (m_scanCancel) m_scanCancel->store(true);
    m_scanCancel.reset();
    // The cancelled scan never answers; its loading view must not stay.
    if (m_isLoading) {
        // The generation moves on together with the loading flag, so work tagged with the earlier
        // number no longer matches the model.
        ++m_generation;
        m_isLoading = false;
        Q_EMIT changed();
    }
}

void StaleCleanerModel::setViewMode(StudioViewMode mode) {
    if (mode == m_viewMode) return;
    m_viewMode = mode;
    Q_EMIT changed();
}

void StaleCleanerModel::setShowsInspector(bool shows) {
    if (shows == m_showsInspector) return;
    m_showsInspector = shows;
    Q_EMIT changed();
}

void StaleCleanerModel::setShowingFilterPopover(bool showing) {
    // Emits no signal. handleKey() reads the flag to leave Delete and Control+A alone while the
    // popover is open.
    m_showingFilterPopover = showing;
}

void StaleCleanerModel::setShowingIgnoredSheet(bool showing) {
    if (showing == m_showingIgnoredSheet) return;
    m_showingIgnoredSheet = showing;
    // The request goes out on opening only, whereas changed() follows both opening and closing.
    // The equality test above keeps a second open call from requesting the sheet again.
    if (showing) Q_EMIT ignoredSheetRequested();
    Q_EMIT changed();
}

void StaleCleanerModel::clearPendingTrashReview() {
    m_pendingReview.reset();
    Q_EMIT changed();
}

// --- filters

void StaleCleanerModel::setScreenshotHorizon(ScreenshotAgeHorizon horizon) {
    if (horizon == m_screenshotHorizon) return;
    m_screenshotHorizon = horizon;
    // The horizon is applied by a new scan, not by recompute(). If the other tab is active the
    // value is just stored, and switching tabs later starts the scan that uses it.
    if (activeTab() == StaleCleanerTab::screenshots) rescanCurrentTab(true);
    else Q_EMIT changed();
}

void StaleCleanerModel::setScreenshotSortColumn(ScreenshotSortColumn column) {
    if (column == m_screenshotSort) return;
    m_screenshotSort = column;
    // Sorting needs no scan: the items already loaded are put in order again.
    recompute();
    Q_EMIT changed();
}

void StaleCleanerModel::setDownloadHorizon(DownloadAgeHorizon horizon) {
    if (horizon == m_downloadHorizon) return;
    m_downloadHorizon = horizon;
    if (activeTab() == StaleCleanerTab::downloads) rescanCurrentTab(true);
    else Q_EMIT changed();
}

void StaleCleanerModel::setDownloadSizeHorizon(DownloadSizeHorizon horizon) {
    if (horizon == m_filter.sizeHorizon) return;
    m_filter.sizeHorizon = horizon;
    // Works on items already loaded. The visible rows are recomputed first, so the pruning after
    // it goes by the new list and not the old one. The category, last-opened and flag setters
    // below keep the same order.
    recompute();
    pruneHiddenDownloadSelections();
    Q_EMIT changed();
}

void StaleCleanerModel::setSelectedDownloadCategory(std::optional<DownloadStaleCategory> category) {
    if (category == m_filter.category) return;
    m_filter.category = category;
    recompute();
    pruneHiddenDownloadSelections();
    Q_EMIT changed();
}

void StaleCleanerModel::setDownloadLastOpenedFilter(DownloadLastOpenedFilter filter) {
    if (filter == m_filter.lastOpenedFilter) return;
    m_filter.lastOpenedFilter = filter;
    recompute();
    pruneHiddenDownloadSelections();
    Q_EMIT changed();
}

void StaleCleanerModel::setSelectedDownloadFlagReason(std::optional<DownloadFlagReason> reason) {
    if (reason == m_filter.flagReason) return;
    m_filter.flagReason = reason;
    recompute();
    pruneHiddenDownloadSelections();
    Q_EMIT changed();
}

void StaleCleanerModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    recompute();
    // Both tabs share one query, but download selections are pruned only while the downloads are
    // showing.
    if (activeTab() == StaleCleanerTab::downloads) pruneHiddenDownloadSelections();
    Q_EMIT changed();
}

void StaleCleanerModel::setSort(DownloadSortColumn column, bool ascending) {
    // Both column and direction must match to skip the work, as a click on the current header
    // changes the direction alone.
    if (column == m_filter.sortColumn && ascending == m_filter.sortAscending) return;
    m_filter.sortColumn = column;
    m_filter.sortAscending = ascending;
    recompute();
    Q_EMIT changed();
}

void StaleCleanerModel::clickSortHeader(DownloadSortColumn column) {
    // Goes out before setSort() reorders the rows and emits changed().
    Q_EMIT listChangeAhead(ListMotion::list);
    if (column == m_filter.sortColumn) {
        setSort(column, !m_filter.sortAscending);
        return;
    }
    // A newly chosen column starts ascending, except suggested and size, which start descending.
    // Clicking size therefore sorts descending first, and a second click takes the branch above
    // and turns it ascending.
    setSort(column, !(column == DownloadSortColumn::suggested || column == DownloadSortColumn::size));
}

int StaleCleanerModel::activeFilterCount() const {
    // A query of nothing but spaces does not count as a filter.
    const bool searching = !m_searchQuery.trimmed().isEmpty();
    if (activeTab() == StaleCleanerTab::screenshots)
        return int(m_screenshotHorizon != ScreenshotAgeHorizon::week) + int(searching);
    // Each setting that differs from its default adds one, and sorting is not counted. A chosen
    // category plus a search text, with the rest at default, gives 2.
    return int(m_downloadHorizon != DownloadAgeHorizon::smart) + int(m_filter.category.has_value())
           + int(m_filter.sizeHorizon != DownloadSizeHorizon::all)
           + int(m_filter.lastOpenedFilter != DownloadLastOpenedFilter::all) + int(m_filter.flagReason.has_value())
           + int(searching);
}

void StaleCleanerModel::resetFilters() {
    // Must be worked out before the horizons are reset below, as afterwards the comparison would
    // always be false. Only the active tab's horizon matters, since that is the tab to be scanned.
    const bool rescans = activeTab() == StaleCleanerTab::screenshots ? m_screenshotHorizon != ScreenshotAgeHorizon::week
                                                                     : m_downloadHorizon != DownloadAgeHorizon::smart;
    m_downloadHorizon = DownloadAgeHorizon::smart;
    m_screenshotHorizon = ScreenshotAgeHorizon::week;
    // The screenshot sort returns to its default, while the downloads keep their sort column and
    // direction.
    m_screenshotSort = ScreenshotSortColumn::oldest;
    m_filter.category.reset();
    m_filter.sizeHorizon = DownloadSizeHorizon::all;
    m_filter.lastOpenedFilter = DownloadLastOpenedFilter::all;
    m_filter.flagReason.reset();
    m_searchQuery.clear();
    recompute();
    pruneHiddenDownloadSelections();
    // Exactly one of the two happens: a rescan if the visible tab's horizon really changed,
    // otherwise a plain notice that the list was recomputed.
    if (rescans) rescanCurrentTab(true);
    else Q_EMIT changed();
}
