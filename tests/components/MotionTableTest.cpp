// The shared motion table and the instant switch: every named change gets
// its duration and curve from one place, shortened under reduce motion, and
// under instant motion an animation started through the shared runner lands
// on its end value at once, so checks never depend on the clock.
#include "components/StudioAnimation.h"

#include <QVariantAnimation>
#include <gtest/gtest.h>

using StudioAnimation::Motion;

TEST(MotionTable, EveryChangeHasItsDurationWithAndWithoutReduceMotion)
{
    const struct {
        Motion motion;
        int milliseconds;
        int reducedMilliseconds;
    } cases[] = {
        {Motion::hover, 120, 50},   {Motion::selection, 80, 40}, {Motion::toast, 240, 50},
        {Motion::fold, 220, 50},    {Motion::content, 150, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.motion));
        EXPECT_EQ(StudioAnimation::of(c.motion, false).milliseconds(), c.milliseconds);
        const MotionSpec reduced = StudioAnimation::of(c.motion, true);
        EXPECT_EQ(reduced.milliseconds(), c.reducedMilliseconds);
        EXPECT_EQ(reduced.curve, StudioAnimation::easeOut()) << "reduce motion eases out";
    }
    EXPECT_EQ(StudioAnimation::of(Motion::hover, false).curve, StudioAnimation::easeOut());
    EXPECT_EQ(StudioAnimation::of(Motion::content, false).curve, StudioAnimation::easeInOut());
}

TEST(MotionTable, InstantMotionLandsOnTheEndValueAtOnce)
{
    for (const bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "instant" : "timed");
        StudioAnimation::setInstant(instant);
        QVariantAnimation animation;
        double last = -1;
        QObject::connect(&animation, &QVariantAnimation::valueChanged,
                         [&](const QVariant& value) { last = value.toDouble(); });
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        StudioAnimation::run(animation, StudioAnimation::of(Motion::hover, false));
        EXPECT_EQ(animation.duration(), 120);
        EXPECT_EQ(animation.easingCurve(), StudioAnimation::easeOut());
        if (instant) {
            EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
            EXPECT_EQ(last, 1.0) << "the end value reaches the view";
        } else {
            EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
            EXPECT_LT(last, 1.0);
        }
    }
    StudioAnimation::setInstant(false);
}
