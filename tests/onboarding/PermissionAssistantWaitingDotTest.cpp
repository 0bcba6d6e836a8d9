// The waiting dot pulses unless reduce motion or Low Power Mode is on,
// follows both while shown, and stands still once hidden.
#include "onboarding/PermissionAssistantWaitingDot.h"

#include "components/PlatformFlags.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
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
            QElapsedTimer clock;
            clock.start();
            while (dot.dotOpacity() <= PermissionAssistantWaitingDot::stillOpacity && clock.elapsed() < 10'000)
                spin(20);
            EXPECT_GT(dot.dotOpacity(), PermissionAssistantWaitingDot::stillOpacity);
        } else {
            spin(300);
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
