// The items of one column of the column browser: its rows, in the order
// given, or grouped under the window's grouping with a header item
// ("title (count)") before each group. Every item has the same height, so
// the list lays out a folder of tens of thousands of entries at once. Also
// remembers which row the column draws as selected. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "search/ItemGrouping.h"

#include <QAbstractListModel>
#include <optional>
#include <vector>

class MillerColumnModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Item {
        std::optional<GroupBucket> header;  // a group header, else a row
        int count = 0;                      // the header's row count
        int row = -1;                       // index into rows()
    };

    explicit MillerColumnModel(QObject* parent = nullptr);

    // `groupMode` none (or ungrouped) lists the rows in order; `now` dates
    // the date groups.
    void setRows(std::vector<ResultRow> rows, ItemGroupMode groupMode, double now);
    // The items of `rows` under `groupMode`; callable on any thread (a
    // large folder is grouped on a pool thread).
    static std::vector<Item> itemsFor(const std::vector<ResultRow>& rows, ItemGroupMode groupMode, double now);
    // Replaces the items, made by itemsFor from the rows held.
    void setItems(std::vector<Item> items);
    void setSelectedURL(const std::optional<QString>& url);

    const std::vector<ResultRow>& rows() const { return m_rows; }
    const std::vector<Item>& items() const { return m_items; }
    const std::optional<QString>& selectedURL() const { return m_selectedURL; }
    // The row of an item, null for a header.
    const ResultRow* rowAt(const QModelIndex& index) const;
    const Item* itemAt(const QModelIndex& index) const;
    // The item of the first row with this url, invalid when none.
    QModelIndex indexOfURL(const QString& url) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ResultRow> m_rows;
    std::vector<Item> m_items;
    std::optional<QString> m_selectedURL;
};
