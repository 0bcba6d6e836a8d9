// The single owner of the summon hot key's registration. The application
// controller creates it at start-up, registers the stored combination, sets
// `onPress` to toggle the search panel, and suspends the registration while
// the settings' hot-key picker records a new combination (so pressing the
// current one is recorded instead of summoning the panel).
//
// States: unregistered, registered, suspended (the combination kept). A
// failed registration keeps the previous state, so the old combination goes
// on working. Main thread only.
#pragma once

#include "hotkeys/GlobalHotkey.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HotkeyCenter {
public:
    // Makes one registration of a combination; returns none when the
    // combination cannot be registered. The default grabs it on the X server.
    using Registrar = std::function<std::unique_ptr<HotkeyRegistration>(const KeyCombo&, std::function<void()>)>;

    // Why no key can be registered in this session, or none.
    using Availability = std::function<std::optional<QString>()>;

    // Both empty: grabs on the X server. A registrar without an availability
    // check counts as always available.
    explicit HotkeyCenter(Registrar registrar = {}, Availability availability = {});

    // What the application controller reports of a registration.
    struct Outcome {
        bool registered = false;
        QString logLine;
        // The text the hot-key picker shows when the combination was not taken.
        std::optional<QString> pickerError;
    };
    // At start-up, the stored text: "hotkey <display>" on success, "hotkey:
    // can't read "<text>" (try cmd+shift+space)", "hotkey <display> is taken
    // by another app", or "hotkey <display> unavailable: <reason>".
    Outcome registerStored(const QString& spec);
    // A combination the picker recorded: the desktop's own shortcut on it, or
    // "Another app is using <display>", as the picker's error; on success the
    // caller stores `spec` under "hotkey" and the log line is "hotkey: <display>".
    Outcome registerPicked(const KeyCombo& combo);

    // Makes `combo` the summon combination. An unchanged combination that is
    // registered costs nothing. False when it cannot be registered: the
    // previous registration stays.
    bool registerCombo(const KeyCombo& combo);
    void suspend();
    void resume();

    // The last combination registered successfully; kept while suspended.
    const std::optional<KeyCombo>& combo() const { return m_combo; }
    bool isRegistered() const { return m_hotkey != nullptr; }
    bool isSuspended() const { return m_suspended; }

    // Runs on every press; initially does nothing.
    std::function<void()> onPress = [] {};
    // Runs whenever combo() becomes another combination (the menu item that
    // shows the key follows it).
    void addComboObserver(std::function<void()> observer) { m_comboObservers.push_back(std::move(observer)); }

private:
    std::unique_ptr<HotkeyRegistration> makeRegistration(const KeyCombo& combo);

    Registrar m_registrar;
    Availability m_availability;
    std::unique_ptr<HotkeyRegistration> m_hotkey;
    std::optional<KeyCombo> m_combo;
    std::vector<std::function<void()>> m_comboObservers;
    bool m_suspended = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
