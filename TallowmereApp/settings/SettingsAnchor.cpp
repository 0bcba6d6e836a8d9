// SettingsAnchor: the highlight tint behind an anchored row.
#include "settings/SettingsAnchor.h"

#include <QPainter>

SettingsAnchor::SettingsAnchor(const SettingsEntry& entry, QWidget* parent) : QWidget(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("settingsRow.") + entry.id);
}

void SettingsAnchor::setHighlighted(bool on)
{
    m_highlighted = on;
    m_tint = on ? 0.12 : 0;
    update();
}

void SettingsAnchor::paintEvent(QPaintEvent*)
{
    if (m_tint <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = palette().color(QPalette::Highlight);
    tint.setAlphaF(m_tint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), 8, 8);
}
