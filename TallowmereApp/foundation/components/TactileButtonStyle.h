// The two shared button looks. `TactileButtonStyle` gives a button a pressed
// feel (scaled and dimmed while held; under reduce motion only dimmed);
// `SmoothActionButtonStyle` is the small hover-aware pill of text buttons,
// plain or prominent. Values only: the widgets that draw them read these on
// every paint. Pure; any thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/StudioAnimation.h"

struct TactileButtonStyle {
    double pressedScale = 0.96;
    double pressedOpacity = 0.88;

    struct Look {
        double scale = 1;
        double opacity = 1;
        bool operator==(const Look&) const = default;
    };
    // What the label shows for the pressed state.
    Look look(bool pressed, bool reduceMotion) const;
    // The change between pressed and released: ease-out 0.12 s (0.05 s).
    static MotionSpec pressMotion(bool reduceMotion);
};

struct SmoothActionButtonStyle {
    bool isProminent = false;

    struct Look {
        TokenColor foreground;
        TokenColor fill;
        TokenColor border;  // 1 pt, inside the edge
        bool operator==(const Look&) const = default;
    };
    static constexpr double fontPixels = 11.5;
    static constexpr double horizontalMargin = 11;
    static constexpr double verticalMargin = 5;
    static constexpr double cornerRadius = 6;
    static constexpr double pressedScale = 0.99;
    static constexpr double pressedOpacity = 0.92;

    Look look(bool hovered) const;
    static MotionSpec pressMotion(bool reduceMotion) { return TactileButtonStyle::pressMotion(reduceMotion); }
};
