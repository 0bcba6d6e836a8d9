// The status mark at the right end of a tab's row in the settings sidebar:
// an orange dot when the tab needs attention, a small shield while the
// privacy shield is on. The page decides which tab shows which. Values and
// painting only; GUI thread.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

enum class SettingsListBadge { attention, shieldOn };

namespace SettingsListBadges {

// "Needs attention", "Privacy Shield on" (localized).
QString accessibilityText(SettingsListBadge badge);
// The room the mark takes: 6 × 6 for the dot, 10 × 10 for the shield.
QSizeF size(SettingsListBadge badge);
// Draws the mark centred in `rect`.
void paint(QPainter& painter, const QRectF& rect, SettingsListBadge badge);

} // namespace SettingsListBadges
