// The action card under the header.
#include "panel/ActionHeroCard.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

// Paints the card by hand, without child widgets, and reports a left click through clicked(). The
// intent is moved in once and not changed afterwards, so another intent needs another card.
// Painting places the icon from the left and the run hint from the right, then gives the title and
// detail the width between them.
ActionHeroCard::ActionHeroCard(PanelChromeState::Intent intent, QWidget* parent)
    : QWidget(parent), m_intent(std::move(intent)) {
    setFixedHeight(46);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The texts are only painted, so assistive tools get them from here. They are read from
    // m_intent because the parameter has been moved from.
    setAccessibleName(m_intent.title);
    setAccessibleDescription(m_intent.detail);
}

void ActionHeroCard::paintEvent(QPaintEvent*) {
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), color(SystemColors::controlBackground(), 0.45));
    const QRectF icon(16, (height() - 30) / 2.0, 30, 30);
    painter.fillPath(rounded(icon, 8), color(SystemColors::accent(), 0.12));
    symbol(painter, m_intent.symbol, icon, 15, color(SystemColors::accent()));

    // The run hint at the trailing edge: "Run" on a faint tile, then the arrow.
    const QString run = StringTable::localized(QStringLiteral("Run"));
    const QFont runFont = AppTypography::system(11, QFont::Medium);
    const double arrowWidth = 10;
    const double tileWidth = textWidth(run, runFont) + 12;
    // Worked inwards from the right: at a width of 780 this is 764, the arrow starts at 754 and
    // the tile ends at 750. The tile's width follows the translated word.
    const double right = width() - 16;
    const QRectF arrow(right - arrowWidth, 0, arrowWidth, height());
    const QRectF tile(arrow.left() - 4 - tileWidth, (height() - 18) / 2.0, tileWidth, 18);
    painter.fillPath(rounded(tile, 4), color(SystemColors::primary(), 0.06));
    text(painter, tile, run, runFont, color(SystemColors::secondary()), Qt::AlignCenter);
    symbol(painter, QStringLiteral("arrow.turn.down.left"), arrow, 10, color(SystemColors::secondary()));

    const double left = icon.right() + 12;
    const double textRight = tile.left() - 12;
    const QFont titleFont = AppTypography::system(13, QFont::DemiBold);
    const QFont detailFont = AppTypography::system(11);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double detailHeight = QFontMetricsF(detailFont).height();
    // Centres title, gap and detail as one block: heights of 16 and 14 give (46 − 16 − 2 − 14) / 2
    // = 7.
    const double top = (height() - titleHeight - 2 - detailHeight) / 2.0;
    text(painter, QRectF(left, top, textRight - left, titleHeight), m_intent.title, titleFont, color(SystemColors::primary()));
    text(painter, QRectF(left, top + titleHeight + 2, textRight - left, detailHeight), m_intent.detail, detailFont,
         color(SystemColors::secondary()));
}

void ActionHeroCard::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the card still sends its release here; the position test turns that into
    // a cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}
