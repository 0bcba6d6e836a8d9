// The browsing window model's pill removal: taking one filter pill off the
// search (its text, its filter-bar choice or its section).
#include "searchstate/SearchModel.h"
#include "searchstate/SearchModelRunParts.h"

using namespace SearchRunParts;

// The first test that matches decides and returns, so their order matters: a pill that came from
// typed text is taken out of the text, even when its title also equals a filter-bar choice.
void SearchModel::removePill(const QueryPill& pill)
{
    using Case = QueryPill::Kind::Case;
    // The flag keeps the change handlers from treating the section change as a navigation, so each
    // caller starts the search itself.
    auto toLibrary = [this] {
        syncingNavigation = true;
        setNavSection(StudioNavSection::library());
        syncingNavigation = false;
    };
    if (!pill.matchedPhrase.isEmpty()) {
        const QString before = m_query;
        setQuery(QueryParser::removeToken(pill.matchedPhrase, m_query));
        // A changed text has already started its search.
        if (m_query == before) run();
        return;
    }
    if (pill.kind.kind == Case::tag) {
        toLibrary();
        run();
        return;
    }
    if (pill.kind.kind == Case::location) {
        clearFolderScope();
        return;
    }
    // A scope counts as this pill when its last path component equals the title, ignoring case: a
    // scope of /Files/Invoices matches "invoices".
    if (const std::optional<QString> folder = effectiveSearchFolder();
        folder && QFileInfo(*folder).fileName().compare(pill.title, Qt::CaseInsensitive) == 0) {
        clearFolderScope();
        return;
    }
    if (pill.title == SearchDateFilters::rawValue(m_activeDate)) {
        setActiveDate(SearchDateFilter::anytime);
        run();
        return;
    }
    if (pill.title == SearchSizeFilters::rawValue(m_activeSize)) {
        setActiveSize(SearchSizeFilter::any);
        run();
        return;
    }
    // The kind may be held in several places, and a search falls back from m_activeKind to
    // m_filter, so both are cleared before the single run.
    if (m_activeKind && pill.title == groupTitle(*m_activeKind)) {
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
    if (m_navSection.kind() == StudioNavSection::Kind::timeline) {
        toLibrary();
        run();
        return;
    }
    run();
}
