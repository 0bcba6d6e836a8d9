// SettingsRowDivider: a hairline inset 16 on the leading side.
#include "settings/SettingsRowDivider.h"

#include "components/ComponentPainter.h"

#include <QPainter>

// Draws a faint line in a widget of height 1 that lets mouse events through to what lies beneath.
SettingsRowDivider::SettingsRowDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // At width 300 the line runs from 16 to 300.
    painter.fillRect(QRectF(16, 0, width() - 16, 0.5), ComponentPainter::color(SystemColors::primary(), 0.08));
}
