// The panel's status line.
#include "panel/PanelStatusLine.h"

#include "components/ComponentPainter.h"

#include <QPainter>

// Shows one string set at construction, which also serves as the accessible name; the height is
// fixed while the width follows the layout.
PanelStatusLine::PanelStatusLine(QString text, QString tooltip, QWidget* parent) : QWidget(parent), m_text(std::move(text)) {
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(tooltip);
    setAccessibleName(m_text);
}

void PanelStatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The insets also set where the text is cut: a widget 300 wide leaves it 268.
    ComponentPainter::text(painter, QRectF(rect()).adjusted(16, 0, -16, 0), m_text,
                           AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
                           ComponentPainter::color(SystemColors::secondary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
}
