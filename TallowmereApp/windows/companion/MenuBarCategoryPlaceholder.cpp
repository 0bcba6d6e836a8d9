#include "companion/MenuBarCategoryPlaceholder.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QFontMetricsF>
#include <QPainter>

MenuBarCategoryPlaceholder::MenuBarCategoryPlaceholder(const QString& title, const QString& icon, QWidget* parent)
    : QWidget(parent), m_title(title), m_icon(icon)
{
    setAccessibleName(title);
}

void MenuBarCategoryPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = SystemColors::primary().current();
    fill.setAlphaF(0.02);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);

    constexpr double iconSize = 14;
    constexpr double gap = 8;
    const QFont font = AppTypography::system(11.5);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(m_title);
    const double left = width() / 2.0 - (iconSize + gap + textWidth) / 2;
    painter.drawPixmap(QPointF(left, height() / 2.0 - iconSize / 2),
                       SymbolIcons::pixmap(m_icon, iconSize, SystemColors::tertiary().current(), devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(SystemColors::secondary().current());
    painter.drawText(QRectF(left + iconSize + gap, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_title);
}
