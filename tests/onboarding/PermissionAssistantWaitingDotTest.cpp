// The waiting dot pulses unless reduce motion or Low Power Mode is on,
// follows both while shown, and stands still once hidden.
#include "onboarding/PermissionAssistantWaitingDot.h"

#include "components/PlatformFlags.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until `condition` holds or a generous deadline passes
// (a loaded machine under the sanitizers ticks animations late).
bool waitFor(const std::function<bool()>& condition, int milliseconds = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

bool leftStill(const PermissionAssistantWaitingDot& dot)
{
    return dot.dotOpacity() > PermissionAssistantWaitingDot::stillOpacity;
}

TEST(PermissionAssistantWaitingDot, PulsesOnlyWithoutReduceMotionAndLowPower)
{
    struct Case {
        bool reduce, lowPower, pulses;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.reduce << c.lowPower);
        PlatformFlags flags(false);
        flags.setReduceMotion(c.reduce);
        flags.setLowPowerMode(c.lowPower);
        PermissionAssistantWaitingDot dot(&flags);
        dot.show();
        EXPECT_EQ(dot.isPulsing(), c.pulses);
        EXPECT_EQ(dot.suppressesAnimation(), !c.pulses);
        if (c.pulses) {
            // The pulse leaves the still opacity once its animation has ticked.
            EXPECT_TRUE(waitFor([&] { return leftStill(dot); }));
        } else {
            // A pulsing dot beside it has left the still opacity, so the
            // animations had their ticks; this one has not moved.
            PlatformFlags free(false);
            free.setReduceMotion(false);
            free.setLowPowerMode(false);
            PermissionAssistantWaitingDot beside(&free);
            beside.show();
            EXPECT_TRUE(waitFor([&] { return leftStill(beside) || leftStill(dot); }));
            EXPECT_TRUE(leftStill(beside));
            EXPECT_DOUBLE_EQ(dot.dotOpacity(), PermissionAssistantWaitingDot::stillOpacity);
        }
    }
}

TEST(PermissionAssistantWaitingDot, FollowsLowPowerWhileShownAndStopsWhenHidden)
{
    PlatformFlags flags(false);
    flags.setReduceMotion(false);
    flags.setLowPowerMode(false);
    PermissionAssistantWaitingDot dot(&flags);
    dot.show();
    ASSERT_TRUE(dot.isPulsing());
    flags.setLowPowerMode(true);
    EXPECT_FALSE(dot.isPulsing());
    EXPECT_DOUBLE_EQ(dot.dotOpacity(), PermissionAssistantWaitingDot::stillOpacity);
    flags.setLowPowerMode(false);
    EXPECT_TRUE(dot.isPulsing());
    dot.hide();
    EXPECT_FALSE(dot.isPulsing());
    EXPECT_DOUBLE_EQ(dot.dotOpacity(), PermissionAssistantWaitingDot::stillOpacity);
}

} // namespace
