// The state of the stale downloads and screenshots cleaner, apart from any
// view: both tabs' scanned lists with their filters and orders, the visible
// lists derived from them (recomputed once per change of an input, taking
// "now" then, and again by `refreshNow()`, which the page calls every
// minute), the generation-checked scans, selection, focus and range anchor,
// trash / keep / exclude with an undo stack, the review request and the key
// map. The browsing window keeps one for its lifetime, so the undo stack
// outlives the page. Scans and file moves run on the thread pool; their
// results come back to the GUI thread. GUI thread.
#pragma once

#include "components/StudioViewMode.h"
#include "components/PageUndoHistory.h"
#include "components/ToastManager.h"
#include "workflows/stale/ForgottenDownloadsEngine.h"
#include "workflows/stale/StaleCleanerVocabulary.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class IgnoredDownloadsStore;


class StaleCleanerModel : public QObject {
    Q_OBJECT
public:
    using ScreenshotReply = std::function<void(std::optional<std::vector<StaleScreenshotItem>>)>;
    // What the model uses besides its state; every member has a default
    // (the engine's scan needs `scanScreenshots` from the window).
    struct Environment {
        // Answers on the GUI thread: the list, or none for a failed scan.
        std::function<void(double cutoff, ScreenshotReply reply)> scanScreenshots;
        // Runs on the thread pool; throws TallowmereError on failure.
        std::function<DownloadScanReport(const DownloadScanMode& mode, double now, const std::atomic<bool>* cancelled)>
            scanDownloads;
        // Run on the thread pool.
        std::function<CleanupFileOperations::TrashResult(const std::vector<CleanupCandidate>&)> trash;
        std::function<CleanupFileOperations::RestoreResult(const std::vector<CleanupRecord>&)> restore;
        IgnoredDownloadsStore* ignoredStore = nullptr;  // none: the shared store
        std::function<double()> now;
        std::function<void(const QString& message, const QString& icon, std::optional<ToastStyle> style)> toast;
        std::function<void(const QString& path)> open;
        std::function<void(const QString& path)> reveal;
        std::function<void(const QString& path)> quickLookToggle;
        // Opens (or retargets) the preview window on the file.
        std::function<void(const QString& path)> quickLookShow;
        std::function<void(const QString& path)> quickLookUpdateIfVisible;
        std::function<bool()> quickLookVisible;
        std::function<void()> quickLookClose;
        // The privacy shield, as the window reads it; none: never.
        // Whether file names are masked.
        std::function<bool()> masksTitles;
        // Whether folder paths are masked.
        std::function<bool()> masksPaths;
        // Whether thumbnails and previews are blurred.
        std::function<bool()> blursPreviews;
        // Whether a path lies in a folder the shield hides: such items are
        // left out of the visible lists.
        std::function<bool(const QString& path)> isCloaked;
    };

    struct KeyPress {
        int key = 0;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat = false;
    };

    explicit StaleCleanerModel(Environment environment, StaleCleanerTab initialTab = StaleCleanerTab::downloads,
                               QObject* parent = nullptr);
    ~StaleCleanerModel() override;

    // --- tabs and view
    StaleCleanerTab activeTab() const { return m_windowTab.value_or(m_localTab); }
    StaleCleanerTab localTab() const { return m_localTab; }
    void setLocalTab(StaleCleanerTab tab);
    // The tab the window's section carries (none: the window shows another
    // section); a new one rescans with the loading view.
    void setWindowTab(std::optional<StaleCleanerTab> tab);
    // The page came on screen: takes the window's tab and scans.
    void appeared();
    // The page went: cancels the running scan.
    void disappeared();
    StudioViewMode viewMode() const { return m_viewMode; }
    void setViewMode(StudioViewMode mode);
    bool showsInspector() const { return m_showsInspector; }
    void setShowsInspector(bool shows);
    bool showingFilterPopover() const { return m_showingFilterPopover; }
    void setShowingFilterPopover(bool showing);
    bool showingIgnoredSheet() const { return m_showingIgnoredSheet; }
    void setShowingIgnoredSheet(bool showing);
    const std::optional<DownloadTrashReviewRequest>& pendingTrashReview() const { return m_pendingReview; }
    void clearPendingTrashReview();
    std::function<void()> onClose;

    // --- filters
    ScreenshotAgeHorizon screenshotHorizon() const { return m_screenshotHorizon; }
    void setScreenshotHorizon(ScreenshotAgeHorizon horizon);
    ScreenshotSortColumn screenshotSortColumn() const { return m_screenshotSort; }
    void setScreenshotSortColumn(ScreenshotSortColumn column);
    DownloadAgeHorizon downloadHorizon() const { return m_downloadHorizon; }
    void setDownloadHorizon(DownloadAgeHorizon horizon);
    DownloadSizeHorizon downloadSizeHorizon() const { return m_filter.sizeHorizon; }
    void setDownloadSizeHorizon(DownloadSizeHorizon horizon);
    std::optional<DownloadStaleCategory> selectedDownloadCategory() const { return m_filter.category; }
    void setSelectedDownloadCategory(std::optional<DownloadStaleCategory> category);
    DownloadLastOpenedFilter downloadLastOpenedFilter() const { return m_filter.lastOpenedFilter; }
    void setDownloadLastOpenedFilter(DownloadLastOpenedFilter filter);
    std::optional<DownloadFlagReason> selectedDownloadFlagReason() const { return m_filter.flagReason; }
    void setSelectedDownloadFlagReason(std::optional<DownloadFlagReason> reason);
    const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    DownloadSortColumn sortColumn() const { return m_filter.sortColumn; }
    bool sortAscending() const { return m_filter.sortAscending; }
    void setSort(DownloadSortColumn column, bool ascending);
    // A click on a column header: the same column flips the direction; a new
    // one starts descending for Suggested and Size, ascending for the rest.
    void clickSortHeader(DownloadSortColumn column);
    int activeFilterCount() const;
    bool hasActiveFilters() const { return activeFilterCount() > 0; }
    // Back to every default filter of both tabs (the search text too; the
    // download order stays).
    void resetFilters();

    // --- scanned and visible lists
    const std::vector<StaleScreenshotItem>& screenshots() const { return m_screenshots; }
    const std::vector<StaleDownloadItem>& downloads() const { return m_downloads; }
    const std::vector<StaleDownloadItem>& ignoredDownloads() const { return m_ignored; }
    int totalDirectoryDownloadsCount() const { return m_totalDirectoryCount; }
    const std::vector<StaleScreenshotItem>& filteredScreenshots() const { return m_filteredScreenshots; }
    // Places in `downloads()`, in display order.
    const std::vector<std::size_t>& visibleDownloadIndices() const { return m_visibleDownloads; }
    std::size_t visibleDownloadCount() const { return m_visibleDownloads.size(); }
    const StaleDownloadItem& visibleDownload(std::size_t row) const { return m_downloads[m_visibleDownloads[row]]; }
    std::vector<StaleDownloadItem> filteredDownloads() const;
    const std::vector<ForgottenDownloadsEngine::IndexSection>& downloadSections() const { return m_sections; }
    // The visible count of the active tab.
    std::size_t visibleCount() const;
    double referenceDate() const { return m_referenceDate; }
    // Recomputes the visible lists with a fresh "now".
    void refreshNow();

    // --- scans
    bool isLoading() const { return m_isLoading; }
    bool isOperating() const { return m_isOperating; }
    const std::optional<QString>& scanError() const { return m_scanError; }
    bool isBusy() const { return m_isLoading || m_scanError || m_isOperating; }
    int scanGeneration() const { return m_generation; }
    void rescanCurrentTab(bool showLoading);

    // --- selection and focus
    const QSet<std::int64_t>& selectedScreenshotIDs() const { return m_selectedScreenshots; }
    const QSet<QUuid>& selectedDownloadIDs() const { return m_selectedDownloads; }
    const std::optional<QUuid>& selectionAnchorDownloadID() const { return m_anchor; }
    const std::optional<std::int64_t>& focusedScreenshotID() const { return m_focusedScreenshot; }
    const std::optional<QUuid>& focusedDownloadID() const { return m_focusedDownload; }
    std::optional<StaleScreenshotItem> focusedScreenshot() const;
    std::optional<StaleDownloadItem> focusedDownload() const;
    // The row of the focused item in the active tab's visible list.
    std::optional<std::size_t> focusedRow() const;
    void toggleScreenshotSelection(std::int64_t id);
    void toggleDownloadSelection(const QUuid& id);
    void selectAllVisible();
    void deselectAllVisible();
    void selectSafeEphemeralScreenshots();
    void handleDownloadRowClick(const StaleDownloadItem& item, Qt::KeyboardModifiers modifiers);
    // A click on a screenshot row or card: focus, and Ctrl toggles it.
    void handleScreenshotClick(const StaleScreenshotItem& item, Qt::KeyboardModifiers modifiers);
    void moveFocus(int step);
    std::vector<StaleScreenshotItem> visibleSelectedScreenshots() const;
    std::vector<StaleDownloadItem> visibleSelectedDownloads() const;
    // The visible selection's count and byte sum on the active tab.
    std::pair<int, std::int64_t> visibleSelectionSummary() const;
    // The selection menu's group toggles: its items in visible order.
    std::vector<StaleDownloadItem> quickGroupItems(DownloadQuickGroup group) const;
    std::vector<StaleDownloadItem> categoryItems(DownloadStaleCategory category) const;
    void setGroupSelected(const std::vector<StaleDownloadItem>& items, bool selected);

    // --- actions
    void trashSelectedItems();
    void trashSelectedOrFocused();
    void requestTrashReview(const std::vector<StaleDownloadItem>& items);
    // The review sheet's confirmation: kept first, then the trash.
    // Takes copies: the lists may be the pending request's own.
    void confirmTrashReview(std::vector<StaleDownloadItem> kept, std::vector<StaleDownloadItem> trashed);
    void trashCandidates(const std::vector<CleanupCandidate>& candidates);
    // Screenshots: the page's question first, when one is set (downloads
    // have their review sheet), then trashCandidates.
    void trashScreenshots(const std::vector<CleanupCandidate>& candidates);
    using TrashQuestion = std::function<void(qint64 count, std::function<void()> proceed)>;
    void setTrashQuestion(TrashQuestion question) { m_trashQuestion = std::move(question); }
    void keepDownloads(const std::vector<StaleDownloadItem>& items);
    void whitelistScreenshot(const StaleScreenshotItem& item);
    // The newest entry of the active tab's undo history.
    void undoLastAction();
    // Puts back the files of undo action `id`, wherever it is on the stack.
    void undoAction(const QUuid& id);
    const std::vector<StaleAssetsUndoAction>& undoStack() const { return m_undoStack; }
    // Each tab is a page of its own (the forgotten downloads, the old
    // screenshots): its history holds the trashes done on it, newest last.
    PageUndoHistory& undoHistory(StaleCleanerTab tab)
    {
        return tab == StaleCleanerTab::screenshots ? *m_screenshotsUndo : *m_downloadsUndo;
    }
    // Where kept downloads are remembered (the kept-files sheet reads it).
    IgnoredDownloadsStore& ignoredStore() const;
    static CleanupCandidate candidateFor(const StaleDownloadItem& item);
    // The items of the downloads list, the review sheet's order of them.
    void openPath(const QString& path) const { if (m_env.open) m_env.open(path); }
    void revealPath(const QString& path) const { if (m_env.reveal) m_env.reveal(path); }
    void quickLookPath(const QString& path) const { if (m_env.quickLookShow) m_env.quickLookShow(path); }
    void openFocused();
    void revealFocused();
    void quickLookFocused();

    // --- keys
    bool handleKey(const KeyPress& press);

    // --- privacy shield
    // A file name as the page shows it (masked while the shield masks titles).
    QString shownName(const QString& name) const;
    // A folder path as the page shows it (masked while the shield masks paths).
    QString shownPath(const QString& path) const;
    bool shouldBlurPreviews() const { return m_env.blursPreviews && m_env.blursPreviews(); }
    // The shield changed: what is shown and what is hidden follow it.
    void privacyChanged();

    // How a coming change of the visible list animates: the list's ease-out
    // (sort header, group toggles, keep and trash) or the spring of an
    // excluded screenshot.
    enum class ListMotion { list, spring };

Q_SIGNALS:
    void changed();
    // Sent just before an operation changes the visible list, so the page
    // can animate from what it shows now.
    void listChangeAhead(StaleCleanerModel::ListMotion motion);
    // The review sheet should be shown for the pending request.
    void trashReviewRequested();
    void ignoredSheetRequested();
    void closeRequested();

private:
    void recompute();
    void pruneHiddenDownloadSelections();
    void removeTrashedItems(const std::vector<CleanupRecord>& records);
    // Drops downloads (and their name places) that `gone` picks.
    void eraseDownloads(const std::function<bool(const StaleDownloadItem&)>& gone);
    void toast(const QString& message, const QString& icon, std::optional<ToastStyle> style);
    double now() const;
    bool blocked() const { return m_showingFilterPopover || m_pendingReview || m_showingIgnoredSheet; }
    std::optional<QString> focusedPath() const;
    void retargetQuickLook();
    template <typename Result>
    void offGuiThread(std::function<Result()> work, std::function<void(Result)> deliver);

    Environment m_env;
    StaleCleanerTab m_initialTab;
    StaleCleanerTab m_localTab;
    std::optional<StaleCleanerTab> m_windowTab;
    StudioViewMode m_viewMode = StudioViewMode::grid;
    bool m_showingFilterPopover = false;
    ScreenshotAgeHorizon m_screenshotHorizon = ScreenshotAgeHorizon::week;
    ScreenshotSortColumn m_screenshotSort = ScreenshotSortColumn::oldest;
    DownloadAgeHorizon m_downloadHorizon = DownloadAgeHorizon::smart;
    ForgottenDownloadsEngine::Filter m_filter;
    QString m_searchQuery;
    std::vector<StaleScreenshotItem> m_screenshots;
    QSet<std::int64_t> m_selectedScreenshots;
    std::vector<StaleDownloadItem> m_downloads;
    std::vector<std::uint32_t> m_nameRanks;  // one per download, from the scan's worker
    std::vector<StaleDownloadItem> m_ignored;
    int m_totalDirectoryCount = 0;
    QSet<QUuid> m_selectedDownloads;
    std::optional<QUuid> m_anchor;
    bool m_isLoading = false;
    bool m_isOperating = false;
    std::optional<QString> m_scanError;
    std::shared_ptr<std::atomic<bool>> m_scanCancel;
    int m_generation = 0;
    std::vector<StaleAssetsUndoAction> m_undoStack;
    PageUndoHistory* m_downloadsUndo = new PageUndoHistory(this);
    PageUndoHistory* m_screenshotsUndo = new PageUndoHistory(this);
    // Pushes `action` and its entry on the history of `tab`.
    void recordUndo(StaleAssetsUndoAction action, StaleCleanerTab tab);
    bool m_showingIgnoredSheet = false;
    std::optional<DownloadTrashReviewRequest> m_pendingReview;
    std::optional<std::int64_t> m_focusedScreenshot;
    std::optional<QUuid> m_focusedDownload;
    // Set by a click or an arrow key: only then does Delete fall back to
    // the focused item when nothing is selected.
    bool m_focusIsExplicit = false;
    TrashQuestion m_trashQuestion;
    bool m_showsInspector = true;
    // Screenshots excluded from cleanups during this session.
    QSet<QString> m_excludedScreenshots;

    double m_referenceDate = 0;
    std::vector<StaleScreenshotItem> m_filteredScreenshots;
    std::vector<std::size_t> m_visibleDownloads;
    std::vector<ForgottenDownloadsEngine::IndexSection> m_sections;
};
