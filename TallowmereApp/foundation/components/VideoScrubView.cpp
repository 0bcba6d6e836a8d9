// The picture of video cards.
#include "components/VideoScrubView.h"

#include "components/ComponentPainter.h"
#include "components/HUDImageThumbnail.h"
#include "components/PictureDrawing.h"

using namespace ComponentPainter;

namespace VideoScrubView {

// Places a video frame in a card at its own aspect ratio, with rounded corners. paint draws the
// still with a thin edge, or hands over to the file icon when there is no frame; paintPlaying
// draws a live frame and leaves the area untouched when there is none. Both take their geometry
// from fittedRect.
QRectF fittedRect(const QRectF& area, const QSizeF& frameSize) {
    if (frameSize.isEmpty())
        return {};
    // A 1920 × 1080 frame in a 200 × 200 area becomes 200 × 112.5, with 43.75 left above and
    // below.
    const QSizeF fitted = frameSize.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

void paint(QPainter& painter, const QRectF& area, const QString& url, const QImage& frame, bool selected) {
    if (frame.isNull()) {
        HUDImageThumbnail::paint(painter, area, url, QImage(), false, selected, std::nullopt);
        return;
    }
    const QRectF box = fittedRect(area, frame.deviceIndependentSize());
    PictureDrawing::drawRounded(painter, box, frame, 8, false);
    PictureDrawing::roundedBox(painter, box, 8, Qt::transparent,
                              color(selected ? Tokens::hudCardSelectedBorder() : Tokens::hudTileBorder()),
                              selected ? 1.5 : 0.5);
}

void paintPlaying(QPainter& painter, const QRectF& area, const QImage& frame, bool selected, bool fitted) {
    if (frame.isNull() || area.isEmpty())
        return;
    const QRectF box = fitted ? fittedRect(area, frame.deviceIndependentSize()) : area;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps any clip the caller has already set.
    painter.setClipPath(rounded(box, 8), Qt::IntersectClip);
    painter.fillRect(box, Qt::black);
    // When fitted, box already has the frame's shape and the picture fills it; otherwise the
    // uncovered part of the area stays black as bars.
    painter.drawImage(fittedRect(box, frame.deviceIndependentSize()), frame);
    painter.restore();
    if (fitted)
        PictureDrawing::roundedBox(painter, box, 8, Qt::transparent,
                                  color(selected ? Tokens::hudCardSelectedBorder() : Tokens::hudTileBorder()),
                                  selected ? 1.5 : 0.5);
}

} // namespace VideoScrubView
