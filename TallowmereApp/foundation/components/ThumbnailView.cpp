// The small square picture of a file.
#include "components/ThumbnailView.h"

#include "components/ComponentPainter.h"
#include "components/PictureDrawing.h"

#include <QPainter>
#include <cmath>

// Draws one file's picture in a fixed square: each paint builds a request from the current file,
// side and screen scale, asks the slots for a picture and draws the file icon while that is null,
// and the slots' callback schedules another paint.
ThumbnailView::ThumbnailView(QString url, double side, bool iconOnly, std::optional<double> modified, QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_side(side), m_iconOnly(iconOnly), m_modified(modified),
      m_slots(ThumbnailSlots::Style::list, [this](const QString&) { update(); }) {
    setFixedSize(sizeHint());
}

// The request for the new file is built at the next paint, not here. The side and the icon-only
// choice stay as constructed.
void ThumbnailView::setFile(QString url, std::optional<double> modified) {
    m_url = std::move(url);
    m_modified = modified;
    update();
}

// Rounded up so that a fractional side is not clipped: 40.5 gives a 41 by 41 widget.
QSize ThumbnailView::sizeHint() const { return QSize(int(std::ceil(m_side)), int(std::ceil(m_side))); }

void ThumbnailView::paint(QPainter& painter, const QRectF& rect, const QString& url, bool isFolder,
                          const QImage& picture) {
    if (!picture.isNull())
        PictureDrawing::drawRounded(painter, rect, picture, cornerRadius(rect.width()), true);
    else
        // The icon sits 2 pt inside the square, clear of its rounded corners.
        PictureDrawing::drawFileIcon(painter, rect.adjusted(2, 2, -2, -2), url, isFolder);
}

void ThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThumbnailRequest request{m_url, m_side, devicePixelRatioF(), m_iconOnly, m_modified};
    paint(painter, QRectF(0, 0, m_side, m_side), m_url, false, m_slots.picture(QStringLiteral("view"), request));
}
