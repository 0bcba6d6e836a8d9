// InlinePreviewButtons: see InlinePreviewButtons.h.
#include "integration/InlinePreviewButtons.h"

#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace InlinePreviewButtons {
namespace {

// A symbol of `glyph` points, padded 6 on every edge, on a circle.
constexpr double symbolPadding = 6;
// Symbols are drawn a little larger than their font size, as a glyph's
// ink is.
int diameterFor(double glyph) { return int(std::ceil(glyph * 1.2 + 2 * symbolPadding)); }

// Centres the symbol in `rect` and then shifts it by `offset`. A glyph of 10.5 gives a side of
// 12.6, and diameterFor() gives 25 (24.6 rounded up), so about 6.2 stays free on each side of the
// symbol.
void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, double glyph, const QColor& color,
                QPointF offset = {})
{
    const double side = glyph * 1.2;
    // The pixmap is requested at the target's pixel ratio to stay sharp on scaled screens; a
    // painter without a device falls back to 1.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = SymbolIcons::pixmap(name, side, color, ratio);
    const QRectF box(rect.center() - QPointF(side / 2, side / 2) + offset, QSizeF(side, side));
    painter.drawPixmap(box, pixmap, QRectF(pixmap.rect()));
}

// The frosted circle of `widget` inside `rect`, with the preview's soft
// shadow when `shadow` is set.
void frostedCircle(QPainter& painter, QWidget* widget, const QRectF& rect, bool shadow)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadow) {
        // Black at 0.18, radius 2, 1 down: a few rings fading outwards.
        for (int ring = 2; ring >= 1; --ring) {
            painter.setPen(Qt::NoPen);
            // The divisor makes the outer ring fainter: ring 2 gets alpha 15 and ring 1 gets 22.
            // The larger one is painted first, and the two add up where they overlap, so the
            // shadow darkens towards the circle.
            painter.setBrush(QColor(0, 0, 0, int(255 * 0.18 / (ring + 1))));
            painter.drawEllipse(rect.translated(0, 1).adjusted(-ring * 0.5, -ring * 0.5, ring * 0.5, ring * 0.5));
        }
    }
    QPainterPath circle;
    circle.addEllipse(rect);
    VisualEffectBlur::paintFrosted(painter, widget, circle, SurfaceMaterial::ultraThin, SurfaceBlending::withinWindow);
}

} // namespace

TactileButton* quickLook(QWidget* parent)
{
    const int side = diameterFor(10.5);
    // The extra 2 and 3 points are exactly the shadow's reach. The circle spans 1 to 26; the outer
    // ring grows it by 1 and moves it 1 down, covering 0 to 27 across and 1 to 28 down, so a 27 x
    // 28 button does not cut it off.
    auto* button = new TactileButton(QSize(side + 2, side + 3), std::nullopt, {}, parent);
    button->setShape(TactileButton::Shape::circle);
    button->setPainter([button, side](QPainter& painter, const QRectF&, bool) {
        const QRectF circle(1, 1, side, side);
        frostedCircle(painter, button, circle, true);
        drawSymbol(painter, circle, QStringLiteral("eye.fill"), 10.5, SystemColors::primary().current());
    });
    button->setObjectName(QStringLiteral("inlinePreviewQuickLook"));
    button->setToolTip(StringTable::localized(QStringLiteral("Quick Look (Space)")));
    // The painter ignores the rectangle it is given and draws at fixed coordinates, so a button
    // stretched by a layout would show its circle off centre.
    button->setFixedSize(button->sizeHint());
    return button;
}

// `isOn` is called at every paint and not stored as a value. It must therefore be callable,
// whatever it captures must live as long as the button, and after a toggle the button has to be
// repainted before the tint changes.
TactileButton* checkerboard(std::function<bool()> isOn, QWidget* parent)
{
    const int side = diameterFor(10.5);
    // The same size as the Quick Look button although no shadow is drawn here, so the two circles
    // line up when placed side by side.
    auto* button = new TactileButton(QSize(side + 2, side + 3), std::nullopt, {}, parent);
    button->setShape(TactileButton::Shape::circle);
    button->setPainter([button, side, isOn = std::move(isOn)](QPainter& painter, const QRectF&, bool) {
        const QRectF circle(1, 1, side, side);
        frostedCircle(painter, button, circle, false);
        const TokenColor& tint = isOn() ? SystemColors::accent() : SystemColors::primary();
        drawSymbol(painter, circle, QStringLiteral("checkerboard.rectangle"), 10.5, tint.current());
    });
    button->setObjectName(QStringLiteral("inlinePreviewCheckerboard"));
    button->setToolTip(StringTable::localized(QStringLiteral("Toggle transparency checkerboard")));
    button->setFixedSize(button->sizeHint());
    return button;
}

TactileButton* playVideo(bool isCompact, QWidget* parent)
{
    const double diameter = isCompact ? 34 : 38;
    const double glyph = isCompact ? 12 : 13;
    // Room for the shadow (radius 5, 1.5 down) around the disc.
    const int margin = 6;
    // Gives 46 for the compact disc and 50 for the large one. The widest shadow ring grows by 4
    // and sits 1.5 lower, reaching 5.5 below the disc, which the margin of 6 still holds.
    const int side = int(diameter) + 2 * margin;
    auto* button = new TactileButton(QSize(side, side), std::nullopt, {}, parent);
    button->setShape(TactileButton::Shape::circle);
    button->setPainter([button, diameter, glyph, margin](QPainter& painter, const QRectF&, bool) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(margin, margin, diameter, diameter);
        for (int ring = 5; ring >= 1; --ring) {
            painter.setPen(Qt::NoPen);
            // Works as in frostedCircle() with five rings: alpha runs from 10 at the outermost to
            // 31 at the innermost.
            painter.setBrush(QColor(0, 0, 0, int(255 * 0.25 / (ring + 1))));
            const double grow = ring * 0.8;
            painter.drawEllipse(disc.translated(0, 1.5).adjusted(-grow, -grow, grow, grow));
        }
        QPainterPath circle;
        circle.addEllipse(disc);
        VisualEffectBlur::paintFrosted(painter, button, circle, SurfaceMaterial::ultraThin,
                                       SurfaceBlending::withinWindow);
        painter.setPen(Qt::NoPen);
        // Alpha 102 of black darkens the frosted disc, so the white symbol stands out over a
        // bright poster. It has to be painted after the frosting and before the symbol.
        painter.setBrush(QColor(0, 0, 0, int(std::lround(255 * 0.4))));
        painter.drawEllipse(disc);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, int(std::lround(255 * 0.24))), 0.5));
        // The inset is half the pen's width, which keeps the outline wholly inside the disc's
        // edge.
        painter.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
        // The symbol is white in every appearance, unlike those of the other two buttons, because
        // the disc beneath it is darkened. The offset puts it one point right of the centre.
        drawSymbol(painter, disc, QStringLiteral("play.fill"), glyph, Qt::white, QPointF(1, 0));
    });
    button->setObjectName(QStringLiteral("inlinePreviewPlayVideo"));
    button->setToolTip(StringTable::localized(QStringLiteral("Play video inline")));
    button->setFixedSize(button->sizeHint());
    return button;
}

} // namespace InlinePreviewButtons
