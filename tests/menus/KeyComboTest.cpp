// The summon hot key's combinations: parsing, canonical and Linux texts,
// the key-event form, and the centre's registration states over a fake
// registrar.
#include "hotkeys/DesktopShortcutReader.h"
#include "hotkeys/DesktopShortcuts.h"
#include "hotkeys/HotkeyCenter.h"
#include "hotkeys/KeyCombo.h"
#include "hotkeys/KeyPosition.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool parses;
    quint32 code = 0;
    quint32 mask = 0;
    const char* display = "";
    const char* spec = "";
};

TEST(KeyCombo, ParsesStoredTexts) {
    const ParseCase cases[] = {
        {"cmd+shift+space", true, 49, 768, "Ctrl+Shift+Space", "shift+cmd+space"},
        {"cmd + shift+space", true, 49, 768, "Ctrl+Shift+Space", "shift+cmd+space"},
        {"cmd-shift-space", true, 49, 768, "Ctrl+Shift+Space", "shift+cmd+space"},
        {"Space+Shift+CMD", true, 49, 768, "Ctrl+Shift+Space", "shift+cmd+space"},
        {"⌘+⇧+space", true, 49, 768, "Ctrl+Shift+Space", "shift+cmd+space"},
        {"cmd+shift+esc", true, 53, 768, "Ctrl+Shift+Esc", "shift+cmd+escape"},
        {"ESC ctrl", true, 53, 4096, "Super+Esc", "ctrl+escape"},
        {"f5", true, 96, 0, "F5", "f5"},
        {"opt+a", true, 0, 2048, "Alt+A", "opt+a"},
        {"alt+cmd+minus", true, 27, 2304, "Ctrl+Alt+-", "opt+cmd+minus"},
        {"ctrl+opt+shift+cmd+k", true, 40, 6912, "Super+Ctrl+Alt+Shift+K", "ctrl+opt+shift+cmd+k"},
        {"cmd+cmd+4", true, 21, 256, "Ctrl+4", "cmd+4"},
        {"shift+a", false},
        {"space", false},
        {"shift+space", false},
        {"a", false},
        {"cmd+return", true, 36, 256, "Ctrl+Return", "cmd+return"},
        {"return", false},
        {"cmd+a+b", false},
        {"cmd+foo", false},
        {"cmd+shift", false},
        {"", false},
        {"cmd+-", false},
        {"⌘⇧space", false},
        {"cmd+f13", false},
        {"cmd+up", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto combo = KeyCombo::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(combo.has_value(), c.parses);
        if (!combo) continue;
        EXPECT_EQ(combo->keyCode(), c.code);
        EXPECT_EQ(combo->carbonModifiers(), c.mask);
        EXPECT_EQ(combo->display(), QString::fromUtf8(c.display));
        EXPECT_EQ(combo->spec(), QString::fromUtf8(c.spec));
        // The canonical text reads back as the same combination.
        EXPECT_EQ(KeyCombo::parse(combo->spec()), combo);
    }
}

TEST(KeyCombo, CapsAndMenuEquivalents) {
    const auto combo = KeyCombo::parse(QStringLiteral("cmd+shift+space"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->caps(), (QStringList{"Ctrl", "Shift", "Space"}));
    EXPECT_EQ(combo->menuEquivalent(), QStringLiteral("Ctrl+Shift+Space"));
    EXPECT_EQ(combo->qtModifiers(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(KeyCombo::parse(QStringLiteral("opt+a"))->menuEquivalent(), QStringLiteral("Alt+A"));
    EXPECT_EQ(KeyCombo::parse(QStringLiteral("f5"))->menuEquivalent(), std::nullopt);
    EXPECT_EQ(KeyCombo::parse(QStringLiteral("ctrl+f2"))->caps(), (QStringList{"Super", "F2"}));
}

TEST(KeyCombo, FromKeyEventsOfThePicker) {
    // Shifted symbols still name their keys, so Ctrl+Shift+1 is the 1 key.
    struct EventCase {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        std::optional<QString> spec;
    } cases[] = {
        {Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, 0, QStringLiteral("shift+cmd+space")},
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 0, QStringLiteral("shift+cmd+1")},
        {Qt::Key_K, Qt::MetaModifier | Qt::AltModifier, 0, QStringLiteral("ctrl+opt+k")},
        {Qt::Key_F12, Qt::NoModifier, 0, QStringLiteral("f12")},
        {Qt::Key_A, Qt::ShiftModifier, 0, std::nullopt},
        {Qt::Key_Left, Qt::ControlModifier, 0, std::nullopt},
        // A non-Latin layout: the X keycode of the Q position decides.
        {0x0439, Qt::ControlModifier, 24, QStringLiteral("cmd+q")},
        // The keypad's 1 is not the 1 key.
        {Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 0, std::nullopt},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.qtKey);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.scanCode, 0, 0);
        const auto combo = KeyCombo::fromKeyEvent(event);
        EXPECT_EQ(combo ? std::optional<QString>(combo->spec()) : std::nullopt, c.spec);
    }
}

// A registrar that refuses the combinations named in `taken` and records what lives.
struct FakeRegistrar {
    struct Registration : HotkeyRegistration {
        Registration(FakeRegistrar* owner, QString spec, std::function<void()> action)
            : owner(owner), spec(std::move(spec)), action(std::move(action)) {
            owner->live.append(this->spec);
        }
        ~Registration() override { owner->live.removeOne(spec); }
        FakeRegistrar* owner;
        QString spec;
        std::function<void()> action;
    };
    QStringList taken;
    QStringList live;
    int calls = 0;
    Registration* last = nullptr;

    HotkeyCenter::Registrar registrar() {
        return [this](const KeyCombo& combo, std::function<void()> action) -> std::unique_ptr<HotkeyRegistration> {
            ++calls;
            if (taken.contains(combo.spec())) return nullptr;
            auto registration = std::make_unique<Registration>(this, combo.spec(), std::move(action));
            last = registration.get();
            return registration;
        };
    }
};

TEST(HotkeyCenter, RegistersReplacesAndKeepsTheOldOneWhenRefused) {
    FakeRegistrar fake;
    int presses = 0;
    std::function<void()> lateAction;
    {
        HotkeyCenter center(fake.registrar());
        center.onPress = [&] { ++presses; };
        const KeyCombo first = *KeyCombo::parse(QStringLiteral("cmd+shift+space"));
        const KeyCombo second = *KeyCombo::parse(QStringLiteral("opt+space"));
        const KeyCombo taken = *KeyCombo::parse(QStringLiteral("cmd+space"));
        fake.taken << taken.spec();

        EXPECT_TRUE(center.registerCombo(first));
        EXPECT_TRUE(center.registerCombo(first));
        EXPECT_EQ(fake.calls, 1);  // unchanged: no second registration
        fake.last->action();
        EXPECT_EQ(presses, 1);

        EXPECT_FALSE(center.registerCombo(taken));
        EXPECT_EQ(center.combo(), first);
        EXPECT_EQ(fake.live, QStringList{first.spec()});

        EXPECT_TRUE(center.registerCombo(second));
        EXPECT_EQ(fake.live, QStringList{second.spec()});

        center.suspend();
        EXPECT_TRUE(center.isSuspended());
        EXPECT_TRUE(fake.live.isEmpty());
        EXPECT_EQ(center.combo(), second);
        center.resume();
        EXPECT_FALSE(center.isSuspended());
        EXPECT_EQ(fake.live, QStringList{second.spec()});
        const int calls = fake.calls;
        center.resume();  // without a suspension: nothing
        EXPECT_EQ(fake.calls, calls);
        lateAction = fake.last->action;
    }
    // The centre is gone: a late press does nothing.
    EXPECT_TRUE(fake.live.isEmpty());
    lateAction();
    EXPECT_EQ(presses, 1);
}

TEST(HotkeyCenter, ResumeThatFailsLeavesNoRegistration) {
    FakeRegistrar fake;
    HotkeyCenter center(fake.registrar());
    const KeyCombo combo = *KeyCombo::parse(QStringLiteral("cmd+shift+space"));
    center.suspend();  // nothing registered: stays unsuspended
    EXPECT_FALSE(center.isSuspended());
    ASSERT_TRUE(center.registerCombo(combo));
    center.suspend();
    fake.taken << combo.spec();
    center.resume();
    EXPECT_FALSE(center.isRegistered());
    EXPECT_FALSE(center.isSuspended());
    fake.taken.clear();
    EXPECT_TRUE(center.registerCombo(combo));
    EXPECT_TRUE(center.isRegistered());
}

TEST(GlobalHotkey, SaysWhyNothingCanBeGrabbedWithoutAnXServer) {
    // The test program has no graphical session at all.
    EXPECT_TRUE(GlobalHotkey::availability().has_value());
    EXPECT_EQ(GlobalHotkey::create(*KeyCombo::parse(QStringLiteral("cmd+shift+space")), [] {}), nullptr);
}

} // namespace

namespace {

class NoDesktop : public DesktopShortcutReader {
public:
    QStringList currentDesktops() override { return {}; }
};

TEST(HotkeyCenter, WhatTheControllerReports) {
    // A desktop that binds nothing, whatever desktop runs the tests.
    DesktopShortcuts::setReader(std::make_shared<NoDesktop>());
    FakeRegistrar fake;
    fake.taken << QStringLiteral("opt+space");
    HotkeyCenter center(fake.registrar());
    struct Case {
        const char* stored;
        bool registered;
        const char* log;
    } cases[] = {
        {"cmd+shift+space", true, "hotkey Ctrl+Shift+Space"},
        {"shift+q", false, "hotkey: can't read \"shift+q\" (try cmd+shift+space)"},
        {"alt+space", false, "hotkey Alt+Space is taken by another app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const HotkeyCenter::Outcome outcome = center.registerStored(QString::fromUtf8(c.stored));
        EXPECT_EQ(outcome.registered, c.registered);
        EXPECT_EQ(outcome.logLine, QString::fromUtf8(c.log));
    }
    EXPECT_EQ(center.combo()->spec(), QStringLiteral("shift+cmd+space"));
    EXPECT_EQ(center.registerPicked(*KeyCombo::parse(QStringLiteral("opt+space"))).pickerError,
              QStringLiteral("Another app is using Alt+Space"));
    EXPECT_EQ(center.registerPicked(*KeyCombo::parse(QStringLiteral("opt+k"))).logLine, QStringLiteral("hotkey: Alt+K"));

    // A session where nothing can be grabbed says why, and registers nothing.
    HotkeyCenter wayland(fake.registrar(), [] { return std::optional<QString>(QStringLiteral("pure Wayland")); });
    const HotkeyCenter::Outcome outcome = wayland.registerStored(QStringLiteral("cmd+shift+space"));
    EXPECT_FALSE(outcome.registered);
    EXPECT_EQ(outcome.logLine, QStringLiteral("hotkey Ctrl+Shift+Space unavailable: pure Wayland"));
    EXPECT_FALSE(wayland.isRegistered());
}

} // namespace

#include "hotkeys/HotkeyPickerParser.h"

namespace {

TEST(HotkeyPickerParser, PresetsAndRecordedKeysBecomeCombinations) {
    const ShortcutParser parser = HotkeyPickerParser::make();
    const auto fromText = parser.fromSpec(QStringLiteral("cmd+shift+space"));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->spec, QStringLiteral("shift+cmd+space"));
    EXPECT_EQ(fromText->display, QStringLiteral("Ctrl+Shift+Space"));
    EXPECT_EQ(fromText->caps, (QStringList{"Ctrl", "Shift", "Space"}));
    EXPECT_FALSE(parser.fromSpec(QStringLiteral("shift+a")));

    EXPECT_EQ(parser.fromKey(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier), fromText);
    EXPECT_EQ(parser.fromKey(Qt::Key_F3, Qt::NoModifier)->spec, QStringLiteral("f3"));
    EXPECT_EQ(parser.fromKey(Qt::Key_At, Qt::AltModifier | Qt::ShiftModifier)->spec, QStringLiteral("opt+shift+2"));
    EXPECT_FALSE(parser.fromKey(Qt::Key_A, Qt::ShiftModifier));
    EXPECT_FALSE(parser.fromKey(Qt::Key_Delete, Qt::ControlModifier));
    // Every preset of the picker parses.
    for (const SearchShortcutPreset& preset : SearchShortcutPreset::options6(parser)) {
        SCOPED_TRACE(preset.spec.toStdString());
        EXPECT_TRUE(preset.combo);
    }
}

} // namespace
