// Popovers open whole on the screen: under their control where it has
// room, moved in from a side edge, above the control near the bottom.
#include "components/PopoverPlacement.h"

#include <gtest/gtest.h>

namespace {

const QRect screen(0, 0, 1440, 900);
const QSize popover(320, 400);

struct Case {
    const char* name;
    QRect anchor;
    PopoverPlacement::Align align;
    QPoint expected;
};

const Case cases[] = {
    {"centred under a control with room", QRect(600, 40, 40, 28), PopoverPlacement::Align::centre, QPoint(459, 74)},
    {"aligned to the control's trailing edge", QRect(600, 40, 40, 28), PopoverPlacement::Align::trailing, QPoint(320, 74)},
    {"moved in from the right edge", QRect(1400, 40, 32, 28), PopoverPlacement::Align::centre, QPoint(1116, 74)},
    {"moved in from the left edge", QRect(10, 40, 32, 28), PopoverPlacement::Align::centre, QPoint(4, 74)},
    {"above the control near the bottom", QRect(600, 800, 40, 28), PopoverPlacement::Align::centre, QPoint(459, 394)},
};

TEST(PopoverPlacement, KeepsThePopoverWholeOnTheScreen) {
    for (const Case& c : cases) {
        const QPoint at = PopoverPlacement::origin(c.anchor, popover, screen, c.align, 6);
        EXPECT_EQ(at, c.expected) << c.name;
        EXPECT_TRUE(screen.contains(QRect(at, popover))) << c.name;
    }
}

// Taller than the room above and below the control: it stays on the
// screen, as low as the screen lets it.
TEST(PopoverPlacement, ATallPopoverStaysOnTheScreen) {
    const QPoint at = PopoverPlacement::origin(QRect(600, 300, 40, 28), QSize(320, 700), screen,
                                               PopoverPlacement::Align::centre, 6);
    EXPECT_TRUE(screen.contains(QRect(at, QSize(320, 700))));
}

} // namespace
