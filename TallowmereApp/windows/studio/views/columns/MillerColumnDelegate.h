// Paints the items of a column browser column: a group header ("title
// (count)" with the group's symbol), or a row (the file's icon or a folder
// symbol, the display name, up to three tag dots, a chevron for folders) on
// a rounded selection box when the column marks it selected; dimmer while
// the window is inactive. GUI thread.
#pragma once

#include <QStyledItemDelegate>

class MillerColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Every item is one row high: 26 points and 1 point of spacing.
    static constexpr int itemHeight = 27;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
