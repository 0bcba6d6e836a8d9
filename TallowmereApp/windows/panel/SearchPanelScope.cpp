// Edits of the search panel's query from outside the field: removing a pill,
// clearing the filters, scoping to Downloads or to a folder of the file
// manager, a colour from the header, and the weaker-matches fold.
#include "panel/SearchPanelController.h"

#include "components/StringTable.h"
#include "extract/ColorPalette.h"
#include "index/FolderSelection.h"
#include "Platform/PathText.h"
#include "search/QueryParser.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

using StringTable::localized;

namespace {
// Brings configured folders into one spelling before they are compared with a chosen path.
QStringList standardized(const QStringList& paths)
{
    QStringList out;
    for (const QString& path : paths) out.append(PathText::standardized(path));
    return out;
}
} // namespace

// Prefers to edit the text, since queryChanged derives pills and filters from it.
void SearchPanelController::removePill(const QueryPill& pill)
{
    if (!pill.matchedPhrase.isEmpty()) {
        const QString without = QueryParser::removePill(pill, m_query);
        // Unchanged text means the phrase was not found there, so the text route cannot remove
        // this pill.
        if (without != m_query) {
            setQuery(without);
            return;
        }
    }
    QList<QueryPill> kept;
    for (const QueryPill& each : m_activePills)
        if (each.id() != pill.id()) kept.append(each);
    setActivePills(kept);
    QueryFilters filters = m_activeFilters;
    using Case = QueryPill::Kind::Case;
    switch (pill.kind.kind) {
    case Case::fileKind: filters.kinds.reset(); break;
    case Case::color: filters.color.reset(); break;
    case Case::tag: filters.tags.clear(); break;
    case Case::provenance: filters.provenance.reset(); break;
    case Case::filename: filters.filenameSubstring.reset(); break;
    case Case::temporal:
        filters.minModified.reset();
        filters.maxModified.reset();
        break;
    case Case::location:
        filters.pathSubstring.reset();
        filters.pathPrefix.reset();
        break;
    case Case::fileSize:
        filters.minSize.reset();
        filters.maxSize.reset();
        break;
    case Case::negative:
    case Case::exact: break;
    }
    setActiveFilters(filters);
    queryChanged(false);
}

// Strips the filter tokens from the text and keeps the other words. If there was nothing to strip,
// no new text would be set, so the search is started directly.
void SearchPanelController::clearFilters()
{
    const QString stripped = QueryParser::stripFilterTokens(m_query);
    setActivePills({});
    setActiveFilters(QueryFilters());
    if (stripped == m_query)
        queryChanged(false);
    else
        setQuery(stripped);
}

// Replaces the whole query, typed words included. The quotes enclose the path because folder names
// may contain blanks; without a folder from the host, Downloads under the home folder is used.
void SearchPanelController::jumpToDownloads()
{
    QString folder = m_host.downloadsFolder();
    if (folder.isEmpty()) folder = AppPaths::home() + QStringLiteral("/Downloads");
    setQuery(QStringLiteral("in:\"%1\"").arg(folder));
    flash(localized(QStringLiteral("Scoped to Downloads")));
}

// Also replaces the query instead of adding to it.
void SearchPanelController::applyColorFilter(DominantColorName color)
{
    setQuery(QStringLiteral("color:") + DominantColorNames::queryToken(color));
}

// Ends in one of four ways: no folder, a searched folder, a code folder or a folder outside the
// index. Only the searched folder changes the query; the others just show a note.
void SearchPanelController::applyFolderScope(const std::optional<QString>& folder)
{
    if (!folder || folder->isEmpty()) {
        flash(localized(QStringLiteral("No open Finder folder found")));
        return;
    }
    const QString path = QDir::cleanPath(*folder);
    // The main index is asked first, so a folder that lies in both kinds of roots is scoped and
    // not answered with the code note.
    if (FolderSelection::isSearched(path, standardized(m_host.roots()), standardized(m_host.excludedFolders()))) {
        // The blank at the end separates the scope from the words typed next, as in: in:"D:/Work"
        // report.
        setQuery(QStringLiteral("in:\"%1\" ").arg(path));
        if (m_window) m_window->focusField(false);
        return;
    }
    if (FolderSelection::isSearched(path, standardized(m_host.codeRoots()), {})) {
        flash(localized(QStringLiteral("Use code: to search code repositories")));
        return;
    }
    flash(QStringLiteral("\u201C") + QFileInfo(path).fileName() + localized(QStringLiteral("\u201D isn't in your indexed folders")));
}

// Selects the fold's own row, whose id is listed whether the fold is open or closed. A selected
// weaker row would drop out of rowIDs when the fold closes.
void SearchPanelController::toggleWeaker()
{
    setShowWeaker(!m_showWeaker);
    setSelection(weakerRowID());
}
