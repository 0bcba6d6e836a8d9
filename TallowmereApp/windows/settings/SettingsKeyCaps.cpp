// SettingsKeyCaps: key caps in a row.
#include "settings/SettingsKeyCaps.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QPainter>
#include <cmath>

using namespace ComponentPainter;

// Lays out one cap per key from left to right and uses that layout for both size and painting.
// capRects() measures the texts in the widget's font, sizeHint() reads the last cap's right edge,
// and paintEvent() draws into the same rectangles.
SettingsKeyCaps::SettingsKeyCaps(const QStringList& keys, QWidget* parent) : QWidget(parent)
{
    setFont(AppTypography::system(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeys(keys);
}

void SettingsKeyCaps::setKeys(const QStringList& keys)
{
    m_keys = keys;
    setAccessibleName(keys.join(QLatin1Char(' ')));
    // New keys can change the width, so the layout must ask sizeHint() again.
    updateGeometry();
    update();
}

QList<QRectF> SettingsKeyCaps::capRects() const
{
    QList<QRectF> rects;
    double x = 0;
    const double y = std::max(0.0, (height() - capHeight) / 2.0);
    for (const QString& key : m_keys) {
        // A text 7.3 wide needs 8 + 12 = 20 and is raised to 22; one 25.2 wide gets 26 + 12 = 38.
        const double width = std::max(capMinWidth, std::ceil(textWidth(key, font())) + 2 * capInset);
        rects << QRectF(x, y, width, capHeight);
        x += width + spacing;
    }
    return rects;
}

QSize SettingsKeyCaps::sizeHint() const
{
    const QList<QRectF> rects = capRects();
    // Without keys there is no last rectangle to read.
    if (rects.isEmpty()) return {0, 0};
    return QSize(int(std::ceil(rects.last().right())), int(capHeight));
}

void SettingsKeyCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = capRects();
    for (int i = 0; i < rects.size(); ++i) {
        fillAndStroke(painter, rounded(rects[i], 6), color(SystemColors::primary(), 0.06),
                      color(SystemColors::primary(), 0.1), 0.5);
        text(painter, rects[i], m_keys[i], font(), color(SystemColors::primary(), 0.85), Qt::AlignCenter);
    }
}
