// The live power readings on Linux: UPower and power-profiles-daemon on the
// system bus (QtDBus, each call with a short time-out, so a bus without them
// costs little), /sys/class/power_supply when UPower is absent, and the
// thermal zones' trip points in /sys/class/thermal.
#include "Platform/PowerState.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// Applies to each call: systemReadings makes up to three, so silent services can hold it for about
// 900 ms.
constexpr int busTimeoutMs = 300;

QString readLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(file.readLine(256)).trimmed();
}

// A missing, empty or non-numeric file gives nothing rather than 0, so callers can tell "no
// reading" from a real zero.
std::optional<qint64> readNumber(const QString& path) {
    bool ok = false;
    const qint64 value = readLine(path).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A property of a service on the system bus, or nothing.
std::optional<QVariant> busProperty(const QString& service, const QString& path, const QString& interface,
                                    const QString& name) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, busTimeoutMs);
    // An error reply, which is also what a time-out or an absent service produces, counts as no
    // property.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // Get wraps its result in a D-Bus variant, which is taken off here so that callers see the
    // plain value.
    return reply.arguments().front().value<QDBusVariant>().variant();
}

// Comparisons of states rest on the enumerators being declared from coolest to hottest.
int rank(ThermalState state) { return int(state); }

} // namespace

// Compares each zone's temperature with that zone's own trip points and returns the worst state
// found. Nothing is returned when no zone has both a readable temperature and a usable trip point.
std::optional<ThermalState> PowerState::thermalStateIn(const QString& folder) {
    std::optional<ThermalState> worst;
    const QStringList zones = QDir(folder).entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& zone : zones) {
        const QString base = folder + QLatin1Char('/') + zone + QLatin1Char('/');
        const std::optional<qint64> temperature = readNumber(base + QStringLiteral("temp"));
        if (!temperature) continue;
        bool hasTrips = false;
        ThermalState state = ThermalState::nominal;
        // Trip points are numbered from 0; the bound keeps the loop finite whatever the folder
        // holds.
        for (int trip = 0; trip < 64; ++trip) {
            const QString type = readLine(base + QStringLiteral("trip_point_%1_type").arg(trip));
            const std::optional<qint64> at = readNumber(base + QStringLiteral("trip_point_%1_temp").arg(trip));
            if (type.isEmpty() || !at) {
                // A missing type file marks the end of the list. If the file exists but the type
                // or temperature can't be read, only this trip point is passed over.
                if (!QFile::exists(base + QStringLiteral("trip_point_%1_type").arg(trip))) break;
                continue;
            }
            // Almost any temperature would be at or above such a threshold and would raise the
            // state falsely.
            if (*at <= 0) continue;  // a disabled trip point
            hasTrips = true;
            ThermalState reached = ThermalState::nominal;
            // The values are thousandths of a degree Celsius, so critical is reported 5 degrees
            // early: with a trip point at 105000, a reading of 101000 already passes 100000. The
            // other types count from their exact temperature.
            if (type == QLatin1String("critical") && *temperature >= *at - 5000) reached = ThermalState::critical;
            else if (type == QLatin1String("hot") && *temperature >= *at) reached = ThermalState::critical;
            else if (type == QLatin1String("passive") && *temperature >= *at) reached = ThermalState::serious;
            else if (type == QLatin1String("active") && *temperature >= *at) reached = ThermalState::fair;
            // Trip points may come in any order, so a milder one read later must not lower the
            // state.
            if (rank(reached) > rank(state)) state = reached;
        }
        // Without a usable trip point there is nothing to judge by, and counting the zone as
        // nominal would claim a reading nobody made.
        if (!hasTrips) continue;
        if (!worst || rank(state) > rank(*worst)) worst = state;
    }
    return worst;
}

// Combines all supplies in the folder: on battery means that some battery is discharging and no
// mains or USB supply is online.
std::optional<bool> PowerState::onBatteryIn(const QString& folder) {
    const QStringList supplies = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    bool any = false, mainsOnline = false, discharging = false;
    for (const QString& supply : supplies) {
        const QString base = folder + QLatin1Char('/') + supply + QLatin1Char('/');
        const QString type = readLine(base + QStringLiteral("type"));
        if (type == QLatin1String("Mains") || type == QLatin1String("USB")) {
            any = true;
            mainsOnline = mainsOnline || readNumber(base + QStringLiteral("online")).value_or(0) == 1;
        } else if (type == QLatin1String("Battery") && readLine(base + QStringLiteral("scope")) != QLatin1String("Device")) {
            // Batteries with the scope "Device", such as one in a wireless mouse, do not power the
            // computer and are passed over. A battery without a scope file reads as empty here and
            // does count.
            any = true;
            discharging = discharging || readLine(base + QStringLiteral("status")) == QLatin1String("Discharging");
        }
    }
    // No relevant supply at all is "unknown", which differs from a known false.
    if (!any) return std::nullopt;
    // A battery can drain while a weak charger is connected; that still counts as mains.
    return discharging && !mainsOnline;
}

PowerReadings PowerState::systemReadings() {
    PowerReadings readings;
    // The test is whether UPower answered, not what it said: an answer of false is kept and does
    // not lead to the fallback.
    if (const auto onBattery = busProperty(QStringLiteral("org.freedesktop.UPower"), QStringLiteral("/org/freedesktop/UPower"),
                                           QStringLiteral("org.freedesktop.UPower"), QStringLiteral("OnBattery")))
        readings.onBattery = onBattery->toBool();
    else
        readings.onBattery = onBatteryIn(QStringLiteral("/sys/class/power_supply"));
    // power-profiles-daemon answers under its newer and its older name.
    const std::pair<const char*, const char*> profiles[] = {
        {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles"},
        {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles"}};
    // The first service to answer ends the search; if neither does, powerProfile is left as
    // constructed.
    for (const auto& [service, path] : profiles) {
        const QString name = QString::fromLatin1(service);
        if (const auto profile = busProperty(name, QString::fromLatin1(path), name, QStringLiteral("ActiveProfile"))) {
            readings.powerProfile = profile->toString();
            break;
        }
    }
    readings.thermalState = thermalStateIn(QStringLiteral("/sys/class/thermal"));
    return readings;
}
