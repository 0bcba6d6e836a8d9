/*
 * Turns the store's cluster for the selected source into sorted rows and keeps the search model's
 * rows and selection in step with them. refreshLiveItems takes the cluster's files through the
 * privacy filter, syncWorkflowRows filters, sorts and publishes them, and a background stat pass
 * may then correct the list and publish again. m_liveGeneration ties each pass to the list it was
 * started for. The public view fields signal nothing when assigned, so a new filter text or folder
 * reaches the model only with the next syncWorkflowRows.
 */
#include "studio/origins/OriginsScreenState.h"

#include "index/Model.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"

#include <QCollator>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <sys/stat.h>

OriginsScreenState::OriginsScreenState(SearchModel& search, OriginsStore& store, PrivacyShieldStore& shield, QObject* parent)
    : QObject(parent), m_search(search), m_store(store), m_shield(shield)
{
}

ResultRow OriginsScreenState::toResultRow(const SourceFileItem& item, bool isFolder)
{
    ResultRow row;
    // The path doubles as the row's id, so a selection held by id still matches after the rows are
    // built anew.
    row.id = item.path;
    row.url = item.path;
    row.name = item.name;
    row.folder = ResultRow::tildeFolder(item.path);
    row.kind = FileKinds::classify(item.path);
    row.segment = SegmentKind::name;
    row.segmentID = 0;
    row.excerpt = item.originDomain.value_or(item.source.title);
    row.modified = item.modified;
    row.size = item.size;
    row.info = {{QStringLiteral("source"), item.source.id},
                {QStringLiteral("sourceTitle"), item.source.title},
                {QStringLiteral("whereFrom"), item.whereFromURL.value_or(QString())},
                {QStringLiteral("domain"), item.originDomain.value_or(QString())}};
    // An application bundle is shown as the one item it is.
    row.isFolder = isFolder && !item.path.endsWith(QLatin1String(".app"));
    return row;
}

// Looked up by id on each call, so the answer follows the store's present list; a source that is
// no longer in it gives nullopt, just as no selection does.
std::optional<DiscoveredSourceCluster> OriginsScreenState::currentCluster() const
{
    if (!selectedSource) return std::nullopt;
    for (const DiscoveredSourceCluster& cluster : m_store.clusters())
        if (cluster.source.id == selectedSource->id) return cluster;
    return std::nullopt;
}

std::vector<ResultRow> OriginsScreenState::activeVisibleRows() const
{
    // selectedFolder counts only in the columns view. It is compared with row.folder and so must
    // have the form ResultRow::tildeFolder gives, not a full path.
    if (m_search.viewMode() != StudioViewMode::columns || !selectedFolder) return m_filteredRows;
    std::vector<ResultRow> rows;
    for (const ResultRow& row : m_filteredRows)
        if (row.folder == *selectedFolder) rows.push_back(row);
    return rows;
}

// A selection outside the visible rows falls back to the first row; nullopt means that no row is
// visible.
std::optional<ResultRow> OriginsScreenState::selectedRow() const
{
    const std::vector<ResultRow> rows = activeVisibleRows();
    if (rows.empty()) return std::nullopt;
    if (const auto& selection = m_search.selection())
        for (const ResultRow& row : rows)
            if (row.id == *selection) return row;
    return rows.front();
}

// Counts over the whole store, untouched by filters: a site with 3 files and a mail source with 2,
// one of them shared, give 4.
qint64 OriginsScreenState::totalFileCount() const
{
    // A file reached from two sources (a site and its mail, say) is one file.
    QSet<QString> paths;
    for (const DiscoveredSourceCluster& cluster : m_store.clusters())
        for (const SourceFileItem& item : cluster.items) paths.insert(item.path);
    return qint64(paths.size());
}

// Adds up the visible rows only, so the drill-down filter and the chosen column folder both lower
// the sum.
qint64 OriginsScreenState::totalClusterBytes() const
{
    qint64 bytes = 0;
    for (const ResultRow& row : activeVisibleRows()) bytes += row.size;
    return bytes;
}

QList<SourceFileItem> OriginsScreenState::privacyFiltered(const QList<SourceFileItem>& items) const
{
    if (!m_shield.isActive()) return items;
    QList<SourceFileItem> kept;
    // A file inside a cloaked folder is hidden too, not only the folder itself.
    for (const SourceFileItem& item : items)
        if (!m_shield.isPathCloaked(item.path)) kept << item;
    return kept;
}

void OriginsScreenState::refreshLiveItems()
{
    // Raised before the early return too, so a check still running for the former source cannot
    // bring its files back.
    const quint64 generation = ++m_liveGeneration;
    const auto cluster = currentCluster();
    if (!cluster) {
        m_liveItems.clear();
        m_folderPaths.clear();
        syncWorkflowRows();
        Q_EMIT liveItemsChanged();
        return;
    }
    // The unfiltered list goes to the check; its answer passes the privacy filter again on
    // arrival, under the shield's settings of that moment.
    const QList<SourceFileItem> kept = cluster->items;
    const QString sourceID = cluster->source.id;
    m_liveItems = privacyFiltered(kept);
    syncWorkflowRows();
    Q_EMIT liveItemsChanged();

    QPointer<OriginsScreenState> self(this);
    (void)QtConcurrent::run([self, kept, sourceID, generation] {
        QList<SourceFileItem> existing;
        QSet<QString> folders;
        for (const SourceFileItem& item : kept) {
            struct stat status {};
            // Any stat failure drops the file, and a link is followed, so one whose target is gone
            // drops out as well.
            if (::stat(QFile::encodeName(item.path).constData(), &status) != 0) continue;
            existing << item;
            if (S_ISDIR(status.st_mode)) folders.insert(item.path);
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, kept, existing, folders, sourceID, generation] {
                if (!self) return;
                // The source is compared besides the generation because selectedSource can be
                // assigned without a refresh. A dropped answer still emits existenceChecked, so
                // whoever waits for it is released.
                if (generation != self->m_liveGeneration || !self->selectedSource || self->selectedSource->id != sourceID) {
                    Q_EMIT self->existenceChecked();
                    return;
                }
                const bool foldersChanged = folders != self->m_folderPaths;
                self->m_folderPaths = folders;
                // existing is kept with entries left out, so equal sizes mean that nothing is
                // gone: 5 against 5 leaves the list alone, 4 against 5 replaces it.
                if (existing.size() != kept.size()) self->m_liveItems = self->privacyFiltered(existing);
                if (existing.size() != kept.size() || foldersChanged) {
                    self->syncWorkflowRows();
                    Q_EMIT self->liveItemsChanged();
                }
                Q_EMIT self->existenceChecked();
            },
            Qt::QueuedConnection);
    });
}

std::vector<ResultRow> OriginsScreenState::computeFilteredRows() const
{
    // A filter of nothing but blanks ends up empty here and lets every file through.
    QString query = drillFilterText;
    // Blanks and tabs only; a line break is part of what was typed.
    while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t')) query.remove(0, 1);
    while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t')) query.chop(1);
    query = query.toLower();
    std::vector<ResultRow> rows;
    for (const SourceFileItem& item : m_liveItems) {
        if (!query.isEmpty()) {
            const auto has = [&](const std::optional<QString>& text) {
                return text && text->contains(query, Qt::CaseInsensitive);
            };
            if (!has(item.name) && !has(item.originDomain) && !has(item.whereFromURL) && !has(item.source.title)) continue;
        }
        rows.push_back(toResultRow(item, m_folderPaths.contains(item.path)));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&](const ResultRow& a, const ResultRow& b) { return collator.compare(a.name, b.name) < 0; };
    // The sorts are stable, so files with equal keys stay in the store's order. Relevance has no
    // score to go by here and sorts newest first.
    switch (m_search.sortOrder()) {
    case StudioSortOrder::relevance:
    case StudioSortOrder::dateDesc:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.modified > b.modified; });
        break;
    case StudioSortOrder::dateAsc:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.modified < b.modified; });
        break;
    case StudioSortOrder::sizeDesc:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.size > b.size; });
        break;
    case StudioSortOrder::sizeAsc:
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& a, const ResultRow& b) { return a.size < b.size; });
        break;
    case StudioSortOrder::nameAsc: std::stable_sort(rows.begin(), rows.end(), byName); break;
    case StudioSortOrder::nameDesc:
        // Swapping the arguments, rather than reversing an ascending list, keeps files of equal
        // name in their original order.
        std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) { return byName(b, a); });
        break;
    }
    return rows;
}

void OriginsScreenState::syncWorkflowRows()
{
    // Must come first, since activeVisibleRows reads m_filteredRows.
    m_filteredRows = computeFilteredRows();
    const std::vector<ResultRow> visible = activeVisibleRows();
    m_search.setWorkflowRows(visible);
    const auto& selection = m_search.selection();
    const bool selectionVisible =
        selection && std::any_of(visible.begin(), visible.end(), [&](const ResultRow& row) { return row.id == *selection; });
    // A visible selection is left as it is; otherwise the first row takes over, or nothing when
    // the list is empty.
    if (!selectionVisible) {
        if (!visible.empty()) m_search.select(visible.front(), Qt::NoModifier);
        else m_search.setSelection(std::nullopt);
    }
    QSet<QString> ids;
    for (const ResultRow& row : visible) ids.insert(row.id);
    const QSet<QString>& chosen = m_search.selectedIDs();
    // contains with a set asks whether all of chosen is visible. With a and b chosen and b and c
    // visible it is not, and only b stays chosen.
    if (!ids.contains(chosen)) m_search.setSelectedIDs(QSet<QString>(chosen).intersect(ids));
}

void OriginsScreenState::clearLiveItems()
{
    ++m_liveGeneration;
    m_liveItems.clear();
    m_filteredRows.clear();
    m_folderPaths.clear();
    if (m_search.workflowRows()) m_search.setWorkflowRows(std::nullopt);
    Q_EMIT liveItemsChanged();
}

// The view fields are reset before clearLiveItems emits, so a listener already finds no source
// selected. The overview's own filter text is kept.
void OriginsScreenState::backToOrigins()
{
    selectedSource.reset();
    drillFilterText.clear();
    selectedFolder.reset();
    clearLiveItems();
    m_search.setNavSection(StudioNavSection::sources());
}

void OriginsScreenState::refreshOrigins(const QStringList& roots)
{
    m_store.startScan(roots, m_shield.isActive(), true);
}
