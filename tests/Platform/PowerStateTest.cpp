// The power state: heat from thermal-zone trip points and the power source
// from the supplies (in folders laid out as /sys/class), the calm case for
// every reading that is missing, "power-saver" as Low Power Mode, and an
// injected source replacing the live one.
#include "Platform/PowerState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Trip {
    const char* type;
    int milliDegrees;
};

void zone(const TempFolder& folder, int n, int milliDegrees, std::initializer_list<Trip> trips) {
    const QString base = QStringLiteral("thermal_zone%1/").arg(n);
    folder.write(base + QStringLiteral("temp"), QByteArray::number(milliDegrees) + '\n');
    int i = 0;
    for (const Trip& trip : trips) {
        folder.write(base + QStringLiteral("trip_point_%1_type").arg(i), QByteArray(trip.type) + '\n');
        folder.write(base + QStringLiteral("trip_point_%1_temp").arg(i), QByteArray::number(trip.milliDegrees) + '\n');
        ++i;
    }
}

} // namespace

TEST(PowerState, HeatFollowsTheTripPointsOfTheHottestZone) {
    const std::initializer_list<Trip> laptop
        = {{"active", 60000}, {"passive", 85000}, {"hot", 95000}, {"critical", 105000}};
    struct Case {
        const char* name;
        int temperature;
        std::optional<ThermalState> expected;
    };
    const Case cases[] = {
        {"cool", 45000, ThermalState::nominal},   {"fans on", 62000, ThermalState::fair},
        {"throttled", 86000, ThermalState::serious}, {"hot trip", 95000, ThermalState::critical},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        zone(folder, 0, 40000, {{"critical", 100000}});  // a cool second zone never hides a hot one
        zone(folder, 1, c.temperature, laptop);
        EXPECT_EQ(PowerState::thermalStateIn(folder.path()), c.expected) << c.name;
    }
    TempFolder nearCritical;
    zone(nearCritical, 0, 98000, {{"critical", 100000}});
    EXPECT_EQ(PowerState::thermalStateIn(nearCritical.path()), ThermalState::critical);

    // No zones, or zones without trip points: unknown, which counts as nominal.
    TempFolder empty;
    EXPECT_EQ(PowerState::thermalStateIn(empty.path()), std::nullopt);
    TempFolder bare;
    zone(bare, 0, 99000, {});
    EXPECT_EQ(PowerState::thermalStateIn(bare.path()), std::nullopt);
    EXPECT_EQ(PowerState::thermalStateIn(QStringLiteral("/nonexistent/thermal")), std::nullopt);
}

TEST(PowerState, OnBatteryOnlyWhenDischargingWithoutMains) {
    struct Case {
        const char* name;
        QByteArray mainsOnline;  // empty: no mains supply
        QByteArray batteryStatus;  // empty: no battery
        std::optional<bool> expected;
    };
    const Case cases[] = {
        {"desktop", "1", "", false},
        {"laptop on mains", "1", "Charging", false},
        {"laptop unplugged", "0", "Discharging", true},
        {"battery only", "", "Discharging", true},
        {"no supplies", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (!c.mainsOnline.isEmpty()) {
            folder.write(QStringLiteral("AC/type"), "Mains\n");
            folder.write(QStringLiteral("AC/online"), c.mainsOnline + '\n');
        }
        if (!c.batteryStatus.isEmpty()) {
            folder.write(QStringLiteral("BAT0/type"), "Battery\n");
            folder.write(QStringLiteral("BAT0/status"), c.batteryStatus + '\n');
        }
        // A wireless mouse's battery says nothing about the machine's power.
        folder.write(QStringLiteral("hid-mouse/type"), "Battery\n");
        folder.write(QStringLiteral("hid-mouse/scope"), "Device\n");
        folder.write(QStringLiteral("hid-mouse/status"), "Discharging\n");
        EXPECT_EQ(PowerState::onBatteryIn(folder.path()), c.expected) << c.name;
    }
}

TEST(PowerState, MissingReadingsAreTheCalmCaseAndPowerSaverIsLowPower) {
    EXPECT_EQ(PowerState::conditionsFrom({}), (PowerConditions{ThermalState::nominal, false, false}));
    EXPECT_EQ(PowerState::conditionsFrom({true, QStringLiteral("power-saver"), ThermalState::fair}),
              (PowerConditions{ThermalState::fair, true, true}));
    EXPECT_EQ(PowerState::conditionsFrom({false, QStringLiteral("balanced"), std::nullopt}),
              (PowerConditions{ThermalState::nominal, false, false}));

    int reads = 0;
    PowerState state([&] {
        ++reads;
        return PowerReadings{std::nullopt, QStringLiteral("power-saver"), ThermalState::serious};
    });
    EXPECT_TRUE(state.isLowPowerMode());
    EXPECT_EQ(state.thermalState(), ThermalState::serious);
    EXPECT_FALSE(state.isOnBattery());
    EXPECT_EQ(reads, 1);  // kept between reads close together
    state.setSource([] { return PowerReadings{}; });
    EXPECT_EQ(state.conditions(), PowerConditions{});
}

TEST(PowerState, TheLiveReadingsNeverFail) {
    // Whatever this machine has (bus or not, zones or not), a reading comes back.
    const PowerConditions conditions = PowerState::conditionsFrom(PowerState::systemReadings());
    (void)conditions;
    SUCCEED();
}
