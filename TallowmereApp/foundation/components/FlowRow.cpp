// FlowRow: see FlowRow.h.
#include "components/FlowRow.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

FlowRow::FlowRow(double spacing, bool centered, QWidget* parent)
    : QLayout(parent), m_spacing(spacing), m_centered(centered)
{
    // Replaces the style's default margins, so that the row takes only the room of its children
    // unless a caller sets some.
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

std::vector<FlowRow::Line> FlowRow::arrange(double width, const std::vector<QSizeF>& sizes, double spacing)
{
    std::vector<Line> lines;
    Line current;
    for (int index = 0; index < int(sizes.size()); ++index) {
        const double w = sizes[std::size_t(index)].width();
        const double h = sizes[std::size_t(index)].height();
        // With width 100 and spacing 6, children of 40, 50 and 30 break after the second: 40 + 6 +
        // 50 = 96 fits, 96 + 6 + 30 = 132 does not. The check for an empty line prevents an empty
        // first line before a child that is too wide.
        if (!current.items.empty() && width < current.width + spacing + w) {
            lines.push_back(std::move(current));
            current = Line{{index}, w, h};
            continue;
        }
        // The first child of a line adds no gap before it.
        current.width = current.items.empty() ? w : current.width + spacing + w;
        current.height = std::max(current.height, h);
        current.items.push_back(index);
    }
    // The loop stores a line only when the next one begins, so the last is still open here.
    if (!current.items.empty()) lines.push_back(std::move(current));
    return lines;
}

QSizeF FlowRow::sizeThatFits(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing)
{
    // An infinite width never triggers a break, which puts all children on one line.
    const auto lines = arrange(width.value_or(std::numeric_limits<double>::infinity()), sizes, spacing);
    double widest = 0;
    double height = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
        height += line.height;
    }
    // Gaps lie only between lines: three lines of 20 with spacing 6 take 60 + 12 = 72.
    if (!lines.empty()) height += spacing * double(lines.size() - 1);
    return {width.value_or(widest), height};
}

std::vector<QPointF> FlowRow::place(const QRectF& bounds, const std::vector<QSizeF>& sizes, double spacing,
                                    bool centered)
{
    // Indexed like sizes, so callers can pair each origin with its child without knowing the
    // lines.
    std::vector<QPointF> origins(sizes.size());
    double y = bounds.top();
    for (const Line& line : arrange(bounds.width(), sizes, spacing)) {
        // A line of 96 in bounds of 100 starts 2 to the right of the left edge.
        double x = centered ? bounds.left() + (bounds.width() - line.width) * 0.5 : bounds.left();
        for (const int index : line.items) {
            origins[std::size_t(index)] = {x, y};
            x += spacing + sizes[std::size_t(index)].width();
        }
        y += spacing + line.height;
    }
    return origins;
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowRow::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    // An index out of range must give null: Qt walks a layout by counting up until it gets none.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index)
{
    // The null at the end also stops the destructor's loop.
    if (index < 0 || index >= m_items.size()) return nullptr;
    // From here the caller owns the item; the layout no longer deletes it.
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

std::vector<QSizeF> FlowRow::itemSizes(std::vector<int>* visibleIndices) const
{
    std::vector<QSizeF> sizes;
    for (int index = 0; index < m_items.size(); ++index) {
        QLayoutItem* item = m_items.at(index);
        // Skipping hidden items shifts the positions in sizes, so visibleIndices records which
        // item each size belongs to. With item 1 of three hidden it holds 0 and 2.
        if (item->isEmpty()) continue;
        sizes.emplace_back(item->sizeHint());
        if (visibleIndices) visibleIndices->push_back(index);
    }
    return sizes;
}

int FlowRow::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // Lines break within the width left by the margins, as in setGeometry, so the height promised
    // here fits the lines placed there.
    const double inner = double(width - margins.left() - margins.right());
    const QSizeF size = sizeThatFits(inner, itemSizes(), m_spacing);
    // Rounded up, so a fractional height never cuts the last line.
    return int(std::ceil(size.height())) + margins.top() + margins.bottom();
}

QSize FlowRow::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // No width is proposed, so the preferred size is that of a single line.
    const QSizeF size = sizeThatFits(std::nullopt, itemSizes(), m_spacing);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowRow::minimumSize() const
{
    // Any width will do: a child wider than the row overhangs its line
    // rather than shrinking, so only the margins are required.
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    std::vector<int> indices;
    // Measured once, and used both for finding the origins and for sizing the items, so the two
    // cannot disagree.
    const std::vector<QSizeF> sizes = itemSizes(&indices);
    const QRectF bounds = QRectF(rect).marginsRemoved(QMarginsF(contentsMargins()));
    const std::vector<QPointF> origins = place(bounds, sizes, m_spacing, m_centered);
    for (std::size_t i = 0; i < indices.size(); ++i)
        m_items.at(indices[i])->setGeometry(QRect(origins[i].toPoint(), sizes[i].toSize()));
}
