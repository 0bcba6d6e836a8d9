// The picture of a video card: its frame (the scrubbed one or the still)
// fitted inside the card's picture area with rounded corners and the card's
// selected edge, or the faded file icon while there is no picture. The
// frames under the pointer come from HoverScrubPreview, the frames of the
// inline player from InlineCardVideo. GUI thread.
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

// The card's picture area while its video plays inline: the player's
// `frame` fitted on black across the whole `area` (rounded 8), or, when
// `fitted`, in the frame's own box with the card's selected edge as `paint`
// draws the still. Drawn straight from the frame: a new one comes many times
// a second, so nothing is cached.
void paintPlaying(QPainter& painter, const QRectF& area, const QImage& frame, bool selected, bool fitted);

} // namespace VideoScrubView
