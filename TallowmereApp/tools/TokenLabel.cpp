// The sheets' text labels.
#include "tools/TokenLabel.h"

#include "components/ComponentPainter.h"

TokenLabel::TokenLabel(const QString& text, const QFont& font, TokenColor color, double opacity,
                       Qt::TextElideMode elide, QWidget* parent)
    : QLabel(text, parent), m_color(std::move(color)), m_opacity(opacity), m_elide(elide) {
    setFont(font);
    // Without this, QLabel would guess the format, and text that looks like markup would be
    // measured as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(elide == Qt::ElideNone);
    // An elided label gives up its claim to a width, so a long text cannot widen the layout; it is
    // cut to whatever width it gets.
    if (elide != Qt::ElideNone) setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TokenLabel::setColor(const TokenColor& color, double opacity) {
    if (color == m_color && opacity == m_opacity) return;
    m_color = color;
    m_opacity = opacity;
    update();
}

// A wrapped label keeps QLabel's own minimum. An elided one may shrink to 20 wide but keeps its
// full line height.
QSize TokenLabel::minimumSizeHint() const {
    if (m_elide == Qt::ElideNone) return QLabel::minimumSizeHint();
    return {20, QLabel::sizeHint().height()};
}

void TokenLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(ComponentPainter::color(m_color, m_opacity));
    const QRect area = contentsRect();
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    if (m_elide == Qt::ElideNone) {
        painter.drawText(area, horizontal | int(alignment() & Qt::AlignVertical_Mask) | Qt::TextWordWrap, text());
        return;
    }
    // The text is cut anew at each paint, so it follows the current width. This branch centres
    // vertically whatever the label's vertical alignment is.
    painter.drawText(area, horizontal | Qt::AlignVCenter, fontMetrics().elidedText(text(), m_elide, area.width()));
}
