// MillerColumnModel: see MillerColumnModel.h.
#include "studio/MillerColumnModel.h"

#include <QHash>

// Flattens a column's rows into one list whose items are either group headers or indices into
// m_rows. setRows rebuilds both vectors inside a model reset, and the lookups then translate
// between list positions and rows, so the two numbers are only sure to agree when there is no
// grouping. The selected address is stored apart from the rows and survives setRows.
MillerColumnModel::MillerColumnModel(QObject* parent) : QAbstractListModel(parent) {}

void MillerColumnModel::setRows(std::vector<ResultRow> rows, ItemGroupMode groupMode, double now)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_items.clear();
    m_items.reserve(m_rows.size());
    if (groupMode == ItemGroupMode::none) {
        for (int i = 0; i < int(m_rows.size()); ++i) m_items.push_back({std::nullopt, 0, i});
    } else {
        // Grouped by position, so a row shown in two groups keeps one entry.
        std::vector<int> positions(m_rows.size());
        for (int i = 0; i < int(m_rows.size()); ++i) positions[i] = i;
        const auto groups = ItemGrouping::group<int>(
            positions, [&](const int& i) { return m_rows[i].buckets(groupMode, now); });
        for (const auto& [bucket, members] : groups) {
            // A header carries its bucket, its member count and the row -1, so code must test
            // header before it uses row as an index. Groups of two and one rows give five items:
            // header, row, row, header, row.
            m_items.push_back({bucket, int(members.size()), -1});
            for (int i : members) m_items.push_back({std::nullopt, 0, i});
        }
    }
    endResetModel();
}

void MillerColumnModel::setSelectedURL(const std::optional<QString>& url)
{
    if (url == m_selectedURL) return;
    // Found while m_selectedURL still holds the old address; after the assignment the old row
    // could no longer be told to repaint.
    const QModelIndex before = m_selectedURL ? indexOfURL(*m_selectedURL) : QModelIndex();
    m_selectedURL = url;
    const QModelIndex after = url ? indexOfURL(*url) : QModelIndex();
    if (before.isValid()) Q_EMIT dataChanged(before, before);
    if (after.isValid()) Q_EMIT dataChanged(after, after);
}

const MillerColumnModel::Item* MillerColumnModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_items.size())) return nullptr;
    return &m_items[size_t(index.row())];
}

const ResultRow* MillerColumnModel::rowAt(const QModelIndex& index) const
{
    const Item* item = itemAt(index);
    return item && !item->header ? &m_rows[size_t(item->row)] : nullptr;
}

QModelIndex MillerColumnModel::indexOfURL(const QString& url) const
{
    // Headers are skipped before their -1 is used as an index, and the first position wins when a
    // row sits in several groups.
    for (int i = 0; i < int(m_items.size()); ++i)
        if (!m_items[i].header && m_rows[size_t(m_items[i].row)].url == url) return index(i);
    return {};
}

int MillerColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MillerColumnModel::data(const QModelIndex& index, int role) const
{
    const Item* item = itemAt(index);
    if (!item || role != Qt::DisplayRole) return {};
    return item->header ? item->header->title : m_rows[size_t(item->row)].name;
}
