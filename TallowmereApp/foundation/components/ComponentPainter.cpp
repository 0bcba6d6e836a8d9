// Shapes, shadows, symbols and text for the components.
#include "components/ComponentPainter.h"

#include "components/PlatformFlags.h"
#include "components/SymbolIcons.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <cmath>

namespace ComponentPainter {

Appearance appearance() { return PlatformFlags::shared().appearance(); }

QColor color(const TokenColor& token, double opacity) {
    QColor c = token.resolve(appearance());
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2.0;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void fillAndStroke(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& border,
                   double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    if (border.alpha() > 0 && width > 0) {
        // Inside the edge: clip to the shape and draw twice the width.
        painter.setClipPath(path, Qt::IntersectClip);
        painter.strokePath(path, QPen(border, width * 2));
    }
    painter.restore();
}

void shadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset) {
    if (color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Rings of falling strength around the moved shape: a cheap stand-in
    // for a gaussian blur of `radius`.
    const int steps = std::max(1, int(std::ceil(radius)));
    const QPainterPath moved = path.translated(offset);
    painter.setBrush(Qt::NoBrush);
    for (int i = steps; i >= 1; --i) {
        QColor ring = color;
        const double t = 1.0 - double(i) / (steps + 1);
        ring.setAlphaF(float(color.alphaF() * t * t / steps * 2.0));
        painter.setPen(QPen(ring, i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(moved);
    }
    painter.fillPath(moved, color);
    painter.restore();
}

void symbol(QPainter& painter, const QString& name, const QRectF& rect, double pixels, const QColor& color) {
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = SymbolIcons::pixmap(name, pixels, color, ratio);
    const QSizeF size(pixels, pixels);
    painter.drawPixmap(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), pixmap,
                       QRectF(pixmap.rect()));
}

void text(QPainter& painter, const QRectF& rect, const QString& value, const QFont& font, const QColor& color,
          Qt::Alignment alignment, Qt::TextElideMode elide) {
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(value, elide, rect.width());
    painter.drawText(rect, int(alignment | Qt::TextSingleLine), shown);
    painter.restore();
}

double textWidth(const QString& value, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(value);
}

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

QFont tightened(const QString& value, const QFont& font, double width) {
    if (QFontMetricsF(font).horizontalAdvance(value) <= width) return font;
    for (int percent = 99; percent >= 92; --percent) {
        QFont tighter = font;
        tighter.setLetterSpacing(QFont::PercentageSpacing, percent);
        if (QFontMetricsF(tighter).horizontalAdvance(value) <= width) return tighter;
    }
    return font;
}

QStringList wrappedLines(const QString& value, const QFont& font, double width, int maxLines) {
    QStringList lines;
    if (value.isEmpty() || maxLines <= 0)
        return lines;
    QString flat = value;
    flat.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    bool leftOver = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line allowed takes the rest, cut with an ellipsis.
            lastStart = line.textStart();
            leftOver = line.textStart() + line.textLength() < flat.size();
            lines << flat.mid(line.textStart(), line.textLength());
            break;
        }
        lines << flat.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (QString& line : lines) {
        line.replace(QChar::LineSeparator, u' ');
        while (line.endsWith(u' '))
            line.chop(1);
    }
    if (leftOver) {
        // The last line takes the rest of the text (hard breaks joined) and
        // ends in "…" where it does not fit.
        QString rest = flat.mid(lastStart);
        rest.replace(QChar::LineSeparator, u' ');
        lines.last() = QFontMetricsF(font).elidedText(rest.trimmed(), Qt::ElideRight, width);
    }
    return lines;
}

} // namespace ComponentPainter
