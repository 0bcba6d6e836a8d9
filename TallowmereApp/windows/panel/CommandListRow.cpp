// Rows of the clipboard and slash-command lists.
#include "panel/CommandListRow.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

using namespace ComponentPainter;

// Paints one command row by hand, without child widgets, in one of two styles, and reports a left
// click as a signal. The style sets the row height at construction and the branches taken while
// painting. Painting runs from the edges inwards: the tile fixes the left edge of the text, the
// trailing hint moves the right edge in, and the two text lines share what remains. The highlight
// changes fill, tint, font weight and hint, but not the height, so moving it never shifts the
// rows.
CommandListRow::CommandListRow(Content content, bool highlighted, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_highlighted(highlighted) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needs the content already stored, since sizeHint reads its style; the height isn't worked
    // out again later.
    setFixedHeight(sizeHint().height());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_content.title);
}

QSize CommandListRow::sizeHint() const {
    // Title and detail lines (13 and 11 with 2 between) with the row's padding.
    const double lines = QFontMetricsF(AppTypography::system(13)).height() + 2
                         + QFontMetricsF(AppTypography::system(11)).height();
    const int vertical = m_content.style == Style::clipboard ? 6 : 4;
    // The text lines count for at least 26, the side of the slash tile. Lines of 31.4 in total
    // round up to 32, giving 44 for a clipboard row and 40 for a slash row.
    return {600, int(std::ceil(std::max(lines, 26.0))) + 2 * vertical};
}

void CommandListRow::setHighlighted(bool highlighted) {
    // The list calls this on every row for each move; the early return leaves just the rows that
    // really change to repaint.
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    update();
}

void CommandListRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(rect());
    if (m_highlighted)
        fillAndStroke(painter, rounded(area, 8), color(Tokens::hudRowSelectedFill()), color(Tokens::hudRowSelectedBorder()));
    const bool slash = m_content.style == Style::slash;
    const TokenColor& tint = m_highlighted ? SystemColors::primary() : SystemColors::accent();

    // The tile.
    const double side = slash ? 26 : 24;
    const QRectF tile(10, (height() - side) / 2.0, side, side);
    if (!slash && !m_content.picture.isNull()) {
        // The rounded clip has to be undone by the matching restore, or everything drawn after the
        // tile would be cut to it.
        painter.save();
        painter.setClipPath(rounded(tile, 6));
        // Fills the tile without distortion: a 200 by 100 picture becomes 48 by 24 in a 24 by 24
        // tile, is centred, and the clip hides 12 on each side.
        const QSizeF size = QSizeF(m_content.picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(tile.center() - QPointF(size.width() / 2, size.height() / 2), size), m_content.picture);
        painter.restore();
    } else {
        painter.fillPath(rounded(tile, 6), slash ? color(tint, 0.1) : color(SystemColors::primary(), 0.06));
        symbol(painter, m_content.symbol, tile, 13, color(tint));
    }

    // The trailing hint while highlighted.
    double right = width() - 10;
    // `right` is the limit for both text lines. It moves left past the hint plus a gap of 12, so a
    // highlighted row has less room for its title.
    if (m_highlighted) {
        if (slash) {
            const QFont capFont = AppTypography::system(9.5, QFont::Medium);
            const QString enter = StringTable::localized(QStringLiteral("↩"));
            // Grows with the glyph but never falls below 18, so the cap stays wider than its
            // height of 16.
            const double capWidth = std::max(18.0, textWidth(enter, capFont) + 8);
            const QRectF cap(right - capWidth, (height() - 16) / 2.0, capWidth, 16);
            painter.fillPath(rounded(cap, 4), color(SystemColors::primary(), 0.08));
            text(painter, cap, enter, capFont, color(SystemColors::primary()), Qt::AlignCenter);
            right = cap.left() - 12;
        } else {
            const QString hint = StringTable::localized(QStringLiteral("↩ Copy · ⇧↩ Search"));
            const QFont hintFont = AppTypography::system(11);
            const double hintWidth = textWidth(hint, hintFont) + 1;
            text(painter, QRectF(right - hintWidth, 0, hintWidth, height()), hint, hintFont, color(SystemColors::secondary()));
            right -= hintWidth + 12;
        }
    }

    // Title line and second line.
    const double left = tile.right() + 12;
    // The heavier highlighted font is also the one measured below, so the title height and the
    // place of the trigger chip follow the weight in use.
    const QFont titleFont = AppTypography::system(13, m_highlighted ? QFont::DemiBold : QFont::Medium);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double secondHeight = QFontMetricsF(AppTypography::system(11)).height();
    // Centres both lines with their gap of 2 as one block: height 44 with lines of 16 and 13 gives
    // (44 - 16 - 2 - 13) / 2 = 6.5.
    const double top = (height() - titleHeight - 2 - secondHeight) / 2.0;
    const QRectF titleLine(left, top, right - left, titleHeight);
    const QRectF secondLine(left, top + titleHeight + 2, right - left, secondHeight);
    if (slash) {
        // The width is limited to the line but otherwise follows the text, because the trigger
        // chip starts 6 after the title's end and not at a fixed column.
        const double titleWidth = std::min(textWidth(m_content.title, titleFont) + 1, titleLine.width());
        text(painter, QRectF(titleLine.left(), titleLine.top(), titleWidth, titleHeight), m_content.title, titleFont,
             color(SystemColors::primary()));
        const QFont triggerFont = AppTypography::system(11, QFont::Bold, AppTypography::Design::monospaced);
        const double triggerHeight = QFontMetricsF(triggerFont).height() + 2;
        const QRectF trigger(titleLine.left() + titleWidth + 6, titleLine.center().y() - triggerHeight / 2,
                             textWidth(m_content.badge, triggerFont) + 8, triggerHeight);
        painter.fillPath(capsule(trigger), color(SystemColors::primary(), m_highlighted ? 0.12 : 0.08));
        text(painter, trigger, m_content.badge, triggerFont,
             color(m_highlighted ? SystemColors::primary() : SystemColors::secondary()), Qt::AlignCenter);
        text(painter, secondLine, m_content.detail, AppTypography::system(11),
             m_highlighted ? color(SystemColors::primary(), 0.75) : color(SystemColors::secondary()));
    } else {
        text(painter, titleLine, m_content.title, titleFont, color(SystemColors::primary()));
        const QFont badgeFont = AppTypography::system(10, QFont::DemiBold, AppTypography::Design::monospaced);
        const QFont timeFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
        // `x` runs along the second line: badge, gap of 6, dot, gap of 6, and the time takes the
        // rest up to `right`.
        double x = secondLine.left();
        const double badgeWidth = textWidth(m_content.badge, badgeFont) + 1;
        text(painter, QRectF(x, secondLine.top(), badgeWidth, secondHeight), m_content.badge, badgeFont,
             color(SystemColors::secondary()));
        x += badgeWidth + 6;
        const QString dot = StringTable::localized(QStringLiteral("·"));
        const double dotWidth = textWidth(dot, timeFont) + 1;
        text(painter, QRectF(x, secondLine.top(), dotWidth, secondHeight), dot, timeFont, color(Tokens::tokenTextSection()));
        x += dotWidth + 6;
        // Called at each paint, which is why a plain update() is enough to refresh the time. An
        // unset function gives an empty text.
        const QString time = m_content.time ? m_content.time() : QString();
        text(painter, QRectF(x, secondLine.top(), secondLine.right() - x, secondHeight), time, timeFont,
             color(SystemColors::secondary()));
    }
}

void CommandListRow::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release inside the row, so pressing and then dragging off before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}
