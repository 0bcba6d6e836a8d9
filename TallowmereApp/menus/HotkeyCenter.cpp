// HotkeyCenter: registration, re-registration and suspension of the summon key.
#include "menus/HotkeyCenter.h"

HotkeyCenter::HotkeyCenter(Registrar registrar) : m_registrar(std::move(registrar)) {
    if (!m_registrar)
        m_registrar = [](const KeyCombo& combo, std::function<void()> action) -> std::unique_ptr<HotkeyRegistration> {
            return GlobalHotkey::create(combo, std::move(action));
        };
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
    m_combo = combo;
    m_suspended = false;
    return true;
}

void HotkeyCenter::suspend() {
    if (!m_hotkey) return;
    m_suspended = true;
    m_hotkey.reset();
}

void HotkeyCenter::resume() {
    if (!m_suspended || !m_combo) return;
    m_suspended = false;
    m_hotkey = makeRegistration(*m_combo);
}
