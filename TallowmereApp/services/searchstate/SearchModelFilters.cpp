// The browsing window model's query and filter setters: each change of what
// is searched for starts the search again (SearchModelRun.cpp).
#include "searchstate/SearchModel.h"
#include "searchstate/SearchModelRunParts.h"

using namespace SearchRunParts;

// While syncingNavigation is set only the text is stored; the operation that set the flag looks
// after the rest. Otherwise changed text ends a similarity search, opens the collapsed sections
// and runs the search, while the same text does not run it again.
void SearchModel::setQuery(const QString& value)
{
    const QString previous = m_query;
    store(m_query, value, Field::query);
    if (syncingNavigation) return;
    const bool changed = value != previous;
    if (changed) {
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
        // The scope is back in place before run() starts.
        if (const std::optional<QString> folder = m_navSection.folderPath()) setActiveFolder(*folder);
    }
    if (changed) run();
}

// Filter and active kind mirror each other, and each setter calls the other. From here,
// setActiveKind stores its value and returns at the flag, so the calls do not go round in circles.
void SearchModel::setFilter(const std::optional<ResultGroupKind>& value)
{
    const std::optional<ResultGroupKind> previous = m_filter;
    store(m_filter, value, Field::filter);
    if (value == previous) return;
    // Remembered because a nested call must not lower the flag its caller still needs.
    const bool wasSyncing = syncingNavigation;
    syncingNavigation = true;
    setActiveKind(value);
    // The outer operation finishes the work.
    if (wasSyncing) return;
    if (m_navSection.kind() == StudioNavSection::Kind::library) setNavSection(StudioNavSection::library(value));
    syncingNavigation = false;
    // The code kind has no feed: run() shows the code hint.
    if (!hasActiveQuery() && value != ResultGroupKind::code)
        loadRecent(false, false);
    else
        runShownSearch();
}

// Like the date, size and source setters, refreshes only on a real change outside a larger
// operation. That lets callers set several fields under the flag and refresh once.
void SearchModel::setActiveFolder(const std::optional<QString>& value)
{
    if (store(m_activeFolder, value, Field::activeFolder) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setActiveDate(const SearchDateFilter& value)
{
    if (store(m_activeDate, value, Field::activeDate) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setActiveSize(const SearchSizeFilter& value)
{
    if (store(m_activeSize, value, Field::activeSize) && !syncingNavigation) applyRefreshRule();
}

void SearchModel::setActiveKind(const std::optional<ResultGroupKind>& value)
{
    const std::optional<ResultGroupKind> previous = m_activeKind;
    store(m_activeKind, value, Field::activeKind);
    if (value == previous || syncingNavigation) return;
    syncingNavigation = true;
    // With the flag up, setFilter stores the value, calls back here, where it is no longer a
    // change, and returns without searching. The one refresh comes at the end.
    setFilter(value);
    if (m_navSection.kind() == StudioNavSection::Kind::library) {
        // Screenshots are a subset of images: the images section stays.
        const bool keepImages = m_navSection.libraryKind() == ResultGroupKind::images &&
                                value == ResultGroupKind::screenshots;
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
    // Removing the color must also remove it from the query text and the pills, or they would
    // still ask for it.
    if (!value) clearColorParts();
    if (hasActiveQuery())
        runShownSearch();
    else
        clearResultsAndReloadFeed();
}

void SearchModel::clearColorParts()
{
    // The filters are copied, changed and handed to the setter, so the change passes through it
    // and not around it.
    QueryFilters filters = m_activeFilters;
    filters.color.reset();
    setActiveFilters(filters);
    setActivePills(StudioNavigationRules::withoutColorPills(m_activePills));
    // Compared in lower case, so Color:red is found too. Outside a larger operation, setQuery runs
    // the search for the shortened text itself.
    if (m_query.toLower().contains(QLatin1String("color:")))
        setQuery(StudioNavigationRules::withoutColorTokens(m_query));
}

void SearchModel::clearResultsAndReloadFeed()
{
    setHasResults(false);
    setResults(ResultSet::empty());
    setCounts({});
    // Forced, so the feed is fetched anew even if a cached one exists.
    loadRecent(false, true);
}

void SearchModel::applyColorFilter(const std::optional<DominantColorName>& color)
{
    // Only a different color is set. Choosing red while red is active goes on below and removes
    // it, as does passing no color.
    if (color && color != m_activeColor) {
        using Kind = StudioNavSection::Kind;
        static const QSet<Kind> colourless{Kind::staleAssets,     Kind::settings,    Kind::sources,
                                           Kind::smartOrganizer,  Kind::findDuplicates, Kind::secretVault,
                                           Kind::featureGuide,    Kind::momentStudio};
        if (colourless.contains(m_navSection.kind())) {
            syncingNavigation = true;
            setNavSection(StudioNavSection::library());
            syncingNavigation = false;
        }
        setActiveColor(color);
        return;
    }
    setActiveColor(std::nullopt);
    // Needed although setActiveColor clears these parts as well: it returns early when no color
    // was active, yet the text or the pills may still name one.
    clearColorParts();
    if (hasActiveQuery())
        runShownSearch();
    else
        clearResultsAndReloadFeed();
}

void SearchModel::setSelectedFolderFilter(const std::optional<QString>& folder)
{
    const std::optional<QString> current = effectiveSearchFolder();
    if (current && !folder) {
        syncingNavigation = true;
        setFolderScopeCleared(true);
        setActiveFolder(std::nullopt);
        syncingNavigation = false;
        // A folder section without typed text has nothing to list once its scope is gone, so it
        // goes to the library. With text, the search is refreshed without the folder.
        if (m_navSection.kind() == StudioNavSection::Kind::folder && trimmedBlanks(m_query).isEmpty())
            browse(StudioNavSection::library(), true);
        else
            applyRefreshRule();
        return;
    }
    // Also catches the case where both are empty, so from here on the folder has a value and can
    // be dereferenced.
    if (folder == current) return;
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveFolder(folder);
    if (m_navSection.kind() == StudioNavSection::Kind::folder) setNavSection(StudioNavSection::folder(*folder));
    syncingNavigation = false;
    applyRefreshRule();
}

void SearchModel::resetFilters()
{
    const QString stripped = QueryParser::stripFilterTokens(m_query);
    // Done before the flag goes up, because under it setQuery would only store the text.
    if (stripped != m_query) setQuery(stripped);
    syncingNavigation = true;
    setFolderScopeCleared(false);
    setActiveDate(SearchDateFilter::anytime);
    setActiveSize(SearchSizeFilter::any);
    setActiveSource(std::nullopt);
    setActiveColor(std::nullopt);
    // A library section keeps its own kind: a reset within images goes back to images, elsewhere
    // to none.
    const std::optional<ResultGroupKind> kind = m_navSection.libraryKind();
    setActiveKind(kind);
    // Both calls are needed: under the flag setActiveKind does not pass its value on, and
    // setFilter returns early if the filter already matches.
    setFilter(kind);
    // The browsed folder becomes the scope again; a reset does not leave it.
    setActiveFolder(currentBrowsingFolder());
    setActivePills({});
    setActiveFilters(QueryFilters());
    syncingNavigation = false;
    if (hasActiveQuery())
        runShownSearch();
    else
        clearResultsAndReloadFeed();
}

