// The rows the browsing window shows: ordering, grouping and selection.
#include "studio/SearchModel.h"

// Publishes the selection as two values, one focused id and a set of selected ids, next to the
// scroll target, the preview override and the column rows. Each setter stores its value alone, so
// setting the focused id does not add it to the set. StudioStandInView therefore marks an item as
// selected when its id is in either of them.
void SearchModel::setSelection(const std::optional<QString>& value)
{
    store(m_selection, value, Field::selection);
}

void SearchModel::setSelectedIDs(const QSet<QString>& value)
{
    store(m_selectedIDs, value, Field::selectedIDs);
}

void SearchModel::setNavigated(const bool& value)
{
    store(m_navigated, value, Field::navigated);
}

void SearchModel::setScrollTargetID(const std::optional<QString>& value)
{
    store(m_scrollTargetID, value, Field::scrollTargetID);
}

void SearchModel::setPreviewOverride(const std::optional<ResultRow>& value)
{
    store(m_previewOverride, value, Field::previewOverride);
}

// No value and an empty vector are different states: std::nullopt means that no column rows are
// set, an empty vector that a list is set and has no rows.
void SearchModel::setColumnNavigationRows(const std::optional<std::vector<ResultRow>>& value)
{
    store(m_columnNavigationRows, value, Field::columnNavigationRows);
}

std::vector<ResultRow> SearchModel::rows() const
{
    return {};
}

std::vector<ResultRow> SearchModel::currentRows() const
{
    return {};
}

std::vector<ResultRow> SearchModel::visibleRows() const
{
    return {};
}

std::vector<ResultRow> SearchModel::sortedRecentRows() const
{
    return {};
}

std::vector<ResultRow> SearchModel::applySort(std::vector<ResultRow> rows) const
{
    return rows;
}

std::vector<ResultRow> SearchModel::displayOrder(std::vector<ResultRow> rows) const
{
    return rows;
}

void SearchModel::select(const ResultRow& row, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(row);
    Q_UNUSED(modifiers);
}

void SearchModel::selectAll()
{
}

void SearchModel::selectPreviewOverride(const ResultRow& row)
{
    Q_UNUSED(row);
}

bool SearchModel::isSelected(const ResultRow& row) const
{
    Q_UNUSED(row);
    return false;
}

std::optional<ResultRow> SearchModel::selectedRow() const
{
    return {};
}

std::vector<ResultRow> SearchModel::selectedRows() const
{
    return {};
}

bool SearchModel::canCompareSelectedRows() const
{
    return false;
}
