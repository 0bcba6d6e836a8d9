// MillerColumnDelegate: see MillerColumnDelegate.h.
#include "studio/views/columns/MillerColumnDelegate.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/RowFactsCache.h"
#include "components/SymbolIcons.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "components/PanelRowRules.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/views/columns/MillerColumnModel.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(colour.alphaF() * alpha);
    return colour;
}

void drawSymbol(QPainter& painter, const QString& name, const QRectF& box, double pixels, const QColor& colour)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = SymbolIcons::pixmap(name, pixels, colour, ratio);
    pixmap.setDevicePixelRatio(ratio);
    const QSizeF size(pixels, pixels);
    painter.drawPixmap(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), pixmap,
                       QRectF(pixmap.rect()));
}

} // namespace

QSize MillerColumnDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {std::max(1, option.rect.width()), itemHeight};
}

void MillerColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const MillerColumnModel*>(index.model());
    const MillerColumnModel::Item* item = model ? model->itemAt(index) : nullptr;
    if (!item) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(option.rect).adjusted(0, 0, 0, -1);  // 1 point of spacing below

    if (item->header) {
        // Symbol, title, "(count)", 10 points in, on the lower part of the item.
        double x = cell.left() + 10;
        const double centre = cell.bottom() - 2 - 7;
        if (item->header->icon && !item->header->icon->isEmpty()) {
            drawSymbol(*painter, *item->header->icon, QRectF(x, centre - 5, 10, 10), 8,
                       Tokens::tokenIconMono().current());
            x += 8 + 4;
        }
        const QFont title = AppTypography::system(11, QFont::DemiBold);
        x += PanelPainting::textRun(*painter, x, cell.right() - 10, centre, item->header->title, title,
                                    Tokens::tokenTextSection().current());
        PanelPainting::textRun(*painter, x + 4, cell.right() - 10, centre,
                               u'(' + QString::number(item->count) + u')',
                               AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                               Tokens::tokenTextPlaceholder().current());
        painter->restore();
        return;
    }

    const ResultRow& row = model->rows()[size_t(item->row)];
    const bool selected = model->selectedURL() && *model->selectedURL() == row.url;
    const bool active = option.state & QStyle::State_Active;
    if (selected) {
        QPainterPath box;
        box.addRoundedRect(cell, 8, 8);
        const QColor fill = active ? Tokens::tokenItemSelected().current()
                                   : withAlpha(SystemColors::unemphasizedSelectedContentBackground().current(), 0.5);
        painter->fillPath(box, fill);
        QPainterPath inner;
        inner.addRoundedRect(cell.adjusted(0.25, 0.25, -0.25, -0.25), 7.75, 7.75);
        painter->setPen(QPen(withAlpha(SystemColors::primary().current(), active ? 0.14 : 0.08), 0.5));
        painter->drawPath(inner);
    }

    const double centre = cell.center().y();
    double x = cell.left() + 8;
    const QRectF icon(x, centre - 8, 16, 16);
    if (row.isFolder)
        drawSymbol(*painter, QStringLiteral("folder.fill"), icon, 14, Tokens::tokenIconMono().current());
    else
        PictureDrawing::drawFileIcon(*painter, icon, row.url, false);
    x += 16 + 8;

    // The chevron and the dots come off the right; the name takes the rest.
    double right = cell.right() - 8;
    if (row.isFolder) {
        drawSymbol(*painter, QStringLiteral("chevron.right"), QRectF(right - 9, centre - 5, 9, 10), 9,
                   SystemColors::tertiary().current());
        right -= 9;
    }
    right -= 4;  // the spacer's least length
    const QList<FileTag> tags = RowFactsCache::shared().tags(row.url);
    if (!tags.isEmpty()) {
        const double width = PanelPainting::tagDotsWidth(int(tags.size()), 6.5, 3);
        PanelPainting::tagDots(*painter, QPointF(right - width, centre), tags, 6.5, 3);
        right -= width + 8;
    }

    const QString name =
        PanelRowRules::title(row, ShieldState::current(PrivacyShieldStore::shared().isActive()), std::nullopt);
    const QFont font = AppTypography::system(12, selected ? QFont::Medium : QFont::Normal);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(name, Qt::ElideMiddle, std::max(0.0, right - x));
    painter->setFont(font);
    painter->setPen(selected ? SystemColors::primary().current() : Tokens::tokenText().current());
    painter->drawText(QRectF(x, cell.top(), std::max(0.0, right - x), cell.height()),
                      Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
    painter->restore();
}
