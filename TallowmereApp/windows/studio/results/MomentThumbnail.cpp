// Drawing of the still or document face in a card's picture area.
#include "studio/results/MomentThumbnail.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DocumentCardPreview.h"
#include "components/StringTable.h"
#include "components/PictureDrawing.h"

#include <QFontMetricsF>
#include <QPixmapCache>
#include <algorithm>

using namespace ComponentPainter;

namespace MomentThumbnail {

Drawing drawing(const Body& body)
{
    if (body.isDocument) return Drawing::document;
    if (body.transparent) return Drawing::transparent;
    if (body.image.isNull()) return Drawing::icon;
    if (body.fill) return Drawing::filled;
    return body.studio ? Drawing::fittedStudio : Drawing::fittedFinder;
}

// A 200 × 100 box gives 88 and a 300 × 300 box is held to 128. A 40 × 40 box would give 35.2 but
// gets 44, so in small boxes the icon is larger than its box.
double iconSide(double width, double height) { return std::clamp(std::min(width, height) * 0.88, 44.0, 128.0); }

QString transparentLabel() { return StringTable::localized(QStringLiteral("Transparent image. No visible content.")); }

namespace {

QColor primary(double opacity) { return color(SystemColors::primary(), opacity); }

// The shared document face, drawn once per content and size and then copied.
void paintDocument(QPainter& painter, const QRectF& box, const ResultRow& row, const Body& body)
{
    // The cached pixmap is made in device pixels to stay sharp: a 150 × 100 box at ratio 1.5 needs
    // 225 × 150 pixels.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (box.size() * ratio).toSize().expandedTo(QSize(1, 1));
    // Whatever changes the face must be part of this key, or an outdated drawing is reused. The
    // image's cache key changes when another still arrives. Position and selection are left out
    // because this drawing depends on neither.
    const QString key = QStringLiteral("cardface:") + row.id + u':' + row.url + u':' +
                        QString::number(body.image.cacheKey()) + u':' + QString::number(int(body.studio)) + u':' +
                        QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) + u':' +
                        QString::number(qHash(body.snippet.value_or(QString()))) + u':' +
                        QString::number(int(appearance())) + u':' + QString::number(qHash(row.excerpt.value_or(QString())));
    QPixmap held;
    if (!QPixmapCache::find(key, &held)) {
        DocumentCardPreview face(row, body.image, body.studio ? GridCardStyle::studio : GridCardStyle::finder);
        face.setAttribute(Qt::WA_DontShowOnScreen);
        face.setSnippet(body.snippet);
        // The widget is laid out in logical units, while the pixmap's device pixel ratio scales
        // its drawing up to the pixel size.
        face.resize(box.size().toSize().expandedTo(QSize(1, 1)));
        held = QPixmap(pixels);
        held.setDevicePixelRatio(ratio);
        // A new pixmap starts with undefined pixels, so it must be cleared before the face is
        // drawn over it.
        held.fill(Qt::transparent);
        // `DrawChildren` alone leaves out the window background, so the card stays visible around
        // the face.
        face.render(&held, QPoint(), QRegion(), QWidget::DrawChildren);
        // The cache may evict or refuse the pixmap; this call draws from `held` either way.
        QPixmapCache::insert(key, held);
    }
    painter.drawPixmap(box, held, QRectF(held.rect()));
}

void paintTransparent(QPainter& painter, const QRectF& box)
{
    const QFont caption = AppTypography::system(10);
    const double captionHeight = QFontMetricsF(caption).height();
    // Centres symbol, gap and caption as one block: with a caption 12 high the block is 42, so it
    // starts 21 above the middle. The caption's offset of 30 below is the same 24 + 6.
    const double top = box.center().y() - (24 + 6 + captionHeight) / 2;
    const QColor ink = color(SystemColors::secondary());
    symbol(painter, QStringLiteral("square.dashed"), QRectF(box.center().x() - 12, top, 24, 24), 24, ink);
    text(painter, QRectF(box.left(), top + 30, box.width(), captionHeight),
         StringTable::localized(QStringLiteral("Transparent image")), caption, ink, Qt::AlignCenter);
}

void paintFilled(QPainter& painter, const QRectF& box, const Body& body)
{
    // The inset of 4 leaves room for the selection backing, which reaches 3 beyond the picture;
    // the studio style draws no backing here and fills the whole box.
    const double inset = body.studio ? 0 : 4;
    const QRectF frame = box.adjusted(inset, inset, -inset, -inset);
    // The inset can turn a tiny box negative: a width of 5 becomes −3 and is raised to 1.
    const QRectF image(frame.topLeft(), frame.size().expandedTo(QSizeF(1, 1)));
    if (!body.studio && body.selected)
        PictureDrawing::roundedBox(painter, image.adjusted(-3, -3, 3, 3), 9, primary(0.13), Qt::transparent, 0);
    PictureDrawing::drawRounded(painter, image, body.image, 6, true);
    PictureDrawing::roundedBox(painter, image, 6, Qt::transparent, color(Tokens::tokenSeparator()), 0.5);
}

void paintFittedFinder(QPainter& painter, const QRectF& box, const Body& body)
{
    const QRectF area = box.adjusted(4, 4, -4, -4);
    // A 400 × 200 still in a 100 × 100 area becomes 100 × 50. The minimum of 1 keeps very long,
    // thin pictures visible: 1000 × 2 would otherwise be 0.2 high.
    const QSizeF fitted = QSizeF(body.image.size()).scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSizeF(1, 1));
    // The file-manager icon stands on the bottom of its box.
    const QRectF image(area.center().x() - fitted.width() / 2, area.bottom() - fitted.height(), fitted.width(),
                       fitted.height());
    // Painted before the still so that it shows only as a margin; its reach of 4 uses up the inset
    // of the area.
    if (body.selected)
        PictureDrawing::roundedBox(painter, image.adjusted(-4, -4, 4, 4), 8, primary(0.13), Qt::transparent, 0);
    PictureDrawing::drawRounded(painter, image, body.image, 3.5, false);
    PictureDrawing::roundedBox(painter, image, 3.5, Qt::transparent, color(Tokens::tokenSeparator()), 0.5);
}

void paintFittedStudio(QPainter& painter, const QRectF& box, const Body& body)
{
    // The clip and opacity set below last until the matching `restore`.
    painter.save();
    painter.setClipPath(rounded(box, 8));
    // The back: the same still filling the box, blurred, faint, under a veil.
    painter.setOpacity(0.24);
    PictureDrawing::blurred(
        painter, box, 26, [&](QPainter& p, const QRectF& r) { PictureDrawing::drawRounded(p, r, body.image, 0, true); },
        QStringLiteral("cardback:") + QString::number(body.image.cacheKey()));
    // Without this reset the veil, shadow and sharp still would also be drawn at 24 %.
    painter.setOpacity(1);
    painter.fillRect(box, color(SystemColors::controlBackground(), 0.55));
    const QRectF area = box.adjusted(6, 6, -6, -6);
    const QSizeF fitted = QSizeF(body.image.size()).scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSizeF(1, 1));
    // Centred on both axes, unlike the file-manager style, which stands the picture on the bottom
    // edge.
    const QRectF image(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    PictureDrawing::roundedShadow(painter, image, 0, QColor(0, 0, 0, int(255 * 0.32)), 5, QPointF(0, 2));
    PictureDrawing::drawScaled(painter, image, body.image);
    painter.restore();
}

void paintIcon(QPainter& painter, const QRectF& box, const ResultRow& row, const Body& body)
{
    const double side = iconSide(box.width(), box.height());
    QRectF icon(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    if (!body.studio) {
        // Standing on the bottom of the box, padded 8 across and 6 down.
        icon.moveBottom(box.bottom() - 6);
        // The backing reaches 6 below the icon, which was raised by 6, so it ends exactly at the
        // bottom of the box.
        if (body.selected)
            PictureDrawing::roundedBox(painter, icon.adjusted(-8, -6, 8, 6), 10, primary(0.13), Qt::transparent, 0);
    }
    PictureDrawing::drawFileIcon(painter, icon, row.url, row.isFolder);
}

} // namespace

void paint(QPainter& painter, const QRectF& given, const ResultRow& row, const Body& body)
{
    // Guards the painters against an empty box by growing it from its top left corner.
    const QRectF box(given.topLeft(), given.size().expandedTo(QSizeF(1, 1)));
    // Keeps the render hints set here from leaking into whatever the caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (drawing(body)) {
        case Drawing::document: paintDocument(painter, box, row, body); break;
        case Drawing::transparent: paintTransparent(painter, box); break;
        case Drawing::filled: paintFilled(painter, box, body); break;
        case Drawing::fittedFinder: paintFittedFinder(painter, box, body); break;
        case Drawing::fittedStudio: paintFittedStudio(painter, box, body); break;
        case Drawing::icon: paintIcon(painter, box, row, body); break;
    }
    painter.restore();
}

} // namespace MomentThumbnail
