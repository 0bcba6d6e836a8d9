// Whether the engine's background work (the indexer's backfill) may run now,
// from the machine's power situation: power saving ("Low Power Mode"), heat,
// mains or battery, the user's index-on-battery setting and a one-time
// allowance to index on battery. It keeps one value, the blocker text or
// none, and reports each change to its owner, who hands it to the engine.
// The readings (system-bus calls, /sys files) are taken on a worker thread
// when UPower or power-profiles-daemon announce a change (and once a minute
// for heat, which nothing announces); the decision runs on the main thread
// over the latest readings. Only the first reading, at construction, is
// taken on the caller's thread. Main thread only.
#pragma once

#include "Platform/PowerState.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class PowerPolicy : public QObject {
    Q_OBJECT
public:
    struct Environment {
        std::function<bool()> isLowPowerMode;
        std::function<ThermalState()> thermalState;
        std::function<bool()> onACPower;
        // Over PowerState::shared(): UPower, power-profiles-daemon, /sys.
        static Environment live();
    };
    using OnChange = std::function<void(const std::optional<QString>&)>;

    // Computes the first blocker without reporting or logging it. With
    // `watchSystem` the system-bus signals and the heat timer are installed.
    PowerPolicy(bool indexOnBattery, Environment environment, OnChange onChange, bool watchSystem = true,
                QObject* parent = nullptr);

    bool indexOnBattery = false;
    bool allowBatteryOnce = false;
    const std::optional<QString>& blocker() const { return m_blocker; }
    bool onAC() const { return m_readings.onAC; }

    // Decides again over the latest readings (after a change of the
    // setting or the allowance); reads nothing.
    void reevaluate();
    // Takes new readings off the main thread, then decides again and calls
    // `then` on the main thread (not when the policy is gone by then).
    void refresh(std::function<void()> then = {});
    static bool onACPower();
    std::optional<QString> decide() const;

private Q_SLOTS:
    void systemChanged();

private:
    struct Readings {
        bool lowPower = false;
        ThermalState heat = ThermalState::nominal;
        bool onAC = true;
    };
    static Readings read(const Environment& environment);

    Environment m_environment;
    OnChange m_onChange;
    Readings m_readings;
    std::optional<QString> m_blocker;
    QTimer m_heatTimer;
};
