// The desktop's own keyboard shortcuts, so the hot-key picker can refuse a
// combination the desktop already takes, naming what uses it ("Switching
// input sources uses Meta+Space"). GNOME, Cinnamon and MATE keep them in
// GSettings ("<Super>space", "<Primary><Shift>s"), KDE in kglobalshortcutsrc
// ("Meta+Space"); both forms become KeyCombo values. Only the schemas of the
// desktops that run are read: an installed schema of a desktop that is not
// running binds nothing.
//
// One process-wide table is kept: read once (a few `gsettings` runs, off
// the calling thread when `refresh` starts it early) and read again only
// when asked. `systemConflict` waits for a read in flight, or reads on first
// use. Any thread.
#pragma once

#include "hotkeys/KeyCombo.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class DesktopShortcutReader;

class DesktopShortcuts {
public:
    // What a shortcut does, as far as the conflict text tells it.
    enum class Feature { screenshots, search, inputSources, emojiPicker, other };
    struct Shortcut {
        KeyCombo combo;
        Feature feature;
    };

    // Everything `reader` gives for the running desktops, in reading order.
    static DesktopShortcuts read(DesktopShortcutReader& reader);

    // A GTK accelerator ("<Super>space", "<Primary><Alt>t"); none for keys
    // or modifiers a summon combination cannot hold (Print, XF86 keys, Hyper).
    static std::optional<KeyCombo> fromAccelerator(const QString& text);
    // A Qt key sequence as KDE writes it ("Meta+Space", "Ctrl+Alt+/").
    static std::optional<KeyCombo> fromKeySequence(const QString& text);

    // One `gsettings list-recursively` listing; returns the paths of custom
    // shortcuts it names (read with their relocatable schema).
    QStringList addGsettings(const QString& listing);
    void addKdeGlobalShortcuts(const QString& text);

    const std::vector<Shortcut>& shortcuts() const { return m_shortcuts; }
    // The sentence for the first shortcut on `combo`; none when none is on it.
    std::optional<QString> conflict(const KeyCombo& combo) const;

    // The process-wide table. Tests put a fixture reader in; the table is
    // read again on next use.
    static void setReader(std::shared_ptr<DesktopShortcutReader> reader);
    // Starts reading the desktop again off the calling thread (a read in
    // flight is new enough and is kept).
    static void refresh();
    static std::optional<QString> systemConflict(const KeyCombo& combo);

private:
    std::vector<Shortcut> m_shortcuts;
};
