// The looks of the workflow kit's small controls as values: label colour,
// fill and border for each state, and the fixed sizes. The buttons paint
// from these on every paint, so a switch of appearance shows at once; the
// tests read them without drawing. Pure; any thread.
#pragma once

#include "components/DesignTokens.h"

#include <optional>

namespace WorkflowControlLook {

inline constexpr int barHeight = 32;      // bar controls and the search field
inline constexpr int rowHeight = 26;      // row buttons
inline constexpr int iconOnlyWidth = 36;  // icon-only toolbar button, more menu
inline constexpr double pressedScale = 0.96;
inline constexpr double pressedOpacity = 0.88;

struct Ink {
    TokenColor color;
    double opacity = 1.0;
    bool operator==(const Ink&) const = default;
};

struct Look {
    Ink label;
    Ink fill;
    std::optional<Ink> border;  // 0.5 pt inside the capsule's edge
    bool operator==(const Look&) const = default;
};

Look primary(bool isDisabled, bool isDestructive);
Look toolbar(bool isEnabled, bool isActive, bool hasTitle);
Look rowAction(bool hasTitle);
Look moreMenu();
Look searchField();

// The symbol size of a toolbar button: 11 beside a title, 13 alone.
inline double toolbarSymbolPixels(bool hasTitle) { return hasTitle ? 11 : 13; }

} // namespace WorkflowControlLook
