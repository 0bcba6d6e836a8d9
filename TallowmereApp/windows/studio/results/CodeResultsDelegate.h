// Paints and measures the items of the code results list: a result row
// through CodeResultRow (weaker rows at 0.85 opacity), with the list's
// 12-point margins and 2-point gaps around it; the fold header's item is
// left to the toggle widget placed over it. The list tells it which row is
// selected and hovered. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QStyledItemDelegate>
#include <functional>

class CardFrameMotion;

class CodeResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // One item of the list: a result row, or the fold header (no row).
    struct Item {
        std::optional<ResultRow> row;
        bool weaker = false;
        bool first = false;  // takes the list's top margin
        bool last = false;   // takes the list's bottom margin
        QSize toggleSize;    // the fold header's widget
    };
    struct Hooks {
        std::function<const Item*(const QModelIndex&)> item;
        std::function<bool(const ResultRow&)> isSelected;
        std::function<bool(const ResultRow&)> isHovered;
        std::function<double()> width;
        std::function<bool()> windowActive;
        // The eased frame changes of the rows on screen (none: at once).
        CardFrameMotion* motion = nullptr;
    };

    static constexpr double margin = 12;
    static constexpr double gap = 2;

    CodeResultsDelegate(Hooks hooks, QObject* parent = nullptr);

    // Where the row or header of an item sits inside its cell.
    static QRectF contentRect(const QRectF& cell, const Item& item);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Hooks m_hooks;
};
