// Entries of the panel's result list, just-landed list and card grid.
#include "panel/PanelEntryModel.h"

#include "components/StringTable.h"
#include "components/PanelRowRules.h"
#include "panel/WeakerRow.h"

// The state is held by reference and must outlive the model. The first build needs no reset
// signals, since no view can be attached yet.
PanelEntryModel::PanelEntryModel(PanelViewState& state, Source source, QObject* parent)
    : QAbstractListModel(parent), m_state(state), m_source(source) {
    m_entries = entries(state, source);
    // Each source listens only to the signals for data it reads, so new search results don't reset
    // the just-landed list.
    if (source != Source::justLanded) {
        connect(&state, &PanelViewState::resultsChanged, this, &PanelEntryModel::rebuild);
        connect(&state, &PanelViewState::showWeakerChanged, this, &PanelEntryModel::rebuild);
    } else {
        connect(&state, &PanelViewState::recentLandedRowsChanged, this, &PanelEntryModel::rebuild);
    }
    // These three change how entries look, not which ones exist. A reset would make attached views
    // lose their current index, so a repaint is enough.
    connect(&state, &PanelViewState::selectionChanged, this, &PanelEntryModel::repaintAll);
    connect(&state, &PanelViewState::marksChanged, this, &PanelEntryModel::repaintAll);
    connect(&state, &PanelViewState::shieldChanged, this, &PanelEntryModel::repaintAll);
}

std::vector<PanelEntry> PanelEntryModel::entries(const PanelViewState& state, Source source) {
    std::vector<PanelEntry> built;
    if (source == Source::justLanded) {
        const auto& landed = state.recentLandedRows();
        if (landed.empty())
            return built;
        built.push_back({PanelEntryKind::header, {}, {}, false, -1});
        // With a limit of eight, 12 landed files give 9 entries: the heading, then files with
        // landedIndex 0 to 7.
        const int shown = std::min(int(landed.size()), PanelViews::justLandedLimit);
        for (int i = 0; i < shown; ++i)
            built.push_back({PanelEntryKind::file, landed[size_t(i)], landed[size_t(i)].id, false, i});
        return built;
    }
    const ResultSet& results = state.results();
    for (const ResultRow& row : results.ranked)
        built.push_back({PanelEntryKind::file, row, row.id, false, -1});
    // The fold entry exists only when there are weaker rows. With 3 ranked and 2 weaker rows the
    // list has 4 entries while closed and 6 while open.
    if (!results.weaker.empty()) {
        built.push_back({PanelEntryKind::weakerFold, {}, PanelViews::weakerRowID(), false, -1});
        if (state.showWeaker())
            for (const ResultRow& row : results.weaker)
                built.push_back({PanelEntryKind::file, row, row.id, true, -1});
    }
    return built;
}

// The swap must stay between the two reset calls so that views drop their old indexes. It also
// invalidates references obtained from entry().
void PanelEntryModel::rebuild() {
    beginResetModel();
    m_entries = entries(m_state, m_source);
    endResetModel();
}

void PanelEntryModel::repaintAll() {
    // With no entries the last row would be -1, an invalid index, so nothing is emitted.
    if (!m_entries.empty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
}

int PanelEntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

// Headers are skipped because their id is empty and would match an empty `id`. If an id occurs
// twice, the first entry wins, which puts ranked rows ahead of weaker ones.
int PanelEntryModel::indexOf(const QString& id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind != PanelEntryKind::header && m_entries[i].id == id)
            return int(i);
    return -1;
}

QVariant PanelEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const PanelEntry& item = m_entries[size_t(index.row())];
    // The shield is read on each call rather than stored in the entries, which is why a shield
    // change needs only dataChanged to get new tooltips and labels.
    const ShieldState shield = ShieldState::current(m_state.isPrivacyShieldActive());
    const qint64 weakerCount = qint64(m_state.results().weaker.size());
    switch (role) {
    case IDRole: return item.id;
    case Qt::ToolTipRole:
        if (item.kind == PanelEntryKind::weakerFold)
            return WeakerRow::tooltip(m_state.showWeaker());
        if (item.kind == PanelEntryKind::file)
            return m_source == Source::grid ? PanelRowRules::cardTooltip(item.row, shield)
                                            : PanelRowRules::rowTooltip(item.row, shield);
        return {};
    case Qt::AccessibleTextRole:
        if (item.kind == PanelEntryKind::weakerFold)
            return WeakerRow::accessibleLabel(weakerCount, m_state.showWeaker());
        if (item.kind == PanelEntryKind::header)
            return StringTable::localized(QStringLiteral("Just Landed"));
        // The fold and the header have returned by now, so only files reach this choice between
        // card and row wording.
        return m_source == Source::grid ? PanelRowRules::cardAccessibleLabel(item.row, shield)
                                        : PanelRowRules::rowAccessibleLabel(item.row, shield);
    case Qt::AccessibleDescriptionRole:
        if (item.kind == PanelEntryKind::weakerFold)
            return WeakerRow::accessibleHint();
        return {};
    case Qt::DisplayRole:
        return item.kind == PanelEntryKind::file ? item.row.name : QString();
    default: return {};
    }
}
