// Painting of a result card's picture and its glass badge.
#include "components/HUDImageThumbnail.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PictureDrawing.h"

#include <QFontMetricsF>

using namespace ComponentPainter;

namespace HUDImageThumbnail {

// Paints a card's thumbnail with its shadow, edge and badge, or a faded file icon while the
// picture is null. The fitted box is worked out first, and the shadow, rounded picture, border and
// badge all follow it, not the full area. Everything is drawn inside one closure given to the blur
// helper, so the badge is blurred along with the picture. The pill painter also serves the card's
// tiles.
QRectF pictureRect(const QRectF& area, const QSizeF& pictureSize) {
    // Scaling works both ways, so small pictures are enlarged. In an area of 200 × 100, a 400 ×
    // 100 picture becomes 200 × 50 and starts 50 below the area's top.
    const QSizeF fitted = pictureSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - fitted.width() / 2, area.bottom() - fitted.height(), fitted.width(),
                  fitted.height());
}

QRectF glassBadgePill(QPainter& painter, QPointF topTrailing, const QString& text, bool monospaced) {
    const QFont font = AppTypography::system(10, QFont::DemiBold,
                                             monospaced ? AppTypography::Design::monospaced : AppTypography::Design::standard,
                                             monospaced);
    // Six points of padding on each side. The width is needed before the rectangle, because the
    // pill is anchored at its right edge and grows to the left.
    const double width = textWidth(text, font) + 12;
    const double height = QFontMetricsF(font).height() + 4;
    const QRectF pill(topTrailing.x() - width, topTrailing.y(), width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = capsule(pill);
    shadow(painter, shape, QColor(0, 0, 0, int(255 * 0.25)), 2, QPointF(0, 1));
    fillAndStroke(painter, shape, QColor(0, 0, 0, int(255 * 0.55)), QColor(255, 255, 255, int(255 * 0.18)), 0.5);
    ComponentPainter::text(painter, pill, text, font, QColor(255, 255, 255, int(255 * 0.92)), Qt::AlignCenter,
                           Qt::ElideNone);
    painter.restore();
    return pill;
}

void paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& picture, bool blur, bool selected,
           const std::optional<QString>& badge) {
    // The picture's cache key sets the placeholder apart from the loaded thumbnail, so a layer
    // kept for one is not shown for the other.
    const QString key = QStringLiteral("hero:") + url + u':' + QString::number(picture.cacheKey()) + u':' +
                        QString::number(int(selected)) + u':' + badge.value_or(QString());
    PictureDrawing::blurred(painter, area, blur ? 10 : 0, [&](QPainter& p, const QRectF& r) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!picture.isNull()) {
            const QRectF box = pictureRect(r, picture.size());
            if (selected)
                PictureDrawing::roundedShadow(p, box, 8, QColor(0, 0, 0, int(255 * 0.18)), 5, QPointF(0, 1.5));
            else
                PictureDrawing::roundedShadow(p, box, 8, QColor(0, 0, 0, int(255 * 0.09)), 2.5, QPointF(0, 1.5));
            PictureDrawing::drawRounded(p, box, picture, 8, false);
            PictureDrawing::roundedBox(p, box, 8, Qt::transparent,
                                      color(selected ? Tokens::hudCardSelectedBorder() : Tokens::hudTileBorder()),
                                      selected ? 1.5 : 0.5);
            if (badge)
                glassBadgePill(p, QPointF(box.right() - 6, box.top() + 6), *badge, true);
        } else {
            // The placeholder fills the whole area instead of a fitted box, and leaves out the
            // badge and the selection border.
            PictureDrawing::roundedBox(p, r, 8, color(Tokens::hudTileSurface()), Qt::transparent, 0);
            const QRectF icon(r.center().x() - 22, r.center().y() - 22, 44, 44);
            PictureDrawing::drawFileIcon(p, icon, url, false, 0.4);
        }
        p.restore();
    }, key);
}

} // namespace HUDImageThumbnail
