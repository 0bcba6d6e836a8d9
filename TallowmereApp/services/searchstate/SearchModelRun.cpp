// The browsing window model's search: its run state, the search start and
// its stages.
//
// A search runs as stages on the main thread, each continuing from an engine
// reply or a clock callback: the words preview, the main stage (query
// vector, the all-kinds search, the kind search, the hold until 0.12 s after
// the start, the in-folder scan when the index finds nothing in a scoped
// folder, the publication) or, for a code query, the code stage. After every
// reply a stage checks that its task was not cancelled and that no newer
// search started; otherwise it ends without touching the model.
#include "searchstate/SearchModel.h"
#include "searchstate/SearchModelRunParts.h"

using namespace SearchRunParts;

// Creates the state on first use. Methods that merely look, such as awaitsFinalRows, test
// m_runState themselves so that asking does not create it.
SearchModel::RunState& SearchModel::runState()
{
    if (!m_runState) m_runState = std::make_shared<RunState>();
    return *m_runState;
}

// Both tests are needed. The generation catches a newer run, while the task catches a search that
// was dropped with none following, since clearSearchContext cancels without raising the
// generation.
bool SearchModel::isStale(const RunCapture& capture) const
{
    return capture.task->isCancelled() || generation != capture.generation;
}

// True from the moment run creates the main or code task until publishFinalRows lets go of it, or
// until it is cancelled.
bool SearchModel::awaitsFinalRows() const
{
    return m_runState && m_runState->task && !m_runState->task->isCancelled();
}

// The one way out for final rows, whether from the main stage or the code stage. It calls apply
// before it returns, so callers may capture their locals by reference.
void SearchModel::publishFinalRows(const std::shared_ptr<RunCapture>& capture, const std::function<void()>& apply)
{
    RunState& state = runState();
    // The task is let go of by the first answer; a later one of the same
    // search would only write its lines again.
    if (!state.task || state.task != capture->task) return;
    // Let go of before apply runs, so that awaitsFinalRows already answers false to anything
    // reacting to the new rows.
    state.task.reset();
    apply();
    writeTiming(*capture, QStringLiteral("final rows"));
    // Runs once the rows just set are painted: the paint events they posted
    // come first.
    QPointer<SearchModel> self(this);
    // Given a task of its own, so that cancelling the search does not cancel this line. The
    // guarded pointer covers a model destroyed before the callback runs.
    m_clock.after(0, std::make_shared<PanelTask>(), [self, capture] {
        if (self) self->writeTiming(*capture, QStringLiteral("final rows drawn"));
    });
}

void SearchModel::applyRefreshRule()
{
    if (hasActiveQuery())
        runShownSearch();
    else
        loadRecent(false, false);
}

void SearchModel::runShownSearch()
{
    if (m_isSimilaritySearch && m_similaritySourceRow) {
        // Ending the search again still returns to the page it was started
        // from.
        const std::optional<StudioNavSection> origin = m_similarityOriginSection;
        // The origin is copied before this call and set again after it, so whatever findSimilar
        // leaves there does not replace it.
        findSimilar(*m_similaritySourceRow, m_similarityKinds, false);
        setSimilarityOriginSection(origin);
        return;
    }
    run();
}

// Cancels the tasks but does not reset the main one: awaitsFinalRows turns false through its
// cancelled state, and run puts a new task in its place.
void SearchModel::cancelSearchTasks()
{
    if (!m_runState) return;
    RunState& state = *m_runState;
    for (auto* task : {&state.wordsTask, &state.task, &state.loadingDelayTask})
        if (*task) (*task)->cancel();
    state.wordsTask.reset();
    state.loadingDelayTask.reset();
    // The worker holds its own reference to the stop source, so dropping this one leaves the token
    // valid while the walk winds down.
    if (state.folderScan) state.folderScan->request_stop();
    state.folderScan.reset();
}

// A colour counts as a query by itself. A date, size, source or kind does not, so with one of
// those alone the refresh rule loads the feed.
bool SearchModel::hasActiveQuery() const
{
    return !m_query.trimmed().isEmpty() || m_queryImageVector || m_queryImageThumbnail || m_isSimilaritySearch ||
           m_imageQueryState != ImageQueryState::idle || m_activeColor;
}

// Either the filter or the form of the text can make a search a code search. A kind chosen as
// m_activeKind is not looked at here.
bool SearchModel::isCode() const
{
    return m_filter == ResultGroupKind::code || CodeQuery::text(m_query).has_value();
}

bool SearchModel::isSearching() const
{
    if (!m_query.trimmed().isEmpty() || m_queryImageThumbnail || m_hasResults) return true;
    // A chosen folder means searching only if it differs from the folder being browsed; choosing
    // the folder already on screen changes nothing.
    return m_activeFolder && m_activeFolder != currentBrowsingFolder();
}

// A workflow page is never a results page and the plain library is one only with a query. All
// other sections count as results even without a query.
bool SearchModel::isResultsContext() const
{
    if (m_navSection.isWorkflow()) return false;
    if (m_navSection == StudioNavSection::library()) return hasActiveQuery();
    return true;
}

// Counts choices that narrow the page beyond what the page itself already means. In the library
// section for images, with the image filter on and a date chosen, the count is 1: the date counts,
// the kind does not.
int SearchModel::activeFilterCount() const
{
    const StudioNavSection::Kind section = m_navSection.kind();
    int count = 0;
    // In a folder or applications section the folder is the page itself, so it is left out.
    if (effectiveSearchFolder() && section != StudioNavSection::Kind::folder &&
        section != StudioNavSection::Kind::applications)
        ++count;
    if (m_activeDate != SearchDateFilter::anytime) ++count;
    if (m_activeSize != SearchSizeFilter::any) ++count;
    if (m_activeSource) ++count;
    if (m_activeColor) ++count;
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

// The cleared flag beats both sources. It lets a search started in a folder section reach beyond
// that folder while the section stays open.
std::optional<QString> SearchModel::effectiveSearchFolder() const
{
    if (m_folderScopeCleared) return std::nullopt;
    if (m_activeFolder) return m_activeFolder;
    return currentBrowsingFolder();
}

// Lifts the folder limit without leaving the section. The filters and pills are corrected here as
// well, because no search may follow to rebuild them.
void SearchModel::clearFolderScope()
{
    // Setting m_activeFolder to none would not be enough: in a folder section
    // effectiveSearchFolder would fall back to the browsed folder.
    setFolderScopeCleared(true);
    setActiveFolder(std::nullopt);
    QueryFilters filters = m_activeFilters;
    filters.pathPrefix.reset();
    setActiveFilters(filters);
    QList<QueryPill> pills = m_activePills;
    removePills(pills, QueryPill::Kind::Case::location);
    setActivePills(pills);
    // With no query and no results on screen there is nothing to ask again.
    if (hasActiveQuery() || m_hasResults) runShownSearch();
}

// Returns the model to a state without any search: tasks, picture, similarity, results, selection
// and filter choices all go. It starts neither a new search nor a feed load; that is left to the
// caller.
void SearchModel::clearSearchContext()
{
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
    // The former value is put back at the end, since the caller may be in the middle of a guarded
    // change of its own. While the flag is up, clearing the filters and the text does not start a
    // search for each of them.
    const bool wasSyncing = syncingNavigation;
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveFolder(std::nullopt);
    setActiveDate(SearchDateFilter::anytime);
    setActiveSize(SearchSizeFilter::any);
    setActiveSource(std::nullopt);
    setActiveColor(std::nullopt);
    if (!m_query.isEmpty()) setQuery(QString());
    syncingNavigation = wasSyncing;
}

// Starts a new search from the model's present fields and makes every earlier one stale. Depending
// on those fields it ends early, loads the feed, or starts the code stage or the words and main
// stages. Replies come later and are matched through the generation and the task stored in their
// capture.
void SearchModel::run()
{
    cancelIndexRefresh();
    setFolderSearchWasLimited(false);
    setColumnNavigationRows(std::nullopt);
    // Raised before anything new is started, so a reply still on its way from the previous search
    // fails isStale.
    ++generation;
    RunState& state = runState();
    cancelSearchTasks();
    if (state.task) state.task->cancel();

    // The trimmed text goes into the key below, so a blank typed at the end still counts as the
    // same search and keeps the chosen row.
    const QString text = m_query.trimmed();
    const bool code = isCode();
    // Every re-run of the same search (the index, a tag or a file changed
    // under it) keeps a row the user chose while it is still among the
    // results; another search starts at its first result.
    const RunState::Key key{text, code, m_navSection.pageID(), m_activeKind ? m_activeKind : m_filter,
                            effectiveSearchFolder(), m_activeDate, m_activeSize, m_activeSource, m_activeColor,
                            m_queryImageURL, m_queryImageVector, m_isSimilaritySearch};
    // The exchange stores the new key and returns the old one in a single step, so the key is up
    // to date whichever of the early returns below is taken.
    if (std::exchange(state.lastKey, key) != key) setNavigated(false);
    const ParsedQuery parsed = QueryParser::parse(text, m_clock.wallTime(), Calendar::current());
    const QString searchText = QueryVectorComposer::searchText(text, parsed);
    setCodePhase(std::nullopt);
    setSearchProblem(std::nullopt);

    // A picture query being prepared (or failed) owns the results.
    if (m_imageQueryState != ImageQueryState::idle) {
        setIsSearchLoading(false);
        return;
    }

    // With no text, a search needs something else to narrow by. In a section browsing /A the
    // folder equals the browsed one, so scoped is false and the feed is shown; choosing a size
    // there makes otherChoice true and a search runs.
    const std::optional<QString> folder = effectiveSearchFolder();
    if (text.isEmpty()) {
        // The folder a folder section browses is the section itself, not a
        // choice: clearing the text there shows the folder again.
        const bool scoped = folder && !(currentBrowsingFolder() == folder);
        const bool otherChoice = scoped || m_activeSource || m_activeDate != SearchDateFilter::anytime ||
                                 m_activeSize != SearchSizeFilter::any || m_activeColor;
        const bool anyChoice = otherChoice || m_activeKind;
        // A kind alone shows that kind's feed.
        if (!m_queryImageVector && (!anyChoice || (!code && !otherChoice))) {
            // Every trace of the last search goes before the feed loads. If m_hasResults stayed
            // true, currentSections would still take the search branch and show an empty result
            // list in place of the feed.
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
        // A code search takes neither filters nor pills from the parsed text, only the code kind.
        // The filter-bar choices are added afterwards, as for any other search.
        filters.kinds = QSet<FileKind>{FileKind::code};
    } else {
        filters = parsed.filters;
        pills = parsed.pills;
    }
    // Must follow the parsed values, because the bar's choices overwrite them. The pills and
    // filters are published before any reply, so the bar shows at once what is being searched.
    addFilterChoices(filters, pills);
    setActivePills(pills);
    setActiveFilters(filters);

    // Code gate: no code folders, or nothing to look for yet.
    if (code) {
        const bool noFolders = m_engine.codeRoots().isEmpty();
        if (noFolders || searchText.isEmpty()) {
            setResults(ResultSet::empty());
            setCounts({});
            setSelection(std::nullopt);
            setSelectedIDs({});
            setIsSearchLoading(false);
            setHasResults(false);
            // Missing code folders are reported ahead of missing text, since typing more would not
            // help there.
            setCodePhase(noFolders ? SearchPhase::codeOff : SearchPhase::codeHint);
            return;
        }
    }

    const std::int64_t started = generation;
    setIsSearchLoading(false);
    if (!m_hasResults) {
        // The loading indicator, only over a feed and only when no result
        // arrived within the delay.
        auto delay = std::make_shared<PanelTask>();
        // Kept in the run state so that the first rows to arrive, or the next search, can cancel
        // it.
        state.loadingDelayTask = delay;
        QPointer<SearchModel> self(this);
        m_clock.after(loadingDelaySeconds, delay, [self, delay, started] {
            // The callback may fire after the model is gone, after rows arrived or after another
            // search began; in each case the indicator stays off.
            if (!self || delay->isCancelled() || self->generation != started) return;
            if (!self->m_hasResults) self->setIsSearchLoading(true);
        });
    }

    // An exact query is matched by words alone and needs no vector, so there is nothing to
    // prepare. For other text the embedding is asked for now, ahead of the stage that will need
    // it.
    if (!parsed.isExactOnly) {
        if (!searchText.isEmpty()) {
            m_engine.prewarm();
            m_engine.embedAhead(searchText, code);
        } else if (parsed.negativeText && !parsed.negativeText->isEmpty()) {
            m_engine.prewarm();
        }
    }

    // A fixed record of what was asked. The stages read this instead of the model's fields, which
    // may have changed by the time a reply arrives. Each stage gets a copy that differs only in
    // its task, so the preview and the main stage can be cancelled separately.
    auto base = std::make_shared<RunCapture>();
    base->generation = started;
    base->ticket = state.tickets.advance();
    base->searchText = searchText;
    base->exact = parsed.isExactOnly;
    base->negativeText = parsed.negativeText;
    base->parsedKinds = parsed.filters.kinds;
    base->kindFilter = m_filter;
    base->typedAt = m_clock.monotonic();
    // The hold counts from the start of the search, not from a reply. With a hold of 0.12 s, a
    // search started at 10.00 may show its final rows from 10.12 on.
    base->deadline = base->typedAt + finalHoldSeconds;
    base->filters = std::make_shared<const QueryFilters>(filters);

    if (code) {
        auto stage = std::make_shared<RunCapture>(*base);
        stage->task = state.task = std::make_shared<PanelTask>();
        startCodeStage(stage);
        return;
    }
    // The preview knows words only, so it is left out when a picture vector or a similarity search
    // determines the results, and when there is no text.
    if (!searchText.isEmpty() && !m_queryImageVector && !m_isSimilaritySearch) {
        auto words = std::make_shared<RunCapture>(*base);
        words->task = state.wordsTask = std::make_shared<PanelTask>();
        startWordsStage(words);
    }
    auto main = std::make_shared<RunCapture>(*base);
    main->task = state.task = std::make_shared<PanelTask>();
    startMainStage(main);
}

// Lays the filter bar and the section over what the text asked for. Where both name a folder,
// kind, tag, source or colour, the text's pill is removed so that the window does not show a limit
// that no longer holds.
void SearchModel::addFilterChoices(QueryFilters& filters, QList<QueryPill>& pills) const
{
    const std::optional<ResultGroupKind> kind = m_activeKind ? m_activeKind : m_filter;
    // The folder and the kind lose their typed pills but get no new ones here; the other choices
    // add a pill of their own.
    if (const std::optional<QString> folder = effectiveSearchFolder()) {
        filters.pathPrefix = *folder;
        removePills(pills, QueryPill::Kind::Case::location);
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(m_clock.wallTime() * 1000));
    // A date chosen in the bar wins over the timeline section's window, which is considered only
    // when the bar gives no start time.
    if (const std::optional<double> since = SearchDateFilters::sinceTimestamp(m_activeDate, now)) {
        filters.minModified = *since;
        const QString title = SearchDateFilters::rawValue(m_activeDate);
        removeTitled(pills, title);
        pills.append(addedPill(title, QStringLiteral("calendar"), QueryPill::Kind::temporal()));
    } else if (const std::optional<StudioTimelineFilter> window = m_navSection.timelineWindow()) {
        // A window without a start date leaves the lower limit from the text in force, though its
        // pill is still added.
        if (const std::optional<QDateTime> start = StudioTimelineFilters::sinceDate(*window, now))
            filters.minModified = double(start->toSecsSinceEpoch());
        const QString title = StudioTimelineFilters::rawValue(*window);
        removeTitled(pills, title);
        pills.append(addedPill(title, StudioTimelineFilters::symbol(*window), QueryPill::Kind::temporal()));
    }
    if (m_activeSize != SearchSizeFilter::any) {
        // Both limits are assigned together, so a size typed in the text cannot survive as one
        // half of the range.
        filters.minSize = SearchSizeFilters::minimumBytes(m_activeSize);
        filters.maxSize = SearchSizeFilters::maximumBytes(m_activeSize);
        pills.append(addedPill(SearchSizeFilters::rawValue(m_activeSize),
                               QStringLiteral("arrow.up.left.and.arrow.down.right"), QueryPill::Kind::fileSize()));
    }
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
        // Compared in lower case, and the pill shows the same form. An empty source counts as no
        // choice.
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
}

// Decides what is selected once new rows are in place. It reads rows(), so it has to run after
// setResults; called earlier, it would choose from the previous results.
void SearchModel::applySelectionRule()
{
    const std::vector<ResultRow> shown = rows();
    // The old focus is kept only if the user chose it in this same search and the row is still
    // listed. run lowers m_navigated when the search key changes, so a new search starts at its
    // first row.
    const bool kept = m_navigated && m_selection &&
                      std::any_of(shown.begin(), shown.end(), [this](const ResultRow& row) { return row.id == *m_selection; });
    if (!kept) {
        focusByItself(shown.empty() ? std::nullopt : std::optional<QString>(shown.front().id));
        return;
    }
    // The same search asked again (after a paste, a rename, an index
    // change): every chosen row that is still there stays chosen.
    QSet<QString> still;
    for (const ResultRow& row : shown)
        if (m_selectedIDs.contains(row.id)) still.insert(row.id);
    // The focused row joins the set even if it was not in it, so the focus cannot lie outside the
    // selection.
    still.insert(*m_selection);
    setSelectedIDs(still);
}

// A quick preview from the words, shown while the main stage still works. It sets rows, counts and
// selection but does not end the search: the main task stays and awaitsFinalRows remains true.
void SearchModel::startWordsStage(const std::shared_ptr<RunCapture>& capture)
{
    QPointer<SearchModel> self(this);
    m_engine.search(capture->searchText, std::nullopt, true, *capture->filters, wordsLimit, false, capture->exact,
                    capture->ticket, [self, capture](Engine::SearchResult result) {
                        if (!self || self->isStale(*capture)) return;
                        // The final rows of this search are already out.
                        if (self->finalGeneration == capture->generation) return;
                        const std::vector<SearchHit>* found = hitsOf(result);
                        // A failed or empty preview leaves the window as it is. Only the main
                        // stage may say that nothing was found, because its vector search can
                        // still find rows.
                        if (!found || found->empty()) return;
                        const std::vector<SearchHit> hits = visibleHits(*found, capture->negativeText);
                        if (hits.empty()) return;
                        // Until the main stage counts every kind, the kind chips count these
                        // rows, which hold every kind while no kind filter narrows them.
                        if (!self->filter()) self->setCounts(countsOf(hits));
                        self->setResults(self->applyingRecentRenames(ResultSet(hits, capture->searchText, INT_MAX)));
                        self->writeTiming(*capture, QStringLiteral("word rows"));
                        RunState& state = self->runState();
                        // Rows are on screen now, so the pending loading indicator is called off
                        // before it can cover them.
                        if (state.loadingDelayTask) state.loadingDelayTask->cancel();
                        state.loadingDelayTask.reset();
                        self->setIsSearchLoading(false);
                        self->setHasResults(true);
                        self->applySelectionRule();
                    });
}

// Builds the query vector from the text, the excluded text and the picture, then hands over to
// searchMain. The vector is optional, so without one the search still goes ahead on the words.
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
    // The first callback lets the composer ask whether this search still matters, so it can stop
    // between steps once a newer one has started.
    QueryVectorComposer::compose(
        m_engine, request, [self, capture] { return self && !self->isStale(*capture); },
        [self, capture](std::optional<Vector> vector) { self->searchMain(capture, std::move(vector)); });
}

// Asks once across kinds for the counts and, if a kind filter is set, a second time for the rows
// to show. The second search starts only after the first answer, and both use the same ticket and
// vector.
void SearchModel::searchMain(const std::shared_ptr<RunCapture>& capture, std::optional<Vector> vector)
{
    if (isStale(*capture)) return;
    // The all-kinds search feeds the counts: every kind the text allows.
    QueryFilters all = *capture->filters;
    // The chips count every kind, so the bar's kind is replaced by the kinds the text itself
    // names. Otherwise choosing images would bring the count of every other chip to zero.
    all.kinds = capture->parsedKinds;
    QPointer<SearchModel> self(this);
    m_engine.search(
        capture->searchText, vector, false, all, searchLimit, false, capture->exact, capture->ticket,
        [self, capture, vector](Engine::SearchResult allResult) {
            if (!self || self->isStale(*capture)) return;
            if (!capture->kindFilter) {
                // Without a kind filter the one answer serves as both the counts and the rows.
                self->finishMain(capture, std::move(allResult), std::nullopt);
                return;
            }
            QueryFilters ofKind = *capture->filters;
            ofKind.kinds = ResultGroupKinds::kinds(*capture->kindFilter);
            self->m_engine.search(capture->searchText, vector, false, ofKind, searchLimit, false, capture->exact,
                                  capture->ticket, [self, capture, allResult](Engine::SearchResult kindResult) {
                                      if (!self || self->isStale(*capture)) return;
                                      self->finishMain(capture, allResult, std::move(kindResult));
                                  });
        });
}

void SearchModel::afterDeadline(const std::shared_ptr<RunCapture>& capture, bool hold, std::function<void()> then)
{
    const double wait = capture->deadline - m_clock.monotonic();
    if (!hold || wait <= holdTolerance) {
        then();
        return;
    }
    m_clock.after(wait, capture->task, std::move(then));
}

// Chooses between reporting a failure, scanning the folder and publishing. Only a search with text
// is held until the deadline; one with just a picture or filters continues at once.
void SearchModel::finishMain(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult all,
                             std::optional<Engine::SearchResult> kind)
{
    QPointer<SearchModel> self(this);
    // The answers are captured by value because this body may run from the clock, after the
    // function has returned.
    afterDeadline(capture, !capture->searchText.isEmpty(), [self, capture, all, kind] {
        if (!self || self->isStale(*capture)) return;
        // Set before the outcome is known, so a late words preview is dropped even while a folder
        // scan is still running.
        self->finalGeneration = capture->generation;
        RunState& state = self->runState();
        if (state.loadingDelayTask) state.loadingDelayTask->cancel();
        state.loadingDelayTask.reset();
        self->setIsSearchLoading(false);
        const std::vector<SearchHit>* allHits = hitsOf(all);
        // Points at the second answer if there was one, otherwise at the first. A failure of
        // either counts as a failure of the search, since counts and rows are shown together.
        const std::vector<SearchHit>* shownHits = kind ? hitsOf(*kind) : allHits;
        if (!allHits || !shownHits) {
            // What was shown stays (possibly the words preview).
            self->publishFinalRows(capture, [self] {
                self->setSearchProblem(Engine::SearchFailure::queryFailed);
                // Marks the search as answered, so the window stays on the search with its problem
                // and does not return to the feed.
                self->setHasResults(true);
            });
            return;
        }
        // An empty answer in a scoped folder may only mean that the index does not hold it, so the
        // disk is searched. The task is not let go of yet; publishMain does that when the scan
        // returns.
        if (shownHits->empty() && capture->filters->pathPrefix && !capture->searchText.isEmpty()) {
            self->scanFolder(capture, *allHits);
            return;
        }
        self->publishMain(capture, *allHits, *shownHits);
    });
}

// Everything the worker needs is copied here on the model's thread, so the walk itself reads no
// model fields. Its answer is queued back to that thread, where publishMain takes over as if the
// index had replied.
void SearchModel::scanFolder(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all)
{
    const Engine::BrowsingExclusions exclusions = m_engine.browsingExclusions();
    QStringList excludedFolders = exclusions.folders;
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    if (shield.isActive() && shield.hideGhostFolders()) {
        QStringList cloaked = shield.cloakedFolderPaths().values();
        // The paths come from a set, which has no fixed order; sorting hands the scan the same
        // list each time.
        cloaked.sort();
        excludedFolders += cloaked;
    }
    auto stop = std::make_shared<std::stop_source>();
    // Stored so that cancelSearchTasks can stop the walk when another search starts.
    runState().folderScan = stop;
    struct Scan {
        LocalFolderSearch::Output output;
        bool cancelled = false;
        bool failed = false;
    };
    const QString folder = *capture->filters->pathPrefix;
    const QString text = capture->searchText;
    const QueryFilters filters = *capture->filters;
    const QSet<QString> extensions = exclusions.extensions;
    QPointer<SearchModel> self(this);
    // The walk runs on a worker; its answer comes back to the model's thread.
    (void)QtConcurrent::run([self, capture, all, stop, folder, text, filters, excludedFolders, extensions] {
        Scan scan;
        // Exceptions end here and become flags, so that a failure can be reported on the model's
        // thread. A cancelled walk is told apart because it must report nothing.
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
        QMetaObject::invokeMethod(
            self.data(),
            [self, capture, all, scan]() mutable {
                // Checked again here, because a newer search may have started while this call was
                // waiting in the queue.
                if (!self || scan.cancelled || self->isStale(*capture)) return;
                std::vector<SearchHit> shown;
                if (scan.failed) {
                    // The rows stay empty and publishMain still runs, so a failed scan ends the
                    // search instead of leaving it pending.
                    self->setSearchProblem(Engine::SearchFailure::queryFailed);
                } else {
                    self->setFolderSearchWasLimited(scan.output.wasLimited);
                    if (!scan.output.hits.isEmpty()) {
                        shown.assign(scan.output.hits.begin(), scan.output.hits.end());
                        // Adds the scanned files to the counted hits without counting a path
                        // twice. If the index gave a and the scan gives a, b and b, the counted
                        // list becomes a, b.
                        QSet<QString> known;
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

// Shows the final rows, whether they came from the index or from the folder scan. The setters have
// an order: the results must be in place before applySelectionRule looks for the first row.
void SearchModel::publishMain(const std::shared_ptr<RunCapture>& capture, std::vector<SearchHit> all,
                              std::vector<SearchHit> shown)
{
    if (isStale(*capture)) return;
    publishFinalRows(capture, [this, &capture, &all, &shown] {
        // Both lists pass the same filter before anything is counted, so a chip does not count a
        // hit that the list leaves out.
        all = visibleHits(all, capture->negativeText);
        shown = visibleHits(shown, capture->negativeText);
        setCounts(countsOf(all));
        // The name given to the results is the text, else the file name of the query picture, else
        // a fixed label.
        const QString query = !capture->searchText.isEmpty() ? capture->searchText
                              : m_queryImageURL               ? QFileInfo(*m_queryImageURL).fileName()
                                                              : visualQuery;
        // The rows were found some time ago, so renames made since then are applied before they
        // are shown.
        setResults(applyingRecentRenames(ResultSet(shown, query, INT_MAX)));
        setShowWeaker(true);
        applySelectionRule();
        setHasResults(true);
        // The log gets the length of the query, not its words.
        QString line = QStringLiteral("window: [query: %1 chars]").arg(capture->searchText.size());
        if (capture->kindFilter) line += QStringLiteral(" in ") + groupTitle(*capture->kindFilter);
        line += QStringLiteral(": %1 results + %2 weaker").arg(m_results.ranked.size()).arg(m_results.weaker.size());
        writeSearchLog(line);
    });
}

// One search over code, without the words preview or a separate search for counts. The vector is
// requested first unless the query is exact, and the reply is held until the deadline like that of
// a text search.
void SearchModel::startCodeStage(const std::shared_ptr<RunCapture>& capture)
{
    QPointer<SearchModel> self(this);
    auto search = [self, capture](std::optional<Vector> vector) {
        if (!self || self->isStale(*capture)) return;
        const bool prefixLast = !capture->searchText.endsWith(QLatin1Char(' '));
        self->m_engine.search(capture->searchText, vector, prefixLast, *capture->filters, searchLimit, true,
                              capture->exact, capture->ticket, [self, capture](Engine::SearchResult result) {
                                  if (!self || self->isStale(*capture)) return;
                                  self->afterDeadline(capture, true, [self, capture, result] {
                                      if (self) self->publishCode(capture, result);
                                  });
                              });
    };
    // An exact query calls the same continuation directly without a vector, so both paths share
    // its stale check.
    if (capture->exact)
        search(std::nullopt);
    else
        m_engine.embedQuery(capture->searchText, true, false, capture->ticket, search);
}

// The code counterpart of publishMain. It checks for staleness again because the hold may have let
// a newer search start.
void SearchModel::publishCode(const std::shared_ptr<RunCapture>& capture, Engine::SearchResult result)
{
    if (isStale(*capture)) return;
    finalGeneration = capture->generation;
    publishFinalRows(capture, [this, &capture, &result] {
        RunState& state = runState();
        if (state.loadingDelayTask) state.loadingDelayTask->cancel();
        state.loadingDelayTask.reset();
        setIsSearchLoading(false);
        const std::vector<SearchHit>* found = hitsOf(result);
        // A failure keeps the rows on screen and adds the problem. The loading indicator is
        // already off by then, so it cannot stay on after an error.
        if (!found) {
            setSearchProblem(Engine::SearchFailure::queryFailed);
            setHasResults(true);
            return;
        }
        const std::vector<SearchHit> hits = visibleHits(*found, capture->negativeText);
        // Replaces all counts with the code kind alone, since no other kind was searched.
        setCounts(GroupCounts{{ResultGroupKind::code, int(hits.size())}});
        setResults(applyingRecentRenames(ResultSet(hits, capture->searchText, INT_MAX)));
        setShowWeaker(true);
        applySelectionRule();
        setHasResults(true);
        writeSearchLog(QStringLiteral("window: code [query: %1 chars]: %2 results + %3 weaker")
                           .arg(capture->searchText.size())
                           .arg(m_results.ranked.size())
                           .arg(m_results.weaker.size()));
    });
}

// Measures from the capture's own start: a search begun at 10.000 whose rows are set at 10.137 is
// logged as 137 ms. A timing hook, if one is set, receives the line instead of the log.
void SearchModel::writeTiming(const RunCapture& capture, const QString& what) const
{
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

// Compares path, time, size and segment position by position, so the same hits in another order
// count as different. Two empty lists match.
bool SearchModel::hitsMatch(const std::vector<SearchHit>& a, const std::vector<SearchHit>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A time that is not a number equals nothing, itself included.
        if (a[i].path != b[i].path || !(a[i].modified == b[i].modified) || a[i].size != b[i].size ||
            a[i].segmentID != b[i].segmentID)
            return false;
    }
    return true;
}
