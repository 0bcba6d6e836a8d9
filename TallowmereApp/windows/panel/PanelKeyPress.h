// A key press as the panel's key map reads it: the key's position (see
// KeyPosition) and the exact set of Shift, Ctrl, Alt and Meta held (Caps
// Lock, the keypad flag and the group switch are left out, so a rule naming
// Ctrl matches Ctrl alone and not Ctrl+Shift). A plain value.
#pragma once

#include <Qt>
#include <optional>

class QKeyEvent;
class QString;

struct PanelKeyPress {
    int key = -1;  // a KeyPosition code; -1 for a key no table names
    Qt::KeyboardModifiers modifiers;

    static PanelKeyPress from(const QKeyEvent& event);
    static PanelKeyPress make(int key, Qt::KeyboardModifiers modifiers);
    // The press of a key as a table holds it (CommandKeys); the main Enter
    // key for either Enter. None for a key no table names.
    static std::optional<PanelKeyPress> from(QKeyCombination combination);
    // The press a printed key names ("Alt+P", "Super+Ctrl+N", "Ctrl+Enter",
    // "Space"); none for a text that names no key of the tables. "Enter" is
    // the main Enter key, "Super" the Meta modifier.
    static std::optional<PanelKeyPress> fromText(const QString& keys);

    bool operator==(const PanelKeyPress&) const = default;
};
