// The symbol-and-title pill of the sheets' footers.
#include "components/SymbolPillButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"

#include <QPainter>

using namespace ComponentPainter;

SymbolPillButton::SymbolPillButton(const QString& symbol, const QString& title, double symbolPixels, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_symbolPixels(symbolPixels) {
    setText(title);
    setFont(AppTypography::system(SmoothActionButtonStyle::fontPixels, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

QSize SymbolPillButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    return QSizeF(m_symbolPixels + gap + metrics.horizontalAdvance(text()) + 2 * SmoothActionButtonStyle::horizontalMargin,
                  std::max(metrics.height(), m_symbolPixels) + 2 * SmoothActionButtonStyle::verticalMargin)
        .toSize();
}

void SymbolPillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    if (isDown()) painter.setOpacity(SmoothActionButtonStyle::pressedOpacity);
    if (!isEnabled()) painter.setOpacity(0.45);
    const SmoothActionButtonStyle::Look look = m_style.look(m_hovered && isEnabled());
    fillAndStroke(painter, rounded(bounds.adjusted(0.5, 0.5, -0.5, -0.5), SmoothActionButtonStyle::cornerRadius),
                  color(look.fill), color(look.border), 1);
    const QColor ink = color(m_destructive ? SystemColors::red() : look.foreground);
    const QRectF symbolRect(SmoothActionButtonStyle::horizontalMargin, (bounds.height() - m_symbolPixels) / 2,
                            m_symbolPixels, m_symbolPixels);
    painter.drawPixmap(symbolRect.topLeft(), SymbolIcons::pixmap(m_symbol, m_symbolPixels, ink, devicePixelRatioF()));
    const QRectF textRect(symbolRect.right() + gap, 0, bounds.width() - symbolRect.right() - gap, bounds.height());
    ComponentPainter::text(painter, textRect, text(), font(), ink, Qt::AlignVCenter | Qt::AlignLeft);
}

void SymbolPillButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SymbolPillButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
