// Drawing helpers shared by the components' paint events: capsules and
// rounded rectangles with inner borders, soft shadows, tinted symbols,
// single-line text and text wrapped to a few lines in the look's fonts. Colours come from the tokens,
// resolved for the appearance the widget draws in. GUI thread.
#pragma once

#include "components/AppTypography.h"
#include "components/DesignTokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace ComponentPainter {

// The appearance the components draw in now.
Appearance appearance();
// A token resolved for `appearance()`.
QColor color(const TokenColor& token, double opacity = 1.0);

QPainterPath capsule(const QRectF& rect);
QPainterPath rounded(const QRectF& rect, double radius);
// Fills `path` and strokes it inside its edge with `border` of `width`.
void fillAndStroke(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& border,
                   double width = 0.5);
// A soft shadow under `path`: `color` spread over `radius`, moved by `offset`.
void shadow(QPainter& painter, const QPainterPath& path, const QColor& color, double radius, QPointF offset);
// The symbol `name` centred in `rect`, `pixels` high.
void symbol(QPainter& painter, const QString& name, const QRectF& rect, double pixels, const QColor& color);
// Text on one line, cut at the tail (or the middle) when it does not fit.
void text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
          Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft, Qt::TextElideMode elide = Qt::ElideRight);
double textWidth(const QString& text, const QFont& font);
// The height of one line of `font` (ascent, descent, no leading).
double lineHeight(const QFont& font);
// `font` with its letters drawn closer together, by up to 8 %, just enough
// for `text` to fit in `width`; `font` itself when the text fits already or
// does not fit even at the tightest (the caller then cuts it).
QFont tightened(const QString& text, const QFont& font, double width);
// `text` broken between words into lines of at most `width`, no more than
// `maxLines` of them; when text is left over, the last line ends in "…".
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace ComponentPainter
