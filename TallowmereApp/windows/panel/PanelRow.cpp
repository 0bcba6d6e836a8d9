// Painting of one panel row.
#include "panel/PanelRow.h"

#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/PanelPainting.h"
#include "components/PictureDrawing.h"
#include "components/ThumbnailView.h"
#include "tags/FinderTag.h"

#include <QFontMetricsF>

using namespace ComponentPainter;

namespace PanelRow {

// Lays out and paints one result row straight onto the caller's painter. The work runs from back
// to front: fills, thumbnail, marked check, title line, detail line. A running right limit shrinks
// when the check is drawn, and a running x moves along each text line, so later pieces get what
// earlier ones left. The thumbnail square sits at the left inset and is centred vertically, so a
// row 42 high starting at y 0 has it from 4 to 38.
QRectF thumbnailRect(const QRectF& rect) {
    const QRectF content = rect.adjusted(horizontalInset, verticalInset, -horizontalInset, -verticalInset);
    return QRectF(content.left(), content.center().y() - thumbnailSide / 2, thumbnailSide, thumbnailSide);
}

void paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const PanelRowLook& look, const QImage& picture) {
    painter.save();
    // Multiplied into the painter's opacity, not set over it, so a fade the caller already applied
    // still counts: 0.5 on 0.5 paints at 0.25.
    painter.setOpacity(painter.opacity() * look.opacity);
    painter.setRenderHint(QPainter::Antialiasing);

    // Background and border: the selected fill, else the hover fill, fading.
    const auto weights = PanelPainting::lookWeights(look.selected, look.selectedFade, look.hovered, look.hoverFade);
    // Hover goes down first so that the selected fill covers it while both weights are above zero
    // during a fade.
    if (weights.hovered > 0)
        PictureDrawing::roundedBox(painter, rect, 8, color(Studio::hoverBackground(), weights.hovered), Qt::transparent, 0);
    if (weights.selected > 0)
        PictureDrawing::roundedBox(painter, rect, 8, color(Tokens::hudRowSelectedFill(), weights.selected),
                                  color(Tokens::hudRowSelectedBorder(), weights.selected), 0.5);

    // Thumbnail.
    const QRectF thumb = thumbnailRect(rect);
    const bool blur = PanelRowRules::shouldBlurThumbnail(row, look.shield, look.hovered, look.selected);
    // Code files drop their picture and get the null-image thumbnail.
    const QImage shown = row.kind == FileKind::code ? QImage() : picture;
    // The string joins the url and the image's cache key, so it changes when another picture
    // arrives for the same row.
    PictureDrawing::blurred(
        painter, thumb, blur ? 8 : 0,
        [&](QPainter& p, const QRectF& r) { ThumbnailView::paint(p, r, row.url, row.isFolder, shown); },
        QStringLiteral("row:") + row.url + u':' + QString::number(shown.cacheKey()));
    // Drawn after the blur, so the thin frame stays sharp around a blurred thumbnail.
    PictureDrawing::roundedBox(painter, thumb, 6, Qt::transparent, color(SystemColors::primary(), 0.08), 0.5);

    // Marked check at the trailing edge.
    double right = rect.right() - horizontalInset;
    if (look.marked) {
        const QRectF check(right - 13, rect.center().y() - 6.5, 13, 13);
        symbol(painter, QStringLiteral("checkmark.circle.fill"), check, 13, color(SystemColors::accent()));
        // Both text lines end before the check: with a rect ending at 400 the check spans 379 to
        // 392 and text stops at 365.
        right = check.left() - 4 - 10;
    }

    // Two text lines, 2 pt apart, centred together.
    const QFont titleFont = AppTypography::fileName();
    const QFont metaFont = AppTypography::metadata();
    const QFont separatorFont = AppTypography::system(13);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double detailHeight = std::max(QFontMetricsF(metaFont).height(), QFontMetricsF(separatorFont).height());
    // With both line heights 16 and the centre at 21, top is 4, the title centres on 12 and the
    // detail on 30.
    const double top = rect.center().y() - (titleHeight + 2 + detailHeight) / 2;
    const double left = thumb.right() + 10;
    const double titleY = top + titleHeight / 2;
    const double detailY = top + titleHeight + 2 + detailHeight / 2;

    // Title line: the title gives way to the tag dots and the place badge.
    const QList<FileTag> tags = FinderTag::readTags(row.url);
    const auto place = row.place();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QPixmap badge;
    // The badge is made before the title is painted because its width decides how much room the
    // title has.
    if (place)
        badge = PictureDrawing::widgetPicture(QStringLiteral("place:") + *place, ratio,
                                             [&] { return new PlaceBadge(*place, false); });
    double trailing = 0;
    if (!tags.isEmpty())
        trailing += 6 + PanelPainting::tagDotsWidth(int(tags.size()), 6.5, 3);
    if (place)
        trailing += 6 + badge.deviceIndependentSize().width();
    const QString title = PanelRowRules::title(row, look.shield);
    double x = left;
    // The limit never falls left of the start, even when dots and badge need more than the whole
    // line.
    x += PanelPainting::textRun(painter, x, std::max(x, right - trailing), titleY, title, titleFont, color(SystemColors::primary()),
              Qt::ElideMiddle);
    if (!tags.isEmpty())
        x += 6 + PanelPainting::tagDots(painter, QPointF(x + 6, titleY), tags, 6.5, 3);
    if (place) {
        const QSizeF size = badge.deviceIndependentSize();
        painter.drawPixmap(QPointF(x + 6, titleY - size.height() / 2), badge);
    }

    // Detail line.
    const DetailParts detail = PanelRowRules::detail(row, look.shield);
    const QColor text = look.selected ? color(SystemColors::primary(), 0.75) : color(SystemColors::secondary());
    const QColor separator = look.selected ? color(SystemColors::primary(), 0.45) : color(Tokens::tokenTextSection());
    x = left;
    x += PanelPainting::textRun(painter, x, right, detailY, detail.kind, metaFont, text);
    auto separated = [&](QChar mark, const QString& value, Qt::TextElideMode elide) {
        x += 4;
        x += PanelPainting::textRun(painter, x, right, detailY, QString(mark), separatorFont, separator);
        x += 4;
        x += PanelPainting::textRun(painter, x, right, detailY, value, metaFont, text, elide);
    };
    if (detail.size)
        separated(QChar(0x00B7), *detail.size, Qt::ElideNone);
    // An excerpt takes the folder's place. Its line breaks and repeated spaces collapse to fit one
    // line; a folder is cut at the left to keep the end of its path.
    if (detail.excerpt)
        separated(QChar(0x2014), detail.excerpt->simplified(), Qt::ElideRight);
    else if (detail.folder)
        separated(QChar(0x00B7), *detail.folder, Qt::ElideLeft);
    painter.restore();
}

} // namespace PanelRow
