// The rows of the gallery strip as an item model: one item per shown row, in
// order, with the cell's label as tooltip and accessibility text, whether
// the cell is highlighted, and the shield's state the cells were built with.
// A new list resets the model only when the ids or their order changed;
// otherwise the items just repaint. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/PanelRowRules.h"

#include <QAbstractListModel>
#include <QSet>
#include <optional>
#include <vector>

class GalleryFilmstripModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { highlightedRole = Qt::UserRole + 1, rowIDRole };

    using QAbstractListModel::QAbstractListModel;

    // The strip's build: the shown rows, the stage's row id, the selected ids
    // and the shield as the gallery read them.
    void setRows(std::vector<ResultRow> rows, std::optional<QString> currentID, QSet<QString> selectedIDs,
                 const ShieldState& shield);

    const std::vector<ResultRow>& rows() const { return m_rows; }
    const ResultRow& rowAt(int index) const { return m_rows[size_t(index)]; }
    int indexOf(const QString& id) const;
    bool isHighlighted(int index) const;
    const ShieldState& shield() const { return m_shield; }
    const std::optional<QString>& currentID() const { return m_currentID; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ResultRow> m_rows;
    QHash<QString, int> m_indexOf;
    std::optional<QString> m_currentID;
    QSet<QString> m_selectedIDs;
    ShieldState m_shield;
};
