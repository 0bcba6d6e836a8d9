// The list view's header: Name, Kind, Modified and Size over the columns
// the rows use, 25 high on a half-transparent control background, with a
// short separator after each of the first three. Name, Modified and Size
// are flat buttons that cycle the window model's sort order; the sorted
// column shows a chevron in the accent colour (up ascending, down
// descending). Kind is plain text and does not sort. GUI thread.
#pragma once

#include "studio/views/list/ListSortRules.h"

#include <QWidget>

class QAbstractButton;
class SearchModel;

class ListHeaderView : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 25;

    explicit ListHeaderView(SearchModel& search, QWidget* parent = nullptr);

    // The button of a sortable column.
    QAbstractButton* cell(ListSortRules::SortCategory category) const;
    // Where the Kind title is drawn (plain text, no button).
    QRect kindRect() const;
    // Whether a column shows its chevron, and whether it points up.
    bool showsChevron(ListSortRules::SortCategory category) const;
    bool chevronUp(ListSortRules::SortCategory category) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCells();

    SearchModel& m_search;
    QAbstractButton* m_name;
    QAbstractButton* m_modified;
    QAbstractButton* m_size;
};
