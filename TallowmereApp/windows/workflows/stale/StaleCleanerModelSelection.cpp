// The stale cleaner's selection and focus: toggles, select all, row clicks
// with their modifiers, focus moves and the visible selection's summary
// (see StaleCleanerModel.h).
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

// --- selection and focus

std::optional<StaleScreenshotItem> StaleCleanerModel::focusedScreenshot() const {
    // Returns a copy of the focused item. If the stored id is unset or no longer passes the
    // filters, the first visible row stands in, so an empty result means an empty list.
    if (m_filteredScreenshots.empty()) return std::nullopt;
    if (m_focusedScreenshot)
        for (const StaleScreenshotItem& item : m_filteredScreenshots)
            if (item.id == *m_focusedScreenshot) return item;
    return m_filteredScreenshots.front();
}

// m_visibleDownloads holds indexes into m_downloads, not items. With the entries {4, 1}, row 0 is
// m_downloads[4]. The fallback is the same as for screenshots.
std::optional<StaleDownloadItem> StaleCleanerModel::focusedDownload() const {
    if (m_visibleDownloads.empty()) return std::nullopt;
    if (m_focusedDownload)
        for (std::size_t index : m_visibleDownloads)
            if (m_downloads[index].id == *m_focusedDownload) return m_downloads[index];
    return visibleDownload(0);
}

std::optional<std::size_t> StaleCleanerModel::focusedRow() const {
    if (activeTab() == StaleCleanerTab::screenshots) {
        if (!m_focusedScreenshot) return std::nullopt;
        for (std::size_t row = 0; row < m_filteredScreenshots.size(); ++row)
            if (m_filteredScreenshots[row].id == *m_focusedScreenshot) return row;
        return std::nullopt;
    }
    if (!m_focusedDownload) return std::nullopt;
    for (std::size_t row = 0; row < m_visibleDownloads.size(); ++row)
        if (visibleDownload(row).id == *m_focusedDownload) return row;
    return std::nullopt;
}

void StaleCleanerModel::toggleScreenshotSelection(std::int64_t id) {
    // remove() tells whether the id was in the set, so one lookup decides between taking it out
    // and putting it in.
    if (!m_selectedScreenshots.remove(id)) m_selectedScreenshots.insert(id);
    Q_EMIT changed();
}

void StaleCleanerModel::toggleDownloadSelection(const QUuid& id) {
    if (!m_selectedDownloads.remove(id)) m_selectedDownloads.insert(id);
    // The toggled row becomes the start of a later Shift click, also when the toggle deselected
    // it.
    m_anchor = id;
    Q_EMIT changed();
}

// Adds to the selection and clears nothing, so ids selected earlier stay in the set even if a
// filter hides their rows now.
void StaleCleanerModel::selectAllVisible() {
    if (activeTab() == StaleCleanerTab::screenshots)
        for (const StaleScreenshotItem& item : m_filteredScreenshots) m_selectedScreenshots.insert(item.id);
    else
        for (std::size_t index : m_visibleDownloads) m_selectedDownloads.insert(m_downloads[index].id);
    Q_EMIT changed();
}

// Takes out just the ids visible in the active tab. Hidden ids and the other tab's selection are
// kept.
void StaleCleanerModel::deselectAllVisible() {
    if (activeTab() == StaleCleanerTab::screenshots)
        for (const StaleScreenshotItem& item : m_filteredScreenshots) m_selectedScreenshots.remove(item.id);
    else
        for (std::size_t index : m_visibleDownloads) m_selectedDownloads.remove(m_downloads[index].id);
    Q_EMIT changed();
}

void StaleCleanerModel::selectSafeEphemeralScreenshots() {
    // Replaces the selection instead of adding to it. An item must pass all three tests: verified,
    // not protected and without financial text.
    m_selectedScreenshots.clear();
    for (const StaleScreenshotItem& item : m_screenshots)
        if (item.safetyVerified && !item.isProtected && !item.hasFinancialText) m_selectedScreenshots.insert(item.id);
    Q_EMIT changed();
}

// Shift adds a range, Control toggles one row, and a plain click moves focus and anchor without
// touching the selection. Shift is tested first, so Control+Shift acts as Shift.
void StaleCleanerModel::handleDownloadRowClick(const StaleDownloadItem& item, Qt::KeyboardModifiers modifiers) {
    m_focusIsExplicit = true;
    if (modifiers & Qt::ShiftModifier) {
        // Without an anchor the range starts at the focused row. This must be read before
        // m_focusedDownload is overwritten below, or the range would start at the clicked row
        // itself.
        const std::optional<QUuid> start = m_anchor ? m_anchor : m_focusedDownload;
        std::vector<StaleDownloadItem> visible = filteredDownloads();
        m_selectedDownloads.unite(ForgottenDownloadsEngine::rangeSelectionIDs(visible, start, item.id));
        m_focusedDownload = item.id;
        // An existing anchor stays put, so repeated Shift clicks measure from one start. With the
        // anchor on row 2, Shift clicks on rows 5 and then 8 both pass row 2 as the start. Because
        // unite() only adds, a later, shorter range does not shrink the selection.
        if (!m_anchor) m_anchor = item.id;
        Q_EMIT changed();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        if (!m_selectedDownloads.remove(item.id)) m_selectedDownloads.insert(item.id);
    }
    m_focusedDownload = item.id;
    m_anchor = item.id;
    retargetQuickLook();
    Q_EMIT changed();
}

// Screenshots have no anchor and no range selection: Shift alone acts as a plain click, which
// moves the focus and leaves the selection as it was.
void StaleCleanerModel::handleScreenshotClick(const StaleScreenshotItem& item, Qt::KeyboardModifiers modifiers) {
    m_focusIsExplicit = true;
    if (modifiers & Qt::ControlModifier) {
        if (!m_selectedScreenshots.remove(item.id)) m_selectedScreenshots.insert(item.id);
    }
    m_focusedScreenshot = item.id;
    Q_EMIT changed();
}

void StaleCleanerModel::retargetQuickLook() {
    // An open preview window follows the focus to the new item.
    if (!m_env.quickLookUpdateIfVisible) return;
    if (const auto path = focusedPath()) m_env.quickLookUpdateIfVisible(*path);
}

void StaleCleanerModel::moveFocus(int step) {
    m_focusIsExplicit = true;
    // A local guard whose destructor runs on each return path below, after the new focus is stored
    // and changed() has been emitted. The preview therefore gets the new item without a call
    // before every return.
    struct Retarget {
        StaleCleanerModel* model;
        ~Retarget() { model->retargetQuickLook(); }
    } retarget{this};
    if (activeTab() == StaleCleanerTab::screenshots) {
        if (m_filteredScreenshots.empty()) return;
        // With no stored focus, counting starts at the first row, so the first Down lands on the
        // second row.
        const std::int64_t current = m_focusedScreenshot.value_or(m_filteredScreenshots.front().id);
        for (std::size_t row = 0; row < m_filteredScreenshots.size(); ++row)
            if (m_filteredScreenshots[row].id == current) {
                // The sum is signed on purpose: row 0 with step -1 gives -1, which clamps to 0,
                // while an unsigned value would wrap to a huge index. In a list of 5, row 4 with
                // step 1 gives 5 and clamps back to 4.
                const auto next = std::clamp<std::ptrdiff_t>(std::ptrdiff_t(row) + step, 0,
                                                             std::ptrdiff_t(m_filteredScreenshots.size()) - 1);
                m_focusedScreenshot = m_filteredScreenshots[std::size_t(next)].id;
                Q_EMIT changed();
                return;
            }
        // Reached when the focused id is no longer among the filtered rows. Focus restarts at the
        // top, whatever the direction of the step.
        m_focusedScreenshot = m_filteredScreenshots.front().id;
        Q_EMIT changed();
        return;
    }
    if (m_visibleDownloads.empty()) return;
    // Same steps as for screenshots, with rows looked up through the index list.
    const QUuid current = m_focusedDownload.value_or(visibleDownload(0).id);
    for (std::size_t row = 0; row < m_visibleDownloads.size(); ++row)
        if (visibleDownload(row).id == current) {
            const auto next =
                std::clamp<std::ptrdiff_t>(std::ptrdiff_t(row) + step, 0, std::ptrdiff_t(m_visibleDownloads.size()) - 1);
            m_focusedDownload = visibleDownload(std::size_t(next)).id;
            Q_EMIT changed();
            return;
        }
    m_focusedDownload = visibleDownload(0).id;
    Q_EMIT changed();
}

// Keeps the order on screen and leaves out selected ids that the filters hide.
std::vector<StaleScreenshotItem> StaleCleanerModel::visibleSelectedScreenshots() const {
    std::vector<StaleScreenshotItem> list;
    for (const StaleScreenshotItem& item : m_filteredScreenshots)
        if (m_selectedScreenshots.contains(item.id)) list.push_back(item);
    return list;
}

std::vector<StaleDownloadItem> StaleCleanerModel::visibleSelectedDownloads() const {
    std::vector<StaleDownloadItem> list;
    for (std::size_t index : m_visibleDownloads)
        if (m_selectedDownloads.contains(m_downloads[index].id)) list.push_back(m_downloads[index]);
    return list;
}

// Returns the number of selected visible rows in the active tab and their total bytes. Selected
// rows of 100 and 250 bytes give {2, 350}; a selected but hidden row adds nothing.
std::pair<int, std::int64_t> StaleCleanerModel::visibleSelectionSummary() const {
    int count = 0;
    std::int64_t bytes = 0;
    if (activeTab() == StaleCleanerTab::screenshots) {
        for (const StaleScreenshotItem& item : m_filteredScreenshots)
            if (m_selectedScreenshots.contains(item.id)) ++count, bytes += item.size;
    } else {
        for (std::size_t index : m_visibleDownloads)
            if (m_selectedDownloads.contains(m_downloads[index].id)) ++count, bytes += m_downloads[index].size;
    }
    return {count, bytes};
}

// Matches against the filtered downloads, so a group never holds a row that the current filters
// hide.
std::vector<StaleDownloadItem> StaleCleanerModel::quickGroupItems(DownloadQuickGroup group) const {
    return StaleCleaner::matchingItems(group, filteredDownloads(), now());
}

std::vector<StaleDownloadItem> StaleCleanerModel::categoryItems(DownloadStaleCategory category) const {
    std::vector<StaleDownloadItem> list;
    for (std::size_t index : m_visibleDownloads)
        if (m_downloads[index].category == category) list.push_back(m_downloads[index]);
    return list;
}

void StaleCleanerModel::setGroupSelected(const std::vector<StaleDownloadItem>& items, bool selected) {
    // Announced before the selection changes, with changed() following after; swapping them would
    // tell listeners too late.
    Q_EMIT listChangeAhead(ListMotion::list);
    for (const StaleDownloadItem& item : items) {
        if (selected) m_selectedDownloads.insert(item.id);
        else m_selectedDownloads.remove(item.id);
    }
    Q_EMIT changed();
}
