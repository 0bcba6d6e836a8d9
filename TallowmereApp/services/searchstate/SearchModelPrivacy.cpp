// Privacy shield effects on the browsing window model's lists and the
// tracking of files the application renamed: a rename rewrites every path
// the model holds, tells the stores that keep paths, and is remembered for
// 30 s (on the model's wall clock) so that results started before it are
// rewritten too before they are shown.
#include "searchstate/SearchModel.h"

#include "collections/CollectionsStore.h"
#include "index/IndexStore.h"
#include "searchstate/PanelClock.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/RecentlyOpenedStore.h"
#include "shelf/StagingShelfStore.h"
#include "searchstate/RecentRenames.h"

#include <algorithm>

namespace {
// Blanks and line ends only.
bool hasText(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// The list is taken by value and changed in place, so its order and length stay the same. A row
// that the rename does not touch is kept as it was.
std::vector<ResultRow> rewrittenRows(std::vector<ResultRow> rows, const QString& from, const QString& to)
{
    for (ResultRow& row : rows)
        if (auto moved = RecentRenames::rewritten(row, from, to)) row = std::move(*moved);
    return rows;
}

// An empty input stays empty and an unaffected row comes back unchanged, so callers can hand the
// answer straight to a setter without testing it.
std::optional<ResultRow> rewrittenRow(const std::optional<ResultRow>& row, const QString& from, const QString& to)
{
    if (!row) return row;
    if (auto moved = RecentRenames::rewritten(*row, from, to)) return moved;
    return row;
}
} // namespace

// Switching on takes hidden entries out of the history stacks, the floating window, the recent
// hits and the selection. Switching off takes nothing out; it drops the caches and refreshes.
void SearchModel::applyPrivacyShieldEffects(bool isActive)
{
    // A repeated call with the same state ends here. Without the test, each repeat would empty the
    // feed cache and refresh the results again.
    if (lastAppliedPrivacyShieldState == isActive) return;
    lastAppliedPrivacyShieldState = isActive;
    clearFeedCache();
    resetHomeRelatedAnchor();
    if (isActive) {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        // With ghost folders hidden, everything in or under a cloaked folder
        // leaves; otherwise only the cloaked folders themselves.
        const bool ghosts = shield.hideGhostFolders();
        // The vault section is hidden whatever its path. A section without a folder path, such as
        // the plain library, stays.
        auto hidden = [&](const StudioNavSection& section) {
            if (section.kind() == StudioNavSection::Kind::secretVault) return true;
            const std::optional<QString> folder = section.folderPath();
            if (!folder) return false;
            return ghosts ? shield.isPathCloaked(*folder) : shield.isCloaked(*folder);
        };
        auto withoutHidden = [&](QList<StudioNavSection> stack) {
            stack.removeIf(hidden);
            return stack;
        };
        setBackStack(withoutHidden(backStack()));
        setForwardStack(withoutHidden(forwardStack()));
        if (hidden(navSection())) browse(StudioNavSection::library(), false);

        FloatingReferenceController& floating = FloatingReferenceController::shared();
        if (const std::optional<ResultRow>& row = floating.activeRow(); row && ghosts && shield.isPathCloaked(row->url))
            floating.close();

        // The shield works on a QList while the model keeps a std::vector, so the hits are copied
        // across and back.
        const QList<SearchHit> hits(recentHits().begin(), recentHits().end());
        const QList<SearchHit> visible = shield.visibleSearchHits(hits, true);
        setRecentHits(std::vector<SearchHit>(visible.begin(), visible.end()));

        setHomeRelatedRows({});
        setHomeRelatedAnchor(std::nullopt);

        // Read after the changes above, so the rows reflect them. A selected row that is no longer
        // listed gives way to the first row, or to no selection when the list is empty;
        // focusByItself records that the user did not pick it.
        if (const std::optional<QString> selected = selection()) {
            const std::vector<ResultRow> rows = currentRows();
            const bool shown =
                std::any_of(rows.begin(), rows.end(), [&](const ResultRow& row) { return row.id == *selected; });
            if (!shown) {
                focusByItself(rows.empty() ? std::nullopt : std::optional(rows.front().id));
            }
        }
    }
    // Needed in both directions, since switching the shield off also changes which rows may be
    // shown.
    refreshActiveResults();
}

// The stores and the rows on screen learn the new path first. The feed load and the search come
// last, so that they start from stores that have already been told.
void SearchModel::handleFileRenamed(const QString& oldPath, const QString& newPath)
{
    const std::vector<std::pair<QString, QString>> moves{{oldPath, newPath}};
    RecentlyOpenedStore::shared().updatePaths(moves);
    followRowsOnScreen(oldPath, newPath);

    clearFeedCache();
    resetHomeRelatedAnchor();

    CollectionsStore::shared().updatePaths(moves);
    StagingShelfStore::shared().updatePath(oldPath, newPath);
    PinnedFilesStore::shared().updatePaths(moves);

    loadRecent(true, false);
    // A similarity search is not run again: followRowsOnScreen has already rewritten its rows and
    // its source row. Text made of blanks does not count as a query, but a picture vector does.
    if (!isSimilaritySearch() && (hasText(query()) || queryImageVector())) run();
}

// Remembers the rename, then rewrites the paths the model holds. Results still on their way are
// not reached here; they pass through applyingRecentRenames when they arrive.
void SearchModel::followRowsOnScreen(const QString& oldPath, const QString& newPath)
{
    // Made at the first rename. Until then applyingRecentRenames returns its input at once.
    if (!m_recentRenames) m_recentRenames = std::make_shared<RecentRenames>();
    m_recentRenames->remember(oldPath, newPath, clock().wallTime());

    // Row ids are rewritten in the same way as paths, so the selection still points at the same
    // rows once these get their new ids below. A path outside the rename yields no value and is
    // kept.
    auto rewrite = [&](const QString& path) { return IndexStore::remappedPath(path, oldPath, newPath).value_or(path); };
    if (const std::optional<QString> selected = selection()) setSelection(rewrite(*selected));
    if (!selectedIDs().isEmpty()) {
        QSet<QString> ids;
        for (const QString& id : selectedIDs()) ids.insert(rewrite(id));
        setSelectedIDs(ids);
    }

    // Following the renamed folder is not a navigation: no history entry,
    // no search, no feed load from the change handlers.
    syncingNavigation = true;
    // The chosen folder and the section's folder are tested separately, because one can lie under
    // the renamed path while the other does not.
    if (const std::optional<QString> folder = activeFolder())
        if (auto moved = IndexStore::remappedPath(*folder, oldPath, newPath)) setActiveFolder(*moved);
    if (const std::optional<QString> folder = navSection().folderPath())
        if (auto moved = IndexStore::remappedPath(*folder, oldPath, newPath))
            setNavSection(StudioNavSection::folder(*moved));
    syncingNavigation = false;

    std::vector<SearchHit> hits = recentHits();
    for (SearchHit& hit : hits) hit = hit.remappingPath(oldPath, newPath);
    setRecentHits(hits);

    // The set is changed as a copy and handed back through its setter, so the window sees one
    // finished change.
    ResultSet set = results();
    set.remapRenamedPath(oldPath, newPath);
    setResults(set);

    setHomeRelatedRows(rewrittenRows(homeRelatedRows(), oldPath, newPath));
    setHomeRelatedAnchor(rewrittenRow(homeRelatedAnchor(), oldPath, newPath));
    setSimilaritySourceRow(rewrittenRow(similaritySourceRow(), oldPath, newPath));
    setPreviewOverride(rewrittenRow(previewOverride(), oldPath, newPath));
    // A missing list has to stay missing. currentSections shows workflow rows whenever they are
    // set, even an empty list, so writing one here would blank the window.
    if (columnNavigationRows()) setColumnNavigationRows(rewrittenRows(*columnNavigationRows(), oldPath, newPath));
    if (workflowRows()) setWorkflowRows(rewrittenRows(*workflowRows(), oldPath, newPath));
    if (!momentStudioRows().empty()) setMomentStudioRows(rewrittenRows(momentStudioRows(), oldPath, newPath));
    if (const std::optional<QString> url = queryImageURL()) setQueryImageURL(rewrite(*url));
}

// Called on results just before they are shown, because a search started before a rename can
// answer after it. With the 30 s memory, a rename made at second 100 still applies to results
// arriving at second 120, but not at second 140.
ResultSet SearchModel::applyingRecentRenames(const ResultSet& set) const
{
    if (!m_recentRenames || m_recentRenames->isEmpty()) return set;
    return m_recentRenames->applying(set, clock().wallTime());
}

std::vector<ResultRow> SearchModel::applyingRecentRenames(const std::vector<ResultRow>& rows) const
{
    if (!m_recentRenames || m_recentRenames->isEmpty()) return rows;
    return m_recentRenames->applying(rows, clock().wallTime());
}

std::vector<SearchHit> SearchModel::applyingRecentRenames(const std::vector<SearchHit>& hits) const
{
    if (!m_recentRenames || m_recentRenames->isEmpty()) return hits;
    return m_recentRenames->applying(hits, clock().wallTime());
}
