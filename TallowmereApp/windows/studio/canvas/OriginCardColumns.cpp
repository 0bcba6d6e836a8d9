// OriginCardColumns: see OriginCardColumns.h.
#include "studio/canvas/OriginCardColumns.h"

#include <QWidget>
#include <algorithm>

OriginCardColumns::OriginCardColumns(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

OriginCardColumns::~OriginCardColumns()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

int OriginCardColumns::columns(double width)
{
    width = std::max(minimumCardWidth, width);
    return std::max(1, int((width + columnSpacing) / (minimumCardWidth + columnSpacing)));
}

double OriginCardColumns::cardWidth(double width)
{
    width = std::max(minimumCardWidth, width);
    const int count = columns(width);
    return std::min(maximumCardWidth, (width - columnSpacing * (count - 1)) / count);
}

void OriginCardColumns::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* OriginCardColumns::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int OriginCardColumns::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize OriginCardColumns::sizeHint() const
{
    const int width = int(maximumCardWidth * 4 + columnSpacing * 3);
    return {width, heightForWidth(width)};
}

QSize OriginCardColumns::minimumSize() const
{
    return {0, 0};
}

void OriginCardColumns::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int OriginCardColumns::arrange(const QRect& rect, bool apply) const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) shown.append(item);
    if (shown.isEmpty()) return 0;
    const int perRow = columns(rect.width());
    const double cell = cardWidth(rect.width());
    auto cardHeight = [cell](QLayoutItem* item) {
        return item->hasHeightForWidth() ? item->heightForWidth(int(cell)) : item->sizeHint().height();
    };
    double y = 0;
    for (qsizetype start = 0; start < shown.size(); start += perRow) {
        const qsizetype end = std::min(shown.size(), start + perRow);
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i) {
            const int height = cardHeight(shown[i]);
            rowHeight = std::max(rowHeight, height);
            if (apply)
                shown[i]->setGeometry(QRect(rect.x() + int((i - start) * (cell + columnSpacing)), rect.y() + int(y),
                                            int(cell), height));
        }
        y += rowHeight + rowSpacing;
    }
    return int(y - rowSpacing);
}
