// The panel result views' state and gesture signals.
#include "panel/PanelViewState.h"

#include "panel/SearchPanelController.h"
#include "prefs/PrivacyShieldStore.h"

namespace PanelViews {
// Holds what the result views share: results, selection, marks, grid settings and the shield
// override. Each setter returns early on an equal value and otherwise stores before it emits, so
// slots read the new state and repeated calls cause no redraw. Drags and lookups by ID work from
// the same stored lists.
const QString& weakerRowID() { return SearchPanelController::weakerRowID(); }
} // namespace PanelViews

bool PanelViewState::isPrivacyShieldActive() const {
    // An override holding false also wins over the shared store; only an empty one defers to it.
    return m_shieldOverride ? *m_shieldOverride : PrivacyShieldStore::shared().isActive();
}

void PanelViewState::setResults(const ResultSet& results) {
    if (m_results.ranked == results.ranked && m_results.weaker == results.weaker && m_results.groups == results.groups)
        return;
    m_results = results;
    Q_EMIT resultsChanged();
}

void PanelViewState::setRecentLandedRows(const std::vector<ResultRow>& rows) {
    if (m_recentLanded == rows)
        return;
    m_recentLanded = rows;
    Q_EMIT recentLandedRowsChanged();
}

void PanelViewState::setSelection(const std::optional<QString>& selection) {
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void PanelViewState::setMarkedIDs(const QStringList& markedOrder) {
    QStringList order;
    // The first occurrence keeps its place, so a, b, a becomes a, b. The list holds the marking
    // order and the set answers membership.
    for (const QString& id : markedOrder)
        if (!order.contains(id))
            order.append(id);
    if (order == m_markedOrder)
        return;
    m_markedOrder = order;
    m_marked = QSet<QString>(order.begin(), order.end());
    Q_EMIT marksChanged();
}

void PanelViewState::setShowWeaker(bool value) {
    if (m_showWeaker == value)
        return;
    m_showWeaker = value;
    Q_EMIT showWeakerChanged();
}

void PanelViewState::setGridCardSize(double size) {
    if (m_gridCardSize == size)
        return;
    m_gridCardSize = size;
    Q_EMIT gridChanged();
}

void PanelViewState::setCardlessGrid(bool value) {
    if (m_cardless == value)
        return;
    m_cardless = value;
    Q_EMIT gridChanged();
}

void PanelViewState::setPrivacyShieldOverride(std::optional<bool> active) {
    if (m_shieldOverride == active)
        return;
    m_shieldOverride = active;
    Q_EMIT shieldChanged();
}

void PanelViewState::selectRow(const ResultRow& row) {
    setSelection(row.id);
    // Set even when the row was already selected and no signal went out.
    m_navigated = true;
}

QStringList PanelViewState::dragURLs(const ResultRow& row) const {
    // Dragging a marked row takes all marked rows along, in marking order; an unmarked row, or a
    // lone mark, drags by itself. IDs found in no list are skipped.
    if (m_markedOrder.size() >= 2 && m_marked.contains(row.id)) {
        QStringList urls;
        for (const QString& id : m_markedOrder)
            if (const auto marked = this->row(id))
                urls.append(marked->url);
        return urls;
    }
    return {row.url};
}

std::optional<ResultRow> PanelViewState::row(const QString& id) const {
    // Ranked rows are searched first, so an ID present in several lists yields the ranked copy.
    for (const auto* list : {&m_results.ranked, &m_results.weaker, &m_recentLanded})
        for (const ResultRow& candidate : *list)
            if (candidate.id == id)
                return candidate;
    return std::nullopt;
}
