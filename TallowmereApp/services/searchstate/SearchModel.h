// The one model behind the browsing window: everything the window shows and
// every choice the user makes in it lives here, and the window's views only
// read and write it. Main thread only.
//
// Change rule for every observed field: an assignment of an equal value is
// stored silently (no `changed` signal) but its setter's side effects still
// run; a different value is stored and announced through `changed(field)`.
//
// The class is spread over several source files by concern:
//   SearchModel.cpp            construction, view options, outside events
//   SearchModelFilters.cpp     query and filter setters
//   SearchModelRun.cpp         run(), the search stages
//   SearchModelSimilar.cpp     likeness search
//   SearchModelPills.cpp       pill removal
//   SearchModelNavigation.cpp  browse/applyNavigation, history, smart
//                              collections, movement, new folders
//   SearchModelRows.cpp        rows, ordering, grouping, selection
//   SearchModelFeeds.cpp       section feeds, feed cache, timeline, home
//   SearchModelImage.cpp       search by picture
//   SearchModelPrivacy.cpp     privacy shield effects, rename tracking
//   SearchModelActions.cpp     open, reveal, copy, stage, trash, undo,
//                              duplicate, compare
#pragma once

#include "components/PageUndoHistory.h"
#include "components/ResultRow.h"
#include "components/ResultSet.h"
#include "components/StudioViewMode.h"
#include "engine/Engine.h"
#include "extract/ColorPalette.h"
#include "files/PathFormatter.h"
#include "searchstate/PanelValueTypes.h"
#include "prefs/PreferenceValues.h"
#include "search/ItemGrouping.h"
#include "search/QueryFilters.h"
#include "search/QueryPill.h"
#include "search/SearchHit.h"
#include "cleanup/DuplicateItem.h"
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"
// feeds
#include "searchstate/PanelClock.h"
#include "search/HomeDiscoveryPrompt.h"
#include "searchstate/FeedCache.h"
#include "searchstate/HomeShowcase.h"
#include <stop_token>
#include <unordered_map>

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PanelClock;
class PanelEngine;
class UserDefaults;
class QLineEdit;
struct UndoOutcome;
struct TrashOutcome;

class SearchModel final : public QObject {
    Q_OBJECT
public:
    // Every observed field, for `changed`.
    enum class Field {
        isSimilaritySearch, similarityKinds, similaritySourceRow, isSimilarityLoading, similarityOriginSection,
        workflowRows, query, filter, navSection, backStack, forwardStack, momentStudioRows, showsSidebar,
        isFullScreen, selection, selectedIDs, navigated, scrollTargetID, previewOverride, columnNavigationRows,
        showsPreview, gridCardSize, gridImageAspectMode, gridCardStyle, viewMode, groupMode, sortOrder,
        collapsedSections, columns, activeFolder, folderScopeCleared, activeDate, activeSize, activeKind,
        activeSource, activeColor, activePills, activeFilters, results, counts, hasResults, isSearchLoading,
        codePhase, searchProblem, showWeaker, folderSearchWasLimited, recentHits, allRecentRows,
        isRecentFetching, isRecentLoading, folderReadError, nearestExistingFolder, tagSearchWasLimited, recentWindow,
        timelineRecentScope, homeShowcaseMode, homeRelatedRows, homeRelatedAnchor, isHomeRelatedLoading,
        queryImageURL, queryImageThumbnail, queryImageVector, imageQueryState, smartRenameTarget,
        renameTargetRow, moveToFolderTarget, cropTargetRow, pdfCutTargetRow, showingNLEExportSheet,
        isShowingSaveSmartBinSheet, compareTarget, isShowingCheatSheet,
    };
    Q_ENUM(Field)

    using Vector = Engine::QueryVector;
    using ComparePair = std::pair<DuplicateItem, DuplicateItem>;
    using GroupCounts = std::map<ResultGroupKind, int>;

    // `engine`, `clock` and `defaults` outlive the model (the live ones: the
    // engine adapter the assembly makes, PanelClock::live() and
    // UserDefaults::standard(); tests pass fakes and a scratch suite).
    SearchModel(PanelEngine& engine, PanelClock& clock, UserDefaults& defaults, QObject* parent = nullptr);
    ~SearchModel() override;

    PanelEngine& engine() const { return m_engine; }
    PanelClock& clock() const { return m_clock; }
    UserDefaults& defaults() const { return m_defaults; }

    // The window's search field, set by the header when it makes the field.
    QPointer<QLineEdit> field;

#define STUDIO_FIELD(Type, name, setter, ...)                                                                     \
public:                                                                                                            \
    const Type& name() const { return m_##name; }                                                                 \
    void setter(const Type& value);                                                                                \
                                                                                                                   \
private:                                                                                                           \
    Type m_##name __VA_OPT__(= __VA_ARGS__);
// The table of fields below: a STUDIO_STORED_FIELD's setter only stores and
// announces the value, and is said here once; a STUDIO_FIELD's setter has side
// effects and lives with its concern in a source file.
#define STUDIO_STORED_FIELD(Type, name, setter, ...)                                                              \
public:                                                                                                            \
    const Type& name() const { return m_##name; }                                                                 \
    void setter(const Type& value) { store(m_##name, value, Field::name); }                                      \
                                                                                                                   \
private:                                                                                                           \
    Type m_##name __VA_OPT__(= __VA_ARGS__);

    // Likeness search and the list a workflow page supplies.
    STUDIO_STORED_FIELD(bool, isSimilaritySearch, setIsSimilaritySearch, false)
    STUDIO_STORED_FIELD(std::optional<QSet<FileKind>>, similarityKinds, setSimilarityKinds)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, similaritySourceRow, setSimilaritySourceRow)
    STUDIO_STORED_FIELD(bool, isSimilarityLoading, setIsSimilarityLoading, false)
    STUDIO_STORED_FIELD(std::optional<StudioNavSection>, similarityOriginSection, setSimilarityOriginSection)
    STUDIO_STORED_FIELD(std::optional<std::vector<ResultRow>>, workflowRows, setWorkflowRows)

    // Search text and filters.
    STUDIO_FIELD(QString, query, setQuery)
    STUDIO_FIELD(std::optional<ResultGroupKind>, filter, setFilter)
    STUDIO_FIELD(std::optional<QString>, activeFolder, setActiveFolder)
    STUDIO_STORED_FIELD(bool, folderScopeCleared, setFolderScopeCleared, false)
    STUDIO_FIELD(SearchDateFilter, activeDate, setActiveDate, SearchDateFilter::anytime)
    STUDIO_FIELD(SearchSizeFilter, activeSize, setActiveSize, SearchSizeFilter::any)
    STUDIO_FIELD(std::optional<ResultGroupKind>, activeKind, setActiveKind)
    STUDIO_FIELD(std::optional<QString>, activeSource, setActiveSource)
    STUDIO_FIELD(std::optional<DominantColorName>, activeColor, setActiveColor)
    STUDIO_STORED_FIELD(QList<QueryPill>, activePills, setActivePills)
    STUDIO_STORED_FIELD(QueryFilters, activeFilters, setActiveFilters)

    // Results of the current search.
    STUDIO_STORED_FIELD(ResultSet, results, setResults)
    STUDIO_STORED_FIELD(GroupCounts, counts, setCounts)
    STUDIO_STORED_FIELD(bool, hasResults, setHasResults, false)
    STUDIO_STORED_FIELD(bool, isSearchLoading, setIsSearchLoading, false)
    STUDIO_STORED_FIELD(std::optional<SearchPhase>, codePhase, setCodePhase)
    STUDIO_STORED_FIELD(std::optional<Engine::SearchFailure>, searchProblem, setSearchProblem)
    STUDIO_STORED_FIELD(bool, showWeaker, setShowWeaker, true)
    STUDIO_STORED_FIELD(bool, folderSearchWasLimited, setFolderSearchWasLimited, false)

    // Navigation.
    STUDIO_FIELD(StudioNavSection, navSection, setNavSection)
    STUDIO_STORED_FIELD(QList<StudioNavSection>, backStack, setBackStack)
    STUDIO_STORED_FIELD(QList<StudioNavSection>, forwardStack, setForwardStack)
    STUDIO_STORED_FIELD(std::vector<ResultRow>, momentStudioRows, setMomentStudioRows)

    // Rows, selection and grid.
    STUDIO_STORED_FIELD(std::optional<QString>, selection, setSelection)
    STUDIO_STORED_FIELD(QSet<QString>, selectedIDs, setSelectedIDs)
    STUDIO_STORED_FIELD(bool, navigated, setNavigated, false)
    STUDIO_STORED_FIELD(std::optional<QString>, scrollTargetID, setScrollTargetID)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, previewOverride, setPreviewOverride)
    STUDIO_STORED_FIELD(std::optional<std::vector<ResultRow>>, columnNavigationRows, setColumnNavigationRows)

    // Section feeds.
    STUDIO_FIELD(std::vector<SearchHit>, recentHits, setRecentHits)
    STUDIO_STORED_FIELD(std::vector<ResultRow>, allRecentRows, setAllRecentRows)
    STUDIO_STORED_FIELD(bool, isRecentFetching, setIsRecentFetching, false)
    STUDIO_STORED_FIELD(bool, isRecentLoading, setIsRecentLoading, false)
    STUDIO_STORED_FIELD(std::optional<QString>, folderReadError, setFolderReadError)
    // Beside a read error of a folder that no longer exists (moved, deleted
    // or on a drive taken away): the nearest folder above it that still
    // does. None when the folder exists and could not be read.
    STUDIO_STORED_FIELD(std::optional<QString>, nearestExistingFolder, setNearestExistingFolder)
    STUDIO_STORED_FIELD(bool, tagSearchWasLimited, setTagSearchWasLimited, false)
    STUDIO_FIELD(StudioTimelineFilter, recentWindow, setRecentWindow, StudioTimelineFilter::past90Days)
    STUDIO_FIELD(TimelineRecentScope, timelineRecentScope, setTimelineRecentScope, TimelineRecentScope::added)

    // Home section.
    STUDIO_STORED_FIELD(std::vector<ResultRow>, homeRelatedRows, setHomeRelatedRows)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, homeRelatedAnchor, setHomeRelatedAnchor)
    STUDIO_STORED_FIELD(bool, isHomeRelatedLoading, setIsHomeRelatedLoading, false)

    // Search by picture.
    STUDIO_STORED_FIELD(std::optional<QString>, queryImageURL, setQueryImageURL)
    STUDIO_FIELD(std::optional<QImage>, queryImageThumbnail, setQueryImageThumbnail)
    STUDIO_STORED_FIELD(std::optional<Vector>, queryImageVector, setQueryImageVector)
    STUDIO_STORED_FIELD(ImageQueryState, imageQueryState, setImageQueryState, ImageQueryState::idle)

    // View options.
    STUDIO_STORED_FIELD(bool, showsSidebar, setShowsSidebar, true)
    STUDIO_STORED_FIELD(bool, isFullScreen, setIsFullScreen, false)
    STUDIO_STORED_FIELD(bool, showsPreview, setShowsPreview, false)
    STUDIO_FIELD(double, gridCardSize, setGridCardSize, 240)
    STUDIO_FIELD(GridImageAspectMode, gridImageAspectMode, setGridImageAspectMode, GridImageAspectMode::fit)
    STUDIO_FIELD(GridCardStyle, gridCardStyle, setGridCardStyle, GridCardStyle::studio)
    STUDIO_FIELD(StudioViewMode, viewMode, setViewMode, StudioViewMode::grid)
    STUDIO_FIELD(ItemGroupMode, groupMode, setGroupMode, ItemGroupMode::dateModified)
    STUDIO_STORED_FIELD(StudioSortOrder, sortOrder, setSortOrder, StudioSortOrder::relevance)
    STUDIO_STORED_FIELD(QSet<QString>, collapsedSections, setCollapsedSections)
    STUDIO_STORED_FIELD(std::int64_t, columns, setColumns, 4)

    // Sheets and panels the window shell shows.
    STUDIO_STORED_FIELD(std::optional<ResultRow>, smartRenameTarget, setSmartRenameTarget)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, renameTargetRow, setRenameTargetRow)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, moveToFolderTarget, setMoveToFolderTarget)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, cropTargetRow, setCropTargetRow)
    STUDIO_STORED_FIELD(std::optional<ResultRow>, pdfCutTargetRow, setPdfCutTargetRow)
    STUDIO_STORED_FIELD(bool, showingNLEExportSheet, setShowingNLEExportSheet, false)
    STUDIO_STORED_FIELD(bool, isShowingSaveSmartBinSheet, setIsShowingSaveSmartBinSheet, false)
    STUDIO_STORED_FIELD(bool, isShowingCheatSheet, setIsShowingCheatSheet, false)

#undef STUDIO_FIELD
#undef STUDIO_STORED_FIELD

public:
    // The two files of the visual compare sheet; every assignment counts as
    // a change.
    const std::optional<ComparePair>& compareTarget() const { return m_compareTarget; }
    void setCompareTarget(const std::optional<ComparePair>& value);

    // Plain fields.
    std::int64_t generation = 0;
    std::int64_t finalGeneration = -1;
    std::int64_t recentGeneration = 0;
    std::int64_t imageGeneration = 0;
    bool syncingNavigation = false;
    std::function<void()> workflowInnerBack;
    std::optional<bool> lastAppliedPrivacyShieldState;

    // ---- construction, view options, outside events (SearchModel.cpp) ----
    void zoomIn();
    void zoomOut();
    void handleIndexUpdated(bool mainChanged, bool codeChanged, bool finished);
    void refreshActiveResults();
    // The card-size bounds of zoomIn/zoomOut and of the stored size.
    static constexpr double minimumCardSize = 64;
    static constexpr double maximumCardSize = 400;
    // ---- end construction ----

    // ---- query, filters, run, likeness (SearchModelRun.cpp) ----
    void run();
    // Runs the search on show again as what it is: a likeness search as
    // that likeness search, under the filters chosen now, any other query
    // through run(). Every re-run (a filter or the timeline window changed,
    // a file operation, the index or a tag moved on) comes here, and each
    // keeps the chosen row while it is still among the new results.
    void runShownSearch();
    bool hasActiveQuery() const;
    bool isCode() const;
    bool isSearching() const;
    bool isResultsContext() const;
    int activeFilterCount() const;
    std::optional<QString> currentBrowsingFolder() const;
    std::optional<QString> effectiveSearchFolder() const;
    void clearFolderScope();
    void clearSearchContext();
    void findSimilar(const ResultRow& row, std::optional<QSet<FileKind>> kinds = std::nullopt, bool announce = true);
    void clearSimilarity();
    void removePill(const QueryPill& pill);
    // The folder picked in the filter popover (which shows
    // effectiveSearchFolder); none removes the scope.
    void setSelectedFolderFilter(const std::optional<QString>& folder);
    // Removes every filter-bar choice and the filter words of the query.
    void resetFilters();
    // Picks a colour; the active colour again, or none, clears it.
    void applyColorFilter(const std::optional<DominantColorName>& color);
    // Whether freshly loaded hits show the same files as `b`: same length and,
    // position by position, equal path, modification time, size and segment.
    static bool hitsMatch(const std::vector<SearchHit>& a, const std::vector<SearchHit>& b);
    // Receives the one line each finished search writes; the application log
    // unless a test replaces it. The line never holds the search text.
    std::function<void(const QString&)> searchLog;
    // Receives the timing lines of a search (word rows, final rows, final
    // rows drawn, each in ms after the keystroke that started it, or for a
    // search asked again without one, after that run started); the
    // application log unless a test replaces it. Never the search text.
    std::function<void(const QString&)> timingLog;
    // ---- end run ----

    // ---- navigation (SearchModelNavigation.cpp) ----
    // The general way to move to a section; `recordHistory` puts the section
    // left on the back stack (a move to the section shown records nothing).
    void browse(const StudioNavSection& section, bool recordHistory = true);
    // Performs a move without touching the history; no `from`: the section shown.
    void applyNavigation(const StudioNavSection& to, const std::optional<StudioNavSection>& from = std::nullopt);
    void browseDownloads();
    void browseFolder(const QString& path);
    void goBack();
    void goForward();
    // Browses the folder above the browsed or scoped folder when it exists
    // (checked on a worker; the move happens when the answer comes back and
    // the section has not changed meanwhile).
    void goUp();
    bool canGoBack() const;
    bool canGoForward() const;
    void workflowBack();
    void move(int by);
    // Drops a multi-selection down to the focused row; false when there was none.
    bool clearMultiSelection();
    // Shows a saved search (a collections-store record) and runs it.
    void openSmartBin(const struct SmartBin& bin, bool recordHistory);
    void saveCurrentSearchAsSmartBin(const QString& name);
    // Makes a new folder in the scoped folder on a worker; the result (a
    // reload and the new folder selected, or a toast) arrives later on the
    // GUI thread. Empty name: "Untitled Folder".
    void createNewFolder(const QString& name = {});
    // ---- end navigation ----

    // ---- rows, ordering, selection (SearchModelRows.cpp) ----
    std::vector<ResultRow> rows() const;
    std::vector<ResultRow> currentRows() const;
    std::vector<ResultRow> visibleRows() const;
    std::vector<ResultRow> sortedRecentRows() const;
    std::vector<ResultRow> applySort(std::vector<ResultRow> rows) const;
    std::vector<ResultRow> displayOrder(std::vector<ResultRow> rows) const;
    void select(const ResultRow& row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void selectAll();
    void selectPreviewOverride(const ResultRow& row);
    // Reads the rows on screen again after this window changed files (a new
    // archive, a copy): the same search or listing, the selection kept on
    // the rows that are still there.
    void refreshAfterFileChange();
    // Puts the focus on `id` (or nowhere) as the window does by itself, for
    // the keyboard: the row is drawn selected, but no command that changes
    // files takes it until the user picks it (click, key or a search).
    void focusByItself(const std::optional<QString>& id);
    // Whether the selection is one the user made (by click, key or a search
    // whose top row it is), not a focus the window set by itself.
    bool selectionIsTheUsers() const;
    // The rows a command that changes files acts on: the selected rows when
    // the user made the selection, else none.
    std::vector<ResultRow> userSelectedRows() const;
    bool isSelected(const ResultRow& row) const;
    std::optional<ResultRow> selectedRow() const;
    std::vector<ResultRow> selectedRows() const;
    bool canCompareSelectedRows() const;
    // The files the selection names, for file actions: the `url` of each of
    // `selectedRows`, in display order, each file once (two rows of one
    // file, or one row shown in two groups, give one URL). Trash, move,
    // copy, stage and compare read this, never `selectedRows` mapped by hand.
    QStringList selectedURLs() const;
    // Forgets the remembered row lists. Every field setter already does this
    // when the value changes; call it after changing, without a setter,
    // something the lists read.
    void invalidateRows();
    // ---- end rows ----

    // ---- feeds, cache, home (SearchModelFeeds.cpp) ----
    void loadRecent(bool silent = false, bool forceRefresh = false);
    // Empties the section feed cache (the tag observer, file operations).
    void clearFeedCache();
    // Forces the home related band to be rebuilt.
    void resetHomeRelatedAnchor();

    // The shallow listing of `folder` (the applications folder lists the
    // installed applications), filtered; see FolderEnumerator. Does the I/O
    // on the calling thread: call it from a worker. Throws
    // FolderListingError when the folder cannot be listed.
    static std::vector<SearchHit> enumerateFolder(const QString& folder, const std::optional<QSet<FileKind>>& kinds,
                                                  std::optional<double> since, std::optional<std::int64_t> minSize,
                                                  std::optional<std::int64_t> maxSize,
                                                  const std::optional<QString>& tag, std::stop_token stop = {});

    // The feed's rows limited to the active kind (or filter).
    std::vector<ResultRow> recentRows() const;
    // Switches the timeline between files added and files opened.
    void handleTimelineScopeChange();

    // The feed cache. A lookup hit becomes the most recently used.
    FeedCacheKey feedCacheKey(const StudioNavSection& section) const;
    std::optional<FeedCacheEntry> cachedFeedEntry(const FeedCacheKey& key);
    void storeFeedCacheEntry(const FeedCacheEntry& entry, const FeedCacheKey& key);
    const FeedCache& feedCache() const { return m_feedCache; }

    // Home section: the showcase band (the shield keeps it on recently
    // added) and the band of files related to the newest ones.
    const HomeShowcaseMode& homeShowcaseMode() const { return m_homeShowcaseMode; }
    void setHomeShowcaseMode(HomeShowcaseMode mode, std::int64_t searchableCount);
    void loadHomeRelatedIfNeeded(std::int64_t searchableCount);

    // Plain fields of the feeds and the home section.
    std::unordered_map<FeedCacheKey, QString> lastSelectionBySection;
    std::optional<QString> homeRelatedAnchorKey;
    std::vector<HomeDiscoveryPrompt> homeDiscoveryPrompts;
    std::int64_t homePromptsLastIndexedCount = -1;
    HomeMetricsSnapshot homeMetricsSnapshot = HomeMetricsSnapshot::empty();
    std::optional<QDateTime> homeMetricsLastLoadedAt;
    // The defaults key of the timeline window.
    static inline const QString recentTimelineFilterKey = QStringLiteral("recentTimelineFilter");
    // How long a feed load runs with nothing to show before the loading
    // indicator appears.
    static constexpr double recentLoadingDelay = 0.22;
    // ---- end feeds ----

    // ---- search by picture (SearchModelImage.cpp) ----
    void setQueryImage(const QString& path);
    void setQueryImage(const QImage& image, const std::optional<QString>& path = std::nullopt);
    void clearQueryImage();
    // Where picture queries get their chip pictures and video stills: the
    // thumbnail service, the icon provider and the still reader unless a
    // test gives others.
    void setQueryImagePictures(const struct QueryImagePictures& pictures);
    // ---- end picture ----

    // ---- privacy and renames (SearchModelPrivacy.cpp) ----
    void applyPrivacyShieldEffects(bool isActive);
    void handleFileRenamed(const QString& oldPath, const QString& newPath);
    // The rows, selection and folder on screen take the new path of a file
    // or folder that moved (the index may still answer with the old one for
    // a while: its answers are mended too).
    void followRowsOnScreen(const QString& oldPath, const QString& newPath);
    ResultSet applyingRecentRenames(const ResultSet& set) const;
    std::vector<ResultRow> applyingRecentRenames(const std::vector<ResultRow>& rows) const;
    std::vector<SearchHit> applyingRecentRenames(const std::vector<SearchHit>& hits) const;
    // ---- end privacy ----

    // ---- file actions (SearchModelActions.cpp) ----
    void open(const ResultRow& row);
    void revealSelectedInFinder();
    void openCurrentFolderInEditor();
    void openCurrentFolderInTerminal();
    void copyMatchedText(const ResultRow& row);
    void copyCitation(const ResultRow& row);
    void stageSelected();
    void trashSelected();
    // Edit ▸ Undo and Ctrl+Z on the browsing window's views: the newest
    // entry of `undoHistory()`, or "Nothing to undo".
    void undoLastAction();
    // The views' undo history: every trash, move, new folder and rename
    // done from them, newest last.
    PageUndoHistory& undoHistory() { return *m_undoHistory; }
    void duplicateSelected();
    void newFolderWithSelected();
    void triggerCompare(const ResultRow& rowA, const ResultRow& rowB);
    void copySelectedPathFormatted(PathFormatStyle style);
    // Copies `path` in `style` through the safe clipboard under the shield's
    // state; the toast names the style, and " (transient)" when the copy was.
    void copyPathFormatted(const QString& path, PathFormatStyle style);
    // The folder of `url` (itself when written as a folder, with a trailing
    // slash; else its parent; the disk is not asked) in the terminal or in
    // the editor saved under "codeEditor", with a toast naming the program.
    void openFolderInTerminal(const QString& url);
    void openFolderInEditor(const QString& url);
    void addSelectedToBin(const QUuid& collectionID);
    void trashItem(const QString& url);
    void duplicateItem(const QString& url);

    // How the file actions reach the desktop. Each runs on a worker thread
    // (they start processes); the live ones by default, tests replace them.
    struct DesktopHooks {
        std::function<void(const QString& path)> launchApplication;  // an installed desktop entry
        std::function<void(const QStringList& paths)> reveal;        // select in the file manager
        std::function<QString(const QString& folder)> openInTerminal;  // gives the terminal's name
        // Opens the folder in the editor saved under "codeEditor"; gives its name.
        std::function<QString(const std::optional<QString>& editorID, const QString& folder)> openInEditor;
        // GUI thread: pauses the inline player before a media file opens.
        std::function<void()> pauseInlinePlayer;
    };
    DesktopHooks desktop;
    // ---- end actions ----

Q_SIGNALS:
    void changed(SearchModel::Field field);

private:
    // Says what an undo of a trash or move batch brought back, and refreshes.
    void reportUndo(const UndoOutcome& outcome);
    // Stores `value`; announces the field only when it differs. True when it did.
    template <typename T>
    bool store(T& slot, const T& value, Field field)
    {
        if (slot == value) {
            slot = value;
            return false;
        }
        slot = value;
        Q_EMIT changed(field);
        return true;
    }

    PanelEngine& m_engine;
    PanelClock& m_clock;
    UserDefaults& m_defaults;
    std::optional<ComparePair> m_compareTarget;

    // ---- private state: construction (SearchModel.cpp) ----
    // The notification subscriptions and the pending re-run after an index
    // update (defined in SearchModel.cpp).
    struct CoreState;
    std::shared_ptr<CoreState> m_core;
    void readViewOptions();
    void observeNotifications();
    void cancelIndexRefresh();
    // ---- end construction state ----

    // ---- private state: run (SearchModelRun.cpp) ----
    // The running stages of the newest search and the engine tickets that
    // outdate older answers (defined in SearchModelRun.cpp).
    struct RunState;
    struct RunCapture;
    std::shared_ptr<RunState> m_runState;
    RunState& runState();
    bool isStale(const RunCapture& capture) const;
    // Whether the search on show has final rows still to come (its stages or
    // its in-folder scan are under way); publishFinalRows() says they came.
    bool awaitsFinalRows() const;
    // The one way a search's answer reaches the model, whatever its kind
    // (text, picture, in-folder scan, code, likeness, a failed query): lets
    // go of the search's task, runs `apply` (which sets what the answer
    // shows) and writes the final timing lines. Once per search: a second
    // answer of the same search changes nothing.
    void publishFinalRows(const std::shared_ptr<RunCapture>& capture, const std::function<void()>& apply);
    void applyRefreshRule();
    void applySelectionRule();
    // Adds what the filter choices ask (the folder scope, the date or the
    // timeline's window, the size, the kind, the section's tag, the source,
    // the colour) to `filters`, with the pills that show them.
    void addFilterChoices(QueryFilters& filters, QList<QueryPill>& pills) const;
    void cancelSearchTasks();
    void startWordsStage(const std::shared_ptr<RunCapture>& capture);
    void startMainStage(const std::shared_ptr<RunCapture>& capture);
    void searchMain(const std::shared_ptr<RunCapture>& capture, std::optional<Vector> vector);
    void finishMain(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult all,
                    std::optional<Engine::SearchResult> kind);
    void scanFolder(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all);
    void publishMain(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all,
                     std::vector<SearchHit> shown);
    void startCodeStage(const std::shared_ptr<RunCapture>& capture);
    void publishCode(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult result);
    void afterDeadline(const std::shared_ptr<RunCapture>& capture, bool hold, std::function<void()> then);
    void startSimilarityTask(const std::shared_ptr<RunCapture>& capture, ResultRow row, bool announce);
    void writeSearchLog(const QString& line) const;
    void writeTiming(const RunCapture& capture, const QString& what) const;
    void clearColorParts();
    void clearResultsAndReloadFeed();
    // ---- end run state ----

    // ---- private state: navigation (SearchModelNavigation.cpp) ----
    // One step back (or forward) in the history: the section left goes on
    // the other stack.
    void stepHistory(bool backwards);
    // Drops the colour filter: the colour, the filters' colour and the colour pills.
    void clearColorFilter();
    // Only the latest goUp acts, and only while its section is still shown.
    std::uint64_t m_goUpRequest = 0;
    // ---- end navigation state ----

    // ---- private state: rows (SearchModelRows.cpp) ----
    // One shown group: its bucket, or none for a list shown ungrouped.
    struct RowSection {
        std::optional<GroupBucket> bucket;
        std::vector<ResultRow> rows;
    };
    // The lists of one state of the fields, kept until a field they read
    // changes or the day turns (date groups are relative to today).
    struct RowsSnapshot {
        std::uint64_t revision = 0;
        double dayStart = 0;  // the local day the lists were made on
        double dayEnd = 0;
        std::vector<ResultRow> current;
        std::vector<ResultRow> visible;
        QHash<QString, qsizetype> visibleAt;  // first position of each id
        QHash<QString, qsizetype> currentAt;
    };
    // Bumps the rows revision on every change of a model field the lists
    // read and of the stores they read (recently opened, pinned,
    // collections, privacy shield, file tags).
    struct RowsWatch {
        explicit RowsWatch(SearchModel& model);
    };
    // Held by pointer, so a list read stays valid while observers of a
    // change made meanwhile read newer lists.
    std::shared_ptr<const RowsSnapshot> rowsSnapshot() const;
    std::vector<RowSection> currentSections(double now) const;
    std::vector<RowSection> displaySections(std::vector<ResultRow> rows, double now) const;
    // The groups of `row` under the grouping mode; `calendar` serves every
    // row of one grouping pass (making one per row would cost more than the
    // rest of the grouping).
    std::vector<GroupBucket> rowBuckets(const ResultRow& row, double now, const class Calendar& calendar) const;
    std::vector<ResultRow> sortedRecentRows(double now) const;
    std::vector<ResultRow> recentlyOpenedRows() const;
    bool showsPreviewOverride() const;
    // Shift-click: selects the visible rows from the focused row to `row`;
    // false when either is not visible.
    bool extendSelectionTo(const ResultRow& row);
    mutable std::uint64_t m_rowsRevision = 1;
    mutable std::shared_ptr<const RowsSnapshot> m_rowsSnapshot;
    // The name comparison, made once (a QCollator behind a pointer, so this
    // header needs no collation include).
    struct NameCollator;
    static std::shared_ptr<NameCollator> makeNameCollator();
    std::shared_ptr<NameCollator> m_nameCollator = makeNameCollator();
    RowsWatch m_rowsWatch{*this};
    // ---- end rows state ----

    // ---- private state: feeds (SearchModelFeeds.cpp) ----
    struct FeedParameters {
        std::optional<QString> folder;
        std::optional<QSet<FileKind>> kinds;
        std::optional<double> since;
        std::optional<std::int64_t> minSize;
        std::optional<std::int64_t> maxSize;
        std::optional<QString> tag;
    };
    struct FeedOutcome {
        std::vector<SearchHit> hits;
        std::optional<QString> error;
        bool limited = false;
        std::optional<QString> nearestExistingFolder;  // the folder is gone
        std::optional<ListedFolder> listedFolder;
    };
    // The folder whose listing is on screen, however it came there (a fresh
    // listing or the feed cache): watchedPathsChanged follows it by identity.
    std::optional<ListedFolder> m_listedFolder;
    // Puts a cached feed on screen: its rows, its read error and the folder
    // it lists.
    void showCachedFeed(const FeedCacheEntry& entry);
    struct FeedLoad {
        std::int64_t generation = 0;
        StudioNavSection section;
        FeedCacheKey key;
        bool silent = false;
        bool forceRefresh = false;
        bool home = false;
        std::shared_ptr<PanelTask> task;
    };
    struct TagScan;
    bool restoreRecentWindow();
    std::optional<QSet<FileKind>> feedKinds() const;
    FeedParameters feedParameters() const;
    void startLoadingIndicator(std::int64_t generation);
    void startHomeFeed(const FeedLoad& load);
    void startSectionFeed(const FeedLoad& load, const FeedParameters& parameters);
    void startFolderListing(const FeedLoad& load, const FeedParameters& parameters);
    void continueTagScan(const FeedLoad& load, std::shared_ptr<TagScan> scan);
    void completeFeed(const FeedLoad& load, FeedOutcome outcome);
    void keepOrFirstFocus(const std::vector<ResultRow>& rows);
    std::vector<SearchHit> renamedFeedHits(const std::vector<SearchHit>& hits) const;
    std::vector<ResultRow> renamedFeedRows(const std::vector<ResultRow>& rows) const;
    void runRelatedBuild(std::shared_ptr<PanelTask> task, std::vector<ResultRow> candidates, QString key,
                         std::size_t index);
    void publishRelated(const std::optional<ResultRow>& anchor, std::vector<ResultRow> rows, const QString& key);
    void storeHomeShowcaseMode(HomeShowcaseMode mode);

    FeedCache m_feedCache;
    HomeShowcaseMode m_homeShowcaseMode = HomeShowcaseMode::recentlyAdded;
    std::shared_ptr<PanelTask> m_recentTask;
    std::shared_ptr<PanelTask> m_recentLoadingDelayTask;
    std::shared_ptr<std::stop_source> m_recentStop;
    std::shared_ptr<PanelTask> m_homeShowcaseTask;
    // Reads the persisted timeline window while the model is built.
    bool m_recentWindowRestored = restoreRecentWindow();
    // ---- end feeds state ----

    // ---- private state: picture (SearchModelImage.cpp) ----
    std::shared_ptr<struct QueryImagePictures> m_queryImagePictures;  // none: the live sources
    const QueryImagePictures& queryImagePictures();
    void leaveWorkflowForImageQuery();
    void startImagePreparation(const std::optional<QString>& path, const std::optional<QImage>& chip);
    void prepareQueryFile(std::int64_t generation, const QString& path);
    void embedQueryPicture(std::int64_t generation, const QImage& image);
    void embedTextOfFile(std::int64_t generation, const QString& path, int kind);
    void setThumbnailIfCurrent(std::int64_t generation, const QImage& image);
    void publishImageVector(std::int64_t generation, std::optional<Vector> vector);
    // ---- end picture state ----

    // ---- private state: privacy (SearchModelPrivacy.cpp) ----
    std::shared_ptr<class RecentRenames> m_recentRenames;  // made by the first rename
    // ---- end privacy state ----

    // ---- private state: actions (SearchModelActions.cpp) ----
    // Reads a segment's passage through the engine while the model lives.
    std::function<void(qint64, bool, std::function<void(std::optional<QString>)>)> passageReader();
    std::vector<ResultRow> actionRowPool() const;
    std::vector<ResultRow> actionSelectedRows() const;
    std::optional<ResultRow> actionFocusedRow() const;
    // The selection the window made by itself while it is unchanged; none
    // once the user picked rows.
    std::optional<QSet<QString>> m_focusOnlyIDs;
    // The drawn toast of a trash, with Undo for its entry in the history.
    void trashToast(const QString& message, const TrashOutcome& outcome);
    // The views' entry for trash batch `outcome`; gives its id.
    quint64 recordTrash(const TrashOutcome& outcome);
    PageUndoHistory* m_undoHistory = new PageUndoHistory(this);
    QString actionCurrentFolder() const;
    void resetFeedsAfterFileChange();
    // Files in `folders` (or below them) changed on disk: every cached feed
    // goes, and a folder feed on screen of one of them is read again.
    void foldersChanged(const QStringList& folders);
    // Paths below the chosen folders changed on disk (the index's watcher,
    // before its sync): a folder on screen that went away is followed to
    // where it went by its identity, or its listing says it is gone.
    void watchedPathsChanged(const QStringList& paths);
    void dropTrashedRows(const QSet<QString>& paths, bool editResults);
    // After the files `paths` left the rows `before` (the rows shown as the
    // action started): the focus goes to the row that followed the last of
    // them, else the one before, as a file manager does.
    void focusAfterRemoved(const std::vector<ResultRow>& before, const QSet<QString>& paths);
    void focusPath(const QString& path);
    void copyTextWithToast(const QString& text, const QString& plain, const QString& transient, const QString& icon);
    void copyFormattedPaths(const QStringList& paths, PathFormatStyle style);
    void openTerminalAt(const QString& folder);
    void openEditorAt(const QString& folder);
    // ---- end actions state ----
};
