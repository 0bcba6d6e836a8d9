// GalleryThumbnailDelegate: one strip cell with its highlight and thumbnail.
#include "studio/views/gallery/GalleryThumbnailDelegate.h"

#include "components/DesignTokens.h"
#include "components/PictureDrawing.h"
#include "studio/views/gallery/GalleryFilmstripModel.h"
#include "studio/views/gallery/GalleryThumbnails.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

// Draws a strip cell in layers: backdrop, then picture or icon, then the picture's edge. Row,
// highlight and shield are read from the filmstrip model at each paint, and the image is requested
// from the shared picture store, which may start a load and return null for now. The delegate
// keeps no state per cell, so a cell changes its look only when it is painted again.
GalleryThumbnailDelegate::GalleryThumbnailDelegate(GalleryThumbnails& pictures, QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures)
{
}

QSize GalleryThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {cellSide, cellSide};
}

void GalleryThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GalleryFilmstripModel*>(index.model());
    // The row and shield come through GalleryFilmstripModel's own methods, so an index of another
    // model, such as a proxy, paints nothing.
    if (!model) return;
    const ResultRow& row = model->rowAt(index.row());
    const ShieldState& shield = model->shield();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const QRectF cell(option.rect);
    if (model->isHighlighted(index.row())) {
        QPainterPath backdrop;
        backdrop.addRoundedRect(cell, 8, 8);
        painter->fillPath(backdrop, SystemColors::primary().withAlpha(0.13).current());
    }

    // Centred in a 64-point cell, the 52-point square leaves 6 points on each side.
    const QRectF square(cell.center() - QPointF(thumbnailSide / 2.0, thumbnailSide / 2.0),
                        QSizeF(thumbnailSide, thumbnailSide));
    const double scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const bool blur = shield.active && shield.blurThumbnails;
    // A null image selects the icon branch below. Folders go there directly, files while no
    // picture has arrived or when none can be made.
    const QImage picture = row.isFolder ? QImage()
                           : blur       ? m_pictures.blurredPicture(row, thumbnailSide, scale, blurRadius)
                                        : m_pictures.picture(row, thumbnailSide, scale);
    if (!picture.isNull()) {
        // Fitted with its aspect kept, then rounded.
        const QSizeF size = QSizeF(picture.size() / picture.devicePixelRatio()).scaled(square.size(), Qt::KeepAspectRatio);
        // A 200 x 100 pixel image at ratio 2 measures 100 x 50 points, is scaled to 52 x 26 and
        // sits 13 points below the square's top. Smaller images are enlarged in the same way.
        const QRectF target(square.center() - QPointF(size.width() / 2, size.height() / 2), size);
        QPainterPath clip;
        clip.addRoundedRect(target, 4, 4);
        // This inner save limits the clip to the image; the edge below is drawn without it.
        painter->save();
        painter->setClipPath(clip);
        painter->drawImage(target, picture);
        painter->restore();
        // A hairline edge keeps a white page apart from a light strip.
        QPainterPath edge;
        // A pen is centred on its path, so moving the path in by half the width keeps the whole
        // line on the picture. The radius shrinks by the same half to stay parallel to the rounded
        // corner.
        const double inset = edgeWidth / 2;
        edge.addRoundedRect(target.adjusted(inset, inset, -inset, -inset), 4 - inset, 4 - inset);
        painter->setPen(QPen(SystemColors::primary().withAlpha(edgeOpacity).current(), edgeWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(edge);
    } else {
        PictureDrawing::drawFileIcon(*painter, square, row.url, row.isFolder);
    }
    painter->restore();
}
