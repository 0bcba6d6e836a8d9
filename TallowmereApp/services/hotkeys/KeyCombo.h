// One key combination of the summon hot key: parsed from its stored text
// ("cmd+shift+space", the default, kept under the user-defaults key "hotkey")
// or made from a key event in the hot-key picker. It keeps the canonical text
// that gets stored (`spec`), the text shown to the user in Linux form
// (`display`, "Ctrl+Shift+Space"), one text per key cap (`caps`) and the key
// and modifiers as a position code (KeyPosition) and a modifier mask.
//
// The stored words keep their meaning across platforms: "cmd" is Ctrl, "opt"
// is Alt, "ctrl" is Meta (the Super key) and "shift" is Shift. Masks use the
// stored words' bits: command 256, shift 512, option 2048, control 4096.
// Values only; the key tables are built once. Any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

class QKeyEvent;

class KeyCombo {
public:
    static constexpr quint32 commandMask = 0x100;
    static constexpr quint32 shiftMask = 0x200;
    static constexpr quint32 optionMask = 0x800;
    static constexpr quint32 controlMask = 0x1000;

    // Parses a stored text: pieces split at "+", "-" and blanks, letter case
    // ignored, modifier words in any order and exactly one key name. None
    // when the text names no key, two keys, an unknown word, or a key that
    // needs a modifier it lacks (every key but F1 to F12 needs Ctrl, Alt or
    // Meta; Shift alone is not enough).
    static std::optional<KeyCombo> parse(const QString& spec);
    // From a position code and a modifier mask (the rules of `parse`).
    static std::optional<KeyCombo> make(int keyCode, quint32 modifiers);
    // From a key event of the picker: Ctrl is command, Alt option, Shift
    // shift, Meta control; other flags are ignored.
    static std::optional<KeyCombo> fromKeyEvent(const QKeyEvent& event);
    static std::optional<KeyCombo> fromKey(int keyCode, Qt::KeyboardModifiers flags);

    quint32 keyCode() const { return m_keyCode; }
    quint32 carbonModifiers() const { return m_modifiers; }
    // "Ctrl+Shift+Space": modifiers in the order Meta, Ctrl, Alt, Shift, then the key.
    const QString& display() const { return m_display; }
    // "shift+cmd+space": modifier words in the order ctrl, opt, shift, cmd, then the key's name.
    const QString& spec() const { return m_spec; }
    // {"Ctrl", "Shift", "Space"}: the key caps in display order.
    const QStringList& caps() const { return m_caps; }
    // The key's stored name ("space", "a", "f5", "escape").
    QString keyName() const;
    // The Qt modifiers of the combination (Ctrl for command, Meta for control, ...).
    Qt::KeyboardModifiers qtModifiers() const;
    // A key sequence text for a menu item ("Ctrl+Shift+Space"); none for
    // the function keys, which menus do not take as equivalents.
    std::optional<QString> menuEquivalent() const;
    // The sentence naming the desktop's own shortcut on this combination
    // ("Switching input sources uses Meta+Space"); none when the running
    // desktop binds nothing to it (DesktopShortcuts, read once and kept).
    std::optional<QString> systemConflict() const;

    bool operator==(const KeyCombo&) const = default;

private:
    quint32 m_keyCode = 0;
    quint32 m_modifiers = 0;
    QString m_display;
    QString m_spec;
    QStringList m_caps;
};
