// MillerColumnModel: see MillerColumnModel.h.
#include "studio/views/columns/MillerColumnModel.h"

#include <QHash>

MillerColumnModel::MillerColumnModel(QObject* parent) : QAbstractListModel(parent) {}

void MillerColumnModel::setRows(std::vector<ResultRow> rows, ItemGroupMode groupMode, double now)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_items = itemsFor(m_rows, groupMode, now);
    endResetModel();
}

void MillerColumnModel::setItems(std::vector<Item> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

std::vector<MillerColumnModel::Item> MillerColumnModel::itemsFor(const std::vector<ResultRow>& rows,
                                                                 ItemGroupMode groupMode, double now)
{
    std::vector<Item> items;
    items.reserve(rows.size());
    if (groupMode == ItemGroupMode::none) {
        for (int i = 0; i < int(rows.size()); ++i) items.push_back({std::nullopt, 0, i});
        return items;
    }
    // Grouped by position, so a row shown in two groups keeps one entry.
    std::vector<int> positions(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) positions[i] = i;
    const auto groups =
        ItemGrouping::group<int>(positions, [&](const int& i) { return rows[size_t(i)].buckets(groupMode, now); });
    for (const auto& [bucket, members] : groups) {
        items.push_back({bucket, int(members.size()), -1});
        for (int i : members) items.push_back({std::nullopt, 0, i});
    }
    return items;
}

void MillerColumnModel::setSelectedURL(const std::optional<QString>& url)
{
    if (url == m_selectedURL) return;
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
