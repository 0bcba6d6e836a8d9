// DesktopShortcuts: the schemas each desktop keeps its shortcuts in, the two
// accelerator forms, and the shared table.
#include "hotkeys/DesktopShortcuts.h"

#include "components/StringTable.h"
#include "hotkeys/DesktopShortcutReader.h"

#include <QHash>
#include <QRegularExpression>
#include <future>
#include <mutex>

namespace {

// Key names of both forms, in lower case, to the stored key words of KeyCombo.
const QHash<QString, QString>& keyWords() {
    // The keys are lower case, so callers lower the name before the lookup. Accelerators spell
    // punctuation as a word and KDE as the character, so "slash" and "/" both give "slash", and a
    // combination compares equal whichever desktop it came from.
    static const QHash<QString, QString> table{
        {QStringLiteral("space"), QStringLiteral("space")},     {QStringLiteral("return"), QStringLiteral("return")},
        {QStringLiteral("tab"), QStringLiteral("tab")},         {QStringLiteral("escape"), QStringLiteral("escape")},
        {QStringLiteral("esc"), QStringLiteral("escape")},      {QStringLiteral("slash"), QStringLiteral("slash")},
        {QStringLiteral("/"), QStringLiteral("slash")},         {QStringLiteral("period"), QStringLiteral("period")},
        {QStringLiteral("."), QStringLiteral("period")},        {QStringLiteral("comma"), QStringLiteral("comma")},
        {QStringLiteral(","), QStringLiteral("comma")},         {QStringLiteral("semicolon"), QStringLiteral("semicolon")},
        {QStringLiteral(";"), QStringLiteral("semicolon")},     {QStringLiteral("apostrophe"), QStringLiteral("quote")},
        {QStringLiteral("'"), QStringLiteral("quote")},         {QStringLiteral("backslash"), QStringLiteral("backslash")},
        {QStringLiteral("\\"), QStringLiteral("backslash")},    {QStringLiteral("grave"), QStringLiteral("grave")},
        {QStringLiteral("`"), QStringLiteral("grave")},         {QStringLiteral("minus"), QStringLiteral("minus")},
        {QStringLiteral("-"), QStringLiteral("minus")},         {QStringLiteral("equal"), QStringLiteral("equal")},
        {QStringLiteral("="), QStringLiteral("equal")},
    };
    return table;
}

// Modifier names of both forms to KeyCombo's stored words: the desktop's
// Super/Meta is KeyCombo's "ctrl" word, Ctrl its "cmd".
const QHash<QString, QString>& modifierWords() {
    static const QHash<QString, QString> table{
        {QStringLiteral("super"), QStringLiteral("ctrl")},  {QStringLiteral("meta"), QStringLiteral("ctrl")},
        {QStringLiteral("mod4"), QStringLiteral("ctrl")},   {QStringLiteral("primary"), QStringLiteral("cmd")},
        {QStringLiteral("control"), QStringLiteral("cmd")}, {QStringLiteral("ctrl"), QStringLiteral("cmd")},
        {QStringLiteral("ctl"), QStringLiteral("cmd")},     {QStringLiteral("alt"), QStringLiteral("opt")},
        {QStringLiteral("mod1"), QStringLiteral("opt")},    {QStringLiteral("shift"), QStringLiteral("shift")},
    };
    return table;
}

// The table goes first because it folds spellings together; what it lacks passes unchanged only if
// it is one letter, one digit or f1 to f12. So "T" gives "t" and "F12" gives "f12", while "F13",
// "Print" and "none" give no word, which drops the whole shortcut.
std::optional<QString> keyWord(const QString& name) {
    const QString lower = name.toLower();
    if (const auto it = keyWords().constFind(lower); it != keyWords().constEnd()) return *it;
    static const QRegularExpression plain(QStringLiteral("^([a-z0-9]|f([1-9]|1[0-2]))$"));
    if (plain.match(lower).hasMatch()) return lower;
    return std::nullopt;
}

// Builds the text that KeyCombo::parse reads, modifiers first and the key last: "<Super>space"
// arrives as "Super" and "space" and becomes "ctrl+space"; "Ctrl+Alt+/" becomes "cmd+opt+slash".
std::optional<KeyCombo> combine(const QStringList& modifiers, const QString& key) {
    QStringList words;
    for (const QString& modifier : modifiers) {
        const auto word = modifierWords().constFind(modifier.toLower());
        // One unknown modifier refuses the whole shortcut. Skipping just that word would record
        // "<Hyper>a" as plain "a" and report a conflict on a key the desktop leaves free.
        if (word == modifierWords().constEnd()) return std::nullopt;
        words << *word;
    }
    const auto name = keyWord(key);
    if (!name) return std::nullopt;
    words << *name;
    return KeyCombo::parse(words.join(QLatin1Char('+')));
}

using Feature = DesktopShortcuts::Feature;

// GSettings keys name their action.
Feature gsettingsFeature(const QString& schema, const QString& key) {
    // These tests look for a part of the name, so variants such as "switch-input-source-backward"
    // fall in the same group. The first match wins.
    if (key.contains(QLatin1String("input-source"))) return Feature::inputSources;
    if (key.contains(QLatin1String("screenshot"))) return Feature::screenshots;
    if (schema.contains(QLatin1String("emoji")) || key.contains(QLatin1String("emoji"))) return Feature::emojiPicker;
    static const QStringList search{QStringLiteral("toggle-overview"), QStringLiteral("toggle-application-view"),
                                    QStringLiteral("panel-main-menu"), QStringLiteral("panel-run-dialog"),
                                    QStringLiteral("search")};
    // Here the whole key name must match, unlike the tests above: a part match on "search" would
    // also take in any longer key that merely contains the word.
    if (search.contains(key)) return Feature::search;
    return Feature::other;
}

// KDE groups are the programs that own the shortcuts.
Feature kdeFeature(const QString& group, const QString& action) {
    // Both names are lowered because the patterns below are lower case. Some features are known by
    // the group and others by the action, so two of the tests look at both.
    const QString g = group.toLower(), a = action.toLower();
    if (g.contains(QLatin1String("spectacle"))) return Feature::screenshots;
    if (g.contains(QLatin1String("keyboard layout")) || a.contains(QLatin1String("keyboard layout")))
        return Feature::inputSources;
    if (g.contains(QLatin1String("emojier"))) return Feature::emojiPicker;
    if (g.contains(QLatin1String("krunner")) || a.contains(QLatin1String("application launcher")))
        return Feature::search;
    return Feature::other;
}

// The schemas each desktop keeps its shortcuts in, most specific first.
struct Desktop {
    // Any one of these names selects the row. "ubuntu:GNOME" matches two names of the first row,
    // yet its schemas are read once. They must be lower case, as the reader gives the running
    // desktops.
    QStringList names;
    // The order counts: shortcuts are stored as they are read, and conflict() answers with the
    // first one on a combination.
    QStringList schemas;
};
const std::vector<Desktop>& gsettingsDesktops() {
    static const std::vector<Desktop> table{
        {{QStringLiteral("gnome"), QStringLiteral("ubuntu"), QStringLiteral("unity"), QStringLiteral("pantheon"),
          QStringLiteral("budgie")},
         {QStringLiteral("org.gnome.desktop.wm.keybindings"), QStringLiteral("org.gnome.shell.keybindings"),
          QStringLiteral("org.gnome.mutter.keybindings"), QStringLiteral("org.gnome.mutter.wayland.keybindings"),
          QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"),
          QStringLiteral("org.freedesktop.ibus.panel.emoji")}},
        {{QStringLiteral("x-cinnamon"), QStringLiteral("cinnamon")},
         {QStringLiteral("org.cinnamon.desktop.keybindings.wm"),
          QStringLiteral("org.cinnamon.desktop.keybindings.media-keys"),
          QStringLiteral("org.cinnamon.desktop.keybindings")}},
        {{QStringLiteral("mate")},
         {QStringLiteral("org.mate.Marco.global-keybindings"), QStringLiteral("org.mate.Marco.window-keybindings"),
          QStringLiteral("org.mate.SettingsDaemon.plugins.media-keys")}},
    };
    return table;
}

// Custom shortcuts: the list key, and how one of its entries becomes a schema with a path.
QString customSchema(const QString& schema, const QString& entry) {
    // A Cinnamon entry is a bare name that has to be set into the path: "custom0" ends up as
    // ".../custom-keybindings/custom0/". In the other case the entry is already a full path and is
    // only appended after the colon.
    if (schema.startsWith(QLatin1String("org.cinnamon.")))
        return QStringLiteral("org.cinnamon.desktop.keybindings.custom-keybinding:/org/cinnamon/desktop/keybindings/"
                              "custom-keybindings/%1/")
            .arg(entry);
    return QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:") + entry;
}

struct Shared {
    // Guards `reader` and `table`. It is held only to look at or swap them, never while a read is
    // awaited, so a slow desktop read does not block refresh().
    std::mutex mutex;
    std::shared_ptr<DesktopShortcutReader> reader = std::make_shared<DesktopShortcutReader>();
    // Empty until the first read starts, and again after setReader(). The future is shared so that
    // several callers can wait for the same read and use the same immutable table.
    std::optional<std::shared_future<std::shared_ptr<const DesktopShortcuts>>> table;
};
Shared& shared() {
    static Shared instance;
    return instance;
}

// Under the lock: a read in flight, or a new one when none or a finished one is there and `again`.
std::shared_future<std::shared_ptr<const DesktopShortcuts>> startRead(Shared& state, bool again) {
    // A wait of zero seconds only asks for the state. The four cases: no table starts a read; a
    // running read is kept, whatever `again` says; a finished one is kept without `again` and
    // replaced with it.
    const bool running = state.table && state.table->wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    if (!state.table || (again && !running)) {
        // The thread gets its own reference, so the reader outlives the read even if setReader()
        // swaps it meanwhile.
        std::shared_ptr<DesktopShortcutReader> reader = state.reader;
        // The launch policy must be async: a deferred task would run only when somebody waits, and
        // refresh() would then read nothing early. Dropping the last future of such a task blocks
        // until it ends, but the one replaced here has already finished, so the assignment does
        // not wait under the lock.
        state.table = std::async(std::launch::async, [reader] {
                          return std::make_shared<const DesktopShortcuts>(DesktopShortcuts::read(*reader));
                      }).share();
    }
    return *state.table;
}

} // namespace

std::optional<KeyCombo> DesktopShortcuts::fromAccelerator(const QString& text) {
    // Group 1 takes all the modifiers and group 2 the key: "<Primary><Shift>s" splits into
    // "<Primary><Shift>" and "s". An empty text, which stands for no binding, does not match.
    static const QRegularExpression form(QStringLiteral("^((?:<[A-Za-z0-9_]+>)*)([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    // A repeated group keeps only its last repetition, so the modifiers are collected by a second
    // pass over group 1.
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z0-9_]+)>"));
    QStringList modifiers;
    for (auto it = modifier.globalMatch(match.captured(1)); it.hasNext();) modifiers << it.next().captured(1);
    return combine(modifiers, match.captured(2));
}

std::optional<KeyCombo> DesktopShortcuts::fromKeySequence(const QString& text) {
    const QString sequence = text.trimmed();
    // The key is what follows the last "+" that joins; "Ctrl++" names the plus key.
    const qsizetype join = sequence.endsWith(QLatin1String("++")) ? sequence.size() - 2 : sequence.lastIndexOf(QLatin1Char('+'));
    // In "Ctrl++" the join is at 4, so the key is "+" and the modifiers are "Ctrl"; keyWord() has
    // no word for "+", so the result is none. Without any "+", as in "F5", the whole text is the
    // key.
    const QString key = join < 0 ? sequence : sequence.mid(join + 1);
    const QStringList modifiers = join < 0 ? QStringList() : sequence.left(join).split(QLatin1Char('+'));
    // Refuses sequences with a gap: "Ctrl+" has no key, and "+a" splits into one empty modifier.
    if (key.isEmpty() || modifiers.contains(QString())) return std::nullopt;
    return combine(modifiers, key);
}

QStringList DesktopShortcuts::addGsettings(const QString& listing) {
    // Takes each single-quoted string out of the printed value, stepping over backslash pairs so
    // that an escaped quote does not end it. A list gives one match for each entry, and an empty
    // list or a number gives none.
    static const QRegularExpression quoted(QStringLiteral("'((?:[^'\\\\]|\\\\.)*)'"));
    QStringList custom;
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() < 3) continue;
        const QString schema = parts[0], key = parts[1];
        // The value may itself contain spaces, as between list entries, so everything after the
        // second space is joined again.
        const QString value = parts.mid(2).join(QLatin1Char(' '));
        QStringList values;
        for (auto it = quoted.globalMatch(value); it.hasNext();) values << it.next().captured(1);
        // These keys hold references to other settings, not accelerators. They go back to the
        // caller, since this method has no reader to fetch them with.
        if (key == QLatin1String("custom-keybindings") || key == QLatin1String("custom-list")) {
            for (const QString& entry : values)
                if (!entry.isEmpty()) custom << customSchema(schema, entry);
            continue;
        }
        // A custom shortcut's name and command are free text; only its binding is an accelerator.
        if (schema.contains(QLatin1String("custom-keybinding:")) && key != QLatin1String("binding")) continue;
        const Feature feature = gsettingsFeature(schema, key);
        for (const QString& accelerator : values)
            if (const auto combo = fromAccelerator(accelerator)) m_shortcuts.push_back({*combo, feature});
    }
    return custom;
}

void DesktopShortcuts::addKdeGlobalShortcuts(const QString& text) {
    // Carried from line to line: a header sets the group for the actions below it.
    QString group;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // "[group]", or "[group][subgroup]" for nested groups: the first names the program.
            group = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (equals <= 0) continue;
        const QString action = line.left(equals).trimmed();
        // Names with a leading underscore hold data about the group, such as "_k_friendly_name",
        // and bind nothing; "_launch" is the exception that holds a shortcut.
        if (action.startsWith(QLatin1Char('_')) && action != QLatin1String("_launch")) continue;
        // "active,default,description": the active shortcuts end at the first
        // comma that is not itself a key ("Meta+," binds the comma key).
        const QString value = line.mid(equals + 1);
        // In "Meta+,,none,Text" the comma at 5 follows "+" and is the key; the one at 6 follows a
        // comma and ends the field, leaving "Meta+,".
        qsizetype end = 0;
        while (end < value.size() && !(value[end] == QLatin1Char(',') && end > 0 && value[end - 1] != QLatin1Char('+')))
            ++end;
        QString active = value.left(end);
        // The file writes the tab between alternative shortcuts as a backslash and a "t". It must
        // become a real tab before the split, so that "Meta+Space\tAlt+F2" gives two shortcuts.
        active.replace(QLatin1String("\\t"), QLatin1String("\t"));
        const Feature feature = kdeFeature(group, action);
        for (const QString& sequence : active.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
            if (const auto combo = fromKeySequence(sequence)) m_shortcuts.push_back({*combo, feature});
    }
}

DesktopShortcuts DesktopShortcuts::read(DesktopShortcutReader& reader) {
    DesktopShortcuts table;
    const QStringList running = reader.currentDesktops();
    // True when at least one of the names is among the running desktops.
    auto runs = [&running](const QStringList& names) {
        for (const QString& name : names)
            if (running.contains(name)) return true;
        return false;
    };
    for (const Desktop& desktop : gsettingsDesktops()) {
        if (!runs(desktop.names)) continue;
        for (const QString& schema : desktop.schemas) {
            const auto listing = reader.gsettings(schema);
            // An absent schema is normal, since one row serves several desktops and versions; the
            // others are still read.
            if (!listing) continue;
            // Custom shortcuts take a second read each, one level deep: what the inner
            // addGsettings() returns is not followed.
            for (const QString& custom : table.addGsettings(*listing))
                if (const auto entry = reader.gsettings(custom)) table.addGsettings(*entry);
        }
    }
    if (runs({QStringLiteral("kde"), QStringLiteral("plasma")}))
        if (const auto text = reader.kdeGlobalShortcuts()) table.addKdeGlobalShortcuts(*text);
    return table;
}

std::optional<QString> DesktopShortcuts::conflict(const KeyCombo& combo) const {
    for (const Shortcut& shortcut : m_shortcuts) {
        // Several shortcuts may share a combination; the loop returns at the first match in
        // reading order.
        if (!(shortcut.combo == combo)) continue;
        switch (shortcut.feature) {
        case Feature::screenshots: return StringTable::formatted(QStringLiteral("Screenshots use %@"), {combo.display()});
        case Feature::search: return StringTable::formatted(QStringLiteral("Spotlight uses %@"), {combo.display()});
        case Feature::inputSources:
            return StringTable::formatted(QStringLiteral("Switching input sources uses %@"), {combo.display()});
        case Feature::emojiPicker:
            return StringTable::formatted(QStringLiteral("The emoji picker uses %@"), {combo.display()});
        case Feature::other:
            return StringTable::formatted(QStringLiteral("macOS uses %@ for one of its shortcuts"), {combo.display()});
        }
    }
    return std::nullopt;
}

void DesktopShortcuts::setReader(std::shared_ptr<DesktopShortcutReader> reader) {
    Shared& state = shared();
    // Declared outside the locked block so that both the wait and the release of the old future,
    // which may block, happen after the mutex is free.
    std::optional<std::shared_future<std::shared_ptr<const DesktopShortcuts>>> previous;
    {
        std::lock_guard lock(state.mutex);
        state.reader = std::move(reader);
        previous = std::move(state.table);
        // Moving from an optional leaves it holding a moved-from value, so without the reset
        // startRead() would take that invalid future for a table.
        state.table.reset();
    }
    // A read of the old reader in flight finishes outside the lock.
    if (previous) previous->wait();
}

void DesktopShortcuts::refresh() {
    Shared& state = shared();
    std::lock_guard lock(state.mutex);
    // The returned future can be dropped without waiting, because `state.table` still holds the
    // same read.
    startRead(state, true);
}

std::optional<QString> DesktopShortcuts::systemConflict(const KeyCombo& combo) {
    Shared& state = shared();
    std::shared_future<std::shared_ptr<const DesktopShortcuts>> table;
    {
        std::lock_guard lock(state.mutex);
        // Without `again` a finished table is used as it is, while a read begun by refresh() is
        // the one waited for.
        table = startRead(state, false);
    }
    // Waits outside the lock. The local future keeps the table alive during the lookup, even if a
    // refresh replaces the shared one meanwhile.
    return table.get()->conflict(combo);
}
