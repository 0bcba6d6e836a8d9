// The desktop settings the shared views adapt their motion and colours to:
// reduce motion (the desktop's animation switch: the portal's
// enable-animations, or KDE's AnimationDurationFactor of 0), Low Power Mode
// (power-profiles-daemon's "power-saver", through the core's PowerState) and
// the appearance. Each reading has an environment override that wins over
// the desktop, so tests and screenshots are repeatable:
// TALLOWMERE_REDUCE_MOTION=1|0, TALLOWMERE_LOW_POWER=1|0,
// TALLOWMERE_APPEARANCE=dark|light. A reading that cannot be had is the calm
// case: motion on, no power saving, light.
//
// The appearance is the application's one source of light and dark: the Qt
// palette (ApplicationAppearance) and every design token follow
// `appearance()`, which is the mode the user chose in the application when
// not "system", else the override, else the desktop's colour scheme: the
// settings portal's org.freedesktop.appearance color-scheme, and where that
// states no preference, Qt's own reading of the desktop (Qt 6.5 and later)
// or a GTK_THEME naming a dark variant. The portal's SettingChanged signal
// and Qt's colour-scheme change are followed.
//
// One shared instance on the GUI thread. Views read the flags at the moment
// they animate or paint; the change signals stand in for the system's
// display-options and power-state notifications. Slow readings (D-Bus) run
// off the GUI thread and arrive by queued call.
#pragma once

#include <QObject>
#include <QStringList>
#include <optional>

enum class Appearance { light, dark };

class PlatformFlags : public QObject {
    Q_OBJECT
public:
    static PlatformFlags& shared();
    // A private instance that reads only its overrides and setters (tests).
    explicit PlatformFlags(bool watchDesktop, QObject* parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }
    bool lowPowerMode() const { return m_lowPowerMode; }
    // The appearance everything is drawn in (see above).
    Appearance appearance() const { return m_appearance; }
    // What the desktop asks for, none when it states no preference.
    std::optional<Appearance> desktopAppearance() const { return m_desktopAppearance; }
    bool isDark() const { return m_appearance == Appearance::dark; }
    // Endless decorative animations stop under either flag.
    bool suppressesDecorativeMotion() const { return m_reduceMotion || m_lowPowerMode; }

    // Setters fire their signal only when the value changes.
    void setReduceMotion(bool value);
    void setLowPowerMode(bool value);
    // The application's own choice of appearance; none follows the desktop.
    void setChosenAppearance(std::optional<Appearance> value);
    // Shorthand for choosing `value`.
    void setAppearance(Appearance value) { setChosenAppearance(value); }
    // The desktop's reading (the portal's answer or a fallback); none when
    // it states no preference.
    void setDesktopAppearance(std::optional<Appearance> value);

    // Asks the desktop again (off the GUI thread); overrides still win.
    void refresh();

    // Environment overrides as read now; none when unset or unreadable.
    static std::optional<bool> overrideFlag(const char* name);
    static std::optional<Appearance> overrideAppearance();
    // The portal's "color-scheme" value: 1 dark, 2 light, 0 no preference.
    static std::optional<Appearance> appearanceFromColorScheme(uint value);
    // A GTK_THEME value ("Adwaita:dark", "Arc-Dark"): dark when it names a
    // dark variant, none otherwise.
    static std::optional<Appearance> appearanceFromGtkTheme(const QByteArray& value);
    // The desktop's answer when the portal has none: Qt's reading (6.5 and
    // later), then GTK_THEME.
    static std::optional<Appearance> fallbackDesktopAppearance();
    // KDE's animation speed in a kdeglobals file's text: reduce motion when
    // [KDE] AnimationDurationFactor is 0, motion on for any other number,
    // none when the key is missing or not a number.
    static std::optional<bool> reduceMotionFromKdeGlobals(const QByteArray& text);
    // The kdeglobals files that apply, the user's first ($XDG_CONFIG_HOME,
    // then each of $XDG_CONFIG_DIRS).
    static QStringList kdeGlobalsFiles();

Q_SIGNALS:
    void reduceMotionChanged(bool value);
    void lowPowerModeChanged(bool value);
    void appearanceChanged(Appearance value);

private Q_SLOTS:
    void portalSettingChanged(const QString& group, const QString& key, const class QDBusVariant& value);

private:
    void applyOverrides();
    void settleAppearance();

    bool m_watchDesktop = false;
    bool m_reduceMotion = false;
    bool m_lowPowerMode = false;
    Appearance m_appearance = Appearance::light;
    std::optional<Appearance> m_chosenAppearance;
    std::optional<Appearance> m_desktopAppearance;
};
