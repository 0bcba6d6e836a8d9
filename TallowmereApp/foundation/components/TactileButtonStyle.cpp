// The pressed and hovered looks of the shared button styles.
#include "components/TactileButtonStyle.h"

TactileButtonStyle::Look TactileButtonStyle::look(bool pressed, bool reduceMotion) const {
    if (!pressed)
        return {};
    return {reduceMotion ? 1.0 : pressedScale, pressedOpacity};
}

MotionSpec TactileButtonStyle::pressMotion(bool reduceMotion) {
    return StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion);
}

SmoothActionButtonStyle::Look SmoothActionButtonStyle::look(bool hovered) const {
    const TokenColor& primary = SystemColors::primary();
    if (isProminent)
        return {{Qt::white, Qt::white},
                hovered ? SystemColors::accent().withAlpha(0.9) : SystemColors::accent(),
                {Qt::transparent, Qt::transparent}};
    return {hovered ? primary : primary.withAlpha(0.85), primary.withAlpha(hovered ? 0.08 : 0.04),
            primary.withAlpha(hovered ? 0.18 : 0.09)};
}
