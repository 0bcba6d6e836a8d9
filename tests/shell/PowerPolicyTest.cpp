// The power policy's decision and its reports, with the readings given by
// the test in place of UPower, power-profiles-daemon and the thermal zones.
#include "shell/PowerPolicy.h"

#include <gtest/gtest.h>

namespace {

struct Fake {
    bool lowPower = false;
    ThermalState heat = ThermalState::nominal;
    bool ac = true;
    QList<std::optional<QString>> reports;
    PowerPolicy::Environment environment() {
        return {[this] { return lowPower; }, [this] { return heat; }, [this] { return ac; }};
    }
    std::unique_ptr<PowerPolicy> make(bool indexOnBattery) {
        return std::make_unique<PowerPolicy>(indexOnBattery, environment(),
                                             [this](const std::optional<QString>& b) { reports << b; }, false);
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
    fake.ac = false;
    auto policy = fake.make(true);
    EXPECT_EQ(policy->blocker(), std::nullopt);
    fake.lowPower = true;
    policy->reevaluate();
    policy->reevaluate();
    ASSERT_EQ(fake.reports.size(), 1);
    EXPECT_EQ(fake.reports[0], QStringLiteral("Low Power Mode"));
}

TEST(PowerPolicy, OneTimeBatteryPass) {
    Fake fake;
    fake.ac = false;
    auto policy = fake.make(false);
    EXPECT_EQ(policy->blocker(), QStringLiteral("on battery"));
    policy->allowBatteryOnce = true;
    policy->reevaluate();
    EXPECT_EQ(policy->blocker(), std::nullopt);
    // Plugging in clears the pass; the blocker stays absent, nothing reported.
    fake.ac = true;
    policy->reevaluate();
    EXPECT_FALSE(policy->allowBatteryOnce);
    EXPECT_EQ(fake.reports.size(), 1);
    fake.ac = false;
    policy->reevaluate();
    EXPECT_EQ(policy->blocker(), QStringLiteral("on battery"));
    // Heat drops the pass too.
    policy->allowBatteryOnce = true;
    fake.heat = ThermalState::serious;
    policy->reevaluate();
    EXPECT_FALSE(policy->allowBatteryOnce);
    EXPECT_EQ(policy->blocker(), QStringLiteral("Mac is warm"));
}

TEST(PowerPolicy, UnknownReadingsCountAsMainsPower) {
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
