// The selection of the crop-and-search sheet and its arithmetic: the fitted
// picture in the picture area, the rectangle a drag makes, the size
// thresholds that decide what is drawn and what is enabled, the pixel size
// label and where it sits, and the selection mapped to the bitmap's pixels.
// All in points of the displayed picture, origin at its top-left corner, y
// growing downward (as in the bitmap, so nothing is flipped). A value type;
// the sheet keeps one and its picture area draws it. Pure; any thread.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

class CropSelection {
public:
    // The picture's displayed size in an area: S scaled by
    // min(A.h / S.h, A.w / S.w); the whole area when S is not positive.
    static QSizeF displayedSize(const QSizeF& area, const QSizeF& picture);
    // The displayed picture's top-left corner in the area's coordinates.
    static QPointF pictureOrigin(const QSizeF& area, const QSizeF& displayed);

    // One step of a drag, both points in the area's coordinates: the
    // rectangle between them, each clamped to the displayed picture.
    void drag(const QPointF& start, const QPointF& current, const QPointF& origin, const QSizeF& displayed);
    // The drag's release: a selection less than 10 wide or high is cleared.
    void endDrag(const QSizeF& displayed);
    void clear() { m_rect = QRectF(); }

    const QRectF& rect() const { return m_rect; }
    const QSizeF& imageDisplaySize() const { return m_displaySize; }

    // Dimming, border, handles and size label: more than 5 each way.
    bool drawsMarks() const;
    // The hint: 10 or less either way.
    bool showsHint() const;
    // "Clear Selection" shown and "Find Similar" enabled: more than 10 each way.
    bool isUsable() const;

    // "w × h px": the selection in bitmap pixels, each at least 1.
    static QString sizeLabel(const QRectF& selection, const QSizeF& displayed, std::optional<QSize> bitmap,
                             const QSizeF& picture);
    // Centre of the size label: kept 52 from the picture's sides, above the
    // selection when its top is more than 24 down, else just inside it.
    static QPointF sizeLabelCentre(const QRectF& selection, const QSizeF& displayed);

    // The selection in the bitmap's pixels, clipped to it and rounded
    // outward to whole pixels; nothing unless the selection is more than 5
    // each way and the clipped rectangle more than 2 pixels each way.
    std::optional<QRect> pixelRect(const QSize& bitmap) const;

private:
    QRectF m_rect;
    QSizeF m_displaySize;
};
