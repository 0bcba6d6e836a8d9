// Grid zoom texts and presets.
#include "components/GridZoom.h"

#include "components/StringTable.h"

#include <cmath>

namespace GridZoom {

// Supplies the zoom bar's presets, texts and limits from a size in points, with no state beyond a
// constant table. Both texts take their percentage from the same rounding, and the ticked preset
// is an index into that table.
const std::array<Preset, 6>& presets() {
    static constexpr std::array<Preset, 6> list{{
        {"Compact (64 pt · 64%)", 64},
        {"Small (100 pt · 100%)", 100},
        {"Medium (160 pt · 160%)", 160},
        {"Large (Default · 240 pt)", 240},
        {"Extra Large (320 pt · 320%)", 320},
        {"Maximum (400 pt · 400%)", 400},
    }};
    return list;
}

int zoomPercent(double size) {
    return int(std::round(size / 100.0 * 100.0));
}

QString tooltip(double size) {
    using StringTable::localized;
    // The points are truncated but the percentage is rounded, so 239.6 reads "239 pt (240%)".
    return localized(QStringLiteral("Thumbnail size: ")) + QString::number(qint64(std::trunc(size)))
         + localized(QStringLiteral(" pt (")) + QString::number(zoomPercent(size))
         + localized(QStringLiteral("%) · ⌘+ to zoom in, ⌘- to zoom out, ⌘0 to reset, double-click to reset"));
}

QString accessibilityValue(double size) {
    return QString::number(zoomPercent(size)) + StringTable::localized(QStringLiteral(" percent"));
}

std::optional<int> tickedPreset(double size) {
    for (size_t i = 0; i < presets().size(); ++i)
        if (std::fabs(size - presets()[i].size) < 15)
            return int(i);
    return std::nullopt;
}

double clampToSlider(double size) {
    return std::clamp(size, minimumSize, maximumSize);
}

} // namespace GridZoom
