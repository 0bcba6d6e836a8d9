// The picture of a result card for screenshots, images, PDFs, documents and
// audio: the thumbnail fitted into the card's hero area and sitting on its
// bottom edge, with a rounded edge, a shadow and an optional badge in its
// top trailing corner; a faded 44-pt icon on a tile while (or when) no
// thumbnail exists. Painted; the grid keeps its load state (keyed by the
// file alone, a memory hit ends the load). GUI thread.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <optional>

namespace HUDImageThumbnail {

// The side asked of the thumbnail service: the larger of the target's sides.
inline double requestedSide(double targetWidth, double targetHeight) { return std::max(targetWidth, targetHeight); }
// Where a picture of `pictureSize` lands in `area`: fitted, bottom-aligned,
// centred horizontally.
QRectF pictureRect(const QRectF& area, const QSizeF& pictureSize);

// `badge` is a glass pill's text (monospaced), shown only with a picture.
void paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& picture, bool blur, bool selected,
           const std::optional<QString>& badge);

// The glass badge pill with its top trailing corner at `corner`; answers
// its rectangle.
QRectF glassBadgePill(QPainter& painter, QPointF topTrailing, const QString& text, bool monospaced);

} // namespace HUDImageThumbnail
