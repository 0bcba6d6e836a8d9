// CodeResultsDelegate: see CodeResultsDelegate.h.
#include "components/CardFrameMotion.h"
#include "studio/results/CodeResultsDelegate.h"

#include "prefs/PrivacyShieldStore.h"
#include "studio/results/CodeResultRow.h"

#include <QPainter>
#include <cmath>

namespace {

// The fold header is padded 10 across and 8 down.
constexpr double togglePadX = 10;
constexpr double togglePadY = 8;

} // namespace

CodeResultsDelegate::CodeResultsDelegate(Hooks hooks, QObject* parent)
    : QStyledItemDelegate(parent), m_hooks(std::move(hooks))
{
}

QRectF CodeResultsDelegate::contentRect(const QRectF& cell, const Item& item)
{
    const double top = cell.top() + (item.first ? margin : 0);
    const double bottom = cell.bottom() - (item.last ? margin : gap);
    // Every item carries its own share of the spacing. A first but not last cell of 400 by 60 at
    // the origin gives a row from (12, 12), 376 wide and 46 high: 12 taken above, 2 below. The
    // floors keep the size positive in tiny cells.
    QRectF inner(cell.left() + margin, top, std::max(1.0, cell.width() - 2 * margin), std::max(1.0, bottom - top));
    if (!item.row) inner.adjust(togglePadX, togglePadY, -togglePadX, -togglePadY);
    return inner;
}

QSize CodeResultsDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const Item* item = m_hooks.item(index);
    if (!item) return {};
    // This must equal the width contentRect gives paint, or the excerpt would be measured for
    // different line breaks than it is drawn with.
    const double width = std::max(1.0, m_hooks.width() - 2 * margin);
    double height = item->row ? CodeResultRow::height(*item->row,
                                                      ShieldState::current(PrivacyShieldStore::shared().isActive()), width)
                              : item->toggleSize.height() + 2 * togglePadY;
    // Adds back what contentRect removes: a row of 44 becomes 46 in the middle of the list and 68
    // when it is the only item.
    height += item->first ? margin : 0;
    height += item->last ? margin : gap;
    return {int(m_hooks.width()), int(std::ceil(height))};
}

void CodeResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Item* item = m_hooks.item(index);
    if (!item || !item->row) return;
    CodeRowLook look;
    look.selected = m_hooks.isSelected(*item->row);
    look.hovered = m_hooks.isHovered(*item->row);
    look.windowActive = m_hooks.windowActive();
    // Read the same way as in sizeHint, so the text painted is masked like the text measured.
    look.shield = ShieldState::current(PrivacyShieldStore::shared().isActive());
    if (m_hooks.motion) {
        const auto [fill, border] = CodeResultRow::restingFrame(look);
        // The resting colours are the target of the easing, which is tracked by row id.
        const CardFrameMotion::Frame frame = m_hooks.motion->frame(item->row->id, {fill, border}, look.selected,
                                                                   look.hovered);
        look.frameFill = frame.fill;
        look.frameBorder = frame.border;
    }
    painter->save();
    // The opacity applies to the whole row; the surrounding save and restore keep it from reaching
    // the next item.
    if (item->weaker) painter->setOpacity(0.85);
    CodeResultRow::paint(*painter, contentRect(QRectF(option.rect), *item), *item->row, look);
    painter->restore();
}
