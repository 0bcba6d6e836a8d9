// MiniVideoThumbnail: the lookups of the picture and its drawing.
#include "playback/MiniVideoThumbnail.h"

#include "components/ComponentPainter.h"
#include "components/Surfaces.h"
#include "components/Thumbnails.h"
#include "previewrender/Previews.h"
#include "prefs/PrivacyShieldStore.h"

#include <QPainter>

namespace {

// Two arrows pointing out to the top-left and bottom-right corners.
void enlargeGlyph(QPainter& painter, const QRectF& box, double size, const QColor& color) {
    // The glyph is drawn around the box's centre and sized by `size` alone: at 9.5, r is 4.75, so
    // each shaft runs from 1.2 to 4.75 out on both axes and the two strokes of its head are 2.85
    // long.
    const QPointF c = box.center();
    const double r = size / 2;
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // With y growing downwards, -1 gives the top-left arrow and 1 the bottom-right one.
    for (int sign : {-1, 1}) {
        const QPointF tip = c + QPointF(sign * r, sign * r);
        painter.drawLine(c + QPointF(sign * 1.2, sign * 1.2), tip);
        painter.drawLine(tip, tip - QPointF(sign * r * 0.6, 0));
        painter.drawLine(tip, tip - QPointF(0, sign * r * 0.6));
    }
}

} // namespace

MiniVideoThumbnail::MiniVideoThumbnail(QObject* parent) : QObject(parent) {}

// Either switch is enough, but neither counts while the shield is inactive. paint() asks again at
// every drawing, so the answer is not stored.
bool MiniVideoThumbnail::shieldHidesPicture() {
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    return shield.isActive() && (shield.hideVisualSearchPreviews() || shield.blurThumbnails());
}

void MiniVideoThumbnail::setRow(const std::optional<ResultRow>& row, double scale) {
    const QString key = row ? row->previewKey() : QString();
    // No row gives an empty key, which is also the initial one, so clearing twice stops here. The
    // scale is not compared: the same row at another scale keeps its picture.
    if (key == m_key) return;
    m_key = key;
    // A picture of another file would name the wrong video; another moment
    // of the same file keeps its picture until the new one arrives.
    if (!row || row->url != m_url) {
        m_image = QImage();
        m_blurred = QImage();
    }
    m_url = row ? row->url : QString();
    // Clearing the row emits nothing, since changed() stands for a picture that arrived.
    if (!row) return;

    Previews& previews = Previews::shared();
    QImage hit = previews.cached(Previews::key(*row, side, scale));
    // This cache is asked by file alone, so it cannot tell one moment or page from another.
    if (hit.isNull() && !row->loc && !row->page()) hit = Thumbnails::shared().cached(row->url, side, 2);
    if (!hit.isNull()) {
        m_image = hit;
        // The blurred copy goes whenever `m_image` changes. paint() makes it only when it is null,
        // so a stale one would show the previous picture under the shield.
        m_blurred = QImage();
        Q_EMIT changed();
        return;
    }
    previews.load(*row, side, scale, this, [this, key](const QImage& image) {
        // An answer for a row no longer shown, or no picture: keep what is there.
        if (key != m_key || image.isNull()) return;
        m_image = image;
        m_blurred = QImage();
        Q_EMIT changed();
    });
}

void MiniVideoThumbnail::paint(QPainter& painter, const QRectF& frame, bool hovered) {
    const QPainterPath shape = ComponentPainter::rounded(frame, 6);
    // The shadow falls outside the shape, so it has to be drawn before the clip is set.
    ComponentPainter::shadow(painter, shape, QColor(0, 0, 0, 31), 2, QPointF(0, 1));
    const bool hidden = shieldHidesPicture();
    painter.save();
    painter.setClipPath(shape);
    if (m_image.isNull()) {
        painter.fillPath(shape, ComponentPainter::color(SystemColors::primary(), 0.06));
        ComponentPainter::symbol(painter, QStringLiteral("film"), frame, 11, ComponentPainter::color(Tokens::tokenIconMono()));
    } else {
        // Kept for later paints, so hovering does not blur the picture again.
        if (hidden && m_blurred.isNull()) m_blurred = VisualEffectBlur::blurred(m_image, 8);
        const QImage& picture = hidden ? m_blurred : m_image;
        // Fill the frame, keeping the picture's shape; the overflow is clipped.
        const QSizeF size = picture.deviceIndependentSize();
        // The larger ratio wins, so both sides are covered. A 120 × 68 picture in 44 × 28 gives
        // 0.367 and 0.412: it is drawn 49.4 × 28 and loses 2.7 at the left and right. The lower
        // bound of 1 keeps an empty size from dividing by zero.
        const double fill = std::max(frame.width() / std::max(1.0, size.width()), frame.height() / std::max(1.0, size.height()));
        QRectF target(QPointF(), size * fill);
        target.moveCenter(frame.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture);
    }
    // The shield comes before hovering, so a hidden picture gets no enlarge sign.
    if (hidden) {
        Previews::ensureSymbols();
        ComponentPainter::symbol(painter, QStringLiteral("eye.slash.fill"), frame, 9,
                                 ComponentPainter::color(SystemColors::secondary()));
    } else if (hovered) {
        painter.fillPath(shape, QColor(0, 0, 0, 77));
        enlargeGlyph(painter, frame, 9.5, Qt::white);
    }
    // The clip ends before the border is drawn, as it would cut off the outer half of the line.
    painter.restore();
    painter.setPen(QPen(QColor(255, 255, 255, hovered ? 71 : 31), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
