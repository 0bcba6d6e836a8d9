// KeyPosition: the position table and its lookups.
#include "hotkeys/KeyPosition.h"

#include <QKeyEvent>

namespace {

struct Entry {
    int code;          // position code
    int qtKey;         // the key's Qt key on the US layout, unshifted
    int shiftedQtKey;  // the Qt key with Shift on the US layout (0: same)
    quint32 keysym;    // the X keysym, unshifted
    quint32 evdev;     // X keycode on an evdev keyboard
};

constexpr Entry table[] = {
    {KeyPosition::A, Qt::Key_A, 0, 'a', 38},       {KeyPosition::S, Qt::Key_S, 0, 's', 39},
    {KeyPosition::D, Qt::Key_D, 0, 'd', 40},       {KeyPosition::F, Qt::Key_F, 0, 'f', 41},
    {KeyPosition::H, Qt::Key_H, 0, 'h', 43},       {KeyPosition::G, Qt::Key_G, 0, 'g', 42},
    {KeyPosition::Z, Qt::Key_Z, 0, 'z', 52},       {KeyPosition::X, Qt::Key_X, 0, 'x', 53},
    {KeyPosition::C, Qt::Key_C, 0, 'c', 54},       {KeyPosition::V, Qt::Key_V, 0, 'v', 55},
    {KeyPosition::B, Qt::Key_B, 0, 'b', 56},       {KeyPosition::Q, Qt::Key_Q, 0, 'q', 24},
    {KeyPosition::W, Qt::Key_W, 0, 'w', 25},       {KeyPosition::E, Qt::Key_E, 0, 'e', 26},
    {KeyPosition::R, Qt::Key_R, 0, 'r', 27},       {KeyPosition::Y, Qt::Key_Y, 0, 'y', 29},
    {KeyPosition::T, Qt::Key_T, 0, 't', 28},       {KeyPosition::O, Qt::Key_O, 0, 'o', 32},
    {KeyPosition::U, Qt::Key_U, 0, 'u', 30},       {KeyPosition::I, Qt::Key_I, 0, 'i', 31},
    {KeyPosition::P, Qt::Key_P, 0, 'p', 33},       {KeyPosition::L, Qt::Key_L, 0, 'l', 46},
    {KeyPosition::J, Qt::Key_J, 0, 'j', 44},       {KeyPosition::K, Qt::Key_K, 0, 'k', 45},
    {KeyPosition::N, Qt::Key_N, 0, 'n', 57},       {KeyPosition::M, Qt::Key_M, 0, 'm', 58},
    {KeyPosition::One, Qt::Key_1, Qt::Key_Exclam, '1', 10},
    {KeyPosition::Two, Qt::Key_2, Qt::Key_At, '2', 11},
    {KeyPosition::Three, Qt::Key_3, Qt::Key_NumberSign, '3', 12},
    {KeyPosition::Four, Qt::Key_4, Qt::Key_Dollar, '4', 13},
    {KeyPosition::Five, Qt::Key_5, Qt::Key_Percent, '5', 14},
    {KeyPosition::Six, Qt::Key_6, Qt::Key_AsciiCircum, '6', 15},
    {KeyPosition::Seven, Qt::Key_7, Qt::Key_Ampersand, '7', 16},
    {KeyPosition::Eight, Qt::Key_8, Qt::Key_Asterisk, '8', 17},
    {KeyPosition::Nine, Qt::Key_9, Qt::Key_ParenLeft, '9', 18},
    {KeyPosition::Zero, Qt::Key_0, Qt::Key_ParenRight, '0', 19},
    {KeyPosition::Minus, Qt::Key_Minus, Qt::Key_Underscore, '-', 20},
    {KeyPosition::Equal, Qt::Key_Equal, Qt::Key_Plus, '=', 21},
    {KeyPosition::Slash, Qt::Key_Slash, Qt::Key_Question, '/', 61},
    {KeyPosition::LeftBracket, Qt::Key_BracketLeft, Qt::Key_BraceLeft, '[', 34},
    {KeyPosition::RightBracket, Qt::Key_BracketRight, Qt::Key_BraceRight, ']', 35},
    {47, Qt::Key_Period, Qt::Key_Greater, '.', 60},
    {KeyPosition::Comma, Qt::Key_Comma, Qt::Key_Less, ',', 59},
    {41, Qt::Key_Semicolon, Qt::Key_Colon, ';', 47},
    {39, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, '\'', 48},
    {42, Qt::Key_Backslash, Qt::Key_Bar, '\\', 51},
    {50, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, '`', 49},
    {KeyPosition::Return, Qt::Key_Return, 0, 0xff0d, 36},
    {KeyPosition::KeypadEnter, Qt::Key_Enter, 0, 0xff8d, 104},
    {KeyPosition::Tab, Qt::Key_Tab, Qt::Key_Backtab, 0xff09, 23},
    {KeyPosition::Space, Qt::Key_Space, 0, ' ', 65},
    {KeyPosition::Delete, Qt::Key_Backspace, 0, 0xff08, 22},
    {KeyPosition::ForwardDelete, Qt::Key_Delete, 0, 0xffff, 119},
    {KeyPosition::Escape, Qt::Key_Escape, 0, 0xff1b, 9},
    {KeyPosition::Left, Qt::Key_Left, 0, 0xff51, 113},
    {KeyPosition::Right, Qt::Key_Right, 0, 0xff53, 114},
    {KeyPosition::Down, Qt::Key_Down, 0, 0xff54, 116},
    {KeyPosition::Up, Qt::Key_Up, 0, 0xff52, 111},
    {122, Qt::Key_F1, 0, 0xffbe, 67},  {120, Qt::Key_F2, 0, 0xffbf, 68},
    {99, Qt::Key_F3, 0, 0xffc0, 69},   {118, Qt::Key_F4, 0, 0xffc1, 70},
    {96, Qt::Key_F5, 0, 0xffc2, 71},   {97, Qt::Key_F6, 0, 0xffc3, 72},
    {98, Qt::Key_F7, 0, 0xffc4, 73},   {100, Qt::Key_F8, 0, 0xffc5, 74},
    {101, Qt::Key_F9, 0, 0xffc6, 75},  {109, Qt::Key_F10, 0, 0xffc7, 76},
    {103, Qt::Key_F11, 0, 0xffc8, 95}, {111, Qt::Key_F12, 0, 0xffc9, 96},
};

const Entry* byCode(int code) {
    for (const Entry& entry : table)
        if (entry.code == code) return &entry;
    return nullptr;
}

} // namespace

namespace KeyPosition {

std::optional<int> of(const QKeyEvent& event) {
    return of(event.key(), event.modifiers(), event.nativeScanCode());
}

std::optional<int> of(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    // The native keycode names the physical key whatever the layout; keys it
    // does not know (keypad digits) must not fall back to the main row.
    if (nativeScanCode != 0) return fromEvdevKeycode(nativeScanCode);
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    for (const Entry& entry : table) {
        if (entry.qtKey != qtKey && entry.shiftedQtKey != qtKey) continue;
        // On the keypad only Enter is named; its digits and signs are not.
        if (keypad && entry.code != KeypadEnter && !(entry.code >= Left && entry.code <= Up)) return std::nullopt;
        return entry.code;
    }
    return std::nullopt;
}

std::optional<quint32> keysym(int code) {
    const Entry* entry = byCode(code);
    return entry ? std::optional<quint32>(entry->keysym) : std::nullopt;
}

std::optional<quint32> evdevKeycode(int code) {
    const Entry* entry = byCode(code);
    return entry ? std::optional<quint32>(entry->evdev) : std::nullopt;
}

std::optional<int> fromEvdevKeycode(quint32 keycode) {
    for (const Entry& entry : table)
        if (entry.evdev == keycode) return entry.code;
    return std::nullopt;
}

} // namespace KeyPosition
