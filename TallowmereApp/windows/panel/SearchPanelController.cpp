// The search panel controller's state, view settings, showing, toggling,
// hiding and the transient note. Main thread only.
#include "panel/SearchPanelController.h"

#include "previewrender/Previews.h"

#include "components/PlatformFlags.h"
#include "components/Thumbnails.h"
#include "panel/PanelGeometry.h"
#include "playback/PreviewPlayback.h"
#include "Platform/UserDefaults.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"

namespace {
// These keys are read once, when the controller is constructed, and written by the matching
// setters. Renaming one orphans the value already stored under it, and the setting falls back to
// its default.
const QString viewModeKey = QStringLiteral("hudViewMode");
const QString gridCardSizeKey = QStringLiteral("hudGridCardSize");
const QString cardlessGridKey = QStringLiteral("hudIsCardlessGrid");

// Matching ignores case, so "List" also gives the list. A missing entry or a word not handled here
// gives the grid.
PanelViewMode storedViewMode()
{
    const QString stored = UserDefaults::standard().text(viewModeKey).value_or(QString()).toLower();
    // "columns" and "gallery" are browsing-window modes the panel shows as a list.
    if (stored == QLatin1String("list") || stored == QLatin1String("columns") || stored == QLatin1String("gallery"))
        return PanelViewMode::list;
    return PanelViewMode::grid;
}

// A missing entry becomes 0, which fails the range test and so yields 200. Both ends are accepted:
// 130 and 360 are kept, while 129 becomes 200 rather than being pulled up to 130.
double storedGridCardSize()
{
    const double size = UserDefaults::standard().doubleValue(gridCardSizeKey).value_or(0);
    return size >= 130 && size <= 360 ? size : 200;
}
} // namespace

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// phase. A value outside the list falls through to a null string.
QString searchPhaseName(SearchPhase phase)
{
    switch (phase) {
    case SearchPhase::empty: return QStringLiteral("empty");
    case SearchPhase::words: return QStringLiteral("words");
    case SearchPhase::meaning: return QStringLiteral("meaning");
    case SearchPhase::wordsOnly: return QStringLiteral("wordsOnly");
    case SearchPhase::codeHint: return QStringLiteral("codeHint");
    case SearchPhase::codeOff: return QStringLiteral("codeOff");
    case SearchPhase::failed: return QStringLiteral("failed");
    }
    return {};
}

// The id starts with a null character, which no file path can contain, so it can never equal an id
// that is a path. The string is built on the first call and the returned reference stays valid
// afterwards.
const QString& SearchPanelController::weakerRowID()
{
    static const QString id = QString(QChar(0)) + QStringLiteral("weaker");
    return id;
}

// The engine and the clock are held by reference and must outlive the controller. Stored settings
// go straight into the fields, so loading them neither fires a change signal nor writes the
// preferences back. Observers are registered last, once the fields they may touch are set.
SearchPanelController::SearchPanelController(PanelEngine& engine, PanelHost host, PanelClock& clock, QObject* parent)
    : QObject(parent), m_engine(engine), m_host(std::move(host)), m_clock(clock),
      m_alive(std::make_shared<SearchPanelController*>(this))
{
    m_viewMode = storedViewMode();
    m_gridCardSize = storedGridCardSize();
    m_isCardlessGrid = UserDefaults::standard().boolValue(cardlessGridKey).value_or(true);
    m_typedAt = m_clock.monotonic();
    registerObservers();
}

// The shared liveness pointer is nulled first. Callbacks that outlive the controller hold their
// own copy of it, so they can test it and return before touching members that are gone.
SearchPanelController::~SearchPanelController()
{
    *m_alive = nullptr;
    m_observers.clear();
    // A handle is null when its task never started or when hide() has already dropped it.
    for (auto* task : {&m_wordsTask, &m_meaningTask, &m_indexRefreshTask, &m_noteTask})
        if (*task) (*task)->cancel();
}

// Stores the value before emitting, so a directly connected slot already reads the new one. Such
// slots run before this returns, and therefore before whatever the calling setter does next. The
// result tells whether the value changed.
template <typename T>
bool SearchPanelController::assign(T& field, const T& value, void (SearchPanelController::*signal)())
{
    if (field == value) return false;
    field = value;
    Q_EMIT(this->*signal)();
    return true;
}

namespace {
// Pictures compare as the same picture object, as the views see them.
bool samePicture(const QImage& a, const QImage& b) { return a.cacheKey() == b.cacheKey(); }
} // namespace

// show() consults the factory only while there is no window, so one set after the window has been
// made has no effect on it.
void SearchPanelController::setWindowFactory(
    std::function<std::unique_ptr<PanelWindowPort>(SearchPanelController&)> factory)
{
    m_windowFactory = std::move(factory);
}

void SearchPanelController::setSlashMatcher(std::function<QStringList(const QString&)> matcher)
{
    m_slashMatcher = std::move(matcher);
}

void SearchPanelController::setPlayingRow(std::function<std::optional<ResultRow>()> playing)
{
    m_playingRow = std::move(playing);
}

// ----- observed setters

void SearchPanelController::setQuery(const QString& query)
{
    // Setting the same text again starts no search. That is why show() calls queryChanged itself
    // when it needs a repeat for an unchanged query.
    if (assign(m_query, query, &SearchPanelController::queryTextChanged)) queryChanged(false);
}

void SearchPanelController::setViewMode(PanelViewMode mode)
{
    assign(m_viewMode, mode, &SearchPanelController::viewModeChanged);
    // The preference is written even when the mode is unchanged. A stored "gallery" is loaded as
    // list, and setting list then replaces the stored word with "list".
    UserDefaults::standard().setText(viewModeKey, mode == PanelViewMode::grid ? QStringLiteral("grid")
                                                                                : QStringLiteral("list"));
}

// The size is taken as given: the zoom steps do the limiting. A stored size outside 130 to 360 is
// read back as 200 when the next controller is made.
void SearchPanelController::setGridCardSize(double size)
{
    assign(m_gridCardSize, size, &SearchPanelController::gridCardSizeChanged);
    UserDefaults::standard().setDouble(gridCardSizeKey, size);
}

void SearchPanelController::setIsCardlessGrid(bool cardless)
{
    assign(m_isCardlessGrid, cardless, &SearchPanelController::isCardlessGridChanged);
    UserDefaults::standard().setBool(cardlessGridKey, cardless);
}

void SearchPanelController::setActivePills(const QList<QueryPill>& pills)
{
    assign(m_activePills, pills, &SearchPanelController::activePillsChanged);
}

void SearchPanelController::setActiveActionIntent(const std::optional<ActionIntent>& intent)
{
    assign(m_activeActionIntent, intent, &SearchPanelController::activeActionIntentChanged);
}

void SearchPanelController::setActiveFilters(const QueryFilters& filters)
{
    assign(m_activeFilters, filters, &SearchPanelController::activeFiltersChanged);
}

void SearchPanelController::setResults(const ResultSet& results)
{
    assign(m_results, results, &SearchPanelController::resultsChanged);
}

void SearchPanelController::setShowWeaker(bool show) { assign(m_showWeaker, show, &SearchPanelController::showWeakerChanged); }

void SearchPanelController::setSelection(const std::optional<QString>& id)
{
    assign(m_selection, id, &SearchPanelController::selectionChanged);
}

void SearchPanelController::setPhase(SearchPhase phase) { assign(m_phase, phase, &SearchPanelController::phaseChanged); }
void SearchPanelController::setIsCode(bool isCode) { assign(m_isCode, isCode, &SearchPanelController::isCodeChanged); }
void SearchPanelController::setNote(const std::optional<QString>& note)
{
    assign(m_note, note, &SearchPanelController::noteChanged);
}

void SearchPanelController::setQueryImageURL(const std::optional<QString>& url)
{
    assign(m_queryImageURL, url, &SearchPanelController::queryImageURLChanged);
}

void SearchPanelController::setQueryImageThumbnail(const QImage& image)
{
    // Copies of one QImage share a cache key, while the same pixels loaded twice have different
    // keys and do notify. Two null images both have key 0, so clearing an already empty thumbnail
    // is silent.
    if (samePicture(m_queryImageThumbnail, image)) return;
    m_queryImageThumbnail = image;
    Q_EMIT queryImageThumbnailChanged();
}

void SearchPanelController::setQueryImageSourceLabel(const std::optional<QString>& label)
{
    assign(m_queryImageSourceLabel, label, &SearchPanelController::queryImageSourceLabelChanged);
}

void SearchPanelController::setQueryImageVector(const std::optional<Vector>& vector)
{
    // Every write notifies: vectors are not compared.
    m_queryImageVector = vector;
    Q_EMIT queryImageVectorChanged();
}

void SearchPanelController::setImageQueryState(ImageQueryState state)
{
    assign(m_imageQueryState, state, &SearchPanelController::imageQueryStateChanged);
}

void SearchPanelController::setRecentLandedRows(const QList<ResultRow>& rows)
{
    assign(m_recentLandedRows, rows, &SearchPanelController::recentLandedRowsChanged);
}

void SearchPanelController::setShowsZeroQueryDrawer(bool shows)
{
    assign(m_showsZeroQueryDrawer, shows, &SearchPanelController::showsZeroQueryDrawerChanged);
}

void SearchPanelController::setSmartRenameTarget(const std::optional<ResultRow>& row)
{
    assign(m_smartRenameTarget, row, &SearchPanelController::smartRenameTargetChanged);
}

void SearchPanelController::setQuickActionTarget(const std::optional<ResultRow>& row)
{
    assign(m_quickActionTarget, row, &SearchPanelController::quickActionTargetChanged);
    // Runs after the target is stored, because the wanted height is worked out from the
    // controller's current state.
    resizeWindow(true);
}

void SearchPanelController::setMoveToFolderTarget(const std::optional<ResultRow>& row)
{
    assign(m_moveToFolderTarget, row, &SearchPanelController::moveToFolderTargetChanged);
}

void SearchPanelController::setSaveToBinTarget(const std::optional<ResultRow>& row)
{
    assign(m_saveToBinTarget, row, &SearchPanelController::saveToBinTargetChanged);
}

void SearchPanelController::setPdfCutTarget(const std::optional<ResultRow>& row)
{
    assign(m_pdfCutTarget, row, &SearchPanelController::pdfCutTargetChanged);
}

// Keeps the order free of duplicates and strangers while covering every marked id. With ids a, b,
// c and order b, x, b, a, the first loop keeps b, a and the second appends c. Several ids missing
// from the order are appended in the set's own unspecified sequence.
void SearchPanelController::setMarks(const QSet<QString>& ids, const QStringList& order)
{
    QStringList kept;
    for (const QString& id : order)
        if (ids.contains(id) && !kept.contains(id)) kept.append(id);
    for (const QString& id : ids)
        if (!kept.contains(id)) kept.append(id);
    // The two signals fire one after the other, so a slot on markedIDsChanged still sees the old
    // markedOrder.
    assign(m_markedIDs, ids, &SearchPanelController::markedIDsChanged);
    assign(m_markedOrder, kept, &SearchPanelController::markedOrderChanged);
}

void SearchPanelController::setSlashCommands(const QStringList& ids)
{
    assign(m_slashCommands, ids, &SearchPanelController::slashCommandsChanged);
}

void SearchPanelController::setSelectedSlashCommandIndex(qint64 index)
{
    assign(m_selectedSlashCommandIndex, index, &SearchPanelController::selectedSlashCommandIndexChanged);
}

// ----- sizing and view settings

bool SearchPanelController::isSlashCommandActive() const
{
    // Leading spaces are ignored, so "  /x" counts as a command. In clipboard-history mode a slash
    // is ordinary filter text.
    return !isClipboardHistoryMode() && m_query.trimmed().startsWith(QLatin1Char('/'));
}

bool SearchPanelController::isExpanded() const { return PanelGeometry::isExpanded(PanelGeometry::inputs(*this)); }

bool SearchPanelController::shouldShowNowPlayingBar() const
{
    return PanelGeometry::showsNowPlayingBar(PanelGeometry::inputs(*this));
}

double SearchPanelController::desiredHeight() const
{
    return PanelGeometry::desiredHeight(PanelGeometry::inputs(*this));
}

qint64 SearchPanelController::gridColumnCount() const { return PanelGeometry::gridColumnCount(m_gridCardSize); }

// Steps of 30 stop at the bounds, which can shift the later sizes: from 200, five steps reach 350,
// the sixth gives 360, and zooming out again gives 330 rather than 350.
void SearchPanelController::zoomInGrid() { setGridCardSize(std::min(m_gridCardSize + 30, 360.0)); }
void SearchPanelController::zoomOutGrid() { setGridCardSize(std::max(m_gridCardSize - 30, 130.0)); }
void SearchPanelController::resetGridZoom() { setGridCardSize(200); }

bool SearchPanelController::isPrivacyShieldActive() const { return PrivacyShieldStore::shared().isActive(); }

void SearchPanelController::setIsPrivacyShieldActive(bool active)
{
    // The shield goes up before the hints are dropped. Lowering it does not bring them back here;
    // they return only through a later look at the clipboard.
    PrivacyShieldStore::shared().setIsActive(active);
    if (active) {
        // No clipboard content is offered while the shield is on.
        clearClipboardHints();
    }
}

// ----- lifecycle

bool SearchPanelController::isActiveWithoutSheet() const
{
    // Gives false before the window has been made, since the pointer is tested first.
    return m_window && m_window->isVisible() && !m_window->hasSheet() && m_window->isKey();
}

void SearchPanelController::placeWindow()
{
    if (!m_window) return;
    const QRectF screen = m_host.targetScreenFrame().value_or(PanelGeometry::fallbackScreen());
    // Placement is never animated, unlike resizeWindow, which may be.
    m_window->setFrame(PanelGeometry::placement(screen, desiredHeight()), false);
}

void SearchPanelController::show(bool preservingQuery)
{
    const double started = m_clock.monotonic();
    m_shownAt = started;
    m_engine.prewarm();
    if (preservingQuery) {
        // Hidden while only the word rows were on screen: search again.
        if (m_phase == SearchPhase::words && (!m_query.trimmed().isEmpty() || m_queryImageVector)) queryChanged(false);
        checkClipboardImage();
    } else {
        // Clearing the text can run the query pipeline, so the phase, results and selection are
        // reset after it and have the last word.
        setQuery(QString());
        clearQueryImage();
        setActivePills({});
        setActiveFilters(QueryFilters());
        setPhase(SearchPhase::empty);
        setResults(ResultSet::empty());
        setSelection(std::nullopt);
        setShowsZeroQueryDrawer(false);
        clipboardMode().reset();
        clearMarks();
        checkClipboardImage();
    }
    m_navigated = false;
    // The window is made once and kept; hiding only takes it off screen.
    if (!m_window && m_windowFactory) m_window = m_windowFactory(*this);
    // Done before presenting, so the panel appears at its final place and height.
    placeWindow();
    // Offscreen, the state above is still reset and the window placed, but nothing is presented
    // and shown() is not emitted.
    if (m_host.offscreen || !m_window) return;
    // Clearing the flag makes the end callback of a fade still under way return early; otherwise
    // it would take the newly shown window off screen.
    m_fading = false;
    m_window->setIgnoresMouse(false);
    m_window->present();
    const double presented = m_clock.monotonic();
    m_window->focusField(preservingQuery || !GeneralPreferences::clearQueryOnOpen());
    loadRecentLanded();
    Q_EMIT shown();
    auto alive = m_alive;
    // The second time is taken in a later callback, so it includes the work done after presenting.
    // With a start at 10.000 s and presenting done at 10.012 s, the first number is 12 ms. This
    // task is not stored, so hide() does not cancel it.
    m_clock.after(0, std::make_shared<PanelTask>(), [this, alive, started, presented] {
        if (!*alive) return;
        m_host.log(QStringLiteral("panel: shown in %1 ms, drawn by %2 ms")
                       .arg((presented - started) * 1000, 0, 'f', 0)
                       .arg((m_clock.monotonic() - started) * 1000, 0, 'f', 0));
    });
}

void SearchPanelController::toggle()
{
    // A fading window counts as hidden, so toggling during the fade brings the panel back.
    if (m_window && m_window->isVisible() && !m_fading) {
        const auto target = m_host.targetScreenFrame();
        // A panel that is visible on another screen, or lacks the keyboard, is not hidden: it
        // falls through to show(), which moves it to the target screen and starts with an empty
        // query.
        if (m_window->screenFrame() == target && m_window->isKey()) {
            hide();
            return;
        }
    }
    show(false);
}

void SearchPanelController::hide()
{
    for (auto* task : {&m_wordsTask, &m_meaningTask, &m_indexRefreshTask, &m_noteTask}) {
        if (*task) (*task)->cancel();
        task->reset();
    }
    // The timer that would have cleared the note was just cancelled, so the note has to be cleared
    // here or it would still be there at the next show.
    setNote(std::nullopt);
    m_focus.reset();
    // The preview window shows the panel's files: it goes with the panel.
    if (m_window && m_window->isVisible() && quickLook().isVisible()) quickLook().closePanel();
    PreviewPlayback::shared().stop(PlaybackOwner::panel);
    setShowsZeroQueryDrawer(false);
    // Tests the member instead of calling clipboardMode(), which would create the mode merely to
    // reset it.
    if (m_clipboard) m_clipboard->reset();
    clearMarks();
    if (m_window && m_window->isVisible()) {
        // A second hide during the fade repeats the cleanup above but starts no second fade.
        if (m_fading) return;
        m_fading = true;
        // Keeps clicks from reaching a panel that is going away; show() turns the mouse back on.
        m_window->setIgnoresMouse(true);
        m_host.log(QStringLiteral("panel: hiding"));
        auto alive = m_alive;
        m_window->fadeOut([this, alive] {
            // A show during the fade has taken the window back.
            if (!*alive || !m_fading) return;
            m_fading = false;
            m_window->orderOut();
            m_host.log(QStringLiteral("panel: hidden"));
            // Clearing this target resizes the window, so it waits until the window has been
            // ordered out instead of changing its height in mid-fade.
            setQuickActionTarget(std::nullopt);
            setPdfCutTarget(std::nullopt);
            flushMemoryCaches();
            Q_EMIT hidden();
        });
        return;
    }
    // With no visible window there is nothing to fade: the cleanup finishes at once and hidden()
    // is not emitted.
    setQuickActionTarget(std::nullopt);
    flushMemoryCaches();
}

// Only the panel goes: the application's other windows stay as they are,
// and the window manager hands the keyboard back to the window that had it.
void SearchPanelController::dismiss() { hide(); }

// The pictures the panel showed go from memory once it is hidden; they are
// read again on demand.
void SearchPanelController::flushMemoryCaches()
{
    if (m_host.offscreen) return;
    Thumbnails::shared().flushMemory();
    Previews::shared().flushMemory();
}

void SearchPanelController::resizeWindow(bool animated)
{
    if (!m_window) return;
    const double height = desiredHeight();
    const QRectF frame = m_window->frame();
    // Differences of up to half a unit are ignored, so 600.4 against 600 leaves the frame alone
    // and rounding causes no needless moves.
    if (std::abs(frame.height() - height) <= 0.5) return;
    // Grow and shrink downwards from a fixed top edge.
    const QRectF resized(frame.left(), frame.top(), frame.width(), height);
    m_window->setFrame(resized, animated && m_window->isVisible() && !PlatformFlags::shared().reduceMotion());
}

void SearchPanelController::flash(const QString& text)
{
    setNote(text);
    resizeWindow(true);
    // Each flash starts its own full 1.6 s. Without the cancel, a note flashed 1.0 s after another
    // would vanish at 1.6 s with the first one's timer, not at 2.6 s.
    if (m_noteTask) m_noteTask->cancel();
    m_noteTask = std::make_shared<PanelTask>();
    auto alive = m_alive;
    m_clock.after(1.6, m_noteTask, [this, alive] {
        if (!*alive) return;
        setNote(std::nullopt);
        // The height is fitted again once the note is gone, undoing any growth made for it.
        resizeWindow(true);
    });
}

std::optional<ResultRow> SearchPanelController::playingRow() const
{
    // The test is needed because calling an empty std::function throws; with no callback set,
    // nothing counts as playing.
    return m_playingRow ? m_playingRow() : std::nullopt;
}
