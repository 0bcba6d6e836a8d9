// SettingsListBadge: the two marks of the settings sidebar.
#include "settings/SettingsListBadge.h"

#include "Platform/StringTable.h"
#include "components/ComponentPainter.h"

#include <QPainter>

namespace SettingsListBadges {

// Gives each badge its accessible text, its size and its drawing. paint() asks size() for the
// mark's extent and centres it, so a larger rectangle moves the mark but does not scale it.
QString accessibilityText(SettingsListBadge badge)
{
    switch (badge) {
    case SettingsListBadge::attention: return StringTable::localized(QStringLiteral("Needs attention"));
    case SettingsListBadge::shieldOn: return StringTable::localized(QStringLiteral("Privacy Shield on"));
    }
    return {};
}

QSizeF size(SettingsListBadge badge) { return badge == SettingsListBadge::attention ? QSizeF(6, 6) : QSizeF(10, 10); }

void paint(QPainter& painter, const QRectF& rect, SettingsListBadge badge)
{
    using namespace ComponentPainter;
    const QSizeF mark = size(badge);
    // In a rectangle from x = 100 to 110 the centre is 105, so the dot spans 102 to 108.
    const QRectF area(rect.center().x() - mark.width() / 2, rect.center().y() - mark.height() / 2, mark.width(),
                      mark.height());
    // Pen, brush and render hint change below; the matching restore() hands the caller's painter
    // back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (badge == SettingsListBadge::attention) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(SystemColors::orange()));
        painter.drawEllipse(area);
    } else {
        symbol(painter, QStringLiteral("shield.fill"), area, 10, color(SystemColors::secondary()));
    }
    painter.restore();
}

} // namespace SettingsListBadges
