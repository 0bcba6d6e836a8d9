// The desktop's own shortcuts over fixture listings: both accelerator forms,
// which desktops' settings count, the sentence per feature, and the shared
// table that is read once and again only when asked.
#include "hotkeys/DesktopShortcutReader.h"
#include "hotkeys/DesktopShortcuts.h"
#include "hotkeys/HotkeyCenter.h"
#include "hotkeys/KeyCombo.h"

#include <QHash>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// Checks how desktop settings become key combinations, and how a combination leads to the sentence
// naming its use, without touching the real desktop. A fake reader serves canned GSettings and KDE
// text, DesktopShortcuts::read turns that into a table, and conflictOf parses a spec and asks the
// table. In specs, ctrl stands for Super or Meta, cmd for Ctrl and opt for Alt. The last test goes
// through the process-wide reader and KeyCombo::systemConflict instead, so it has to put a bare
// reader back when it ends.
class FixtureReader : public DesktopShortcutReader {
public:
    QStringList desktops;
    QHash<QString, QString> schemas;
    std::optional<QString> kde;
    // Atomic because the read that HotkeyCenter::suspend() starts runs on another thread. The
    // plain fields above have no such cover: change them only while no read is running.
    std::atomic<int> reads{0};

    QStringList currentDesktops() override { return desktops; }
    std::optional<QString> gsettings(const QString& schema) override {
        // Counted before the lookup, so asking for a schema that isn't there counts too; the
        // missing-schema test relies on that.
        ++reads;
        // QHash::value() gives an empty string for an unknown key, which would look like a schema
        // that exists and lists nothing.
        if (!schemas.contains(schema)) return std::nullopt;
        return schemas.value(schema);
    }
    std::optional<QString> kdeGlobalShortcuts() override { return kde; }
};

// Holds two spellings of an unbound key: a typed empty array (@as []) and an array with just an
// empty string. The XF86 names share a list with usable accelerators, which must still be found.
const char* const gnomeWm =
    "org.gnome.desktop.wm.keybindings switch-input-source ['<Super>space', 'XF86Keyboard']\n"
    "org.gnome.desktop.wm.keybindings switch-input-source-backward ['<Shift><Super>space', '<Shift>XF86Keyboard']\n"
    "org.gnome.desktop.wm.keybindings close ['<Alt>F4']\n"
    "org.gnome.desktop.wm.keybindings minimize @as []\n"
    "org.gnome.desktop.wm.keybindings maximize ['']\n";
const char* const gnomeShell =
    "org.gnome.shell.keybindings show-screenshot-ui ['Print', '<Shift><Super>s']\n"
    "org.gnome.shell.keybindings toggle-overview ['<Super>s']\n";
// The help list starts with an empty string, and Super+F1 must still be found after it. The other
// two values are no accelerators: a list of paths and a bare number.
const char* const gnomeMedia =
    "org.gnome.settings-daemon.plugins.media-keys custom-keybindings "
    "['/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/']\n"
    "org.gnome.settings-daemon.plugins.media-keys help ['', '<Super>F1']\n"
    "org.gnome.settings-daemon.plugins.media-keys volume-step 6\n";
// A custom shortcut's binding is a single quoted string, not a list. Its name, F5, would parse as
// a combination by itself, so the key has to be looked at before the value.
const char* const gnomeCustom =
    "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/"
    "custom-keybindings/custom0/ binding '<Primary><Alt>e'\n"
    "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/"
    "custom-keybindings/custom0/ name 'F5'\n";
const char* const ibusEmoji =
    "org.freedesktop.ibus.panel.emoji hotkey ['<Super>period', '<Super>semicolon']\n"
    "org.freedesktop.ibus.panel.emoji font 'Monospace 16'\n";

// A shortcut entry holds the current keys, the default keys and a label, parted by commas; several
// keys in one field are parted by a backslash and a t, not by a real tab. In Meta+,,Meta+,, the
// comma is also the key: cutting at the first one would leave Meta+ and lose the binding. Kill
// Window has none as its current keys, so its default must not count.
const char* const kdeFile =
    "[KDE Keyboard Layout Switcher]\n"
    "Switch to Next Keyboard Layout=Meta+Alt+K,Meta+Alt+K,Switch to Next Keyboard Layout\n"
    "_k_friendly_name=Keyboard Layout Switcher\n"
    "\n[kwin]\n"
    "Window Close=Alt+F4,Alt+F4,Close Window\n"
    "Kill Window=none,Meta+Ctrl+Esc,Kill a Window\n"
    "Walk Through Windows of Current Application=Alt+`,Alt+`,Walk Through Windows of Current Application\n"
    "Window One Desktop Left=Meta+,,Meta+,,Window One Desktop Left\n"
    "\n[org.kde.krunner.desktop]\n"
    "_launch=Alt+Space\\tAlt+F2\\tSearch,Alt+Space\\tAlt+F2\\tSearch,KRunner\n"
    "\n[org.kde.plasma.emojier.desktop]\n"
    "_launch=Meta+.\\tMeta+Ctrl+Alt+Shift+Space,Meta+.,Emoji Selector\n"
    "\n[org.kde.spectacle.desktop]\n"
    "RectangularRegionScreenShot=Meta+Shift+Print,Meta+Shift+Print,Capture Rectangular Region\n"
    "FullScreenScreenShot=Meta+Ctrl+S,none,Capture Entire Desktop\n";

std::shared_ptr<FixtureReader> gnome() {
    auto reader = std::make_shared<FixtureReader>();
    reader->desktops = {QStringLiteral("ubuntu"), QStringLiteral("gnome")};
    // Lookups need the exact schema name. The custom shortcut's key is its schema, a colon and the
    // path listed in gnomeMedia; if the two paths differ, Ctrl+Alt+E drops out of the table.
    reader->schemas = {
        {QStringLiteral("org.gnome.desktop.wm.keybindings"), QString::fromUtf8(gnomeWm)},
        {QStringLiteral("org.gnome.shell.keybindings"), QString::fromUtf8(gnomeShell)},
        {QStringLiteral("org.gnome.settings-daemon.plugins.media-keys"), QString::fromUtf8(gnomeMedia)},
        {QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:/org/gnome/settings-daemon/"
                        "plugins/media-keys/custom-keybindings/custom0/"),
         QString::fromUtf8(gnomeCustom)},
        {QStringLiteral("org.freedesktop.ibus.panel.emoji"), QString::fromUtf8(ibusEmoji)},
    };
    return reader;
}

std::optional<QString> conflictOf(const DesktopShortcuts& table, const char* spec) {
    const auto combo = KeyCombo::parse(QString::fromUtf8(spec));
    EXPECT_TRUE(combo) << spec;
    return combo ? table.conflict(*combo) : std::nullopt;
}

struct FormCase {
    const char* text;
    const char* spec;  // empty: not a combination
};

TEST(DesktopShortcuts, ReadsBothAcceleratorForms) {
    // Super and Mod4 both become ctrl, Primary and Control both become cmd, and a capital letter
    // adds no Shift: <Control><Alt>T gives opt+cmd+t. F1 counts without modifiers, while a bare
    // space or a modifier without a key does not.
    const FormCase gtk[] = {
        {"<Super>space", "ctrl+space"},        {"<Primary><Shift>s", "shift+cmd+s"},
        {"<Control><Alt>T", "opt+cmd+t"},      {"<Alt>F4", "opt+f4"},
        {"<Shift><Super>A", "ctrl+shift+a"},   {"<Mod4>period", "ctrl+period"},
        {"<Super>apostrophe", "ctrl+quote"},   {"F1", "f1"},
        {"Print", ""},                         {"<Hyper>a", ""},
        {"XF86Search", ""},                    {"", ""},
        {"<Super>", ""},                       {"space", ""},
        {"/org/gnome/custom0/", ""},           {"Monospace 16", ""},
    };
    for (const FormCase& c : gtk) {
        SCOPED_TRACE(c.text);
        const auto combo = DesktopShortcuts::fromAccelerator(QString::fromUtf8(c.text));
        // No combination becomes a null QString, which Qt compares as equal to an empty one. Whole
        // strings are compared, so the order of modifiers in spec() is checked as well.
        EXPECT_EQ(combo ? combo->spec() : QString(), QString::fromUtf8(c.spec));
    }
    const FormCase qt[] = {
        {"Meta+Space", "ctrl+space"}, {"Ctrl+Alt+/", "opt+cmd+slash"}, {"Meta+,", "ctrl+comma"},
        {"Alt+F2", "opt+f2"},         {"Meta+Ctrl+Esc", "ctrl+cmd+escape"}, {"Alt+`", "opt+grave"},
        {"none", ""},                 {"Print", ""},                   {"Ctrl++", ""},
        {"Meta+Shift+Print", ""},     {"+", ""},                       {"Num+5", ""},
    };
    for (const FormCase& c : qt) {
        SCOPED_TRACE(c.text);
        const auto combo = DesktopShortcuts::fromKeySequence(QString::fromUtf8(c.text));
        EXPECT_EQ(combo ? combo->spec() : QString(), QString::fromUtf8(c.spec));
    }
}

struct ConflictCase {
    const char* spec;
    const char* text;  // empty: free
};

TEST(DesktopShortcuts, NamesWhatGnomeUsesACombinationFor) {
    auto reader = gnome();
    const DesktopShortcuts table = DesktopShortcuts::read(*reader);
    // Modifiers must match exactly: ctrl+s is the search, ctrl+shift+s the screenshot. Bindings
    // outside the named features, such as opt+f4, get the general sentence.
    const ConflictCase cases[] = {
        {"ctrl+space", "Switching input sources uses Super+Space"},
        {"ctrl+shift+space", "Switching input sources uses Super+Shift+Space"},
        {"ctrl+shift+s", "Screenshots use Super+Shift+S"},
        {"ctrl+s", "The desktop's search uses Super+S"},
        {"ctrl+period", "The emoji picker uses Super+."},
        {"opt+f4", "The desktop uses Alt+F4 for one of its shortcuts"},
        {"ctrl+f1", "The desktop uses Super+F1 for one of its shortcuts"},
        {"opt+cmd+e", "The desktop uses Ctrl+Alt+E for one of its shortcuts"},  // a custom shortcut
        {"f5", ""},  // a custom shortcut's name is not a binding
        {"shift+cmd+space", ""},
        {"opt+space", ""},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(conflictOf(table, c.spec).value_or(QString()), QString::fromUtf8(c.text));
    }
}

TEST(DesktopShortcuts, NamesWhatKdeUsesACombinationFor) {
    FixtureReader reader;
    reader.desktops = {QStringLiteral("kde")};
    reader.kde = QString::fromUtf8(kdeFile);
    const DesktopShortcuts table = DesktopShortcuts::read(reader);
    const ConflictCase cases[] = {
        {"opt+space", "The desktop's search uses Alt+Space"},
        {"opt+f2", "The desktop's search uses Alt+F2"},
        {"ctrl+opt+k", "Switching input sources uses Super+Alt+K"},
        {"ctrl+period", "The emoji picker uses Super+."},
        {"ctrl+opt+shift+cmd+space", "The emoji picker uses Super+Ctrl+Alt+Shift+Space"},
        {"ctrl+cmd+s", "Screenshots use Super+Ctrl+S"},
        {"opt+f4", "The desktop uses Alt+F4 for one of its shortcuts"},
        {"opt+grave", "The desktop uses Alt+` for one of its shortcuts"},
        {"ctrl+comma", "The desktop uses Super+, for one of its shortcuts"},
        {"ctrl+cmd+escape", ""},  // only the default, not bound
        {"ctrl+space", ""},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(conflictOf(table, c.spec).value_or(QString()), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(reader.reads, 0);  // no GSettings read for KDE
}

TEST(DesktopShortcuts, OnlyTheRunningDesktopCounts) {
    // The kde session has no KDE text set, so GNOME's installed schemas are the only thing that
    // could wrongly fill its table.
    const QStringList sessions[] = {{}, {QStringLiteral("xfce")}, {QStringLiteral("kde")}};
    for (const QStringList& desktops : sessions) {
        SCOPED_TRACE(desktops.join(QLatin1Char(':')).toStdString());
        auto reader = gnome();  // GNOME's schemas installed, another desktop running
        reader->desktops = desktops;
        const DesktopShortcuts table = DesktopShortcuts::read(*reader);
        EXPECT_TRUE(table.shortcuts().empty());
    }
    // A missing schema or a failed gsettings reads as nothing bound.
    FixtureReader empty;
    empty.desktops = {QStringLiteral("x-cinnamon")};
    EXPECT_TRUE(DesktopShortcuts::read(empty).shortcuts().empty());
    // Shows that the table is empty because the lookups found nothing, not because this desktop
    // was skipped.
    EXPECT_GT(empty.reads, 0);
}

TEST(DesktopShortcuts, TheSharedTableIsReadOnceAndAgainWhenAsked) {
    auto reader = gnome();
    DesktopShortcuts::setReader(reader);
    const KeyCombo metaSpace = *KeyCombo::parse(QStringLiteral("ctrl+space"));
    EXPECT_EQ(metaSpace.systemConflict().value_or(QString()), QStringLiteral("Switching input sources uses Super+Space"));
    const int firstReads = reader->reads;
    EXPECT_GT(firstReads, 0);
    // A free combination must be answered from the kept table too; finding nothing is no reason to
    // read again.
    EXPECT_FALSE(KeyCombo::parse(QStringLiteral("opt+space"))->systemConflict());
    EXPECT_EQ(reader->reads, firstReads);

    // The user unbinds the input-source switch: the kept table still has it
    // until the picker's next recording reads again.
    reader->schemas.remove(QStringLiteral("org.gnome.desktop.wm.keybindings"));
    EXPECT_TRUE(metaSpace.systemConflict());
    HotkeyCenter center([](const KeyCombo&, std::function<void()>) { return std::unique_ptr<HotkeyRegistration>(); });
    center.suspend();  // starts the read off this thread
    // Asserted right after suspend() with no wait in the test, so systemConflict() has to answer
    // from the new read and not from the old table while that read is still running.
    EXPECT_FALSE(metaSpace.systemConflict());
    EXPECT_GT(reader->reads, firstReads);
    // Super+S comes from the shell schema, which was not removed, so the fresh table still has it.
    // The registrar above returns null, yet the error expected here is the conflict sentence.
    EXPECT_EQ(center.registerPicked(*KeyCombo::parse(QStringLiteral("ctrl+s"))).pickerError.value_or(QString()),
              QStringLiteral("The desktop's search uses Super+S"));

    // The shared reader outlives this test. A fresh one names no desktop, which gives an empty
    // table, so later tests in the process don't see GNOME's bindings.
    DesktopShortcuts::setReader(std::make_shared<FixtureReader>());
}

} // namespace
