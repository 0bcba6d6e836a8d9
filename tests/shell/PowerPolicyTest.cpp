// The power policy's decision and its reports, with the readings given by
// the test in place of UPower, power-profiles-daemon and the thermal zones.
#include "shell/PowerPolicy.h"

#include "ShellTestSupport.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Supplies PowerPolicy with readings set by the test and records every blocker the policy reports.
// A test sets the fields, calls make(), then changes fields and calls refresh(), which waits until
// the new readings have been taken. The readings are atomic because they are taken off the main
// thread while the test owns the fields. The policy's callbacks hold a pointer to this object, so
// it has to outlive the policy; declaring it first in a test ensures that.
struct Fake {
    std::atomic<bool> lowPower = false;
    std::atomic<ThermalState> heat = ThermalState::nominal;
    std::atomic<bool> ac = true;
    // Readings taken on the main thread after construction.
    std::atomic<int> mainThreadReads = 0;
    // Stays false while the constructor runs, so readings the policy takes on the main thread at
    // that time are not counted.
    bool constructed = false;
    QList<std::optional<QString>> reports;
    void count() {
        if (constructed && QThread::currentThread() == QCoreApplication::instance()->thread()) ++mainThreadReads;
    }
    PowerPolicy::Environment environment() {
        // Only the low-power reading calls count(); it stands for the whole set, so one round of
        // readings is counted once.
        return {[this] { count(); return lowPower.load(); }, [this] { return heat.load(); }, [this] { return ac.load(); }};
    }
    std::unique_ptr<PowerPolicy> make(bool indexOnBattery) {
        auto policy = std::make_unique<PowerPolicy>(indexOnBattery, environment(),
                                                    [this](const std::optional<QString>& b) { reports << b; }, false);
        constructed = true;
        return policy;
    }
    // New readings, taken the way the system's announcements and the heat
    // timer take them.
    void refresh(PowerPolicy& policy) {
        bool done = false;
        policy.refresh([&] { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
};

TEST(PowerPolicy, DecisionTable) {
    struct Case {
        bool lowPower;
        ThermalState heat;
        bool ac;
        bool indexOnBattery;
        std::optional<QString> blocker;
    };
    // The rows fix the order of precedence. In the first everything applies and low power wins; in
    // the second heat blocks despite mains power and permission to use the battery. "fair" is not
    // yet warm: the fourth row names the battery instead.
    const std::vector<Case> cases{
        {true, ThermalState::critical, false, false, QStringLiteral("Low Power Mode")},
        {false, ThermalState::serious, true, true, QStringLiteral("Mac is warm")},
        {false, ThermalState::critical, true, false, QStringLiteral("Mac is warm")},
        {false, ThermalState::fair, false, false, QStringLiteral("on battery")},
        {false, ThermalState::nominal, false, true, std::nullopt},
        {false, ThermalState::nominal, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Fake fake;
        fake.lowPower = c.lowPower;
        fake.heat = c.heat;
        fake.ac = c.ac;
        auto policy = fake.make(c.indexOnBattery);
        EXPECT_EQ(policy->blocker(), c.blocker);
        EXPECT_TRUE(fake.reports.isEmpty()) << "creating the policy reports nothing";
    }
}

TEST(PowerPolicy, ChangesAreReportedOnce) {
    Fake fake;
    // On battery, but make(true) allows that, so the policy starts with no blocker and low power
    // is the only change.
    fake.ac = false;
    auto policy = fake.make(true);
    EXPECT_EQ(policy->blocker(), std::nullopt);
    fake.lowPower = true;
    fake.refresh(*policy);
    fake.refresh(*policy);
    policy->reevaluate();
    // Three evaluations reach the same blocker, but only the step from none to "Low Power Mode" is
    // a change, hence one report.
    ASSERT_EQ(fake.reports.size(), 1);
    EXPECT_EQ(fake.reports[0], QStringLiteral("Low Power Mode"));
    EXPECT_EQ(fake.mainThreadReads, 0) << "the readings are taken off the main thread";
}

TEST(PowerPolicy, OneTimeBatteryPass) {
    Fake fake;
    fake.ac = false;
    auto policy = fake.make(false);
    EXPECT_EQ(policy->blocker(), QStringLiteral("on battery"));
    policy->allowBatteryOnce = true;
    // Asks for a new decision without new readings; the blocker goes from "on battery" to none,
    // which is the first report.
    policy->reevaluate();
    EXPECT_EQ(policy->blocker(), std::nullopt);
    // Plugging in clears the pass; the blocker stays absent, nothing reported.
    fake.ac = true;
    fake.refresh(*policy);
    EXPECT_FALSE(policy->allowBatteryOnce);
    // Still the single report from the pass taking effect: plugging in went from no blocker to no
    // blocker.
    EXPECT_EQ(fake.reports.size(), 1);
    fake.ac = false;
    fake.refresh(*policy);
    // Shows that the pass is really spent: had it survived the time on mains power, the battery
    // would not block here.
    EXPECT_EQ(policy->blocker(), QStringLiteral("on battery"));
    // Heat drops the pass too.
    policy->allowBatteryOnce = true;
    // The battery is still in use, so this also shows heat being named ahead of it.
    fake.heat = ThermalState::serious;
    fake.refresh(*policy);
    EXPECT_FALSE(policy->allowBatteryOnce);
    EXPECT_EQ(fake.mainThreadReads, 0);
    EXPECT_EQ(policy->blocker(), QStringLiteral("Mac is warm"));
}

// Readings finished after the policy is gone are dropped.
TEST(PowerPolicy, ARefreshOutlivedByItsPolicyDoesNothing) {
    Fake fake;
    auto policy = fake.make(false);
    bool called = false;
    policy->refresh([&] { called = true; });
    policy.reset();
    // Lets the readings finish on the pool, and the next line delivers anything queued for this
    // thread. Without both steps the callback could be missing merely because it had not arrived
    // yet.
    QThreadPool::globalInstance()->waitForDone(5000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(PowerPolicy, UnknownReadingsCountAsMainsPower) {
    // Default readings stand for a system that answered nothing; neither condition may be assumed
    // from them.
    PowerState state([] { return PowerReadings{}; });
    const PowerConditions conditions = state.conditions();
    EXPECT_FALSE(conditions.isOnBattery);
    EXPECT_FALSE(conditions.isLowPowerMode);
    PowerReadings saver;
    saver.powerProfile = QStringLiteral("power-saver");
    saver.onBattery = true;
    EXPECT_TRUE(PowerState::conditionsFrom(saver).isLowPowerMode);
}

} // namespace
