// Paints the entries of the panel's lists: panel rows (with the ⌘ key caps
// in the just-landed list), the weaker fold row and the group heading; and
// gives each entry its height, the 1-pt gap between entries and the list's
// insets included. GUI thread.
#pragma once

#include <QStyledItemDelegate>

class PanelListView;

class PanelListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PanelListDelegate(PanelListView& view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Entry heights (without the gap below and the list's bottom inset).
    static double headerHeight();
    static constexpr double gap = 1;
    static constexpr double sideInset = 8;
    static constexpr double bottomInset = 8;
    // The area an entry paints in, inside its item rectangle.
    static QRectF paintedRect(const QRect& itemRect, bool isFold, bool isLast);

private:
    PanelListView& m_view;
};
