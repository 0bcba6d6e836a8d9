// The settings page's Shortcuts pane: the summon hot key's picker (presets
// and a recorder; every choice goes to the hot-key centre through the
// backend, which checks, registers and stores it) and a fixed list of the
// most used keys with a button that opens the full keyboard-shortcut sheet.
// While the picker records, the page's Esc belongs to it
// (SettingsState::isRecordingShortcut). Keeps nothing: the combination in
// force is read again in reload(). GUI thread.
#pragma once

#include "settings/SettingsPane.h"

#include <QStringList>
#include <vector>

class SearchShortcutPicker;

class ShortcutsPane : public SettingsPane {
    Q_OBJECT
public:
    explicit ShortcutsPane(SettingsContext& context, QWidget* parent = nullptr);
    ~ShortcutsPane() override;
    void reload() override;

    struct ReferenceRow {
        QStringList keys;  // one cap each, in the desktop's words
        QString title;
    };
    // The nine rows of the reference list, in order.
    static const std::vector<ReferenceRow>& reference();

    SearchShortcutPicker* picker() const { return m_picker; }

protected:
    void hideEvent(QHideEvent*) override;

private:
    SearchShortcutPicker* m_picker = nullptr;
};
