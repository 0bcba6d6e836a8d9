// The window the summon shortcut is chosen in, until the settings window
// exists: "Search Shortcut" with the hot-key picker (six presets and the
// recorder), opened from the panel's header menu or Ctrl+, in the panel.
// It owns no setting: the host registers and stores what is chosen through
// `apply` and suspends the current hot key while the recorder listens.
// One window, reused. GUI thread.
#pragma once

#include "hotkeys/SearchShortcutPicker.h"

#include <QWidget>

class HotkeyPickerWindow final : public QWidget {
    Q_OBJECT
public:
    // Shows the window (made on first use) with the combination in force.
    static HotkeyPickerWindow& present(std::optional<ShortcutCombo> current, ShortcutParser parser,
                                       SearchShortcutPicker::Apply apply, SearchShortcutPicker::Listening listening);
    // The shown window, or null.
    static HotkeyPickerWindow* current();

    SearchShortcutPicker* picker() const { return m_picker; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HotkeyPickerWindow();
    SearchShortcutPicker* m_picker = nullptr;
};
