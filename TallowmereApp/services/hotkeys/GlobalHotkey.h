// One registration of the summon hot key with the X server: a passive grab of
// the key on the root window, under all four combinations of the lock
// modifiers (Caps Lock and Num Lock), so the key works whatever lock is on. A
// native event filter sees the key presses the server then sends to this
// program and runs the action. The grab lives exactly as long as the object.
//
// Needs the xcb platform (an X11 session, or XWayland with
// QT_QPA_PLATFORM=xcb). Under XWayland the X server sees the keyboard only
// while one of its own windows has the focus, so the key summons the panel
// from X11 programs but not from native Wayland ones. On pure Wayland a
// program cannot grab keys, so nothing is registered and `availability()`
// says why. Main thread only.
#pragma once

#include "hotkeys/KeyCombo.h"

#include <QAbstractNativeEventFilter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One live registration; releasing it ends the registration.
class HotkeyRegistration {
public:
    virtual ~HotkeyRegistration() = default;
};

class GlobalHotkey : public QAbstractNativeEventFilter, public HotkeyRegistration {
public:
    // None when the key cannot be grabbed: another program holds it (the
    // server refused one of the grabs; those that succeeded are released
    // again), the keyboard map has no such key, or no X server is reachable.
    static std::unique_ptr<GlobalHotkey> create(const KeyCombo& combo, std::function<void()> action);
    ~GlobalHotkey() override;

    // None when grabs can be made here; otherwise the reason, for the log and
    // the hot-key picker ("pure Wayland session: ...").
    static std::optional<QString> availability();

    const KeyCombo& combo() const { return m_combo; }
    // The X keycode grabbed.
    quint32 keycode() const { return m_keycode; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    GlobalHotkey(const KeyCombo& combo, std::function<void()> action);
    bool grab();
    void ungrab();

    KeyCombo m_combo;
    std::function<void()> m_action;
    quint32 m_keycode = 0;
    quint16 m_modifierMask = 0;  // X modifier bits of the combination
    bool m_grabbed = false;
    bool m_held = false;          // pressed and not yet released
    quint32 m_releaseTime = 0;    // server time of the last release
};
