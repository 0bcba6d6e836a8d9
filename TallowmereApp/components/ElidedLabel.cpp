// The one-line cut label.
#include "components/ElidedLabel.h"

#include "components/ComponentPainter.h"

#include <QFontMetricsF>
#include <cmath>

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, TokenColor color, double opacity,
                         Qt::TextElideMode elide, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(std::move(color)), m_opacity(opacity), m_elide(elide) {
    setFont(font);
    // Preferred lets a layout squeeze the label below its hint, while the height stays that of one
    // line.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ElidedLabel::shownText() const {
    // Measured against the current width with the font and elide mode that painting uses, so the
    // answer changes as the label is resized.
    return QFontMetricsF(font()).elidedText(m_text, m_elide, width());
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounding up and adding a spare pixel keeps the text from being cut at its own hint: an
    // advance of 80.2 asks for 82.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.height()))};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Short texts keep their full width as the minimum: a hint of 15 stays 15, a hint of 200 drops
    // to 24.
    return {std::min(sizeHint().width(), 24), sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ComponentPainter::text(painter, QRectF(rect()), m_text, font(), ComponentPainter::color(m_color, m_opacity),
                           Qt::AlignVCenter | Qt::AlignLeft, m_elide);
}
