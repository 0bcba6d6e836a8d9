// SettingsKeyCaps: key caps in a row.
#include "settings/SettingsKeyCaps.h"

#include <QPainter>

SettingsKeyCaps::SettingsKeyCaps(const QStringList& keys, QWidget* parent) : QWidget(parent) { setKeys(keys); }

void SettingsKeyCaps::setKeys(const QStringList& keys)
{
    m_keys = keys;
    setAccessibleName(keys.join(QLatin1Char(' ')));
    updateGeometry();
    update();
}

QSize SettingsKeyCaps::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& key : m_keys) width += std::max(22, metrics.horizontalAdvance(key) + 12) + 4;
    return {std::max(0, width - 4), m_keys.isEmpty() ? 0 : 20};
}

void SettingsKeyCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    int x = 0;
    const int y = (height() - 20) / 2;
    for (const QString& key : m_keys) {
        const int w = std::max(22, metrics.horizontalAdvance(key) + 12);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(x, y, w, 20), 6, 6);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x, y, w, 20), Qt::AlignCenter, key);
        x += w + 4;
    }
}
