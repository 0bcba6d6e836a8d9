// The search panel's query pipeline: every change of the query (typed text, a
// query picture, an opening, a refresh after an index update) bumps the
// generation, parses the text and starts an immediate word search and a final
// exact or meaning search, whose rows are held until 120 ms after the change.
// Also the publication of rows and the refresh after index updates. Called
// once per keystroke, on the main thread; the engine works on its own queues.
#include "panel/SearchPanelController.h"

#include "index/Model.h"
#include "Platform/Calendar.h"
#include "enginelink/QueryVectorComposer.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/QueryParser.h"

#include <QFileInfo>

// Carries one query change through its searches as a Capture, a snapshot shared by the callbacks
// of one task. queryChanged first makes earlier work stale, then either settles the panel without
// a search or fills a base Capture and copies it for each task it starts. Engine answers come back
// later, so callbacks compare their Capture with the controller's present generation before they
// touch the panel. Word rows go straight to show, while exact and meaning rows pass through
// holdThenPublish and record m_finalGeneration, which shuts out word rows that arrive after them.
struct SearchPanelController::Capture {
    // Value of m_generation when the query changed; a mismatch later means the answer belongs to
    // an older query.
    qint64 generation = 0;
    ResultTicket ticket;
    // Each search has its own task, so that one can be cancelled without the other.
    std::shared_ptr<PanelTask> task;
    // What remains to be searched after parsing, and possibly empty; trimmed is the text as typed
    // without its outer blanks.
    QString searchText;
    QString trimmed;
    QueryFilters filters;
    bool isCode = false;
    // True for a refresh after an index update: no word search, no hold, and the marks and the
    // navigated state stay.
    bool preserving = false;
    std::optional<QString> negativeText;
    // Monotonic time in seconds before which final rows wait, comparable only with
    // m_clock.monotonic().
    double deadline = 0;
    QString displayQuery;
    double started = 0;
    double searchStarted = 0;
    double searchEnded = 0;
    // Tells whether the meaning search really had a vector; without one its rows are published as
    // words only.
    bool withVector = false;
};

namespace {
// Rounds to whole milliseconds for the log: 0.0426 s reads "43".
QString milliseconds(double seconds) { return QString::number(seconds * 1000, 'f', 0); }
const QString dot = QStringLiteral(" \u00B7 ");

QList<SearchHit> toList(const std::vector<SearchHit>& hits) { return QList<SearchHit>(hits.begin(), hits.end()); }
} // namespace

// Both tests are needed. findSimilarSelected, for example, cancels only the meaning task but
// raises the generation, and it is the generation that stops a word search still on its way.
bool SearchPanelController::isCurrent(const std::shared_ptr<Capture>& capture) const
{
    return !capture->task->isCancelled() && capture->generation == m_generation;
}

// Puts matching applications ahead of the file hits. A code search or a query without search text
// gets none. The negative text goes to the host here because callers run filterExcluding on the
// file hits only.
QList<SearchHit> SearchPanelController::withApplications(const std::shared_ptr<Capture>& capture,
                                                          const QList<SearchHit>& hits) const
{
    if (capture->isCode || capture->searchText.isEmpty()) return hits;
    QList<SearchHit> all =
        m_host.applications(capture->searchText, capture->filters, capture->negativeText, applicationLimit);
    all.append(hits);
    return all;
}

// The generation, the ticket and the cancellations come before any early return, so that even a
// query that starts no search makes the answers of the previous one stale. The returns below are
// ordered: clipboard mode, "/paste ", other slash text, a picture not ready, nothing to search,
// and code search without text or folders.
void SearchPanelController::queryChanged(bool preservingCurrentResults)
{
    const bool p = preservingCurrentResults;
    ++m_generation;
    const ResultTicket ticket = m_tickets.advance();
    m_typedAt = m_clock.monotonic();
    // With m_navigated false, show selects the first row again; a refresh skips this and so leaves
    // the user's place alone.
    if (!p) {
        m_navigated = false;
        clearMarks();
    }
    if (m_wordsTask) m_wordsTask->cancel();
    m_wordsTask.reset();
    if (m_meaningTask) m_meaningTask->cancel();
    if (m_indexRefreshTask) m_indexRefreshTask->cancel();
    m_indexRefreshTask.reset();

    const QString trimmed = m_query.trimmed();

    if (isClipboardHistoryMode()) {
        // The field filters the clipboard history; no search runs.
        m_clipboard->queryChangedInMode();
        return;
    }

    if (!trimmed.isEmpty() || !m_queryImageThumbnail.isNull() || m_imageQueryState != ImageQueryState::idle)
        setShowsZeroQueryDrawer(false);

    static const QString pastePrefix = QStringLiteral("/paste ");
    // Tests the untrimmed query in lower case, and the prefix ends in a blank: "/Paste  foo"
    // enters the mode with "foo", while "/paste" alone falls through to the slash commands.
    if (m_query.toLower().startsWith(pastePrefix)) {
        QString filter = m_query.mid(pastePrefix.size());
        // Blanks around the filter go, line breaks stay.
        while (!filter.isEmpty() && (filter.front() == QLatin1Char(' ') || filter.front() == QLatin1Char('\t')))
            filter.remove(0, 1);
        while (!filter.isEmpty() && (filter.back() == QLatin1Char(' ') || filter.back() == QLatin1Char('\t')))
            filter.chop(1);
        enterClipboardHistoryMode(filter);
        return;
    }

    // Slash text is never searched, so rows, selection, pills and intent of the earlier query are
    // cleared here.
    if (trimmed.startsWith(QLatin1Char('/'))) {
        setSlashCommands(m_slashMatcher ? m_slashMatcher(trimmed) : QStringList());
        setSelectedSlashCommandIndex(0);
        setResults(ResultSet::empty());
        setSelection(std::nullopt);
        setPhase(SearchPhase::empty);
        setActivePills({});
        setActiveActionIntent(std::nullopt);
        resizeWindow(true);
        return;
    }

    setSlashCommands({});
    const QueryVectorComposer::Plan plan = QueryVectorComposer::plan(trimmed, m_clock.wallTime(), Calendar::current());
    const ParsedQuery& parsed = plan.parsed;
    const QString& searchText = plan.searchText;
    // Set before any search starts, because show and handleIndexUpdated read m_isCode rather than
    // a Capture.
    setIsCode(plan.isCode);
    setActivePills(plan.isCode ? QList<QueryPill>() : parsed.pills);
    setActiveActionIntent(plan.isCode ? std::nullopt : parsed.actionIntent);
    setActiveFilters(plan.filters);

    // A picture without a vector yet stops the search even when text was typed beside it.
    if (m_imageQueryState == ImageQueryState::preparing || m_imageQueryState == ImageQueryState::failed) {
        setPhase(m_imageQueryState == ImageQueryState::preparing ? SearchPhase::words : SearchPhase::failed);
        resizeWindow(true);
        return;
    }
    // Empty text is still a query when a picture vector exists; it then goes on to the meaning
    // search alone.
    if (trimmed.isEmpty() && !m_queryImageVector) {
        setResults(ResultSet::empty());
        setSelection(std::nullopt);
        setPhase(SearchPhase::empty);
        resizeWindow(true);
        return;
    }
    if (m_isCode && (searchText.isEmpty() || m_host.codeRoots().isEmpty())) {
        setResults(ResultSet::empty());
        setSelection(std::nullopt);
        // Missing code folders take precedence: with no folders and no text the phase is codeOff,
        // not codeHint.
        setPhase(m_host.codeRoots().isEmpty() ? SearchPhase::codeOff : SearchPhase::codeHint);
        resizeWindow(true);
        return;
    }

    setPhase(SearchPhase::words);
    resizeWindow(true);

    auto base = std::make_shared<Capture>();
    base->generation = m_generation;
    base->ticket = ticket;
    base->searchText = searchText;
    base->trimmed = trimmed;
    base->filters = m_activeFilters;
    base->isCode = m_isCode;
    base->preserving = p;
    base->negativeText = parsed.negativeText;
    // The title for the final rows falls back from the search text to the picture's file name,
    // then to a fixed label.
    base->displayQuery = !searchText.isEmpty()
                             ? searchText
                             : m_queryImageURL ? QFileInfo(*m_queryImageURL).fileName() : QStringLiteral("Visual Query");
    const double now = m_clock.monotonic();
    // A refresh gets a deadline of now, so its rows are not held.
    base->deadline = now + (p ? 0 : finalHoldSeconds);

    // An exact query runs one search, kept in m_meaningTask so that the next change cancels it
    // like a meaning search.
    if (parsed.isExactOnly) {
        // A copy for each task, since the callbacks write their own times into it.
        auto exact = std::make_shared<Capture>(*base);
        exact->task = m_meaningTask = std::make_shared<PanelTask>();
        startExactTask(exact);
        return;
    }
    // A picture alone has no words to look up, and a refresh would briefly replace final rows with
    // word rows.
    if (!trimmed.isEmpty() && !p) {
        auto words = std::make_shared<Capture>(*base);
        words->task = m_wordsTask = std::make_shared<PanelTask>();
        startWordTask(words);
    }
    // Asks for the embedding ahead of the meaning search; a single character is not sent ahead.
    if (searchText.size() >= 2) m_engine.embedAhead(searchText, m_isCode);
    auto meaning = std::make_shared<Capture>(*base);
    meaning->task = m_meaningTask = std::make_shared<PanelTask>();
    startMeaningTask(meaning);
}

// Publishes the quick rows without a hold. They are provisional: the meaning search of the same
// generation replaces them.
void SearchPanelController::startWordTask(const std::shared_ptr<Capture>& capture)
{
    capture->started = m_clock.monotonic();
    auto alive = m_alive;
    m_engine.search(capture->searchText, std::nullopt, true, capture->filters, searchLimit, capture->isCode, false,
                    capture->ticket, [this, alive, capture](Engine::SearchResult result) {
                        if (!*alive || !isCurrent(capture)) return;
                        // The final rows of this generation are already on screen.
                        if (m_finalGeneration == capture->generation) return;
                        QList<SearchHit> hits;
                        // A failed word search leaves hits empty and still shows the applications;
                        // the failed phase is left to the final search.
                        if (auto* found = std::get_if<std::vector<SearchHit>>(&result)) hits = toList(*found);
                        hits = QueryParser::filterExcluding(hits, capture->negativeText);
                        show(withApplications(capture, hits), capture->searchText, SearchPhase::words);
                        m_host.log(QStringLiteral("search (%1): words %2 hits in %3 ms")
                                       .arg(capture->trimmed.size())
                                       .arg(hits.size())
                                       .arg(milliseconds(m_clock.monotonic() - capture->started)));
                    });
}

// Keeps final rows from replacing the word rows too soon. With a hold of 120 ms, an answer after
// 40 ms waits another 80 ms, and one after 200 ms has a negative wait and is published at once. A
// picture alone has no word rows to protect, so it never waits.
void SearchPanelController::holdThenPublish(const std::shared_ptr<Capture>& capture, std::function<void()> publish)
{
    const double wait = capture->deadline - m_clock.monotonic();
    if (capture->trimmed.isEmpty() || capture->preserving || wait <= 0) {
        publish();
        return;
    }
    // The query may change during this wait, which is why publish itself checks isCurrent again.
    m_clock.after(wait, capture->task, std::move(publish));
}

void SearchPanelController::startExactTask(const std::shared_ptr<Capture>& capture)
{
    capture->started = m_clock.monotonic();
    auto alive = m_alive;
    m_engine.search(
        capture->searchText, std::nullopt, true, capture->filters, searchLimit, capture->isCode, true, capture->ticket,
        [this, alive, capture](Engine::SearchResult result) {
            if (!*alive) return;
            // Taken before the hold, so that the logged search time leaves the wait out.
            capture->searchEnded = m_clock.monotonic();
            holdThenPublish(capture, [this, alive, capture, result] {
                if (!*alive || !isCurrent(capture)) return;
                // Set before the result is examined: a late word answer must not cover the failed
                // phase either.
                m_finalGeneration = capture->generation;
                const auto* found = std::get_if<std::vector<SearchHit>>(&result);
                if (!found) {
                    show({}, capture->searchText, SearchPhase::failed);
                    finishFinal();
                    return;
                }
                const QList<SearchHit> hits = QueryParser::filterExcluding(toList(*found), capture->negativeText);
                show(withApplications(capture, hits), capture->displayQuery, SearchPhase::wordsOnly);
                m_host.log(QStringLiteral("search (%1): exact literal %2 hits%3search %4 ms%5shown %6 ms after the "
                                          "last keystroke")
                               .arg(capture->trimmed.size())
                               .arg(hits.size())
                               .arg(dot, milliseconds(capture->searchEnded - capture->started), dot,
                                    milliseconds(m_clock.monotonic() - m_typedAt)));
                finishFinal();
            });
        });
}

// Has the composer turn text, negative text and picture into one vector, then searches with it.
// The picture vector is copied into the request here, so a picture chosen later does not alter
// this search.
void SearchPanelController::startMeaningTask(const std::shared_ptr<Capture>& capture)
{
    capture->started = m_clock.monotonic();
    auto alive = m_alive;
    QueryVectorComposer::Request request;
    request.searchText = capture->searchText;
    request.negativeText = capture->negativeText;
    request.image = m_queryImageVector;
    request.code = capture->isCode;
    request.ticket = capture->ticket;
    QueryVectorComposer::compose(
        m_engine, request, [this, alive, capture] { return *alive && isCurrent(capture); },
        [this, capture](std::optional<Vector> vector) { searchWithVector(capture, std::move(vector)); });
}

// Also runs without a vector: the search is still made and its rows are shown as wordsOnly.
void SearchPanelController::searchWithVector(const std::shared_ptr<Capture>& capture, std::optional<Vector> vector)
{
    if (!isCurrent(capture)) return;
    // Splits the log's times: from started to here is the embedding, from here to searchEnded the
    // engine's search.
    capture->searchStarted = m_clock.monotonic();
    capture->withVector = vector.has_value();
    auto alive = m_alive;
    m_engine.search(
        capture->searchText, vector, false, capture->filters, searchLimit, capture->isCode, false, capture->ticket,
        [this, alive, capture](Engine::SearchResult result) {
            if (!*alive) return;
            capture->searchEnded = m_clock.monotonic();
            holdThenPublish(capture, [this, alive, capture, result] {
                if (!*alive || !isCurrent(capture)) return;
                m_finalGeneration = capture->generation;
                const auto* found = std::get_if<std::vector<SearchHit>>(&result);
                if (!found) {
                    show({}, capture->searchText, SearchPhase::failed);
                    finishFinal();
                    return;
                }
                const QList<SearchHit> hits = QueryParser::filterExcluding(toList(*found), capture->negativeText);
                show(withApplications(capture, hits), capture->displayQuery,
                     capture->withVector ? SearchPhase::meaning : SearchPhase::wordsOnly);
                // The hit count is taken before applications are added and hidden rows removed;
                // the strong count is read from m_results after show.
                m_host.log(QStringLiteral("search (%1): %2 %3 hits (%4 strong)%5embed %6 ms%7search %8 ms%9")
                               .arg(capture->trimmed.size())
                               .arg(capture->withVector ? QStringLiteral("meaning") : QStringLiteral("words only"))
                               .arg(hits.size())
                               .arg(m_results.ranked.size())
                               .arg(dot, milliseconds(capture->searchStarted - capture->started), dot,
                                    milliseconds(capture->searchEnded - capture->searchStarted),
                                    dot + QStringLiteral("shown ") + milliseconds(m_clock.monotonic() - m_typedAt) +
                                        QStringLiteral(" ms after the last keystroke")));
                // Copied now, because the next keystroke overwrites m_typedAt before the delayed
                // line may run.
                const double typedAt = m_typedAt;
                const int length = int(capture->trimmed.size());
                // A fresh task instead of capture->task, so that the next keystroke does not
                // cancel the log line.
                m_clock.after(0, std::make_shared<PanelTask>(), [this, alive, typedAt, length] {
                    if (!*alive) return;
                    m_host.log(QStringLiteral("search (%1): drawn by %2 ms after the last keystroke")
                                   .arg(length)
                                   .arg(milliseconds(m_clock.monotonic() - typedAt)));
                });
                finishFinal();
            });
        });
}

// Runs last in each exact or meaning publication, failed ones included, and never after word rows,
// so the callback finds the panel already updated.
void SearchPanelController::finishFinal()
{
    if (onFinalResults) onFinalResults();
}

// The common end of word, exact, meaning and similar searches. Hidden hits are removed before the
// ResultSet is built, so they take no part in its groups.
void SearchPanelController::show(const QList<SearchHit>& hits, const QString& query, SearchPhase phase)
{
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const QList<SearchHit> visible = shield.visibleSearchHits(hits, shield.isActive());
    const ResultSet fresh(std::vector<SearchHit>(visible.begin(), visible.end()), query, m_isCode ? 18 : 6);
    // Equal rows are not set again, so a refresh that finds nothing new leaves the list untouched.
    if (!(fresh.groups == m_results.groups && fresh.ranked == m_results.ranked && fresh.weaker == m_results.weaker))
        setResults(fresh);

    // Marks on rows that are gone are dropped; otherwise they would count while being invisible.
    if (!m_markedIDs.isEmpty()) {
        QSet<QString> shown;
        for (const ResultRow& row : rows()) shown.insert(row.id);
        setMarks(m_markedIDs & shown, m_markedOrder);
    }
    const QStringList ids = rowIDs();
    std::optional<QString> first = ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.front());
    // Without navigation the weaker rows are unfolded and the first row is selected, with the ids
    // read again after the unfolding. After navigation the selection stays as long as its id is
    // still listed, and otherwise moves to the first row.
    if (!m_navigated) {
        setShowWeaker(true);
        setSelection(rowIDs().isEmpty() ? std::nullopt : std::optional<QString>(rowIDs().front()));
    } else if (!(m_selection && ids.contains(*m_selection))) {
        setSelection(first);
    }
    setPhase(phase);
    resizeWindow(true);
    updateQuickLookIfVisible();
}

// Restarts its wait with each relevant update, so a burst of updates leads to one refresh, 1.5 s
// after the last, or 0.3 s when indexing has finished.
void SearchPanelController::handleIndexUpdated(bool mainChanged, bool codeChanged, bool finished)
{
    // Checked now and again when the wait ends, since the panel may have been closed or the query
    // emptied meanwhile.
    auto qualifies = [this] {
        if (!m_window || !m_window->isVisible() || m_fading || isSlashCommandActive()) return false;
        return !m_query.trimmed().isEmpty() || m_queryImageVector.has_value();
    };
    if (!qualifies()) return;
    // Only the index that the present query reads matters: a change to code files does not refresh
    // a normal search.
    if (!(m_isCode ? codeChanged : mainChanged)) return;
    if (m_indexRefreshTask) m_indexRefreshTask->cancel();
    m_indexRefreshTask = std::make_shared<PanelTask>();
    auto alive = m_alive;
    m_clock.after(finished ? 0.3 : 1.5, m_indexRefreshTask, [this, alive, qualifies] {
        if (!*alive || !qualifies()) return;
        queryChanged(true);
    });
}
