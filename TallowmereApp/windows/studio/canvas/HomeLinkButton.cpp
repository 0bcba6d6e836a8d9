/*
 * Draws a text link whose size follows its content. sizeHint() and paintEvent() measure with the
 * same font, gap and symbol side, so a change to one has to be made in the other or labels get cut
 * too early.
 */
#include "studio/canvas/HomeLinkButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QPainter>
#include <cmath>

namespace {
QFont labelFont() { return AppTypography::system(12, QFont::Medium); }
constexpr double symbolSide = 10;
constexpr double gap = 4;
} // namespace

HomeLinkButton::HomeLinkButton(const QString& label, const QString& symbol, const TokenColor& colour, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_symbol(symbol), m_colour(colour)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void HomeLinkButton::setLabel(const QString& label, const QString& symbol)
{
    m_label = label;
    m_symbol = symbol;
    setAccessibleName(label);
    // The hint depends on label and symbol, so the layout has to ask again; update() alone would
    // repaint at the old size.
    updateGeometry();
    update();
}

void HomeLinkButton::setMaximumLabelWidth(int width)
{
    // This caps the whole button: with a symbol, the label gets 14 less than the given width.
    m_maximumWidth = width;
    setMaximumWidth(width);
    updateGeometry();
}

QSize HomeLinkButton::sizeHint() const
{
    double width = ComponentPainter::textWidth(m_label, labelFont());
    if (!m_symbol.isEmpty()) width += gap + symbolSide;
    // Rounds up and adds 2 of slack: a label of 50.3 with a symbol makes 64.3, so 67.
    return {std::min(m_maximumWidth, int(std::ceil(width)) + 2), 22};
}

// Lets a layout squeeze the button to 40, or to its full width if that is smaller.
QSize HomeLinkButton::minimumSizeHint() const { return {std::min(sizeHint().width(), 40), 22}; }

void HomeLinkButton::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isDown() ? 0.6 : 1.0);
    const QColor tint = color(m_colour);
    const double symbolWidth = m_symbol.isEmpty() ? 0 : gap + symbolSide;
    const QRectF area = QRectF(rect()).adjusted(0, 0, -symbolWidth, 0);
    // The extra 1 keeps a label that fits from being cut through rounding; in a narrow button the
    // area's width wins.
    const double textWidth = std::min(area.width(), ComponentPainter::textWidth(m_label, labelFont()) + 1);
    // Trailing-aligned: the label ends where the symbol (or the button) begins.
    const QRectF textRect(area.right() - textWidth, area.top(), textWidth, area.height());
    ComponentPainter::text(painter, textRect, m_label, labelFont(), tint, Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
    if (!m_symbol.isEmpty())
        symbol(painter, m_symbol, QRectF(textRect.right() + gap, rect().center().y() - symbolSide / 2, symbolSide, symbolSide),
               symbolSide, tint);
}
