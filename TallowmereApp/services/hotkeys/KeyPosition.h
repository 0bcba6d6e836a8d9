// Key positions: the keys that the panel's key tables and the summon hot key
// name, identified by where they sit on an ANSI keyboard rather than by the
// character the layout gives them, so a binding stays on its key under any
// keyboard layout. Each position keeps the numeric code of the key tables
// (Return 36, Space 49, A 0, ...).
//
// A Qt key event is mapped to a position through its X keycode (the xkb/evdev
// keycode that the xcb and Wayland platforms report) when it has one, else
// through its Qt key with the US layout's shifted symbols folded back onto
// their keys (Shift+1 gives "!" but is still the 1 key). Pure lookups over
// constant tables; any thread.
#pragma once

#include <Qt>
#include <optional>

class QKeyEvent;

namespace KeyPosition {

// Named codes used by the panel's key tables.
enum Code : int {
    A = 0, S = 1, D = 2, F = 3, H = 4, G = 5, Z = 6, X = 7, C = 8, V = 9, B = 11, Q = 12, W = 13, E = 14,
    R = 15, Y = 16, T = 17, One = 18, Two = 19, Three = 20, Four = 21, Six = 22, Five = 23, Equal = 24,
    Nine = 25, Seven = 26, Minus = 27, Eight = 28, Zero = 29, O = 31, U = 32, I = 34, P = 35, L = 37,
    J = 38, K = 40, Comma = 43, N = 45, M = 46, Return = 36, Tab = 48, Space = 49, Delete = 51, Escape = 53,
    KeypadEnter = 76, Left = 123, Right = 124, Down = 125, Up = 126,
    LeftBracket = 33, RightBracket = 30, Slash = 44, ForwardDelete = 117, F2 = 120
};

// The position of a pressed key; none for keys no table names (keypad
// digits, media keys, modifiers alone, ...).
std::optional<int> of(const QKeyEvent& event);
// From the parts of an event: its Qt key, its modifiers (only the keypad
// flag is read) and its native X keycode (0 when it has none).
std::optional<int> of(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);

// The X keysym that the US layout puts on a position (the hot key grab
// looks the keysym up in the server's keyboard map); none for unknown codes.
std::optional<quint32> keysym(int code);
// The X keycode of a position on an evdev keyboard (keycode = evdev code + 8),
// used when the server's keyboard map has no key with that keysym.
std::optional<quint32> evdevKeycode(int code);
// The position of an X keycode on an evdev keyboard.
std::optional<int> fromEvdevKeycode(quint32 keycode);

} // namespace KeyPosition
