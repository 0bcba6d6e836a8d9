// The arithmetic of the grid view settings bar: the zoom percentage, the
// zoom group's tooltip and accessibility value, which preset of the menu is
// ticked, and the size a reset sets. Pure; the bar's widget reads these on
// every change of the bound size.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace GridZoom {

struct Preset {
    const char* title;
    double size;
};

inline constexpr double minimumSize = 64;
inline constexpr double maximumSize = 400;
inline constexpr double standardSize = 240;

const std::array<Preset, 6>& presets();
// size / 100 × 100, rounded half away from zero.
int zoomPercent(double size);
// "Thumbnail size: 239 pt (240%) · …" with the Linux key names.
QString tooltip(double size);
// "240 percent".
QString accessibilityValue(double size);
// The preset less than 15 pt away, if any (never two: they are 36 pt apart).
std::optional<int> tickedPreset(double size);
// The slider's range.
double clampToSlider(double size);

} // namespace GridZoom
