// ListEntryModel: see ListEntryModel.h.
#include "studio/views/list/ListEntryModel.h"

ListEntryModel::ListEntryModel(QObject* parent) : QAbstractListModel(parent) {}

std::vector<ListEntry> ListEntryModel::entriesFor(const Inputs& inputs)
{
    std::vector<ListEntry> entries;
    entries.reserve(inputs.rows.size() + inputs.weaker.size() + 8);
    auto addRow = [&entries](const ResultRow& row, ListEntry::Kind kind) {
        ListEntry entry;
        entry.kind = kind;
        entry.row = row;
        entries.push_back(std::move(entry));
    };
    if (!inputs.grouped || !inputs.bucketsFor) {
        for (const ResultRow& row : inputs.rows) addRow(row, ListEntry::Kind::row);
    } else {
        const auto groups = ItemGrouping::group<ResultRow>(inputs.rows, inputs.bucketsFor);
        for (const auto& [bucket, members] : groups) {
            if (members.empty()) continue;
            ListEntry header;
            header.kind = ListEntry::Kind::section;
            header.bucket = bucket;
            header.count = int(members.size());
            header.collapsed = inputs.collapsedSections.contains(bucket.id);
            entries.push_back(header);
            if (header.collapsed) continue;
            for (const ResultRow& row : members) addRow(row, ListEntry::Kind::row);
        }
    }
    if (!inputs.weaker.empty()) {
        ListEntry toggle;
        toggle.kind = ListEntry::Kind::weakerToggle;
        toggle.count = int(inputs.weaker.size());
        toggle.collapsed = inputs.showWeaker;
        entries.push_back(toggle);
        if (inputs.showWeaker)
            for (const ResultRow& row : inputs.weaker) addRow(row, ListEntry::Kind::weakerRow);
    }
    if (inputs.hasFooter) {
        ListEntry footer;
        footer.kind = ListEntry::Kind::footer;
        entries.push_back(footer);
    }
    return entries;
}

void ListEntryModel::setEntries(std::vector<ListEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int ListEntryModel::firstIndexOf(const QString& id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].isRow() && m_entries[i].row.id == id) return int(i);
    return -1;
}

int ListEntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_entries.size()) return {};
    const ListEntry& entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (entry.kind == ListEntry::Kind::section) return entry.bucket.title;
        return entry.isRow() ? QVariant(entry.row.name) : QVariant();
    case Qt::AccessibleTextRole:
        if (entry.kind == ListEntry::Kind::section)
            return QStringLiteral("%1 (%2)").arg(entry.bucket.title).arg(entry.count);
        if (entry.isRow() && accessibleText) return accessibleText(entry.row);
        return {};
    default:
        return {};
    }
}
