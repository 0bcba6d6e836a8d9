// Painting and sizes of the panel lists' entries.
#include "panel/PanelListDelegate.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "panel/PanelListView.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "panel/PanelRow.h"
#include "panel/WeakerRow.h"
#include "tags/FinderTag.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using namespace ComponentPainter;

namespace {
QFont headerFont() { return AppTypography::system(11, QFont::DemiBold); }
constexpr double keycapSize = 10;
} // namespace

// The view is also the Qt parent, so it deletes the delegate and the reference kept here does not
// outlive it.
PanelListDelegate::PanelListDelegate(PanelListView& view) : QStyledItemDelegate(&view), m_view(view) {}

// The 10 above and 4 below the text are the same insets paint() takes off for the title; change
// them together or the title is cut or off its place.
double PanelListDelegate::headerHeight() { return 10 + QFontMetricsF(headerFont()).height() + 4; }

// Takes off what sizeHint() adds around an entry: the fold's top inset, the gap under each entry
// and the extra space under the last one. Both have to agree, or the content no longer fits its
// area.
QRectF PanelListDelegate::paintedRect(const QRect& itemRect, bool isFold, bool isLast) {
    QRectF area = QRectF(itemRect).adjusted(sideInset, isFold ? WeakerRow::topInset : 0, -sideInset,
                                            -(gap + (isLast ? bottomInset : 0)));
    return area;
}

QSize PanelListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PanelEntry& item = m_view.entries().entry(index.row());
    double height = 0;
    switch (item.kind) {
    case PanelEntryKind::file: height = PanelRow::height; break;
    case PanelEntryKind::weakerFold: height = WeakerRow::topInset + WeakerRow::height; break;
    case PanelEntryKind::header: height = headerHeight(); break;
    }
    height += gap;
    // The last entry alone carries the list's bottom margin, so its height changes when entries
    // are added after it.
    if (index.row() == m_view.entries().count() - 1)
        height += bottomInset;
    // Before the first layout the option has no width, so the viewport's is used. The height is
    // rounded up, 27.3 to 28, so that a fraction of a point is not cut off.
    return QSize(option.rect.width() > 0 ? option.rect.width() : m_view.viewport()->width(), int(std::ceil(height)));
}

// Every case leaves through break rather than return, so that the restore() matching the save()
// below is reached.
void PanelListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PanelEntryModel& model = m_view.entries();
    const PanelEntry& item = model.entry(index.row());
    const PanelViewState& state = model.state();
    const bool isLast = index.row() == model.count() - 1;
    const QRectF area = paintedRect(option.rect, item.kind == PanelEntryKind::weakerFold, isLast);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    switch (item.kind) {
    case PanelEntryKind::header: {
        const QRectF title = area.adjusted(10, 10, -10, -4);
        text(*painter, title, StringTable::localized(QStringLiteral("Just Landed")), headerFont(),
             color(Tokens::tokenTextSection()));
        break;
    }
    case PanelEntryKind::weakerFold:
        WeakerRow::paint(*painter, QRectF(area.left(), area.top(), area.width(), WeakerRow::height),
                         qint64(state.results().weaker.size()), state.showWeaker(),
                         state.selection() == PanelViews::weakerRowID(), m_view.fades().chevron(state.showWeaker()));
        break;
    case PanelEntryKind::file: {
        QRectF rowRect(area.left(), area.top(), area.width(), PanelRow::height);
        // A negative landedIndex means the row has no shortcut and keeps its full width.
        if (item.landedIndex >= 0) {
            // The key caps of the row's shortcut (Ctrl and its number)
            // beside the row, 8 pt from the trailing edge.
            const QString number = QString::number(item.landedIndex + 1);
            const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QPixmap caps = PictureDrawing::widgetPicture(QStringLiteral("keycaps:") + number, ratio, [&] {
                return new Keycaps({StringTable::localized(QString(QChar(0x2318))), number}, keycapSize);
            });
            // The size is in points, not pixels: a picture 40 pixels wide at ratio 2 takes 20
            // points.
            const QSizeF size = caps.deviceIndependentSize();
            const double capsLeft = rowRect.right() - 8 - size.width();
            painter->drawPixmap(QPointF(capsLeft, rowRect.center().y() - size.height() / 2), caps);
            // The row gives up the space of the caps and 8 pt on either side of them. With a right
            // edge at 300 and caps 30 wide, the caps start at 262 and the row ends at 254.
            rowRect.setRight(capsLeft - 8);
        }
        PanelRowLook look;
        look.selected = state.selection() == item.id;
        look.marked = state.markedIDs().contains(item.id);
        look.hovered = m_view.hoveredID() == item.id;
        look.opacity = item.weaker ? 0.85 : 1.0;
        look.selectedFade = m_view.fades().selection(item.id, look.selected);
        look.hoverFade = m_view.fades().hover(item.id, look.hovered);
        look.shield = ShieldState::current(state.isPrivacyShieldActive());
        // The request carries the side, the screen's pixel ratio and the file's modification date
        // along with the path, so it describes one exact picture of the file.
        const ThumbnailRequest request{item.row.url, PanelRow::thumbnailSide, m_view.devicePixelRatioF(),
                                       item.row.kind == FileKind::code, item.row.modified};
        const QImage picture = m_view.thumbnails().picture(item.id, request);
        // During a fade the look changes from frame to frame, so a kept picture would be of no use
        // for the next one; the row is painted directly.
        if (!PanelPainting::fadesSettled(look.selectedFade, look.hoverFade)) {
            PanelRow::paint(*painter, rowRect, item.row, look, picture);
            break;
        }
        // A row at rest is kept as a picture: scrolling copies it.
        PanelPainting::CellContent content;
        // Title and detail are worked out under the current shield, so the key is built from the
        // text the row really shows.
        content.title = PanelRowRules::title(item.row, look.shield);
        content.detail = PanelRowRules::detail(item.row, look.shield);
        content.tags = FinderTag::readTags(item.row.url);
        const auto weights = PanelPainting::lookWeights(look.selected, look.selectedFade, look.hovered, look.hoverFade);
        QString flags = QStringLiteral("row:");
        // The flags and weights go into the key so that each look has its own picture: a row
        // selected and hovered but not marked starts with "row:101:", followed by the two weights.
        for (bool flag : {look.selected, look.marked, look.hovered})
            flags += flag ? u'1' : u'0';
        flags += u':' + QString::number(weights.selected) + u',' + QString::number(weights.hovered);
        // The opacity is handed to cachedLayer separately. Left in the painted look as well, it
        // would count twice for a weaker row: 0.85 times 0.85 is about 0.72.
        PanelRowLook opaque = look;
        opaque.opacity = 1.0;
        // The blurred thumbnail spreads past the row's edge.
        PictureDrawing::cachedLayer(*painter, rowRect, 8, look.opacity,
                                   PanelPainting::cellKey(item.row, look.shield, content, picture, flags),
                                   [&](QPainter& p, const QRectF& r) { PanelRow::paint(p, r, item.row, opaque, picture); });
        break;
    }
    }
    painter->restore();
}
