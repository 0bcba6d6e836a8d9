// SettingsRowDivider: a hairline inset 16 on the leading side.
#include "settings/SettingsRowDivider.h"

#include <QPainter>

SettingsRowDivider::SettingsRowDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

void SettingsRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.08);
    painter.fillRect(QRectF(16, 0, width() - 16, 0.5), line);
}
