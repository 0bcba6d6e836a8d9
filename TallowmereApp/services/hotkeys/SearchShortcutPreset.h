// The six ready-made key combinations of the panel's hot-key picker, in
// their fixed order. A preset's combination is parsed from its `spec` text by
// the hot-key parser the picker is given; presets are compared through that
// parsed combination, never through the text. Any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A combination as the picker shows and compares it: the parser's canonical
// `spec`, the key caps and the one-line display text.
struct ShortcutCombo {
    QString spec;
    QStringList caps;
    QString display;
    bool operator==(const ShortcutCombo& other) const { return spec == other.spec; }
};

// The hot-key parser's two ways in: from a stored combination text, and from one
// key press (the key and the modifiers that count); none when the text does
// not parse or the key makes no valid combination.
struct ShortcutParser {
    std::function<std::optional<ShortcutCombo>(const QString& spec)> fromSpec;
    std::function<std::optional<ShortcutCombo>(int key, Qt::KeyboardModifiers modifiers)> fromKey;
};

struct SearchShortcutPreset {
    QString id;
    QString title;     // shown only when the key text does not parse
    QString subtitle;
    QString spec;
    std::optional<ShortcutCombo> combo;

    // The six presets, their combinations parsed by `parser`.
    static std::vector<SearchShortcutPreset> options6(const ShortcutParser& parser);
};
