// Reads the desktop's animation switch and colour scheme from the settings
// portal (org.freedesktop.portal.Settings), KDE's animation speed from
// kdeglobals, and Low Power Mode from the core's PowerState, every slow call
// on a pool thread; settles the one appearance of the application.
#include "components/PlatformFlags.h"

#include "Platform/PowerState.h"
#include "Platform/AppPaths.h"
#include "appcore/AppLog.h"
#include "appcore/GuiThread.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QThreadPool>
#include <QTimer>

namespace {

// These three constants address both the blocking Read calls and the SettingChanged subscription,
// so polled and signalled values come from the same portal object.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Unwraps the portal's doubly wrapped variant.
QVariant unwrap(QVariant value) {
    // Peels every QDBusVariant layer, however deep; a value that is not wrapped comes back
    // unchanged.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Blocks its caller, which is why readDesktop runs on a pool thread. A missing bus, an error, a
// timeout and an empty reply all give none, so silence stays distinct from a setting that is
// false.
std::optional<QVariant> readPortal(const QString& group, const QString& key) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface,
                                                       QStringLiteral("Read"));
    call << group << key;
    // The limit of 500 ms is per call, and one refresh makes two such calls.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrap(reply.arguments().first());
}

// Plain values carried from the pool thread to the GUI thread. An empty optional means nothing
// answered, and refresh() picks the default or the fallback for it.
struct DesktopReadings {
    std::optional<bool> reduceMotion;
    std::optional<Appearance> appearance;
    bool lowPower = false;
};

DesktopReadings readDesktop() {
    DesktopReadings readings;
    if (auto animations = readPortal(QStringLiteral("org.gnome.desktop.interface"),
                                     QStringLiteral("enable-animations")))
        readings.reduceMotion = !animations->toBool();
    // KDE keeps its switch in its own file (the portal's KDE backend does not
    // answer the GNOME key); the user's file wins over the system's, and
    // either desktop asking for less motion is enough.
    for (const QString& path : PlatformFlags::kdeGlobalsFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // At most the first 1 MiB is parsed. A file without a usable key gives none, and the loop
        // moves on to the next one.
        if (auto kde = PlatformFlags::reduceMotionFromKdeGlobals(file.read(1 << 20))) {
            // With the portal at false (animations on) and a KDE factor of 0 the result is true;
            // with the portal silent, KDE's answer stands alone.
            readings.reduceMotion = readings.reduceMotion.value_or(false) || *kde;
            break;
        }
    }
    if (auto scheme = readPortal(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")))
        readings.appearance = PlatformFlags::appearanceFromColorScheme(scheme->toUInt());
    readings.lowPower = PowerState::shared().isLowPowerMode();
    return readings;
}

} // namespace

PlatformFlags& PlatformFlags::shared() {
    // The application object is the parent and deletes the instance, so the first call belongs
    // after that object is built and no call after it is gone.
    static PlatformFlags* instance = new PlatformFlags(true, QCoreApplication::instance());
    return *instance;
}

PlatformFlags::PlatformFlags(bool watchDesktop, QObject* parent) : QObject(parent), m_watchDesktop(watchDesktop) {
    // Puts the environment's values in place before the first desktop reading arrives; for an
    // instance that does not watch the desktop, this is all the setup there is.
    applyOverrides();
    if (!m_watchDesktop)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The slot's signature is matched through the meta-type system, which
        // knows QDBusVariant only once it is registered; without it the
        // subscription fails and changes arrive only with the poll below.
        qRegisterMetaType<QDBusVariant>();
        if (bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                        SLOT(portalSettingChanged(QString, QString, QDBusVariant))))
            AppLog::shared().write(QStringLiteral("appearance: listening to the settings portal's changes"));
        else
            AppLog::shared().write(QStringLiteral("appearance: cannot listen to the settings portal's changes (%1); "
                                                  "reading it every 10 s")
                                       .arg(bus.lastError().message()));
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Qt's own reading of the desktop stands in where the portal is silent.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui->styleHints(), &QStyleHints::colorSchemeChanged, this, &PlatformFlags::refresh);
#endif
    // Returns at once: until the posted result arrives, the flags hold their defaults or the
    // overrides.
    refresh();
    // Power profiles change rarely and announce nothing we can hear cheaply.
    auto* poll = new QTimer(this);
    // Each tick repeats the whole reading, so edits to kdeglobals are also picked up here.
    poll->setInterval(10'000);
    connect(poll, &QTimer::timeout, this, &PlatformFlags::refresh);
    poll->start();
}

void PlatformFlags::setReduceMotion(bool value) {
    if (m_reduceMotion == value)
        return;
    // Stored before the signal, so a slot that reads the flag back sees the new value.
    m_reduceMotion = value;
    Q_EMIT reduceMotionChanged(value);
}

void PlatformFlags::setLowPowerMode(bool value) {
    if (m_lowPowerMode == value)
        return;
    m_lowPowerMode = value;
    Q_EMIT lowPowerModeChanged(value);
}

// Records one input and recomputes the result. Choosing dark while the desktop already gives dark
// emits nothing.
void PlatformFlags::setChosenAppearance(std::optional<Appearance> value) {
    m_chosenAppearance = value;
    settleAppearance();
}

void PlatformFlags::setDesktopAppearance(std::optional<Appearance> value) {
    m_desktopAppearance = value;
    settleAppearance();
}

void PlatformFlags::settleAppearance() {
    // The application's own choice, then the override, then the desktop.
    Appearance value = Appearance::light;
    // The first source that has a value wins: a chosen light beats a dark override, and clearing
    // the choice lets the override through again.
    if (m_chosenAppearance)
        value = *m_chosenAppearance;
    else if (auto forced = overrideAppearance())
        value = *forced;
    else if (m_desktopAppearance)
        value = *m_desktopAppearance;
    if (m_appearance == value)
        return;
    m_appearance = value;
    Q_EMIT appearanceChanged(value);
}

void PlatformFlags::refresh() {
    // Without a desktop to ask, only the overrides are read again; values given through the
    // setters stay where no override is set.
    if (!m_watchDesktop) {
        applyOverrides();
        return;
    }
    // The object may be destroyed while the pool thread is still reading. The guard is tested only
    // in the posted call, on the GUI thread.
    QPointer<PlatformFlags> self(this);
    QThreadPool::globalInstance()->start([self] {
        const DesktopReadings readings = readDesktop();
        GuiThread::post(
            [self, readings] {
                if (!self)
                    return;
                self->setReduceMotion(readings.reduceMotion.value_or(false));
                // The fallback is asked here, not in readDesktop, because it reads the
                // application's style hints, which belong to the GUI thread.
                self->setDesktopAppearance(readings.appearance ? readings.appearance : fallbackDesktopAppearance());
                self->setLowPowerMode(readings.lowPower);
                // Must come last: the setters above have just stored the desktop's values. With
                // TALLOWMERE_REDUCE_MOTION=1 and a desktop reading of false, the flag ends up
                // true.
                self->applyOverrides();
            });
    });
}

// An unset variable leaves its flag as it is rather than resetting it. Appearance has no setter
// call here because settleAppearance reads its own override.
void PlatformFlags::applyOverrides() {
    if (auto value = overrideFlag("TALLOWMERE_REDUCE_MOTION"))
        setReduceMotion(*value);
    if (auto value = overrideFlag("TALLOWMERE_LOW_POWER"))
        setLowPowerMode(*value);
    settleAppearance();
}

// The signal reports changes of any portal setting, so group and key are both checked and other
// settings are ignored. The new value comes with the signal, so nothing blocks here.
void PlatformFlags::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    const QVariant inner = unwrap(QVariant::fromValue(value));
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")) {
        AppLog::shared().write(QStringLiteral("appearance: the desktop's colour scheme changed to %1").arg(inner.toUInt()));
        const std::optional<Appearance> stated = appearanceFromColorScheme(inner.toUInt());
        setDesktopAppearance(stated ? stated : fallbackDesktopAppearance());
    } else if (group == QLatin1String("org.gnome.desktop.interface") && key == QLatin1String("enable-animations")) {
        // setReduceMotion does not look at the environment itself, so the override has to be
        // checked before the call.
        if (!overrideFlag("TALLOWMERE_REDUCE_MOTION"))
            setReduceMotion(!inner.toBool());
    }
}

std::optional<bool> PlatformFlags::overrideFlag(const char* name) {
    // Unset reads as empty text and matches neither list; " Yes " is trimmed and lowered to "yes"
    // and gives true.
    const QByteArray text = qgetenv(name).trimmed().toLower();
    if (text == "1" || text == "true" || text == "yes" || text == "on")
        return true;
    if (text == "0" || text == "false" || text == "no" || text == "off")
        return false;
    return std::nullopt;
}

std::optional<Appearance> PlatformFlags::overrideAppearance() {
    const QByteArray text = qgetenv("TALLOWMERE_APPEARANCE").trimmed().toLower();
    if (text == "dark")
        return Appearance::dark;
    if (text == "light")
        return Appearance::light;
    return std::nullopt;
}

std::optional<Appearance> PlatformFlags::appearanceFromColorScheme(uint value) {
    if (value == 1)
        return Appearance::dark;
    if (value == 2)
        return Appearance::light;
    // 0 and unknown numbers such as 3 count as no preference, which sends the callers to the
    // fallback.
    return std::nullopt;
}

std::optional<Appearance> PlatformFlags::appearanceFromGtkTheme(const QByteArray& value) {
    // "Name:dark" asks for the dark variant; "Name-Dark" / "Name-dark" is one.
    const QByteArray lower = value.trimmed().toLower();
    // "Adwaita:dark", "Arc-Dark" and "Name-Dark-Blue" each match one test. Other names give none,
    // never light, since a theme's name does not prove that it is light.
    if (lower.endsWith(":dark") || lower.endsWith("-dark") || lower.contains("-dark-"))
        return Appearance::dark;
    return std::nullopt;
}

std::optional<Appearance> PlatformFlags::fallbackDesktopAppearance() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // An unknown scheme matches neither test below and falls through to GTK_THEME.
        const Qt::ColorScheme scheme = gui->styleHints()->colorScheme();
        if (scheme == Qt::ColorScheme::Dark)
            return Appearance::dark;
        if (scheme == Qt::ColorScheme::Light)
            return Appearance::light;
    }
#endif
    return appearanceFromGtkTheme(qgetenv("GTK_THEME"));
}

std::optional<bool> PlatformFlags::reduceMotionFromKdeGlobals(const QByteArray& text) {
    bool inKde = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Every header line sets this afresh, so the same key in another section is not
            // mistaken for KDE's.
            inKde = line == "[KDE]";
            continue;
        }
        if (!inKde)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        QByteArray key = line.left(equals).trimmed();
        // "Key[$e]" and similar flags still name the key.
        if (const qsizetype bracket = key.indexOf('['); bracket >= 0)
            key.truncate(bracket);
        if (key != "AnimationDurationFactor")
            continue;
        bool ok = false;
        const double factor = line.mid(equals + 1).trimmed().toDouble(&ok);
        // The first matching key decides: text that is not a number ends the search with none, and
        // the caller tries the next file.
        if (!ok)
            return std::nullopt;
        // "0" and "0.0" ask for reduced motion; 0.5 only speeds animations up and gives false.
        return factor == 0.0;
    }
    return std::nullopt;
}

QStringList PlatformFlags::kdeGlobalsFiles() {
    QStringList files;
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty())
        home = AppPaths::home() + QStringLiteral("/.config");
    // The order is the precedence, as readDesktop stops at the first file that answers. Files need
    // not exist; those that cannot be opened are skipped there.
    files << home + QStringLiteral("/kdeglobals");
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // Empty parts are dropped, as "/a::/b" would otherwise add "/kdeglobals" at the root.
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        files << dir + QStringLiteral("/kdeglobals");
    return files;
}
