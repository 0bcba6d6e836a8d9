// The browsing window model's query and filter setters, the search start and
// its stages, likeness search and pill removal.
//
// A search runs as stages on the main thread, each continuing from an engine
// reply or a clock callback: the words preview, the main stage (query
// vector, the all-kinds search, the kind search, the hold until 0.12 s after
// the start, the in-folder scan when the index finds nothing in a scoped
// folder, the publication) or, for a code query, the code stage. After every
// reply a stage checks that its task was not cancelled and that no newer
// search started; otherwise it ends without touching the model.
#include "studio/model/SearchModel.h"

#include "Platform/Calendar.h"
#include "Platform/StringTable.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "index/Model.h"
#include "panel/PanelClock.h"
#include "panel/PanelEngine.h"
#include "panel/QueryVectorComposer.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/LocalFolderSearch.h"
#include "search/QueryParser.h"
#include "appcore/AppLog.h"
#include "studio/model/StudioNavigationRules.h"
#include "extract/libraries/FittedPicture.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <climits>
#include <cmath>

// What the present search has running, made on first use by runState(). The tasks and the scan's
// stop source are replaced from search to search, while the ticket counter goes on, so that each
// search gets a ticket of its own.
struct SearchModel::RunState {
    std::shared_ptr<PanelTask> wordsTask;
    std::shared_ptr<PanelTask> task;
    std::shared_ptr<PanelTask> loadingDelayTask;
    ResultGeneration tickets;
    // Stops the in-folder scan of a superseded search.
    std::shared_ptr<std::stop_source> folderScan;
};

// A snapshot of one search, passed from callback to callback so that later stages do not read
// model fields that may have changed since. The words stage and the main stage each get a copy
// with a task of their own, so either can be cancelled separately.
struct SearchModel::RunCapture {
    std::int64_t generation = 0;
    std::shared_ptr<PanelTask> task;
    ResultTicket ticket;
    QString searchText;
    bool exact = false;
    std::optional<QString> negativeText;
    // The kinds the typed text allows, without the filter bar's choice. The main stage counts with
    // these. A likeness search puts its own effective kinds here.
    std::optional<QSet<FileKind>> parsedKinds;
    // The filter bar's kind. When it is empty, one engine search supplies both the counts and the
    // rows; otherwise a second search fetches the rows of this kind.
    std::optional<ResultGroupKind> kindFilter;
    // A time on the monotonic clock, like typedAt, so changes to the wall clock do not affect the
    // hold.
    double deadline = 0;
    // When the text was typed (the search started), for the timing lines.
    double typedAt = 0;
    // Every stage of one search reads the same filters; nobody writes them.
    std::shared_ptr<const QueryFilters> filters;
};

namespace {
// Longer than the hold below, so that a fast search never flashes the indicator: an answer that
// arrives after 0.05 s is published at 0.12 s and cancels the indicator due at 0.16 s.
constexpr double loadingDelaySeconds = 0.16;
constexpr double finalHoldSeconds = 0.12;
// A rest of one millisecond or less is not worth a timer; the results are then published straight
// away.
constexpr double holdTolerance = 0.001;
constexpr int wordsLimit = 60;
constexpr int searchLimit = 120;
constexpr int folderScanEntries = 5000;
constexpr int folderScanMatches = 120;
constexpr double folderScanSeconds = 0.5;
constexpr int similarLimit = 120;
constexpr double similarZGate = 1.5;
const QString visualQuery = QStringLiteral("Visual Query");

// Strips spaces and tabs but leaves line breaks, unlike QString::trimmed(). A tab, a space, "a", a
// space and a line break give from = 2 and to = 5, so "a", the space and the line break remain.
// Text made of blanks alone gives an empty string.
QString trimmedBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(text.at(from))) ++from;
    while (to > from && blank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}

QString groupTitle(ResultGroupKind kind)
{
    return ResultGroupKinds::title(kind);
}

// The matched phrase is left unset. removePill() uses that to tell a pill that came from a choice
// in the window from one that stands for words in the text.
QueryPill addedPill(const QString& title, const QString& symbol, QueryPill::Kind kind)
{
    QueryPill pill;
    pill.title = title;
    pill.systemImage = symbol;
    pill.kind = kind;
    return pill;
}

// The pill a likeness search shows for its first kind, in declaration order
// of the kinds (a set has no order of its own).
std::optional<QueryPill> kindPill(const std::optional<QSet<FileKind>>& kinds)
{
    if (!kinds || kinds->isEmpty()) return std::nullopt;
    // The order of this table decides which pill is shown: a set with video and image gives
    // "Image", because that entry comes first. A kind that is not in the table gives no pill.
    static const std::array<std::tuple<FileKind, const char*, const char*>, 7> table{{
        {FileKind::screenshot, "Screenshot", "camera.viewfinder"},
        {FileKind::image, "Image", "photo"},
        {FileKind::pdf, "PDF", "doc.richtext"},
        {FileKind::doc, "Document", "doc.text"},
        {FileKind::audio, "Audio", "waveform"},
        {FileKind::video, "Video", "film"},
        {FileKind::code, "Code", "chevron.left.forwardslash.chevron.right"},
    }};
    for (const auto& [kind, title, symbol] : table)
        if (kinds->contains(kind))
            return addedPill(QString::fromLatin1(title), QString::fromLatin1(symbol), QueryPill::Kind::ofFileKind(kind));
    return std::nullopt;
}

void removePills(QList<QueryPill>& pills, QueryPill::Kind::Case kind)
{
    pills.removeIf([kind](const QueryPill& pill) { return pill.kind.kind == kind; });
}

// Case is ignored, so a typed "today" and a chosen "Today" do not end up as two pills. run() calls
// this just before it adds its own date pill.
void removeTitled(QList<QueryPill>& pills, const QString& title)
{
    pills.removeIf([&title](const QueryPill& pill) { return pill.title.compare(title, Qt::CaseInsensitive) == 0; });
}

// Hits the shield hides and hits holding an excluded word go.
std::vector<SearchHit> visibleHits(const std::vector<SearchHit>& hits, const std::optional<QString>& negativeText)
{
    // The hits go into a QList and back because the shield and the parser work on that type. The
    // stages call this before they count or show anything, so the counts do not give away hidden
    // files.
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    QList<SearchHit> list(hits.begin(), hits.end());
    list = QueryParser::filterExcluding(shield.visibleSearchHits(list, shield.isActive()), negativeText);
    return std::vector<SearchHit>(list.begin(), list.end());
}

SearchModel::GroupCounts countsOf(const std::vector<SearchHit>& hits)
{
    // Each hit adds one to a single group, so the counts add up to the number of hits. A group
    // without hits has no entry at all.
    SearchModel::GroupCounts counts;
    for (const SearchHit& hit : hits) ++counts[ResultGroupKinds::groupOf(hit.kind)];
    return counts;
}

// Null means that the search failed; a pointer to an empty list means that it worked and found
// nothing. The pointer leads into the result passed in and is valid no longer than that object.
const std::vector<SearchHit>* hitsOf(const Engine::SearchResult& result)
{
    return std::get_if<std::vector<SearchHit>>(&result);
}
} // namespace

void SearchModel::setIsSimilaritySearch(const bool& value)
{
    store(m_isSimilaritySearch, value, Field::isSimilaritySearch);
}

void SearchModel::setSimilarityKinds(const std::optional<QSet<FileKind>>& value)
{
    store(m_similarityKinds, value, Field::similarityKinds);
}

void SearchModel::setSimilaritySourceRow(const std::optional<ResultRow>& value)
{
    store(m_similaritySourceRow, value, Field::similaritySourceRow);
}

void SearchModel::setIsSimilarityLoading(const bool& value)
{
    store(m_isSimilarityLoading, value, Field::isSimilarityLoading);
}

void SearchModel::setSimilarityOriginSection(const std::optional<StudioNavSection>& value)
{
    store(m_similarityOriginSection, value, Field::similarityOriginSection);
}

void SearchModel::setWorkflowRows(const std::optional<std::vector<ResultRow>>& value)
{
    store(m_workflowRows, value, Field::workflowRows);
}

void SearchModel::setQuery(const QString& value)
{
    // Copied before the store, since the comparison below needs the old text.
    const QString previous = m_query;
    store(m_query, value, Field::query);
    // While another operation is changing several fields, the text is stored and nothing more.
    // clearSearchContext() relies on this to empty the text without starting a search.
    if (syncingNavigation) return;
    const bool changed = value != previous;
    if (changed) {
        // New text ends a likeness search and drops the preview, and the sections the user had
        // collapsed open again.
        setPreviewOverride(std::nullopt);
        setIsSimilaritySearch(false);
        m_collapsedSections.clear();
        Q_EMIT this->changed(Field::collapsedSections);
    }
    // Line breaks count as blanks here as everywhere else, so a query of
    // line breaks alone is no query (the search itself trims them too).
    if (value.trimmed().isEmpty() && !m_queryImageThumbnail && !m_isSimilaritySearch) {
        // Clearing the text gives the browsed folder its scope back.
        setFolderScopeCleared(false);
        if (const std::optional<QString> folder = m_navSection.folderPath()) setActiveFolder(*folder);
    }
    // The same text set again starts nothing. removePill() allows for this and calls run() itself
    // when removing a phrase left the text as it was.
    if (changed) run();
}

// Keeps m_filter and m_activeKind equal. This setter calls setActiveKind(), which would call back
// here; the syncing flag stops the second call from going further than storing its value.
void SearchModel::setFilter(const std::optional<ResultGroupKind>& value)
{
    const std::optional<ResultGroupKind> previous = m_filter;
    store(m_filter, value, Field::filter);
    if (value == previous) return;
    // Remembers whether an outer operation already holds the flag. In that case the early return
    // below leaves it raised, and the outer operation lowers it and does the refresh.
    const bool wasSyncing = syncingNavigation;
    syncingNavigation = true;
    setActiveKind(value);
    // The outer operation finishes the work.
    if (wasSyncing) return;
    // Within the library the kind is part of the section, so the section changes along with it.
    // Other sections stay as they are and are merely narrowed.
    if (m_navSection.kind() == StudioNavSection::Kind::library) setNavSection(StudioNavSection::library(value));
    syncingNavigation = false;
    // The code kind has no feed: run() shows the code hint.
    if (!hasActiveQuery() && value != ResultGroupKind::code)
        loadRecent(false, false);
    else
        run();
}

void SearchModel::setActiveFolder(const std::optional<QString>& value)
{
    // An unchanged value does not reload anything, and neither does a change made while the
    // syncing flag is up. The date, size and source setters follow the same pattern.
    if (store(m_activeFolder, value, Field::activeFolder) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setFolderScopeCleared(const bool& value)
{
    store(m_folderScopeCleared, value, Field::folderScopeCleared);
}

void SearchModel::setActiveDate(const SearchDateFilter& value)
{
    if (store(m_activeDate, value, Field::activeDate) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setActiveSize(const SearchSizeFilter& value)
{
    if (store(m_activeSize, value, Field::activeSize) && !syncingNavigation) applyRefreshRule();
}

// The counterpart of setFilter(): whichever of the two is called first raises the flag, sets the
// other field and does a single refresh at the end.
void SearchModel::setActiveKind(const std::optional<ResultGroupKind>& value)
{
    const std::optional<ResultGroupKind> previous = m_activeKind;
    store(m_activeKind, value, Field::activeKind);
    if (value == previous || syncingNavigation) return;
    syncingNavigation = true;
    setFilter(value);
    if (m_navSection.kind() == StudioNavSection::Kind::library) {
        // Screenshots are a subset of images: the images section stays.
        const bool keepImages = m_navSection.libraryKind() == ResultGroupKind::images &&
                                value == ResultGroupKind::screenshots;
        // Example: in the images section, choosing screenshots narrows the rows but leaves the
        // section on images. activeFilterCount() then counts the kind as one filter, because the
        // section and the kind differ.
        if (!keepImages) setNavSection(StudioNavSection::library(value));
    }
    syncingNavigation = false;
    applyRefreshRule();
}

void SearchModel::setActiveSource(const std::optional<QString>& value)
{
    if (store(m_activeSource, value, Field::activeSource) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setActiveColor(const std::optional<DominantColorName>& value)
{
    const std::optional<DominantColorName> previous = m_activeColor;
    store(m_activeColor, value, Field::activeColor);
    if (value == previous || syncingNavigation) return;
    // A colour can also stand in the filters, the pills and the typed text. Without this, a
    // leftover "color:" word would bring the filter back at the next parse.
    if (!value) clearColorParts();
    // A colour that was just set counts as an active query, so setting one leads to run(). The
    // feed branch is reached when the colour was cleared and nothing else is being searched for.
    if (hasActiveQuery())
        run();
    else
        clearResultsAndReloadFeed();
}

void SearchModel::clearColorParts()
{
    QueryFilters filters = m_activeFilters;
    filters.color.reset();
    setActiveFilters(filters);
    setActivePills(StudioNavigationRules::withoutColorPills(m_activePills));
    // The text is touched only when it holds such a word. Changing it starts a search of its own
    // through setQuery(), which any later run() replaces.
    if (m_query.toLower().contains(QLatin1String("color:")))
        setQuery(StudioNavigationRules::withoutColorTokens(m_query));
}

void SearchModel::clearResultsAndReloadFeed()
{
    // m_hasResults alone is enough to keep isSearching() true, so it is lowered before the feed is
    // asked for.
    setHasResults(false);
    setResults(ResultSet::empty());
    setCounts({});
    loadRecent(false, true);
}

void SearchModel::applyColorFilter(const std::optional<DominantColorName>& color)
{
    // Works as a toggle: with red active, choosing blue sets blue, while choosing red again, or no
    // colour, falls through to the clearing below.
    if (color && color != m_activeColor) {
        using Kind = StudioNavSection::Kind;
        static const QSet<Kind> colourless{Kind::staleAssets,     Kind::settings,    Kind::sources,
                                           Kind::smartOrganizer,  Kind::findDuplicates, Kind::secretVault,
                                           Kind::featureGuide,    Kind::momentStudio};
        // These sections are left for the library before the colour is set. The flag is up for the
        // change of section, and setActiveColor() then does the refresh.
        if (colourless.contains(m_navSection.kind())) {
            syncingNavigation = true;
            setNavSection(StudioNavSection::library());
            syncingNavigation = false;
        }
        setActiveColor(color);
        return;
    }
    // If no colour was set, this call returns early and clears nothing. The explicit
    // clearColorParts() below therefore covers a colour that stands only in the text or the pills.
    setActiveColor(std::nullopt);
    clearColorParts();
    if (hasActiveQuery())
        run();
    else
        clearResultsAndReloadFeed();
}

void SearchModel::setSelectedFolderFilter(const std::optional<QString>& folder)
{
    const std::optional<QString> current = effectiveSearchFolder();
    if (current && !folder) {
        syncingNavigation = true;
        // Clearing the chosen folder is not enough, because effectiveSearchFolder() would fall
        // back to the folder being browsed. This flag turns that fallback off.
        setFolderScopeCleared(true);
        setActiveFolder(std::nullopt);
        syncingNavigation = false;
        // With no text there is nothing to search for outside the folder, so the window goes to
        // the library. With text, the section stays and the search covers everything.
        if (m_navSection.kind() == StudioNavSection::Kind::folder && trimmedBlanks(m_query).isEmpty())
            browse(StudioNavSection::library(), true);
        else
            applyRefreshRule();
        return;
    }
    if (folder == current) return;
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveFolder(folder);
    // The folder has a value here: no folder with a current one was handled above, and no folder
    // without a current one counts as unchanged and has returned.
    if (m_navSection.kind() == StudioNavSection::Kind::folder) setNavSection(StudioNavSection::folder(*folder));
    syncingNavigation = false;
    applyRefreshRule();
}

void SearchModel::resetFilters()
{
    // Filter words are taken out of the text before the flag goes up, so setQuery() handles the
    // new text in full. The search it may start is replaced by the refresh at the end of this
    // function.
    const QString stripped = QueryParser::stripFilterTokens(m_query);
    if (stripped != m_query) setQuery(stripped);
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveDate(SearchDateFilter::anytime);
    setActiveSize(SearchSizeFilter::any);
    setActiveSource(std::nullopt);
    setActiveColor(std::nullopt);
    // The kind goes back to the one the library section stands for, not to none, so resetting
    // filters in the images section still shows images.
    const std::optional<ResultGroupKind> kind = m_navSection.libraryKind();
    setActiveKind(kind);
    setFilter(kind);
    // Set to the browsed folder itself, which isSearching() and run() do not regard as a choice
    // made by the user.
    setActiveFolder(currentBrowsingFolder());
    setActivePills({});
    setActiveFilters(QueryFilters());
    syncingNavigation = false;
    if (hasActiveQuery())
        run();
    else
        clearResultsAndReloadFeed();
}

void SearchModel::setActivePills(const QList<QueryPill>& value)
{
    store(m_activePills, value, Field::activePills);
}

void SearchModel::setActiveFilters(const QueryFilters& value)
{
    store(m_activeFilters, value, Field::activeFilters);
}

void SearchModel::setResults(const ResultSet& value)
{
    store(m_results, value, Field::results);
}

void SearchModel::setCounts(const GroupCounts& value)
{
    store(m_counts, value, Field::counts);
}

void SearchModel::setHasResults(const bool& value)
{
    store(m_hasResults, value, Field::hasResults);
}

void SearchModel::setIsSearchLoading(const bool& value)
{
    store(m_isSearchLoading, value, Field::isSearchLoading);
}

void SearchModel::setCodePhase(const std::optional<SearchPhase>& value)
{
    store(m_codePhase, value, Field::codePhase);
}

void SearchModel::setSearchProblem(const std::optional<Engine::SearchFailure>& value)
{
    store(m_searchProblem, value, Field::searchProblem);
}

void SearchModel::setShowWeaker(const bool& value)
{
    store(m_showWeaker, value, Field::showWeaker);
}

void SearchModel::setFolderSearchWasLimited(const bool& value)
{
    store(m_folderSearchWasLimited, value, Field::folderSearchWasLimited);
}


SearchModel::RunState& SearchModel::runState()
{
    // Made once and then kept, so references to it stay good while the stages run.
    if (!m_runState) m_runState = std::make_shared<RunState>();
    return *m_runState;
}

// Both tests are needed. The generation catches a newer search, while the cancelled task catches
// clearSearchContext() and similar calls, which stop a search without raising the generation
// themselves.
bool SearchModel::isStale(const RunCapture& capture) const
{
    return capture.task->isCancelled() || generation != capture.generation;
}

void SearchModel::applyRefreshRule()
{
    if (hasActiveQuery())
        run();
    else
        loadRecent(false, false);
}

void SearchModel::cancelSearchTasks()
{
    // No search has run yet, so there is nothing to stop.
    if (!m_runState) return;
    RunState& state = *m_runState;
    // The main task is cancelled but its pointer stays in place, while the other two are also
    // dropped below. Stages that still hold a task in their capture see the cancellation at their
    // next check.
    for (auto* task : {&state.wordsTask, &state.task, &state.loadingDelayTask})
        if (*task) (*task)->cancel();
    state.wordsTask.reset();
    state.loadingDelayTask.reset();
    // The folder walk runs on a worker and does not look at the tasks; it is stopped through its
    // own token.
    if (state.folderScan) state.folderScan->request_stop();
    state.folderScan.reset();
}

// Wider than the text: a picture, a likeness search or a colour is enough. A date, size, source or
// folder is not, so changing one of those with no text refreshes the feed through
// applyRefreshRule().
bool SearchModel::hasActiveQuery() const
{
    return !m_query.trimmed().isEmpty() || m_queryImageVector || m_queryImageThumbnail || m_isSimilaritySearch ||
           m_imageQueryState != ImageQueryState::idle || m_activeColor;
}

bool SearchModel::isCode() const
{
    return m_filter == ResultGroupKind::code || CodeQuery::text(m_query).has_value();
}

bool SearchModel::isSearching() const
{
    if (!m_query.trimmed().isEmpty() || m_queryImageThumbnail || m_hasResults) return true;
    // The folder being browsed is not a search. Browsing /A with /A active gives false here, and
    // with /B active gives true.
    return m_activeFolder && m_activeFolder != currentBrowsingFolder();
}

bool SearchModel::isResultsContext() const
{
    if (m_navSection.isWorkflow()) return false;
    // The comparison is with the library without a kind, which needs a query to show results. A
    // library section with a kind goes on to the last line and counts as a results page.
    if (m_navSection == StudioNavSection::library()) return hasActiveQuery();
    return true;
}

int SearchModel::activeFilterCount() const
{
    const StudioNavSection::Kind section = m_navSection.kind();
    int count = 0;
    // In the folder and applications sections the folder is the page itself and not a filter, so
    // it is left out of the number.
    if (effectiveSearchFolder() && section != StudioNavSection::Kind::folder &&
        section != StudioNavSection::Kind::applications)
        ++count;
    if (m_activeDate != SearchDateFilter::anytime) ++count;
    if (m_activeSize != SearchSizeFilter::any) ++count;
    if (m_activeSource) ++count;
    if (m_activeColor) ++count;
    // The two kind fields are read as one, so a kind is counted once although both hold it. A kind
    // that equals the library section's own is not counted: images within the images section adds
    // nothing.
    const std::optional<ResultGroupKind> kind = m_activeKind ? m_activeKind : m_filter;
    if (kind && m_navSection != StudioNavSection::library(kind)) ++count;
    return count;
}

std::optional<QString> SearchModel::currentBrowsingFolder() const
{
    if (const std::optional<QString> folder = m_navSection.folderPath()) return folder;
    if (m_navSection.kind() == StudioNavSection::Kind::applications) return StudioNavigationRules::applicationsFolder;
    return std::nullopt;
}

// The order of precedence for the scope: a cleared scope beats everything, then the chosen folder,
// then the folder being browsed. Browsing /A with /B chosen searches /B; after the scope is
// cleared it searches everywhere.
std::optional<QString> SearchModel::effectiveSearchFolder() const
{
    if (m_folderScopeCleared) return std::nullopt;
    if (m_activeFolder) return m_activeFolder;
    return currentBrowsingFolder();
}

void SearchModel::clearFolderScope()
{
    // Must come before the folder is reset, because that setter can start a refresh at once.
    // Without the flag, that refresh would fall back to the browsed folder.
    setFolderScopeCleared(true);
    setActiveFolder(std::nullopt);
    QueryFilters filters = m_activeFilters;
    filters.pathPrefix.reset();
    setActiveFilters(filters);
    QList<QueryPill> pills = m_activePills;
    removePills(pills, QueryPill::Kind::Case::location);
    setActivePills(pills);
    // Results can be on screen without an active query, for example after a search by date alone,
    // so they too lead to a new run.
    if (hasActiveQuery() || m_hasResults) run();
}

void SearchModel::clearSearchContext()
{
    // Comes first, so that no reply still on its way can write into the fields emptied below. The
    // generation is not raised here; the cancelled tasks are what makes those replies stale.
    cancelSearchTasks();
    if (m_runState && m_runState->task) m_runState->task->cancel();
    setIsSearchLoading(false);
    // The feed's own tasks are stopped by the feed loader when it next runs.
    ++imageGeneration;
    setQueryImageURL(std::nullopt);
    setQueryImageThumbnail(std::nullopt);
    setQueryImageVector(std::nullopt);
    setImageQueryState(ImageQueryState::idle);
    setIsSimilaritySearch(false);
    setSimilaritySourceRow(std::nullopt);
    setIsSimilarityLoading(false);
    setSimilarityOriginSection(std::nullopt);
    setSearchProblem(std::nullopt);
    setCodePhase(std::nullopt);
    setHasResults(false);
    setResults(ResultSet::empty());
    setCounts({});
    setActivePills({});
    setActiveFilters(QueryFilters());
    setPreviewOverride(std::nullopt);
    setColumnNavigationRows(std::nullopt);
    setWorkflowRows(std::nullopt);
    setSelection(std::nullopt);
    setSelectedIDs({});
    setIsRecentFetching(false);
    setIsRecentLoading(false);
    // This can be called from within an operation that already holds the flag, so the former value
    // is put back at the end instead of plain false.
    const bool wasSyncing = syncingNavigation;
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveFolder(std::nullopt);
    setActiveDate(SearchDateFilter::anytime);
    setActiveSize(SearchSizeFilter::any);
    setActiveSource(std::nullopt);
    setActiveColor(std::nullopt);
    // Under the flag the setter stores the empty text without starting a search or loading the
    // feed.
    if (!m_query.isEmpty()) setQuery(QString());
    syncingNavigation = wasSyncing;
}

// Gathers text, filter bar and section into one set of filters, then starts the stages. It ends
// early in three cases: a picture is still being prepared, there is nothing to search for, or a
// code search cannot start yet.
void SearchModel::run()
{
    cancelIndexRefresh();
    setFolderSearchWasLimited(false);
    setColumnNavigationRows(std::nullopt);
    // Raised before anything else is looked at, so replies to the previous search are stale even
    // if this run ends early.
    ++generation;
    RunState& state = runState();
    cancelSearchTasks();
    if (state.task) state.task->cancel();
    // Movement through the old rows no longer counts, so applySelectionRule() will choose the
    // first new row unless the user moves again before the final rows arrive.
    setNavigated(false);

    const QString text = m_query.trimmed();
    const bool code = isCode();
    const ParsedQuery parsed = QueryParser::parse(text, m_clock.wallTime(), Calendar::current());
    const QString searchText = QueryVectorComposer::searchText(text, parsed);
    setCodePhase(std::nullopt);
    setSearchProblem(std::nullopt);

    // A picture query being prepared (or failed) owns the results.
    if (m_imageQueryState != ImageQueryState::idle) {
        setIsSearchLoading(false);
        return;
    }

    const std::optional<ResultGroupKind> kind = m_activeKind ? m_activeKind : m_filter;
    const std::optional<QString> folder = effectiveSearchFolder();
    if (text.isEmpty()) {
        // The folder a folder section browses is the section itself, not a
        // choice: clearing the text there shows the folder again.
        const bool scoped = folder && !(currentBrowsingFolder() == folder);
        // Each of these can be searched for without any text. The folder being browsed is not
        // among them, as scoped is false for it.
        const bool otherChoice = scoped || m_activeSource || m_activeDate != SearchDateFilter::anytime ||
                                 m_activeSize != SearchSizeFilter::any || m_activeColor;
        // With no text and no query picture: an images kind alone goes to the feed, a date goes on
        // to a search without words, and the code kind alone goes on to the code gate, which shows
        // its hint.
        const bool anyChoice = otherChoice || m_activeKind;
        // A kind alone shows that kind's feed.
        if (!m_queryImageVector && (!anyChoice || (!code && !otherChoice))) {
            setActivePills({});
            setActiveFilters(QueryFilters());
            setResults(ResultSet::empty());
            setCounts({});
            setHasResults(false);
            setIsSearchLoading(false);
            setSelection(std::nullopt);
            setSelectedIDs({});
            loadRecent(false, false);
            return;
        }
    }

    // The filters the search uses: the text's, then the filter bar's.
    QueryFilters filters;
    QList<QueryPill> pills;
    if (code) {
        // A code search does not take over the filters or pills parsed from the text; the choices
        // made in the window are still added below.
        filters.kinds = QSet<FileKind>{FileKind::code};
    } else {
        filters = parsed.filters;
        pills = parsed.pills;
    }
    // The window's folder replaces one named in the text, and the typed location pill goes with
    // it, so that the pills do not show a folder that is not in use.
    if (folder) {
        filters.pathPrefix = *folder;
        removePills(pills, QueryPill::Kind::Case::location);
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(m_clock.wallTime() * 1000));
    // The filter bar's date wins over the section's timeline window, which is looked at only when
    // the bar sets no limit. In either case the pill is removed by its title and added again, so
    // it appears once.
    if (const std::optional<double> since = SearchDateFilters::sinceTimestamp(m_activeDate, now)) {
        filters.minModified = *since;
        const QString title = SearchDateFilters::rawValue(m_activeDate);
        removeTitled(pills, title);
        pills.append(addedPill(title, QStringLiteral("calendar"), QueryPill::Kind::temporal()));
    } else if (const std::optional<StudioTimelineFilter> window = m_navSection.timelineWindow()) {
        if (const std::optional<QDateTime> start = StudioTimelineFilters::sinceDate(*window, now))
            filters.minModified = double(start->toSecsSinceEpoch());
        const QString title = StudioTimelineFilters::rawValue(*window);
        removeTitled(pills, title);
        pills.append(addedPill(title, StudioTimelineFilters::symbol(*window), QueryPill::Kind::temporal()));
    }
    if (m_activeSize != SearchSizeFilter::any) {
        filters.minSize = SearchSizeFilters::minimumBytes(m_activeSize);
        filters.maxSize = SearchSizeFilters::maximumBytes(m_activeSize);
        pills.append(addedPill(SearchSizeFilters::rawValue(m_activeSize),
                               QStringLiteral("arrow.up.left.and.arrow.down.right"), QueryPill::Kind::fileSize()));
    }
    // Narrows the rows to the chosen kind in place of the typed ones. The typed kinds are kept
    // separately in the capture, because the counts of the other kinds still need them.
    if (kind) {
        filters.kinds = ResultGroupKinds::kinds(*kind);
        removePills(pills, QueryPill::Kind::Case::fileKind);
    }
    if (const std::optional<QString> tag = m_navSection.tagName()) {
        filters.setTag(*tag);
        removePills(pills, QueryPill::Kind::Case::tag);
        pills.append(addedPill(*tag, QStringLiteral("tag.fill"), QueryPill::Kind::tag(*tag)));
    }
    if (m_activeSource && !m_activeSource->isEmpty()) {
        filters.provenance = m_activeSource->toLower();
        removePills(pills, QueryPill::Kind::Case::provenance);
        pills.append(addedPill(m_activeSource->toLower(), QStringLiteral("arrow.down.circle"),
                               QueryPill::Kind::provenance(*m_activeSource)));
    }
    if (m_activeColor) {
        filters.color = m_activeColor;
        removePills(pills, QueryPill::Kind::Case::color);
        pills.append(addedPill(DominantColorNames::shortTitle(*m_activeColor), QStringLiteral("paintpalette.fill"),
                               QueryPill::Kind::ofColor(*m_activeColor)));
    }
    // Published before the code gate, so the window shows the filters in force even when the
    // search stops there.
    setActivePills(pills);
    setActiveFilters(filters);

    // Code gate: no code folders, or nothing to look for yet.
    if (code) {
        // Having no code folders is reported before the missing text, since typing something would
        // not help in that case.
        const bool noFolders = m_engine.codeRoots().isEmpty();
        if (noFolders || searchText.isEmpty()) {
            setResults(ResultSet::empty());
            setCounts({});
            setSelection(std::nullopt);
            setSelectedIDs({});
            setIsSearchLoading(false);
            setHasResults(false);
            setCodePhase(noFolders ? SearchPhase::codeOff : SearchPhase::codeHint);
            return;
        }
    }

    const std::int64_t started = generation;
    setIsSearchLoading(false);
    // Rows already on screen stay there until new ones arrive, so no indicator is prepared over
    // them.
    if (!m_hasResults) {
        // The loading indicator, only over a feed and only when no result
        // arrived within the delay.
        auto delay = std::make_shared<PanelTask>();
        state.loadingDelayTask = delay;
        QPointer<SearchModel> self(this);
        m_clock.after(loadingDelaySeconds, delay, [self, delay, started] {
            // Checked again when the delay ends, as the window may be gone or another search may
            // have begun by then.
            if (!self || delay->isCancelled() || self->generation != started) return;
            if (!self->m_hasResults) self->setIsSearchLoading(true);
        });
    }

    // An exact search uses words alone and needs no vector. Otherwise the embedding of the text
    // starts now, before the stage that asks for it. Excluded words with no other text just get
    // the model ready.
    if (!parsed.isExactOnly) {
        if (!searchText.isEmpty()) {
            m_engine.prewarm();
            m_engine.embedAhead(searchText, code);
        } else if (parsed.negativeText && !parsed.negativeText->isEmpty()) {
            m_engine.prewarm();
        }
    }

    auto base = std::make_shared<RunCapture>();
    base->generation = started;
    // The stages of this search copy the capture and so share one ticket; the next search advances
    // to another.
    base->ticket = state.tickets.advance();
    base->searchText = searchText;
    base->exact = parsed.isExactOnly;
    base->negativeText = parsed.negativeText;
    base->parsedKinds = parsed.filters.kinds;
    base->kindFilter = m_filter;
    base->typedAt = m_clock.monotonic();
    // The hold runs from the start of the search, not from the engine's reply. A search started at
    // 10.00 s publishes at 10.12 s at the earliest, and later if the engine takes longer.
    base->deadline = base->typedAt + finalHoldSeconds;
    base->filters = std::make_shared<const QueryFilters>(filters);

    if (code) {
        auto stage = std::make_shared<RunCapture>(*base);
        stage->task = state.task = std::make_shared<PanelTask>();
        startCodeStage(stage);
        return;
    }
    // A preview by words makes sense for plain text alone. With a query picture or a likeness
    // search, the order of the rows depends on the vector, so the first rows come from the main
    // stage.
    if (!searchText.isEmpty() && !m_queryImageVector && !m_isSimilaritySearch) {
        auto words = std::make_shared<RunCapture>(*base);
        words->task = state.wordsTask = std::make_shared<PanelTask>();
        startWordsStage(words);
    }
    auto main = std::make_shared<RunCapture>(*base);
    main->task = state.task = std::make_shared<PanelTask>();
    startMainStage(main);
}

void SearchModel::applySelectionRule()
{
    const std::vector<ResultRow> shown = rows();
    // The focus survives when the user moved to it and its row is still shown. Having moved to b,
    // new rows b and d keep b; new rows d and e move the focus to d. An empty list leaves no
    // focus.
    const bool kept = m_navigated && m_selection &&
                      std::any_of(shown.begin(), shown.end(), [this](const ResultRow& row) { return row.id == *m_selection; });
    if (!kept) setSelection(shown.empty() ? std::nullopt : std::optional<QString>(shown.front().id));
    // A selection of several rows shrinks to the focused one, because the others may not be among
    // the new rows.
    setSelectedIDs(m_selection ? QSet<QString>{*m_selection} : QSet<QString>());
}

void SearchModel::startWordsStage(const std::shared_ptr<RunCapture>& capture)
{
    QPointer<SearchModel> self(this);
    // No vector is passed, so this reply need not wait for an embedding. The last word is matched
    // as a beginning, since the user may still be typing it.
    m_engine.search(capture->searchText, std::nullopt, true, *capture->filters, wordsLimit, false, capture->exact,
                    capture->ticket, [self, capture](Engine::SearchResult result) {
                        if (!self || self->isStale(*capture)) return;
                        // The final rows of this search are already out.
                        if (self->finalGeneration == capture->generation) return;
                        const std::vector<SearchHit>* found = hitsOf(result);
                        // A failure or an empty reply is passed over in silence. What was on
                        // screen stays, and the main stage reports the outcome.
                        if (!found || found->empty()) return;
                        const std::vector<SearchHit> hits = visibleHits(*found, capture->negativeText);
                        if (hits.empty()) return;
                        // Until the main stage counts every kind, the kind chips count these
                        // rows, which hold every kind while no kind filter narrows them.
                        if (!self->filter()) self->setCounts(countsOf(hits));
                        self->setResults(self->applyingRecentRenames(ResultSet(hits, capture->searchText, INT_MAX)));
                        self->writeTiming(*capture, QStringLiteral("word rows"));
                        // Rows are on screen now, so the indicator is cancelled if it is still
                        // waiting and hidden if it is already showing. The main stage carries on
                        // and replaces these rows.
                        RunState& state = self->runState();
                        if (state.loadingDelayTask) state.loadingDelayTask->cancel();
                        state.loadingDelayTask.reset();
                        self->setIsSearchLoading(false);
                        self->setHasResults(true);
                        self->applySelectionRule();
                    });
}

void SearchModel::startMainStage(const std::shared_ptr<RunCapture>& capture)
{
    if (capture->exact) {
        // Words only; a query picture is ignored too.
        searchMain(capture, std::nullopt);
        return;
    }
    QPointer<SearchModel> self(this);
    QueryVectorComposer::Request request;
    request.searchText = capture->searchText;
    request.negativeText = capture->negativeText;
    request.image = m_queryImageVector;
    request.ticket = capture->ticket;
    // The first callback lets the composition ask whether this search still matters, so work for a
    // replaced search can end early. The vector it delivers may be empty, in which case the search
    // goes by words.
    QueryVectorComposer::compose(
        m_engine, request, [self, capture] { return self && !self->isStale(*capture); },
        [self, capture](std::optional<Vector> vector) { self->searchMain(capture, std::move(vector)); });
}

void SearchModel::searchMain(const std::shared_ptr<RunCapture>& capture, std::optional<Vector> vector)
{
    if (isStale(*capture)) return;
    // The all-kinds search feeds the counts: every kind the text allows.
    QueryFilters all = *capture->filters;
    // Uses the kinds from the text and not the filter bar's. With videos chosen in the bar and no
    // kind in the text, this search still counts images and documents.
    all.kinds = capture->parsedKinds;
    QPointer<SearchModel> self(this);
    m_engine.search(
        capture->searchText, vector, false, all, searchLimit, false, capture->exact, capture->ticket,
        [self, capture, vector](Engine::SearchResult allResult) {
            if (!self || self->isStale(*capture)) return;
            // Without a chosen kind, the first reply holds the rows to show as well, and no second
            // search is made.
            if (!capture->kindFilter) {
                self->finishMain(capture, std::move(allResult), std::nullopt);
                return;
            }
            QueryFilters ofKind = *capture->filters;
            ofKind.kinds = ResultGroupKinds::kinds(*capture->kindFilter);
            // Starts after the first search has replied and takes the same text, vector and
            // ticket. Both replies travel on together, so counts and rows are published in one
            // step.
            self->m_engine.search(capture->searchText, vector, false, ofKind, searchLimit, false, capture->exact,
                                  capture->ticket, [self, capture, allResult](Engine::SearchResult kindResult) {
                                      if (!self || self->isStale(*capture)) return;
                                      self->finishMain(capture, allResult, std::move(kindResult));
                                  });
        });
}

void SearchModel::afterDeadline(const std::shared_ptr<RunCapture>& capture, bool hold, std::function<void()> then)
{
    // Example with a deadline of 10.12 s: at 10.05 s the callback waits 0.07 s, while at 10.13 s
    // the rest is negative and it runs at once, inside this call. Callers must be ready for both.
    const double wait = capture->deadline - m_clock.monotonic();
    if (!hold || wait <= holdTolerance) {
        then();
        return;
    }
    m_clock.after(wait, capture->task, std::move(then));
}

void SearchModel::finishMain(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult all,
                             std::optional<Engine::SearchResult> kind)
{
    QPointer<SearchModel> self(this);
    // A search without text, such as a picture or a filter alone, is not held, because there is no
    // typing to wait out.
    afterDeadline(capture, !capture->searchText.isEmpty(), [self, capture, all, kind] {
        // A newer search may have begun during the hold, so this check is needed even though the
        // engine's reply was checked already.
        if (!self || self->isStale(*capture)) return;
        // Set before anything is shown: a words reply that arrives after this point finds its own
        // generation here and leaves the final rows alone.
        self->finalGeneration = capture->generation;
        RunState& state = self->runState();
        if (state.loadingDelayTask) state.loadingDelayTask->cancel();
        state.loadingDelayTask.reset();
        self->setIsSearchLoading(false);
        const std::vector<SearchHit>* allHits = hitsOf(all);
        const std::vector<SearchHit>* shownHits = kind ? hitsOf(*kind) : allHits;
        // A failure of either search counts as a failure of the whole, since counts without rows,
        // or rows without counts, would not fit together.
        if (!allHits || !shownHits) {
            // What was shown stays (possibly the words preview).
            self->setSearchProblem(Engine::SearchFailure::queryFailed);
            self->setHasResults(true);
            return;
        }
        // An index without a match may simply not hold this folder's files, so the folder itself
        // is searched. Without text or without a folder there is nothing to scan for, and the
        // empty result is published.
        if (shownHits->empty() && capture->filters->pathPrefix && !capture->searchText.isEmpty()) {
            self->scanFolder(capture, *allHits);
            return;
        }
        self->publishMain(capture, *allHits, *shownHits);
    });
}

void SearchModel::scanFolder(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all)
{
    // Exclusions and shield settings are read here, on the model's thread. The worker gets copies
    // and does not touch the stores.
    const Engine::BrowsingExclusions exclusions = m_engine.browsingExclusions();
    QStringList excludedFolders = exclusions.folders;
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    if (shield.isActive() && shield.hideGhostFolders()) {
        QStringList cloaked = shield.cloakedFolderPaths().values();
        // A set has no fixed order; sorting makes the list the same from one scan to the next.
        cloaked.sort();
        excludedFolders += cloaked;
    }
    auto stop = std::make_shared<std::stop_source>();
    // Kept where cancelSearchTasks() finds it, so a newer search can stop this walk part of the
    // way through.
    runState().folderScan = stop;
    struct Scan {
        LocalFolderSearch::Output output;
        bool cancelled = false;
        bool failed = false;
    };
    // Can be dereferenced because finishMain() calls this function only when a folder prefix is
    // set.
    const QString folder = *capture->filters->pathPrefix;
    const QString text = capture->searchText;
    const QueryFilters filters = *capture->filters;
    const QSet<QString> extensions = exclusions.extensions;
    QPointer<SearchModel> self(this);
    // The walk runs on a worker; its answer comes back to the model's thread.
    (void)QtConcurrent::run([self, capture, all, stop, folder, text, filters, excludedFolders, extensions] {
        Scan scan;
        // Exceptions are turned into flags here. The future is thrown away, so an exception left
        // in it would never reach the model and the search would not finish.
        try {
            scan.output = LocalFolderSearch::search(folder, text, filters, excludedFolders, extensions,
                                                    folderScanEntries, folderScanMatches, folderScanSeconds,
                                                    stop->get_token());
        } catch (const SearchCancelled&) {
            scan.cancelled = true;
        } catch (const std::exception&) {
            scan.failed = true;
        }
        if (!self) return;
        // Queued to the model's thread, where the setters may be called. The model and the
        // generation are tested once more there, because either can change while the call waits.
        QMetaObject::invokeMethod(
            self.data(),
            [self, capture, all, scan]() mutable {
                if (!self || scan.cancelled || self->isStale(*capture)) return;
                std::vector<SearchHit> shown;
                if (scan.failed) {
                    // The problem is noted and publication still goes ahead, with no rows but with
                    // the counts from the index.
                    self->setSearchProblem(Engine::SearchFailure::queryFailed);
                } else {
                    self->setFolderSearchWasLimited(scan.output.wasLimited);
                    if (!scan.output.hits.isEmpty()) {
                        shown.assign(scan.output.hits.begin(), scan.output.hits.end());
                        QSet<QString> known;
                        // The scan's hits join the counts once per path. If the index knew
                        // /a/x.png and the scan finds x.png and y.png, only y.png is added, while
                        // both are shown as rows.
                        for (const SearchHit& hit : all) known.insert(hit.path);
                        for (const SearchHit& hit : scan.output.hits)
                            if (!known.contains(hit.path)) {
                                known.insert(hit.path);
                                all.push_back(hit);
                            }
                    }
                }
                self->publishMain(capture, std::move(all), std::move(shown));
            },
            Qt::QueuedConnection);
    });
}

void SearchModel::publishMain(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all,
                              std::vector<SearchHit> shown)
{
    if (isStale(*capture)) return;
    // Both lists are filtered before the counting, so hidden and excluded files appear neither
    // among the rows nor in the numbers.
    all = visibleHits(all, capture->negativeText);
    shown = visibleHits(shown, capture->negativeText);
    setCounts(countsOf(all));
    // The title of the result set: the text if there is any, else the name of the query picture's
    // file, else a general title.
    const QString query = !capture->searchText.isEmpty() ? capture->searchText
                          : m_queryImageURL               ? QFileInfo(*m_queryImageURL).fileName()
                                                          : visualQuery;
    setResults(applyingRecentRenames(ResultSet(shown, query, INT_MAX)));
    setShowWeaker(true);
    // Comes after the results are set, because it reads the rows now shown.
    applySelectionRule();
    setHasResults(true);
    // The log line gives the length of the query and not its words.
    QString line = QStringLiteral("window: [query: %1 chars]").arg(capture->searchText.size());
    if (capture->kindFilter) line += QStringLiteral(" in ") + groupTitle(*capture->kindFilter);
    line += QStringLiteral(": %1 results + %2 weaker").arg(m_results.ranked.size()).arg(m_results.weaker.size());
    writeSearchLog(line);
    writeFinalTimings(capture);
}

void SearchModel::startCodeStage(const std::shared_ptr<RunCapture>& capture)
{
    QPointer<SearchModel> self(this);
    // One continuation for both ways in: an exact search calls it directly without a vector, and
    // otherwise the engine calls it when the text has been embedded.
    auto search = [self, capture](std::optional<Vector> vector) {
        if (!self || self->isStale(*capture)) return;
        // A space at the end marks the last word as complete. Without one it is matched as a
        // beginning, so "pars" can still lead to "parse".
        const bool prefixLast = !capture->searchText.endsWith(QLatin1Char(' '));
        self->m_engine.search(capture->searchText, vector, prefixLast, *capture->filters, searchLimit, true,
                              capture->exact, capture->ticket, [self, capture](Engine::SearchResult result) {
                                  if (!self || self->isStale(*capture)) return;
                                  // The hold applies to every code search, as the code gate in
                                  // run() has already turned away empty text. publishCode() makes
                                  // its own check afterwards, because the wait can outlast the
                                  // search.
                                  self->afterDeadline(capture, true, [self, capture, result] {
                                      if (self) self->publishCode(capture, result);
                                  });
                              });
    };
    if (capture->exact)
        search(std::nullopt);
    else
        m_engine.embedQuery(capture->searchText, true, false, capture->ticket, search);
}

void SearchModel::publishCode(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult result)
{
    if (isStale(*capture)) return;
    // Marks the generation as finished, as finishMain() does for the other searches.
    finalGeneration = capture->generation;
    RunState& state = runState();
    if (state.loadingDelayTask) state.loadingDelayTask->cancel();
    state.loadingDelayTask.reset();
    setIsSearchLoading(false);
    const std::vector<SearchHit>* found = hitsOf(result);
    // On a failure the earlier rows stay in place and the problem is set beside them.
    if (!found) {
        setSearchProblem(Engine::SearchFailure::queryFailed);
        setHasResults(true);
        return;
    }
    const std::vector<SearchHit> hits = visibleHits(*found, capture->negativeText);
    // Replaces the whole table of counts with the code group alone, so no numbers from an earlier
    // search remain for other kinds.
    setCounts(GroupCounts{{ResultGroupKind::code, int(hits.size())}});
    setResults(applyingRecentRenames(ResultSet(hits, capture->searchText, INT_MAX)));
    setShowWeaker(true);
    applySelectionRule();
    setHasResults(true);
    writeSearchLog(QStringLiteral("window: code [query: %1 chars]: %2 results + %3 weaker")
                       .arg(capture->searchText.size())
                       .arg(m_results.ranked.size())
                       .arg(m_results.weaker.size()));
    writeFinalTimings(capture);
}

void SearchModel::writeFinalTimings(const std::shared_ptr<RunCapture>& capture)
{
    writeTiming(*capture, QStringLiteral("final rows"));
    // Runs once the rows just set are painted: the paint events they posted
    // come first.
    QPointer<SearchModel> self(this);
    // The task is a new one that nobody else holds, so the line is written even if another search
    // has started in the meantime.
    m_clock.after(0, std::make_shared<PanelTask>(), [self, capture] {
        if (self) self->writeTiming(*capture, QStringLiteral("final rows drawn"));
    });
}

void SearchModel::writeTiming(const RunCapture& capture, const QString& what) const
{
    // Seconds become whole milliseconds: 0.1234 s since the start gives 123. As in the search log,
    // the query appears as a length only.
    const QString line = QStringLiteral("window: [query: %1 chars]: %2 %3 ms after the last keystroke")
                             .arg(capture.searchText.size())
                             .arg(what)
                             .arg(std::lround((m_clock.monotonic() - capture.typedAt) * 1000));
    if (timingLog)
        timingLog(line);
    else
        AppLog::shared().write(line);
}

void SearchModel::writeSearchLog(const QString& line) const
{
    if (searchLog)
        searchLog(line);
    else
        AppLog::shared().write(line);
}

bool SearchModel::hitsMatch(const std::vector<SearchHit>& a, const std::vector<SearchHit>& b)
{
    // Two lists match when they have the same length and agree position by position, so the same
    // hits in another order do not match. Other fields of a hit are not compared.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A time that is not a number equals nothing, itself included.
        if (a[i].path != b[i].path || !(a[i].modified == b[i].modified) || a[i].size != b[i].size ||
            a[i].segmentID != b[i].segmentID)
            return false;
    }
    return true;
}

// Starts a likeness search without going through run(), so it does that function's preparations
// itself: it cancels the old tasks, raises the generation, and sets filters, pills and a fresh
// capture.
void SearchModel::findSimilar(const ResultRow& row, std::optional<QSet<FileKind>> kinds, bool announce)
{
    setSimilarityKinds(kinds);
    if (m_navSection.isWorkflow()) {
        // Leaving a workflow page resets the search context, the origin
        // included; it is noted once the library is open, so that ending
        // the search can return to the page.
        const StudioNavSection origin = m_navSection;
        // Emptied before the library opens, so that the workflow page's rows are not left over it.
        setWorkflowRows(std::nullopt);
        browse(StudioNavSection::library(), true);
        setSimilarityOriginSection(origin);
    } else {
        // A search started outside a workflow page has no page to go back to, so an origin left
        // from an earlier one must not remain.
        setSimilarityOriginSection(std::nullopt);
    }
    setFolderSearchWasLimited(false);
    RunState& state = runState();
    cancelSearchTasks();
    if (state.task) state.task->cancel();
    setIsSearchLoading(false);
    ++generation;
    ++imageGeneration;
    // A picture query still being prepared would make a later run() stop early, so it is set
    // aside.
    if (m_imageQueryState != ImageQueryState::idle) setImageQueryState(ImageQueryState::idle);
    setIsSimilaritySearch(true);
    setSimilaritySourceRow(row);
    setIsSimilarityLoading(true);
    setColumnNavigationRows(std::nullopt);

    setQueryImageURL(row.url);
    // A cached thumbnail is used at once. If there is none, the search goes on without a picture,
    // and one may be filled in later from the worker.
    const QImage cached = Thumbnails::shared().cached(row.url, 64, 2);
    setQueryImageThumbnail(cached.isNull() ? std::nullopt : std::optional<QImage>(cached));
    if (cached.isNull() && row.segment == SegmentKind::name) {
        // The file itself, read scaled on a worker; a later query drops it.
        const std::int64_t picture = imageGeneration;
        const QString path = row.url;
        QPointer<SearchModel> self(this);
        (void)QtConcurrent::run([self, picture, path] {
            const QImage image = FittedPicture::read(path, 128);
            if (image.isNull() || !self) return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, picture, image] {
                    // The picture is accepted only if no later picture query has begun and the
                    // likeness search is still on; otherwise an old picture could appear beside a
                    // new query.
                    if (self && self->imageGeneration == picture && self->m_isSimilaritySearch)
                        self->setQueryImageThumbnail(image);
                },
                Qt::QueuedConnection);
        });
    }

    const bool code = row.kind == FileKind::code;
    // Kinds given by the caller win. Without them, a code row looks for code alone, and any other
    // row leaves the kinds open.
    const std::optional<QSet<FileKind>> effective = kinds ? kinds
                                                    : code ? std::optional<QSet<FileKind>>(QSet<FileKind>{FileKind::code})
                                                           : std::nullopt;
    // Starts from the filters in force, so a date or size still applies. The folder is replaced by
    // the present scope, and the kinds are replaced only if some were decided above.
    QueryFilters filters = m_activeFilters;
    filters.pathPrefix = effectiveSearchFolder();
    if (effective) filters.kinds = effective;
    const std::optional<QueryPill> pill = kindPill(effective);
    setActivePills(pill ? QList<QueryPill>{*pill} : QList<QueryPill>());
    setActiveFilters(filters);
    setHasResults(false);

    // The deadline and start time stay at zero, since this kind of search has neither a hold nor
    // timing lines.
    auto capture = std::make_shared<RunCapture>();
    capture->generation = generation;
    capture->task = state.task = std::make_shared<PanelTask>();
    capture->ticket = state.tickets.advance();
    capture->parsedKinds = effective;
    capture->filters = std::make_shared<const QueryFilters>(filters);
    startSimilarityTask(capture, row, announce);
}

void SearchModel::startSimilarityTask(const std::shared_ptr<RunCapture>& capture, ResultRow row, bool announce)
{
    QPointer<SearchModel> self(this);
    const bool code = row.kind == FileKind::code;
    // Called with the row's stored vector, with one freshly made from the picture, or with none.
    // In the last case the request still names the row's segment and path and allows embedding on
    // demand.
    auto search = [self, capture, row, code, announce](std::optional<Vector> vector) {
        if (!self) return;
        if (self->isStale(*capture)) {
            // The loading state is lowered even for a stale search, as nothing else on this path
            // would do it.
            self->setIsSimilarityLoading(false);
            return;
        }
        // Kept as the query vector, so a later run() can go on searching with it.
        self->setQueryImageVector(vector);
        SimilarSearchRequest request;
        request.segmentID = row.segmentID;
        request.path = row.url;
        request.kinds = capture->parsedKinds;
        request.isCode = code;
        request.limit = similarLimit;
        request.zGate = similarZGate;
        request.allowOnDemandEmbed = true;
        // True for exactly the set holding video. Video together with another kind gets the
        // ordinary wording, as does a search without kinds.
        const bool bRoll = capture->parsedKinds == QSet<FileKind>{FileKind::video};
        const QString prefix = bRoll ? QStringLiteral("B-Roll matching ")
                               : code ? QStringLiteral("Similar code to ")
                                      : QStringLiteral("Similar to ");
        request.matchText = StringTable::localized(prefix) + row.name;
        self->m_engine.findSimilar(
            request, *capture->filters, capture->ticket,
            [self, capture, request, code, bRoll, announce](std::vector<SearchHit> hits) {
                if (!self) return;
                if (self->isStale(*capture)) {
                    self->setIsSimilarityLoading(false);
                    return;
                }
                const std::vector<SearchHit> visible = visibleHits(hits, std::nullopt);
                self->setResults(self->applyingRecentRenames(ResultSet(visible, request.matchText, INT_MAX)));
                self->setShowWeaker(true);
                // Focus and multi-selection both follow the new rows, so an
                // earlier multi-selection cannot survive into them.
                self->applySelectionRule();
                self->setHasResults(true);
                self->setIsSimilarityLoading(false);
                self->setCounts(countsOf(visible));
                // The results are in place by now; callers that did not ask for an announcement
                // get no toast. The number in the toast is that of the visible hits, so hidden
                // files are not counted.
                if (!announce) return;
                const QString tail = bRoll  ? QStringLiteral(" matching B-Roll scenes")
                                     : code ? QStringLiteral(" similar code files")
                                            : QStringLiteral(" similar items");
                ToastManager::shared().show(StringTable::localized(QStringLiteral("Found ")) +
                                                QLocale().toString(qlonglong(visible.size())) +
                                                StringTable::localized(tail),
                                            QStringLiteral("checkmark.circle.fill"));
            });
    };
    // The stored vector is asked for first. Only a picture or screenshot without one is embedded
    // from its file, and only while the search is still wanted; everything else goes straight on
    // to the search.
    m_engine.vectorForSegment(row.segmentID, row.url, code,
                              [self, capture, row, search](std::optional<Vector> vector) {
                                  if (!self) return;
                                  const bool picture = row.kind == FileKind::screenshot || row.kind == FileKind::image;
                                  if (!vector && picture && !self->isStale(*capture)) {
                                      self->m_engine.embedImage(row.url, capture->ticket, search);
                                      return;
                                  }
                                  search(std::move(vector));
                              });
}

void SearchModel::clearSimilarity()
{
    cancelSearchTasks();
    if (m_runState && m_runState->task) m_runState->task->cancel();
    setIsSearchLoading(false);
    setIsSimilaritySearch(false);
    setIsSimilarityLoading(false);
    setHasResults(false);
    setSimilaritySourceRow(std::nullopt);
    setResults(ResultSet::empty());
    // Copied before the field is reset, since the target of browse() below depends on it. Without
    // an origin the library is opened.
    const std::optional<StudioNavSection> origin = m_similarityOriginSection;
    setSimilarityOriginSection(std::nullopt);
    browse(origin.value_or(StudioNavSection::library()), true);
}

// Finds out what a pill stands for and undoes that choice. The tests run from top to bottom and
// the first match wins, so their order matters where a pill could fit more than one.
void SearchModel::removePill(const QueryPill& pill)
{
    using Case = QueryPill::Kind::Case;
    // Changes the section with the flag raised, so callers must start the refresh themselves; each
    // of them calls run() next.
    auto toLibrary = [this] {
        syncingNavigation = true;
        setNavSection(StudioNavSection::library());
        syncingNavigation = false;
    };
    // A pill with a phrase came from the text, so removing it means taking that phrase out of the
    // text.
    if (!pill.matchedPhrase.isEmpty()) {
        const QString before = m_query;
        setQuery(QueryParser::removeToken(pill.matchedPhrase, m_query));
        // A changed text has already started its search.
        if (m_query == before) run();
        return;
    }
    // A tag pill without a phrase comes from the tag section. The section is the filter, so
    // leaving it is what removes the pill.
    if (pill.kind.kind == Case::tag) {
        toLibrary();
        run();
        return;
    }
    if (pill.kind.kind == Case::location) {
        clearFolderScope();
        return;
    }
    // Compares the last part of the folder's path with the title, ignoring case: the scope
    // /a/Projects matches a pill called "projects".
    if (const std::optional<QString> folder = effectiveSearchFolder();
        folder && QFileInfo(*folder).fileName().compare(pill.title, Qt::CaseInsensitive) == 0) {
        clearFolderScope();
        return;
    }
    if (pill.title == SearchDateFilters::rawValue(m_activeDate)) {
        setActiveDate(SearchDateFilter::anytime);
        // The setter refreshes by hasActiveQuery(), which does not look at size or source. run()
        // does, so with no text and a size still chosen it goes back to a search and not to the
        // feed. The size and source cases need it for the same reason.
        run();
        return;
    }
    if (pill.title == SearchSizeFilters::rawValue(m_activeSize)) {
        setActiveSize(SearchSizeFilter::any);
        run();
        return;
    }
    if (m_activeKind && pill.title == groupTitle(*m_activeKind)) {
        // The flag keeps both kind setters and the section change from refreshing one by one; the
        // single run() afterwards covers all three.
        syncingNavigation = true;
        setActiveKind(std::nullopt);
        setFilter(std::nullopt);
        if (m_navSection.kind() == StudioNavSection::Kind::library) setNavSection(StudioNavSection::library());
        syncingNavigation = false;
        run();
        return;
    }
    if (pill.kind.kind == Case::color) {
        setActiveColor(std::nullopt);
        run();
        return;
    }
    if (pill.kind.kind == Case::provenance) {
        setActiveSource(std::nullopt);
        run();
        return;
    }
    // A pill that reaches this point within the timeline is taken for the section's own time
    // window, and that window ends by leaving the section.
    if (m_navSection.kind() == StudioNavSection::Kind::timeline) {
        toLibrary();
        run();
        return;
    }
    // A pill that matches none of the cases changes no choice; the run builds the pills again from
    // the present state.
    run();
}
