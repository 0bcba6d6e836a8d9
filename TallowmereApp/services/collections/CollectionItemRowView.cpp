// Painting and hit-testing of one collection entry.
#include "collections/CollectionItemRowView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/ThumbnailView.h"

#include <QPainter>
#include <algorithm>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// These measurements are shared by layout and painting. A row of the declared height, 36 + 2 * 7 =
// 50, leaves 7 above and below the 36 thumbnail, the same 7 that geometry() takes off the top and
// bottom of the text.
constexpr double sidePadding = 10;
constexpr double thumbSide = 36;
constexpr double iconButton = 19;  // an 11 pt symbol padded 4
constexpr double controlGap = 3;

QFont relinkFont() { return AppTypography::system(11, QFont::Medium); }

// The sum mirrors how paint() fills the button: 6 before the icon, 11 for the icon, 2 between, the
// translated text, then 8 after it. A text 40 wide gives 67. Change these numbers together with
// the icon and text rectangles in paint(), or the label runs out of its button.
double relinkWidth() {
    return 6 + 11 + 2 + textWidth(localized(QStringLiteral("Relink…")), relinkFont()) + 8;
}

} // namespace

// Works inward from the right edge: each group of controls takes its space and moves `right` to
// the left, and the text gets what remains. For bounds 400 by 50 at the origin and a hovered,
// present file, remove starts at 371, open at 349 and reveal at 327, so `right` is 324 and the
// text runs from 56 to 317. Without hover or a missing file it runs to 383.
CollectionItemRowView::Geometry CollectionItemRowView::geometry(const QRectF& bounds, bool missing, bool hovered) {
    Geometry g;
    const double middle = bounds.center().y();
    g.thumbnail = QRectF(bounds.left() + sidePadding, middle - thumbSide / 2, thumbSide, thumbSide);
    double right = bounds.right() - sidePadding;
    if (hovered) {
        g.remove = QRectF(right - iconButton, middle - iconButton / 2, iconButton, iconButton);
        g.open = g.remove.translated(-(iconButton + controlGap), 0);
        g.reveal = g.open.translated(-(iconButton + controlGap), 0);
        right = g.reveal.left() - controlGap;
    }
    // This comes after the hover block, so the relink button sits left of the three round buttons
    // and shifts left when they appear.
    if (missing) {
        const double width = relinkWidth();
        g.relink = QRectF(right - width, middle - 10, width, 20);
        right = g.relink.left() - controlGap;
    }
    const double textLeft = g.thumbnail.right() + 10;
    // The width is held at zero because a narrow row with every control showing could otherwise
    // give a negative one.
    g.text = QRectF(textLeft, bounds.top() + 7, std::max(0.0, right - 7 - textLeft), bounds.height() - 14);
    return g;
}

// Rebuilds the layout from the same inputs as paint(), so `missing` and `hovered` must match what
// was painted or a press lands on the wrong control. Controls that are not shown keep a default
// QRectF, which contains no point, so they need no separate test. The gaps of 3 between buttons
// answer `none`.
CollectionItemRowView::Control CollectionItemRowView::controlAt(const QRectF& bounds, bool missing, bool hovered,
                                                                const QPointF& point) {
    const Geometry g = geometry(bounds, missing, hovered);
    if (g.relink.contains(point)) return Control::relink;
    if (g.reveal.contains(point)) return Control::reveal;
    if (g.open.contains(point)) return Control::open;
    if (g.remove.contains(point)) return Control::remove;
    return Control::none;
}

QString CollectionItemRowView::tooltip(Control control) {
    // The switch has no default, so a compiler can warn when a new control lacks a case. `none`
    // breaks out to the empty string.
    switch (control) {
    case Control::relink: return localized(QStringLiteral("Relink missing file to new location on disk"));
    case Control::reveal: return localized(QStringLiteral("Reveal in Finder (⌘↩)"));
    case Control::open: return localized(QStringLiteral("Open original file (↩)"));
    case Control::remove: return localized(QStringLiteral("Remove from collection"));
    case Control::none: break;
    }
    return {};
}

void CollectionItemRowView::paint(QPainter& painter, const QRectF& bounds, const State& state, const QString& path,
                                  const QImage& thumbnail) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = bounds.adjusted(0.25, 0.25, -0.25, -0.25);
    // A negative amount means no fade is running, and the fill is then fully on or off with
    // `hovered`. At 0.5 the card's fill opacity is 0.45 + 0.175 = 0.625 and its border 0.09.
    const double hover = state.hoverAmount >= 0 ? std::clamp(state.hoverAmount, 0.0, 1.0) : (state.hovered ? 1.0 : 0.0);
    fillAndStroke(painter, rounded(card, 8), color(SystemColors::controlBackground(), 0.45 + 0.35 * hover),
                  color(SystemColors::primary(), 0.06 + 0.06 * hover));
    // Layout follows `hovered` alone, not the eased amount, so the buttons and the text width
    // change in one step while only the card's colours fade.
    const Geometry g = geometry(bounds, state.missing, state.hovered);

    // Thumbnail slot.
    if (state.missing) {
        painter.fillPath(rounded(g.thumbnail, 6), color(SystemColors::orange(), 0.12));
        symbol(painter, QStringLiteral("exclamationmark.triangle.fill"), g.thumbnail, 14, color(SystemColors::orange()));
    } else {
        // The inner save and restore confines the rounded clip to the thumbnail. Without it the
        // name, detail line and controls would be clipped away.
        painter.save();
        painter.setClipPath(rounded(g.thumbnail, 6));
        ThumbnailView::paint(painter, g.thumbnail, path, false, thumbnail);
        painter.restore();
    }
    // The brush is cleared first, since drawPath() also fills and would cover the thumbnail. The
    // inset of 0.25 is half the 0.5 pen, which keeps the outline inside the slot.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color(SystemColors::primary(), 0.08), 0.5));
    painter.drawPath(rounded(g.thumbnail.adjusted(0.25, 0.25, -0.25, -0.25), 6));

    // Name over the detail line.
    const QFont nameFont = AppTypography::system(12, QFont::Medium);
    const double nameHeight = QFontMetricsF(nameFont).height();
    const QFont caption = AppTypography::caption();
    const double captionHeight = QFontMetricsF(caption).height();
    // Centres name, gap and detail line as one block. With heights of 15 and 13 the block is 30.5
    // high, so around a centre of 25 it starts at 9.75.
    const double top = g.text.center().y() - (nameHeight + 2.5 + captionHeight) / 2;
    // Eliding in the middle keeps both the start of a long name and its extension readable.
    text(painter, QRectF(g.text.left(), top, g.text.width(), nameHeight), state.shownName, nameFont,
         color(state.missing ? SystemColors::secondary() : SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter,
         Qt::ElideMiddle);
    double x = g.text.left();
    const double lineTop = top + nameHeight + 2.5;
    const double limit = g.text.right();
    if (state.timeLabel) {
        const QFont badgeFont = AppTypography::system(10, QFont::DemiBold);
        const double width = textWidth(*state.timeLabel, badgeFont) + 10;
        const QRectF badge(x, lineTop + (captionHeight - 15) / 2, width, 15);
        // A badge that does not fit is left out whole. `x` then stays at the left edge and the
        // kind takes its place.
        if (badge.right() <= limit) {
            painter.fillPath(capsule(badge), color(SystemColors::primary(), 0.08));
            text(painter, badge, *state.timeLabel, badgeFont, color(SystemColors::primary()), Qt::AlignCenter);
            x = badge.right() + 5;
        }
    }
    // The kind may use only what is left of the line. If it takes all of it, `x` ends 5 past the
    // limit and the size below is skipped along with its dot.
    const double kindWidth = std::min(textWidth(state.kindLabel, caption) + 1, std::max(0.0, limit - x));
    text(painter, QRectF(x, lineTop, kindWidth, captionHeight), state.kindLabel, caption, color(SystemColors::secondary()));
    x += kindWidth + 5;
    if (state.sizeText && x < limit) {
        const double dot = textWidth(QStringLiteral("·"), caption) + 1;
        text(painter, QRectF(x, lineTop, dot, captionHeight), QStringLiteral("·"), caption, color(SystemColors::tertiary()));
        x += dot + 5;
        text(painter, QRectF(x, lineTop, std::max(0.0, limit - x), captionHeight), *state.sizeText, caption,
             color(SystemColors::secondary()));
    }

    // Trailing controls.
    if (state.missing) {
        // The relink button depends on `missing` only, so it shows without hover. Pressing lowers
        // its fill opacity from 1 to 0.6.
        const QPainterPath button = rounded(g.relink, 5);
        fillAndStroke(painter, button, color(SystemColors::controlBackground(), state.pressed == Control::relink ? 0.6 : 1),
                      color(SystemColors::primary(), 0.15));
        const QRectF icon(g.relink.left() + 6, g.relink.top(), 11, g.relink.height());
        symbol(painter, QStringLiteral("link.badge.plus"), icon, 11, color(SystemColors::primary()));
        text(painter, QRectF(icon.right() + 2, g.relink.top(), g.relink.right() - icon.right() - 2, g.relink.height()),
             localized(QStringLiteral("Relink…")), relinkFont(), color(SystemColors::primary()));
    }
    if (state.hovered) {
        // Each button's rectangle is paired with its Control here, and controlAt() tests the same
        // rectangles. A new button needs an entry in geometry(), here and in controlAt().
        const struct {
            QRectF rect;
            const char* symbol;
            double pixels;
            Control control;
        } buttons[] = {{g.reveal, "folder", 11, Control::reveal},
                       {g.open, "arrow.up.forward.app", 11, Control::open},
                       {g.remove, "xmark", 10, Control::remove}};
        for (const auto& button : buttons) {
            // The pen is reset for each circle so that no pen left by earlier drawing outlines it.
            painter.setPen(Qt::NoPen);
            painter.setBrush(color(SystemColors::primary(), state.pressed == button.control ? 0.14 : 0.06));
            painter.drawEllipse(button.rect);
            symbol(painter, QString::fromLatin1(button.symbol), button.rect, button.pixels, color(SystemColors::secondary()));
        }
    }
    painter.restore();
}
