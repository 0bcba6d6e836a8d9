// HotkeyPickerParser: KeyCombo behind the picker's parser.
#include "hotkeys/HotkeyPickerParser.h"

#include "hotkeys/KeyCombo.h"
#include "hotkeys/KeyPosition.h"

namespace {

std::optional<ShortcutCombo> asShortcut(const std::optional<KeyCombo>& combo) {
    if (!combo) return std::nullopt;
    return ShortcutCombo{combo->spec(), combo->caps(), combo->display()};
}

} // namespace

namespace HotkeyPickerParser {

ShortcutParser make() {
    ShortcutParser parser;
    parser.fromSpec = [](const QString& spec) { return asShortcut(KeyCombo::parse(spec)); };
    // The picker hands over the Qt key alone; shifted symbols fold back onto their keys.
    parser.fromKey = [](int key, Qt::KeyboardModifiers modifiers) -> std::optional<ShortcutCombo> {
        const auto position = KeyPosition::of(key, modifiers, 0);
        if (!position) return std::nullopt;
        return asShortcut(KeyCombo::fromKey(*position, modifiers));
    };
    return parser;
}

} // namespace HotkeyPickerParser
