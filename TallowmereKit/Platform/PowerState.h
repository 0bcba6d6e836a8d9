// The machine's power and heat as background work needs them: whether it
// runs on battery, whether the user asked to save power ("Low Power Mode"),
// and how hot it is (nominal, fair, serious, critical). The batch run paces
// and stops itself by it, the loudness outline decodes less under it, and
// the power policy decides whether background indexing may run.
//
// The readings come from a source: the live one asks the operating system
// (PowerReadings in Platform/Linux), tests install their own. Each reading
// that cannot be had counts as the calm case: on mains power, no power
// saving, nominal heat. Readings are kept for a second so that pacing every
// job costs no system calls. Any thread.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

enum class ThermalState { nominal, fair, serious, critical };

// The conditions background work adapts to, read once per decision.
struct PowerConditions {
    ThermalState thermalState = ThermalState::nominal;
    bool isLowPowerMode = false;
    bool isOnBattery = false;
    bool operator==(const PowerConditions&) const = default;
};

// What the operating system said; a reading is absent when it is unknown.
struct PowerReadings {
    std::optional<bool> onBattery;
    std::optional<QString> powerProfile;  // "power-saver", "balanced", "performance"
    std::optional<ThermalState> thermalState;
    bool operator==(const PowerReadings&) const = default;
};

class PowerState {
public:
    using Source = std::function<PowerReadings()>;

    // The process's instance over the live readings.
    static PowerState& shared();
    explicit PowerState(Source source);

    // Replaces the source (tests); the next read asks it.
    void setSource(Source source);

    PowerConditions conditions();
    bool isOnBattery() { return conditions().isOnBattery; }
    bool isLowPowerMode() { return conditions().isLowPowerMode; }
    ThermalState thermalState() { return conditions().thermalState; }

    // Readings into conditions: absent readings are the calm case;
    // "power-saver" is Low Power Mode.
    static PowerConditions conditionsFrom(const PowerReadings& readings);

    // The live readings (Platform/Linux): UPower's OnBattery on the system
    // bus, else the power-supply folder; power-profiles-daemon's active
    // profile; the thermal zones' trip points.
    static PowerReadings systemReadings();
    // The heat of the thermal zones under `folder` (laid out as
    // /sys/class/thermal): the worst zone counts. A zone at or above a
    // "hot" trip point, or within 5 °C of its "critical" one, is critical;
    // at or above a "passive" trip point (the kernel slows the processor)
    // serious; at or above an "active" one (fans on) fair. None without zones
    // that have trip points.
    static std::optional<ThermalState> thermalStateIn(const QString& folder);
    // On battery per the supplies under `folder` (laid out as
    // /sys/class/power_supply): a battery that is discharging and no mains
    // supply online. None without any supply.
    static std::optional<bool> onBatteryIn(const QString& folder);

private:
    std::mutex m_lock;
    Source m_source;
    std::optional<PowerConditions> m_cached;
    std::chrono::steady_clock::time_point m_readAt;
};
