// The summon hot key's parser as the settings' hot-key picker takes it:
// stored texts and recorded key presses become KeyCombo values, handed over
// as the picker's combinations (canonical text, Linux key caps, display).
// Any thread.
#pragma once

#include "hotkeys/SearchShortcutPreset.h"

namespace HotkeyPickerParser {

ShortcutParser make();

} // namespace HotkeyPickerParser
