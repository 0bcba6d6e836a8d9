// The picture area of the crop-and-search sheet: the picture fitted and
// centred 24 points inside the sheet's content, the selection drawn over it
// (the dimming outside it, an accent border, four corner handles and the
// size label in bitmap pixels) and the hint while there is no usable
// selection. Every drag over the area starts a new selection from its own
// start point, clamped to the picture's edges. The selection itself is the
// sheet's CropSelection; this view draws it and reports changes. GUI thread.
#pragma once

#include "integration/CropSelection.h"

#include <QImage>
#include <QWidget>
#include <functional>

class CropPictureArea : public QWidget {
    Q_OBJECT
public:
    static constexpr double inset = 24;

    CropPictureArea(CropSelection& selection, QWidget* parent = nullptr);

    // The picture shown and its size in points.
    void setPicture(const QImage& bitmap, const QSizeF& pointSize);
    // The area less the inset, the displayed picture's size and its origin
    // (in the area's coordinates, not the widget's).
    QSizeF areaSize() const;
    QSizeF displayedSize() const;
    QPointF pictureOrigin() const;

Q_SIGNALS:
    // The selection changed (during a drag, at its end, or cleared).
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointF inArea(const QPointF& widgetPoint) const;
    void paintMarks(QPainter& painter, const QRectF& picture);
    void paintHint(QPainter& painter);

    CropSelection& m_selection;
    QImage m_bitmap;
    QSizeF m_pointSize;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};
