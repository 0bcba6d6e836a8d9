// The one controller of the floating search panel. Made once by the
// application controller and kept for the whole run; the panel's views read
// its state and call its operations, and every observed field has a change
// signal that fires only when the value really changes.
//
// Everything runs on the main thread. Searches, picture preparations and
// refreshes coordinate only through the generation counters (`generation`,
// `finalGeneration`, `imageGeneration`) and their task handles; the engine
// answers on the main thread and drops work whose ticket went stale.
//
// The implementation is split by responsibility:
//   SearchPanelController.cpp   state, view settings, show/toggle/hide, note
//   SearchPanelPipeline.cpp     query pipeline, result publication, refresh
//   SearchPanelSelection.cpp    rows, selection, marks, clicks, opening
//   SearchPanelScope.cpp        pills, filters, scopes, weaker fold
//   SearchPanelImageQuery.cpp   search by picture
//   SearchPanelClipboard.cpp    clipboard-history mode and clipboard hints
//   SearchPanelObservers.cpp    just-landed list, renames, tags, staged pictures
//   SearchPanelFocus.cpp        focus loss and context-menu tracking
//   SearchPanelFileOutcome.cpp  key guards and the outcome of file actions
//   SearchPanelQuickLook.cpp    Quick Look and finding similar files
#pragma once

#include "components/ResultRow.h"
#include "components/ResultSet.h"
#include "engine/ResultTicket.h"
#include "panel/ClipboardHistoryMode.h"
#include "searchstate/PanelClock.h"
#include "enginelink/PanelEngine.h"
#include "panel/PanelFocusTracker.h"
#include "panel/PanelHost.h"
#include "searchstate/PanelValueTypes.h"
#include "panel/PanelWindowPort.h"
#include "Platform/NotificationCenter.h"
#include "search/ActionIntent.h"
#include "search/ParsedQuery.h"
#include "search/QueryFilters.h"
#include "search/QueryPill.h"

#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What a batch trash did: the paths that reached the Trash, those that did
// not (with the reason), and how to put the moved ones back.
struct PanelTrashOutcome {
    QStringList moved;
    QStringList failed;
    QString failure;  // the first failure's message
    bool cancelled = false;
    std::function<void()> undo;
};

class QuickLookCoordinator;

class SearchPanelController : public QObject {
    Q_OBJECT
public:
    using Vector = Engine::QueryVector;

    // The id of the weaker-matches fold in the keyboard order.
    static const QString& weakerRowID();
    // Limits of the pipeline.
    static constexpr int searchLimit = 40;
    static constexpr int applicationLimit = 3;
    static constexpr double finalHoldSeconds = 0.120;
    static constexpr double panelWidth = 780;
    // How long a search by a video waits for its still before it fails.
    static constexpr double videoStillWaitSeconds = 8;

    SearchPanelController(PanelEngine& engine, PanelHost host, PanelClock& clock = PanelClock::live(),
                          QObject* parent = nullptr);
    ~SearchPanelController() override;

    // --- wiring (application controller, sibling views)
    // Makes the panel window on the first show.
    void setWindowFactory(std::function<std::unique_ptr<PanelWindowPort>(SearchPanelController&)> factory);
    PanelWindowPort* window() const { return m_window.get(); }
    // Matching slash commands for a "/" query, as their ids (the registry
    // turns ids back into items).
    void setSlashMatcher(std::function<QStringList(const QString&)> matcher);
    // The clipboard history the panel lists; unset: the shared store. Set
    // before the first show (a later call starts the mode afresh).
    void setClipboardStore(ClipboardHistoryStore& store);
    // The row the inline media player is playing, if any.
    void setPlayingRow(std::function<std::optional<ResultRow>()> playing);
    // Called after every final result or final failure (automation, tests).
    std::function<void()> onFinalResults;

    // --- observed state (each with a change signal)
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    PanelViewMode viewMode() const { return m_viewMode; }
    void setViewMode(PanelViewMode mode);
    double gridCardSize() const { return m_gridCardSize; }
    void setGridCardSize(double size);
    bool isCardlessGrid() const { return m_isCardlessGrid; }
    void setIsCardlessGrid(bool cardless);
    const QList<QueryPill>& activePills() const { return m_activePills; }
    void setActivePills(const QList<QueryPill>& pills);
    const std::optional<ActionIntent>& activeActionIntent() const { return m_activeActionIntent; }
    void setActiveActionIntent(const std::optional<ActionIntent>& intent);
    const QueryFilters& activeFilters() const { return m_activeFilters; }
    void setActiveFilters(const QueryFilters& filters);
    const ResultSet& results() const { return m_results; }
    bool showWeaker() const { return m_showWeaker; }
    void setShowWeaker(bool show);
    const std::optional<QString>& selection() const { return m_selection; }
    void setSelection(const std::optional<QString>& id);
    SearchPhase phase() const { return m_phase; }
    bool isCode() const { return m_isCode; }
    const std::optional<QString>& note() const { return m_note; }
    const std::optional<QString>& queryImageURL() const { return m_queryImageURL; }
    // Null when there is no query picture.
    const QImage& queryImageThumbnail() const { return m_queryImageThumbnail; }
    const std::optional<QString>& queryImageSourceLabel() const { return m_queryImageSourceLabel; }
    const std::optional<Vector>& queryImageVector() const { return m_queryImageVector; }
    ImageQueryState imageQueryState() const { return m_imageQueryState; }
    // Null when no copied picture is offered.
    QImage clipboardImageAvailable() const;
    std::optional<ClipboardColorHint> clipboardHexColor() const;
    const QList<ResultRow>& recentLandedRows() const { return m_recentLandedRows; }
    void setRecentLandedRows(const QList<ResultRow>& rows);
    bool showsZeroQueryDrawer() const { return m_showsZeroQueryDrawer; }
    void setShowsZeroQueryDrawer(bool shows);
    const std::optional<ResultRow>& smartRenameTarget() const { return m_smartRenameTarget; }
    void setSmartRenameTarget(const std::optional<ResultRow>& row);
    const std::optional<ResultRow>& quickActionTarget() const { return m_quickActionTarget; }
    // Every assignment, equal or not, resizes the window.
    void setQuickActionTarget(const std::optional<ResultRow>& row);
    const std::optional<ResultRow>& moveToFolderTarget() const { return m_moveToFolderTarget; }
    void setMoveToFolderTarget(const std::optional<ResultRow>& row);
    const std::optional<ResultRow>& saveToBinTarget() const { return m_saveToBinTarget; }
    void setSaveToBinTarget(const std::optional<ResultRow>& row);
    const std::optional<ResultRow>& pdfCutTarget() const { return m_pdfCutTarget; }
    void setPdfCutTarget(const std::optional<ResultRow>& row);
    const QSet<QString>& markedIDs() const { return m_markedIDs; }
    const QStringList& markedOrder() const { return m_markedOrder; }
    // Sets both together; `order` is kept to the members of `ids`.
    void setMarks(const QSet<QString>& ids, const QStringList& order);
    const QStringList& slashCommands() const { return m_slashCommands; }
    qint64 selectedSlashCommandIndex() const { return m_selectedSlashCommandIndex; }
    void setSelectedSlashCommandIndex(qint64 index);
    bool isClipboardHistoryMode() const;
    qint64 selectedClipboardIndex() const;
    void setSelectedClipboardIndex(qint64 index);

    // --- plain state
    std::optional<QString> selectionAnchorID() const { return m_selectionAnchorID; }
    bool navigated() const { return m_navigated; }
    void setNavigated(bool navigated) { m_navigated = navigated; }
    qint64 generation() const { return m_generation; }
    qint64 finalGeneration() const { return m_finalGeneration; }
    qint64 imageGeneration() const { return m_imageGeneration; }
    bool isFading() const { return m_fading; }
    double shownAt() const { return m_shownAt; }
    PanelEngine& engine() { return m_engine; }
    const PanelHost& host() const { return m_host; }

    // --- lifecycle
    void show(bool preservingQuery);
    // Hides the panel when it is key on the target screen, else shows it there.
    void toggle();
    void hide();
    // The user is done with the panel (a clipboard entry restored): it hides,
    // and nothing else of the application does.
    void dismiss();
    bool isActiveWithoutSheet() const;
    void resizeWindow(bool animated);
    // Shows a short note in the panel for 1.6 s.
    void flash(const QString& text);
    // The query pipeline; the views set `query` instead.
    void queryChanged(bool preservingCurrentResults);
    // Hands final results to the pipeline's publication (tasks only).
    void show(const QList<SearchHit>& hits, const QString& query, SearchPhase phase);

    // --- sizing
    bool isExpanded() const;
    bool shouldShowNowPlayingBar() const;
    double desiredHeight() const;
    qint64 gridColumnCount() const;
    void zoomInGrid();
    void zoomOutGrid();
    void resetGridZoom();
    bool isPrivacyShieldActive() const;
    void setIsPrivacyShieldActive(bool active);
    bool isSlashCommandActive() const;
    // Clipboard-history entries that pass the current filter (none while the
    // privacy shield is on or the history is off).
    int filteredClipboardCount() const;
    std::optional<ResultRow> playingRow() const;

    // --- selection and marks
    QList<ResultRow> rows() const;
    QStringList rowIDs() const;
    void select(const ResultRow& row);
    std::optional<ResultRow> selectedRow() const;
    void handleRowClick(const ResultRow& row, Qt::KeyboardModifiers modifiers);
    QList<ResultRow> markedRows() const;
    QList<ResultRow> targetActionRows() const;
    bool canCompareMarkedRows() const;
    void clearMarks();
    void toggleMark(const ResultRow& row);
    void moveSelection(int step);
    void toggleMarkCurrentAndAdvance(bool forward);
    void compareMarkedRows();
    void openSelected();
    // One row: toggles it on the staging shelf; several: stages them all.
    void stageSelected();
    QStringList dragURLs(const ResultRow& row) const;

    // --- pills, filters, scopes
    void removePill(const QueryPill& pill);
    void clearFilters();
    void jumpToDownloads();
    void applyColorFilter(DominantColorName color);
    // Scopes the query to a folder (the file manager's folder); none says no
    // folder was found.
    void applyFolderScope(const std::optional<QString>& folder);
    void toggleWeaker();

    // --- index refresh
    void handleIndexUpdated(bool mainChanged, bool codeChanged, bool finished);

    // --- just landed
    void loadRecentLanded();
    bool showsZeroQueryQuickJump() const;
    bool showsJustLandedList() const;

    // --- renames, tags, staged pictures (also reached through notifications)
    void handleFileRenamed(const QString& from, const QString& to);
    void tagsDidChange();
    void searchStagedImage(const ResultRow& row);

    // --- search by picture
    void setQueryImage(const QString& path);
    void setQueryImage(const QImage& image, const std::optional<QString>& path,
                       const std::optional<QString>& pillTitle);
    void searchClipboardImage();
    void clearQueryImage();

    // --- clipboard-history mode and clipboard hints (the mode's state and
    // rules live in ClipboardHistoryMode, over the store)
    ClipboardHistoryMode& clipboardMode() const;
    void enterClipboardHistoryMode(const QString& filter);
    void exitClipboardHistoryMode();
    QList<ClipboardHistoryItem> filteredClipboardItems() const;
    std::optional<ClipboardHistoryItem> selectedClipboardItem() const;
    // Writes the entry back to the clipboard (not recorded again) and steps
    // aside so the user can paste.
    void restoreClipboardItem(const ClipboardHistoryItem& item);
    void searchFromClipboardItem(const ClipboardHistoryItem& item);
    // Looks at the clipboard for a picture or a "#RRGGBB" to offer.
    void checkClipboardImage();
    void clearClipboardHints();
    // The colour offer was taken: gives it and drops it.
    std::optional<ClipboardColorHint> takeClipboardHexColor();

    // --- focus and menus: the window and the application report here
    void contextMenuWillOpen();
    void menuBeganTracking();
    void menuSentAction();
    void menuEndedTracking(bool escapeKeyDown, bool pointerInsidePanel);
    void applicationResignedActive();
    void panelResignedKey();
    // Another window took the keyboard; `related` when it belongs with the
    // panel (its menus, previews, dialogs).
    void windowBecameKey(bool related);
    void activeScreenChanged();
    const PanelFocusTracker& focusTracker() const { return m_focus; }

    // --- key guards and file-action outcomes
    // Ctrl+Backspace reaches the rows only with something marked, or with a
    // selection the user moved to while the field is not being typed in;
    // otherwise it deletes a word in the field and never trashes.
    bool commandDeleteTrashes(bool fieldHasText) const;
    // Ctrl+C copies the field's selected text rather than rows.
    bool copyGoesToField() const;
    // Reports a batch trash, whole or partial.
    void trashFinished(const PanelTrashOutcome& outcome);
    // Takes rows that reached the Trash out of the lists, marks and selection.
    void pruneTrashed(const QSet<QString>& ids);

    // --- Quick Look and similar files
    // Closes the preview window when it is up, else shows the selected row
    // (or the file shown last) in it.
    void toggleQuickLook();
    // Points the preview window at the selected row.
    void updateQuickLook();
    // Replaces the results by files like the selected row; `kinds` none: every kind.
    void findSimilarSelected(const std::optional<QSet<FileKind>>& kinds);
    // The preview coordinator the panel drives; null: the shared one.
    void setQuickLook(QuickLookCoordinator* coordinator) { m_quickLook = coordinator; }
    QuickLookCoordinator& quickLook() const;
    // An open preview follows the selection; a closed one stays closed.
    void updateQuickLookIfVisible();
    // The "com.tallowmere.toggleQuickLook" notification: its payload holds a
    // row id under `toggleQuickLookRowKey` (that row is selected and
    // previewed), else a file path as the object (that file is previewed),
    // else nothing (the preview toggles on the selection).
    static const QString& toggleQuickLookNotification();
    static const QString& toggleQuickLookRowKey();
    void handleToggleQuickLook(const QString& rowID, const QString& path);

Q_SIGNALS:
    void queryTextChanged();
    void viewModeChanged();
    void gridCardSizeChanged();
    void isCardlessGridChanged();
    void activePillsChanged();
    void activeActionIntentChanged();
    void activeFiltersChanged();
    void resultsChanged();
    void showWeakerChanged();
    void selectionChanged();
    void phaseChanged();
    void isCodeChanged();
    void noteChanged();
    void queryImageURLChanged();
    void queryImageThumbnailChanged();
    void queryImageSourceLabelChanged();
    void queryImageVectorChanged();
    void imageQueryStateChanged();
    void clipboardImageAvailableChanged();
    void clipboardHexColorChanged();
    void recentLandedRowsChanged();
    void showsZeroQueryDrawerChanged();
    void smartRenameTargetChanged();
    void quickActionTargetChanged();
    void moveToFolderTargetChanged();
    void saveToBinTargetChanged();
    void pdfCutTargetChanged();
    void markedIDsChanged();
    void markedOrderChanged();
    void slashCommandsChanged();
    void selectedSlashCommandIndexChanged();
    void isClipboardHistoryModeChanged();
    void selectedClipboardIndexChanged();
    // The clipboard history recorded or dropped entries.
    void clipboardItemsChanged();
    // The panel was put on screen or taken off it.
    void shown();
    void hidden();

private:
    struct Capture;
    template <typename T>
    bool assign(T& field, const T& value, void (SearchPanelController::*signal)());

    void setPhase(SearchPhase phase);
    void setIsCode(bool isCode);
    void setNote(const std::optional<QString>& note);
    void setResults(const ResultSet& results);
    void setQueryImageURL(const std::optional<QString>& url);
    void setQueryImageThumbnail(const QImage& image);
    void setQueryImageSourceLabel(const std::optional<QString>& label);
    void setQueryImageVector(const std::optional<Vector>& vector);
    void setImageQueryState(ImageQueryState state);
    void setSlashCommands(const QStringList& ids);

    void startWordTask(const std::shared_ptr<Capture>& capture);
    void startExactTask(const std::shared_ptr<Capture>& capture);
    void startMeaningTask(const std::shared_ptr<Capture>& capture);
    void searchWithVector(const std::shared_ptr<Capture>& capture, std::optional<Vector> vector);
    void holdThenPublish(const std::shared_ptr<Capture>& capture, std::function<void()> publish);
    bool isCurrent(const std::shared_ptr<Capture>& capture) const;
    QList<SearchHit> withApplications(const std::shared_ptr<Capture>& capture, const QList<SearchHit>& hits) const;
    void finishFinal();
    void placeWindow();
    void flushMemoryCaches();
    void publishImageVector(qint64 generation, std::optional<Vector> vector);
    void setThumbnailIfCurrent(qint64 generation, const QImage& image);
    void embedTextOfFile(qint64 generation, const QString& path, bool pdf);
    void applyFocusAction(PanelFocusTracker::Action action);
    void registerObservers();

    PanelEngine& m_engine;
    PanelHost m_host;
    PanelClock& m_clock;
    std::function<std::unique_ptr<PanelWindowPort>(SearchPanelController&)> m_windowFactory;
    std::function<QStringList(const QString&)> m_slashMatcher;
    std::function<std::optional<ResultRow>()> m_playingRow;

    // observed
    QString m_query;
    PanelViewMode m_viewMode = PanelViewMode::grid;
    double m_gridCardSize = 200;
    bool m_isCardlessGrid = true;
    QList<QueryPill> m_activePills;
    std::optional<ActionIntent> m_activeActionIntent;
    QueryFilters m_activeFilters;
    ResultSet m_results;
    bool m_showWeaker = true;
    std::optional<QString> m_selection;
    SearchPhase m_phase = SearchPhase::empty;
    bool m_isCode = false;
    std::optional<QString> m_note;
    std::optional<QString> m_queryImageURL;
    QImage m_queryImageThumbnail;
    std::optional<QString> m_queryImageSourceLabel;
    std::optional<Vector> m_queryImageVector;
    ImageQueryState m_imageQueryState = ImageQueryState::idle;
    QList<ResultRow> m_recentLandedRows;
    bool m_showsZeroQueryDrawer = false;
    std::optional<ResultRow> m_smartRenameTarget, m_quickActionTarget, m_moveToFolderTarget, m_saveToBinTarget,
        m_pdfCutTarget;
    QSet<QString> m_markedIDs;
    QStringList m_markedOrder;
    QStringList m_slashCommands;
    qint64 m_selectedSlashCommandIndex = 0;

    // plain
    std::optional<QString> m_selectionAnchorID;
    std::unique_ptr<PanelWindowPort> m_window;
    qint64 m_generation = 0;
    qint64 m_imageGeneration = 0;
    qint64 m_finalGeneration = -1;
    ResultGeneration m_tickets;
    std::shared_ptr<PanelTask> m_wordsTask, m_meaningTask, m_indexRefreshTask, m_noteTask;
    PanelFocusTracker m_focus;
    double m_shownAt = -1e18;
    bool m_fading = false;
    bool m_navigated = false;
    double m_typedAt = 0;
    std::vector<ObserverToken> m_observers;
    // The clipboard-history mode, made over the store on first use.
    struct ClipboardHost;
    mutable ClipboardHistoryStore* m_clipboardStore = nullptr;
    mutable std::shared_ptr<ClipboardHost> m_clipboardHost;
    mutable std::unique_ptr<ClipboardHistoryMode> m_clipboard;
    mutable QMetaObject::Connection m_clipboardItemsWatch;
    // Lets work that outlives a call (replies, timers) find out whether the
    // controller still exists.
    std::shared_ptr<SearchPanelController*> m_alive;
    QuickLookCoordinator* m_quickLook = nullptr;
};
