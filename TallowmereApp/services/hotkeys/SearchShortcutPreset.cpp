// The hot-key picker's presets.
#include "hotkeys/SearchShortcutPreset.h"

#include "components/StringTable.h"

std::vector<SearchShortcutPreset> SearchShortcutPreset::options6(const ShortcutParser& parser) {
    struct Row {
        const char* id;
        const char* title;
        const char* subtitle;
        const char* spec;
    };
    // Subtitles that name the other platform's programs read in the Linux
    // wording of the string table.
    static const Row rows[] = {
        {"cmd_shift_space", "⇧ ⌘ Space", "Tallow Bar Default", "cmd+shift+space"},
        {"opt_space", "⌥ Space", "Option-Space Style", "opt+space"},
        {"ctrl_space", "⌃ Space", "Fast Minimalist", "ctrl+space"},
        {"ctrl_opt_space", "⌃ ⌥ Space", "Hyper Key Combo", "ctrl+opt+space"},
        {"opt_d", "⌥ D", "One-Hand Alt", "opt+d"},
        {"cmd_opt_space", "⌥ ⌘ Space", "Finder Pro Style", "cmd+opt+space"},
    };
    std::vector<SearchShortcutPreset> presets;
    for (const Row& row : rows) {
        SearchShortcutPreset preset;
        preset.id = QString::fromUtf8(row.id);
        preset.title = QString::fromUtf8(row.title);
        preset.subtitle = StringTable::localized(QString::fromUtf8(row.subtitle));
        preset.spec = QString::fromUtf8(row.spec);
        if (parser.fromSpec) preset.combo = parser.fromSpec(preset.spec);
        presets.push_back(preset);
    }
    return presets;
}
