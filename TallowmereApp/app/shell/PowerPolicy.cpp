// PowerPolicy: the decision rule, and the system-bus signals that wake it.
#include "shell/PowerPolicy.h"

#include "appcore/AppLog.h"
#include "appcore/GuiThread.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QThreadPool>

// Reduces power saving, heat and mains power to one blocker text or none, and tells the owner when
// that value changes. Bus signals and the timer enter through systemChanged(), which has refresh()
// read on a pool thread and post the result back. There reevaluate() compares a new decide() with
// the stored blocker.
PowerPolicy::Environment PowerPolicy::Environment::live() {
    return {[] { return PowerState::shared().isLowPowerMode(); },
            [] { return PowerState::shared().thermalState(); },
            [] { return !PowerState::shared().isOnBattery(); }};
}

bool PowerPolicy::onACPower() {
    return !PowerState::shared().isOnBattery();
}

// Members are initialized in declaration order, so m_environment must stay declared ahead of
// m_readings, which reads through it.
PowerPolicy::PowerPolicy(bool indexOnBattery, Environment environment, OnChange onChange, bool watchSystem,
                         QObject* parent)
    : QObject(parent), indexOnBattery(indexOnBattery), m_environment(std::move(environment)),
      m_onChange(std::move(onChange)), m_readings(read(m_environment)) {
    m_blocker = decide();
    if (!watchSystem) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    // Without a system bus the timer below still brings new readings.
    if (bus.isConnected()) {
        bus.connect(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                    SLOT(systemChanged()));
        bus.connect(QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                    SLOT(systemChanged()));
    }
    m_heatTimer.setInterval(60'000);
    connect(&m_heatTimer, &QTimer::timeout, this, &PowerPolicy::systemChanged);
    m_heatTimer.start();
}

void PowerPolicy::systemChanged() {
    refresh();
}

PowerPolicy::Readings PowerPolicy::read(const Environment& environment) {
    return {environment.isLowPowerMode(), environment.thermalState(), environment.onACPower()};
}

void PowerPolicy::refresh(std::function<void()> then) {
    QPointer<PowerPolicy> self(this);
    // The task gets its own copy of the environment, so the worker never reads the policy's
    // members, and the policy may be destroyed meanwhile.
    QThreadPool::globalInstance()->start([self, environment = m_environment, then = std::move(then)] {
        const Readings readings = read(environment);
        // Posted to the application object, which outlives the policy; the
        // policy itself is only looked at on the main thread.
        GuiThread::post(
            [self, readings, then] {
                if (!self) return;
                self->m_readings = readings;
                self->reevaluate();
                if (then) then();
            });
    });
}

// The order picks the text when several rules apply: a warm machine in power saving reports "Low
// Power Mode". The setting and the allowance lift just the battery rule.
std::optional<QString> PowerPolicy::decide() const {
    if (m_readings.lowPower) return QStringLiteral("Low Power Mode");
    const ThermalState heat = m_readings.heat;
    if (heat == ThermalState::serious || heat == ThermalState::critical) return QStringLiteral("Mac is warm");
    if (indexOnBattery || allowBatteryOnce) return std::nullopt;
    if (m_readings.onAC) return std::nullopt;
    return QStringLiteral("on battery");
}

void PowerPolicy::reevaluate() {
    const ThermalState heat = m_readings.heat;
    // Mains power or a stronger blocker ends the one-time allowance. After plugging in, the next
    // unplugging gives "on battery" again unless indexOnBattery is set.
    if (m_readings.lowPower || heat == ThermalState::serious || heat == ThermalState::critical || m_readings.onAC)
        allowBatteryOnce = false;
    const std::optional<QString> next = decide();
    // Repeated signals with the same outcome stop here, without a log line or a callback.
    if (next == m_blocker) return;
    m_blocker = next;
    if (!next)
        AppLog::shared().write(QStringLiteral("power: backfill may run")
                               + (allowBatteryOnce ? QStringLiteral(" (one-time battery pass)") : QString()));
    else
        AppLog::shared().write(QStringLiteral("power: backfill waits (") + *next + QStringLiteral(")"));
    // m_blocker is already updated, so blocker() agrees with the value the callback receives.
    if (m_onChange) m_onChange(next);
}
