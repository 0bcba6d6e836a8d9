// The picture of video cards.
#include "components/VideoScrubView.h"

#include "components/ComponentPainter.h"
#include "components/HUDImageThumbnail.h"
#include "components/PictureDrawing.h"

using namespace ComponentPainter;

namespace VideoScrubView {

QRectF fittedRect(const QRectF& area, const QSizeF& frameSize) {
    if (frameSize.isEmpty())
        return {};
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

} // namespace VideoScrubView
