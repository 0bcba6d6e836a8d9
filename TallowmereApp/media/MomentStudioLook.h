// The few drawing helpers the moment studio's widgets share: token colours at
// an opacity for the current appearance, a symbol drawn centred in a
// rectangle, and a rounded rectangle filled and edged inside its outline.
// GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace MomentStudioLook {

inline QColor color(const TokenColor& token, double opacity = 1.0)
{
    QColor c = token.current();
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

inline void symbol(QPainter& painter, const QString& name, const QRectF& rect, double pixels, const QColor& tint)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = SymbolIcons::pixmap(name, pixels, tint, ratio);
    const QSizeF size(pixels, pixels);
    painter.drawPixmap(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), pixmap,
                       QRectF(pixmap.rect()));
}

// Filled, then stroked `line` wide inside the outline.
inline void roundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& fill,
                       const QColor& edge = Qt::transparent, double line = 0)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    if (line > 0 && edge.alpha() > 0) {
        const QRectF inner = rect.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(edge, line));
        painter.drawRoundedRect(inner, std::max(radius - line / 2, 0.0), std::max(radius - line / 2, 0.0));
    }
    painter.restore();
}

} // namespace MomentStudioLook
