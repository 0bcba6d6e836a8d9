// HotkeyCenter: registration, re-registration and suspension of the summon key.
#include "hotkeys/HotkeyCenter.h"

#include "hotkeys/DesktopShortcuts.h"

HotkeyCenter::HotkeyCenter(Registrar registrar, Availability availability)
    : m_registrar(std::move(registrar)), m_availability(std::move(availability)) {
    if (!m_registrar) {
        m_registrar = [](const KeyCombo& combo, std::function<void()> action) -> std::unique_ptr<HotkeyRegistration> {
            return GlobalHotkey::create(combo, std::move(action));
        };
        if (!m_availability) m_availability = &GlobalHotkey::availability;
    }
    if (!m_availability) m_availability = [] { return std::optional<QString>(); };
}

HotkeyCenter::Outcome HotkeyCenter::registerStored(const QString& spec) {
    const std::optional<KeyCombo> combo = KeyCombo::parse(spec);
    if (!combo)
        return {false, QStringLiteral("hotkey: can't read \"%1\" (try cmd+shift+space)").arg(spec), std::nullopt};
    if (const auto reason = m_availability())
        return {false, QStringLiteral("hotkey %1 unavailable: %2").arg(combo->display(), *reason), *reason};
    if (!registerCombo(*combo))
        return {false, QStringLiteral("hotkey %1 is taken by another app").arg(combo->display()),
                QStringLiteral("Another app is using %1").arg(combo->display())};
    return {true, QStringLiteral("hotkey ") + combo->display(), std::nullopt};
}

HotkeyCenter::Outcome HotkeyCenter::registerPicked(const KeyCombo& combo) {
    if (const auto conflict = combo.systemConflict()) return {false, QString(), conflict};
    if (const auto reason = m_availability()) return {false, QString(), *reason};
    if (!registerCombo(combo)) return {false, QString(), QStringLiteral("Another app is using %1").arg(combo.display())};
    return {true, QStringLiteral("hotkey: ") + combo.display(), std::nullopt};
}

std::unique_ptr<HotkeyRegistration> HotkeyCenter::makeRegistration(const KeyCombo& combo) {
    // A press after the centre is gone does nothing.
    std::weak_ptr<bool> alive = m_alive;
    return m_registrar(combo, [this, alive] {
        if (alive.lock()) onPress();
    });
}

bool HotkeyCenter::registerCombo(const KeyCombo& combo) {
    if (m_hotkey && m_combo == combo) return true;
    // The old registration stays active until the new one exists, so a
    // refused combination leaves the old one working.
    std::unique_ptr<HotkeyRegistration> previous = std::move(m_hotkey);
    std::unique_ptr<HotkeyRegistration> next = makeRegistration(combo);
    if (!next) {
        m_hotkey = std::move(previous);
        return false;
    }
    previous.reset();
    m_hotkey = std::move(next);
    const bool changed = m_combo != combo;
    m_combo = combo;
    m_suspended = false;
    if (changed)
        for (const std::function<void()>& observer : std::vector(m_comboObservers)) observer();
    return true;
}

void HotkeyCenter::suspend() {
    // The picker starts recording: read the desktop's shortcuts again in the
    // background, so one bound since start-up is known by the time a key comes.
    DesktopShortcuts::refresh();
    if (!m_hotkey) return;
    m_suspended = true;
    m_hotkey.reset();
}

void HotkeyCenter::resume() {
    if (!m_suspended || !m_combo) return;
    m_suspended = false;
    m_hotkey = makeRegistration(*m_combo);
}
