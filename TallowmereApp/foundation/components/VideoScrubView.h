// The picture of a video card: its frame (the scrubbed one or the still)
// fitted inside the card's picture area with rounded corners and the card's
// selected edge, or the faded file icon while there is no picture. The
// frames under the pointer come from HoverScrubPreview. GUI thread.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace VideoScrubView {

// A frame of `frameSize` fitted inside `area`, centred.
QRectF fittedRect(const QRectF& area, const QSizeF& frameSize);

// The card's picture area: `frame` fitted inside `area`, or the file's icon
// while there is no frame.
void paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& frame, bool selected);

} // namespace VideoScrubView
