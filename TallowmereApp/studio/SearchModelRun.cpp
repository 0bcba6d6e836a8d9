// The browsing window model's query and filter setters, the search start and
// its stages, likeness search and pill removal.
#include "studio/SearchModel.h"

// Publishes the state of a search: likeness settings, query text, filters, results and progress.
// Each setter passes one member and its Field tag to store and derives no other member, so a
// caller that replaces the results sets the counts, hasResults and the loading flag in calls of
// their own. Listeners can thus see one search as a run of single changes, which StudioStandInView
// gathers into one reload.
void SearchModel::setIsSimilaritySearch(const bool& value)
{
    store(m_isSimilaritySearch, value, Field::isSimilaritySearch);
}

// An empty set differs from std::nullopt, so a reader of the kinds has to tell "set to nothing"
// from "not set".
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

// StudioStandInView calls this for each edit the user makes in its field. When the query tag comes
// back, that view compares the texts before it writes, so typing does not reset the field.
void SearchModel::setQuery(const QString& value)
{
    store(m_query, value, Field::query);
}

void SearchModel::setFilter(const std::optional<ResultGroupKind>& value)
{
    store(m_filter, value, Field::filter);
}

void SearchModel::setActiveFolder(const std::optional<QString>& value)
{
    store(m_activeFolder, value, Field::activeFolder);
}

void SearchModel::setFolderScopeCleared(const bool& value)
{
    store(m_folderScopeCleared, value, Field::folderScopeCleared);
}

void SearchModel::setActiveDate(const SearchDateFilter& value)
{
    store(m_activeDate, value, Field::activeDate);
}

void SearchModel::setActiveSize(const SearchSizeFilter& value)
{
    store(m_activeSize, value, Field::activeSize);
}

// Has the same type as filter but its own member and tag; setting one leaves the other as it was.
void SearchModel::setActiveKind(const std::optional<ResultGroupKind>& value)
{
    store(m_activeKind, value, Field::activeKind);
}

void SearchModel::setActiveSource(const std::optional<QString>& value)
{
    store(m_activeSource, value, Field::activeSource);
}

void SearchModel::setActiveColor(const std::optional<DominantColorName>& value)
{
    store(m_activeColor, value, Field::activeColor);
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

// Kept apart from the rows because it changes what an empty list means. With no failure and no
// loading, StudioStandInView captions zero rows "No results" when this is true and "0 files" when
// it is false.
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

// A failure outranks both the loading flag and hasResults in StudioStandInView's caption, so it
// has to be reset to std::nullopt before a progress text or a count can show again.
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

void SearchModel::run()
{
}

bool SearchModel::hasActiveQuery() const
{
    return false;
}

bool SearchModel::isCode() const
{
    return false;
}

bool SearchModel::isSearching() const
{
    return false;
}

bool SearchModel::isResultsContext() const
{
    return false;
}

int SearchModel::activeFilterCount() const
{
    return 0;
}

std::optional<QString> SearchModel::currentBrowsingFolder() const
{
    return {};
}

std::optional<QString> SearchModel::effectiveSearchFolder() const
{
    return {};
}

void SearchModel::clearFolderScope()
{
}

void SearchModel::clearSearchContext()
{
}

void SearchModel::findSimilar(const ResultRow& row, std::optional<QSet<FileKind>> kinds, bool announce)
{
    Q_UNUSED(row);
    Q_UNUSED(kinds);
    Q_UNUSED(announce);
}

void SearchModel::clearSimilarity()
{
}

void SearchModel::removePill(const QueryPill& pill)
{
    Q_UNUSED(pill);
}
