// PowerPolicy: the decision rule, and the system-bus signals that wake it.
#include "shell/PowerPolicy.h"

#include "shell/AppLog.h"

#include <QDBusConnection>

PowerPolicy::Environment PowerPolicy::Environment::live() {
    return {[] { return PowerState::shared().isLowPowerMode(); },
            [] { return PowerState::shared().thermalState(); },
            [] { return !PowerState::shared().isOnBattery(); }};
}

bool PowerPolicy::onACPower() {
    return !PowerState::shared().isOnBattery();
}

// The starting decision is stored without a log line or a call to onChange; only later changes are
// reported. With watchSystem false neither the bus nor the timer wakes the policy, so it changes
// its mind only when reevaluate() is called.
PowerPolicy::PowerPolicy(bool indexOnBattery, Environment environment, OnChange onChange, bool watchSystem,
                         QObject* parent)
    : QObject(parent), indexOnBattery(indexOnBattery), m_environment(std::move(environment)),
      m_onChange(std::move(onChange)) {
    m_blocker = decide();
    if (!watchSystem) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        bus.connect(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                    SLOT(systemChanged()));
        bus.connect(QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                    SLOT(systemChanged()));
    }
    // Heat is read again once a minute (60,000 ms). The timer also runs without a system bus, and
    // then it is the only regular wake-up.
    m_heatTimer.setInterval(60'000);
    connect(&m_heatTimer, &QTimer::timeout, this, &PowerPolicy::systemChanged);
    m_heatTimer.start();
}

void PowerPolicy::systemChanged() {
    reevaluate();
}

// Returns why backfill must wait, or nullopt when it may run. The first reason wins, and the
// battery settings come after heat: a machine at serious heat waits even with indexOnBattery set.
std::optional<QString> PowerPolicy::decide() const {
    if (m_environment.isLowPowerMode()) return QStringLiteral("Low Power Mode");
    const ThermalState heat = m_environment.thermalState();
    if (heat == ThermalState::serious || heat == ThermalState::critical) return QStringLiteral("Mac is warm");
    if (indexOnBattery || allowBatteryOnce) return std::nullopt;
    if (m_environment.onACPower()) return std::nullopt;
    return QStringLiteral("on battery");
}

// The one-time battery pass ends as soon as mains power returns or low power mode or heat steps
// in. It has to be cleared before decide() runs: after plugging in and unplugging again, the
// answer is "on battery" and not a leftover pass.
void PowerPolicy::reevaluate() {
    const ThermalState heat = m_environment.thermalState();
    if (m_environment.isLowPowerMode() || heat == ThermalState::serious || heat == ThermalState::critical
        || m_environment.onACPower())
        allowBatteryOnce = false;
    const std::optional<QString> next = decide();
    // The reasons are compared, so going from "on battery" to "Mac is warm" is reported although
    // both mean waiting.
    if (next == m_blocker) return;
    m_blocker = next;
    if (!next)
        AppLog::shared().write(QStringLiteral("power: backfill may run")
                               + (allowBatteryOnce ? QStringLiteral(" (one-time battery pass)") : QString()));
    else
        AppLog::shared().write(QStringLiteral("power: backfill waits (") + *next + QStringLiteral(")"));
    if (m_onChange) m_onChange(next);
}
