// The pure decisions behind the browsing window's navigation: which moves
// reset the search, how a keyboard step lands in the visible rows, which
// colour words a kind change strips from the typed query, the folder above a
// folder, and what a saved smart collection is named and holds. No state and
// no I/O, so the model's navigation code stays short and these rules are
// tested on their own. Called on the GUI thread, once per user action.
#pragma once

#include "collections/CollectionRecords.h"
#include "extract/ColorPalette.h"
#include "components/ResultSet.h"
#include "search/QueryPill.h"
#include "searchstate/StudioEnums.h"
#include "searchstate/StudioNavSection.h"

#include <QList>
#include <QString>
#include <optional>

namespace StudioNavigationRules {

// The folder the applications section stands for: it scopes searches there
// and is where "up" starts from. The section's feed lists the desktop's
// application entries instead of reading this folder.
inline const QString applicationsFolder = QStringLiteral("/Applications");

// The section a new window opens on, from the developer setting
// "debugNavSection" (any letter case): the organizer, duplicates, the private
// collection or the general settings tab; anything else is the home section.
StudioNavSection initialSection(const QString& debugValue);

// A collection or a smart collection.
bool isBin(const StudioNavSection& section);

// Whether moving from `previous` to another section `target` resets the
// whole search first (bins on either side, home, recent files, the timeline
// and the full-page tools). The other moves keep the typed query, its pills
// and filters and run the search again in the new section.
bool moveClearsSearch(const StudioNavSection& previous, const StudioNavSection& target);

// Two tabs of one page (both cleaner tabs or both settings tabs): only the
// section changes.
bool isTabChange(const StudioNavSection& previous, const StudioNavSection& target);

// Sections that list files and so remember their focused row.
bool remembersFocus(const StudioNavSection& section);

// Whether a move into the library section of `kind` drops the colour filter
// (only screenshots and pictures keep it).
bool kindDropsColor(ResultGroupKind kind);

// `query` without its "color:<word>" tokens (any letter case), trimmed; the
// text unchanged when it holds no "color:".
QString withoutColorTokens(const QString& query);

// `pills` without the colour pills, the others in their order.
QList<QueryPill> withoutColorPills(const QList<QueryPill>& pills);

// The index a keyboard step lands on among `count` rows from `current`
// (-1: nothing focused). Outside the grid a step of two or more counts as
// one in its direction. Clamped at both ends, never wrapping; -1 when there
// are no rows.
int steppedIndex(int count, int current, int step, bool grid);

// The folder above `path`, or none at the root (where the parent is the
// folder itself).
std::optional<QString> parentFolder(const QString& path);

// The search a smart collection is saved from.
struct SmartBinSearch {
    QString query;
    std::optional<DominantColorName> color;
    std::optional<ResultGroupKind> kind;
    SearchDateFilter date = SearchDateFilter::anytime;
    SearchSizeFilter size = SearchSizeFilter::any;
    std::optional<QString> folder;
    std::optional<QString> source;
    QList<QueryPill> pills;
};


// The record for saving `search` under the name the user typed (blank: a
// name made from the query, the colour, the kind or the folder).
SmartBin smartBinDraft(const SmartBinSearch& search, const QString& typedName);

} // namespace StudioNavigationRules
