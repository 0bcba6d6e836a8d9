// The weaker fold's explainer in the preview column.
#include "panel/WeakerExplainer.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "panel/WeakerRow.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

using namespace ComponentPainter;

// Paints a centred symbol, title and explanation for the weaker fold, and gives the same two texts
// to assistive technology. setState is the one place that updates the count and the expanded flag,
// and the constructor goes through it so the accessible texts exist from the start. The title
// comes from WeakerRow::label, which keeps it worded like the fold row itself.
WeakerExplainer::WeakerExplainer(qint64 count, bool expanded, QWidget* parent)
    : QWidget(parent), m_count(count), m_expanded(expanded) {
    setState(count, expanded);
}

void WeakerExplainer::setState(qint64 count, bool expanded) {
    // The fields are stored first because title() and explanation() read them.
    m_count = count;
    m_expanded = expanded;
    setAccessibleName(title());
    setAccessibleDescription(explanation());
    update();
}

QString WeakerExplainer::title() const { return WeakerRow::label(m_count, m_expanded); }

QString WeakerExplainer::explanation() const { return explanation(m_expanded); }

QString WeakerExplainer::explanation(bool expanded) {
    return StringTable::localized(
        expanded ? QStringLiteral("These items scored below 50% of the top match's relevance score and are folded "
                                  "away to reduce noise. Press Return to fold them away.")
                 : QStringLiteral("These items scored below 50% of the top match's relevance score and are folded "
                                  "away to reduce noise. Press Return to show them."));
}

void WeakerExplainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont titleFont = AppTypography::system(15, QFont::DemiBold);
    const QFont bodyFont = AppTypography::system(12);
    // The text is at most 280 wide and otherwise keeps 8 free on each side: a 200 wide column
    // gives 184.
    const double bodyWidth = std::min(280.0, width() - 16.0);
    const QRectF bodyBounds = QFontMetricsF(bodyFont).boundingRect(QRectF(0, 0, bodyWidth, 1000),
                                                                  Qt::AlignHCenter | Qt::TextWordWrap, explanation());
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double total = 30 + 8 + titleHeight + 8 + bodyBounds.height();
    // The block is centred as a whole. With a title 20 high and a body 48 high the total is 114,
    // so in a height of 500 it starts at 193, the title at 231 and the body at 259.
    double y = (height() - total) / 2;
    const double cx = width() / 2.0;

    // The decrease-circle symbol: a thin ring around three shortening lines.
    const QColor tertiary = color(SystemColors::tertiary());
    const QRectF ring(cx - 13, y + 2, 26, 26);
    painter.setPen(QPen(tertiary, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.setPen(QPen(tertiary, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The lines sit 4.5 apart around the ring's centre, each centred on cx.
    const double widths[] = {14, 9.5, 5};
    for (int i = 0; i < 3; ++i) {
        const double ly = ring.center().y() - 4.5 + i * 4.5;
        painter.drawLine(QPointF(cx - widths[i] / 2, ly), QPointF(cx + widths[i] / 2, ly));
    }
    y += 30 + 8;
    text(painter, QRectF(0, y, width(), titleHeight), title(), titleFont, color(SystemColors::primary()),
         Qt::AlignCenter);
    y += titleHeight + 8;
    painter.setFont(bodyFont);
    painter.setPen(color(SystemColors::secondary()));
    // The width must equal the one measured above, or the text would wrap differently from the
    // height reserved for it.
    painter.drawText(QRectF(cx - bodyWidth / 2, y, bodyWidth, bodyBounds.height() + 2),
                     Qt::AlignHCenter | Qt::TextWordWrap, explanation());
}
