// Paints one gallery strip cell: a 64-point square whose rounded backdrop
// (radius 8) is tinted while the cell is highlighted, and in its middle the
// 52-point thumbnail: the file's picture fitted and rounded (radius 4),
// blurred while the shield blurs thumbnails, inside a hairline edge (so a
// white page stands out from a light strip), or else the file's icon, which
// is never blurred. Pictures come from the strip's GalleryThumbnails, asked
// only for the cells being painted. GUI thread.
#pragma once

#include <QStyledItemDelegate>

class GalleryThumbnails;

class GalleryThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cellSide = 64;
    static constexpr int thumbnailSide = 52;
    static constexpr double blurRadius = 8;
    // The picture's edge: 1 point of the primary colour at 15 %.
    static constexpr double edgeWidth = 1;
    static constexpr double edgeOpacity = 0.15;

    GalleryThumbnailDelegate(GalleryThumbnails& pictures, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    GalleryThumbnails& m_pictures;
};
