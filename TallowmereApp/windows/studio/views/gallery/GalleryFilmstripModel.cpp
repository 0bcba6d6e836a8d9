// GalleryFilmstripModel: the strip's rows, labels and highlight.
#include "studio/views/gallery/GalleryFilmstripModel.h"

#include "studio/views/gallery/GalleryRules.h"

namespace {

bool sameThumbnailShield(const ShieldState& a, const ShieldState& b)
{
    return a.active == b.active && a.maskTitles == b.maskTitles && a.blurThumbnails == b.blurThumbnails;
}

} // namespace

void GalleryFilmstripModel::setRows(std::vector<ResultRow> rows, std::optional<QString> currentID,
                                    QSet<QString> selectedIDs, const ShieldState& shield)
{
    bool sameIDs = rows.size() == m_rows.size();
    for (size_t i = 0; sameIDs && i < rows.size(); ++i) sameIDs = rows[i].id == m_rows[i].id;
    if (!sameIDs) {
        beginResetModel();
        m_rows = std::move(rows);
        m_indexOf.clear();
        m_indexOf.reserve(qsizetype(m_rows.size()));
        for (size_t i = 0; i < m_rows.size(); ++i) m_indexOf.insert(m_rows[i].id, int(i));
        m_currentID = std::move(currentID);
        m_selectedIDs = std::move(selectedIDs);
        m_shield = shield;
        endResetModel();
        return;
    }
    bool rowsChanged = false;
    for (size_t i = 0; !rowsChanged && i < rows.size(); ++i) rowsChanged = !rows[i].fieldsEqual(m_rows[i]);
    const bool marksChanged = currentID != m_currentID || selectedIDs != m_selectedIDs || !sameThumbnailShield(shield, m_shield);
    m_rows = std::move(rows);
    m_currentID = std::move(currentID);
    m_selectedIDs = std::move(selectedIDs);
    m_shield = shield;
    if ((rowsChanged || marksChanged) && !m_rows.empty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int GalleryFilmstripModel::indexOf(const QString& id) const
{
    return m_indexOf.value(id, -1);
}

bool GalleryFilmstripModel::isHighlighted(int index) const
{
    return GalleryRules::isHighlighted(m_rows[size_t(index)].id, m_selectedIDs, m_currentID);
}

int GalleryFilmstripModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GalleryFilmstripModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    const ResultRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
    case Qt::DisplayRole:
        return GalleryRules::cellLabel(row, m_shield);
    case highlightedRole:
        return isHighlighted(index.row());
    case rowIDRole:
        return row.id;
    default:
        return {};
    }
}
