// The hot-key picker's calls on its host, in order, and what it shows, over
// a small stand-in parser (Ctrl, Alt or Meta needed unless an F-key).
#include "hotkeys/SearchShortcutPicker.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Builds the three fields from one text: "opt+space" keeps that spec, gets the caps Opt and Space,
// and displays as "Opt+Space". No part between plus signs may be empty, since the first character
// of each is written to.
ShortcutCombo combo(const QString& spec) {
    QStringList caps = spec.split(u'+');
    for (QString& cap : caps) cap[0] = cap[0].toUpper();
    return {spec, caps, caps.join(u'+')};
}

ShortcutParser parser() {
    ShortcutParser result;
    result.fromSpec = [](const QString& spec) -> std::optional<ShortcutCombo> {
        // The canonical order differs from the presets' texts on purpose.
        if (spec == QStringLiteral("cmd+shift+space")) return combo(QStringLiteral("shift+cmd+space"));
        if (spec == QStringLiteral("garbage")) return std::nullopt;
        return combo(spec);
    };
    result.fromKey = [](int key, Qt::KeyboardModifiers modifiers) -> std::optional<ShortcutCombo> {
        const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
        // Shift and the keypad flag do not count as modifiers here, so Shift+A is refused while F3
        // passes with none.
        if (!functionKey && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return std::nullopt;
        QString spec;
        if (modifiers & Qt::ControlModifier) spec += QStringLiteral("ctrl+");
        if (modifiers & Qt::AltModifier) spec += QStringLiteral("opt+");
        if (modifiers & Qt::ShiftModifier) spec += QStringLiteral("shift+");
        // Modifiers are added in the fixed order ctrl, opt, shift, whatever order they were
        // pressed in. F-keys are numbered by their distance from F1, so F3 gives 2 + 1 = "f3";
        // other keys use Qt's own name in lower case, such as "esc".
        spec += functionKey ? QStringLiteral("f%1").arg(key - Qt::Key_F1 + 1) : QKeySequence(key).toString().toLower();
        return combo(spec);
    };
    return result;
}

// Records what the picker asks for as a list of texts, so a test can compare calls and their order
// at once. Both callbacks capture this, so a Host has to outlive its picker and is declared before
// it in each test.
struct Host {
    QStringList calls;
    // Empty means the combination is accepted, a text means it is refused with that reason. It is
    // read at the time of the call, so a test can change the answer between two keys.
    std::optional<QString> refusal;
    SearchShortcutPicker::Apply apply() {
        return [this](const ShortcutCombo& chosen) {
            calls << QStringLiteral("apply ") + chosen.spec;
            return refusal;
        };
    }
    SearchShortcutPicker::Listening listening() {
        return [this](bool on) { calls << (on ? QStringLiteral("listening on") : QStringLiteral("listening off")); };
    }
};

} // namespace

TEST(PanelShortcutPicker, PresetsAndCurrentCombination) {
    Host host;
    SearchShortcutPicker picker(combo(QStringLiteral("shift+cmd+space")), parser(), host.apply(), host.listening(), false);
    // An assertion that stops the test, because entry 5 is read below.
    ASSERT_EQ(picker.presets().size(), 6u);
    EXPECT_EQ(picker.presets()[0].subtitle, QStringLiteral("Tallow Bar Default"));
    EXPECT_EQ(picker.presets()[5].subtitle, QStringLiteral("File Manager Pro Style"));
    EXPECT_EQ(picker.activePreset(), 0) << "compared through the parsed combination, not the text";
    EXPECT_EQ(picker.recordButtonText(), QStringLiteral("Record Custom…"));

    // This combination matches no preset, which is what makes it custom. With no combination at
    // all, further down, the picker is neither on a preset nor custom.
    picker.setCurrentCombo(combo(QStringLiteral("ctrl+opt+k")));
    EXPECT_TRUE(picker.isUsingCustom());
    EXPECT_EQ(picker.recordButtonText(), QStringLiteral("Custom"));
    picker.setCurrentCombo(std::nullopt);
    EXPECT_FALSE(picker.isUsingCustom());
    EXPECT_EQ(picker.activePreset(), std::nullopt);
}

TEST(PanelShortcutPicker, RecordingValidatesKeysAndCallsTheHostInOrder) {
    Host host;
    SearchShortcutPicker picker(std::nullopt, parser(), host.apply(), host.listening(), true);
    picker.toggleRecording();
    EXPECT_TRUE(picker.isRecording());

    // No valid combination: a message, nothing to the host, still recording.
    for (auto [key, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_A, Qt::ShiftModifier}, {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_B, Qt::KeypadModifier}}) {
        // Each of the three keys lacks Ctrl, Alt and Meta and is no F-key, so the parser gives
        // nothing and the picker must not reach the host.
        picker.handleCustomKey(key, modifiers);
        EXPECT_EQ(picker.problem(), QStringLiteral("Use Ctrl, Alt or Super with a key (or F-keys)"));
        EXPECT_TRUE(picker.isRecording());
    }
    // The single entry comes from toggleRecording, so the three rejected keys have left no trace
    // at the host.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("listening on")});

    // Refused: the host's text shows as given and recording goes on.
    host.refusal = QStringLiteral("Another app is using Ctrl+Space");
    picker.handleCustomKey(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(picker.problem(), QStringLiteral("Another app is using Ctrl+Space"));
    EXPECT_TRUE(picker.isRecording());

    // Adopted: apply before listening ends, then the badge lights.
    host.refusal.reset();
    // The refused attempt was logged too; clearing leaves only the calls of the accepted key for
    // the comparison.
    host.calls.clear();
    picker.handleCustomKey(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("apply f3"), QStringLiteral("listening off")}));
    EXPECT_FALSE(picker.isRecording());
    EXPECT_EQ(picker.problem(), std::nullopt);
    EXPECT_TRUE(picker.isHighlightActive());

    // Escape alone cancels and clears the message; with a modifier it is a combination.
    picker.toggleRecording();
    // A rejected key leaves a message behind, so the Escape that follows starts with a problem on
    // show.
    picker.handleCustomKey(Qt::Key_A, Qt::NoModifier);
    host.calls.clear();
    picker.handleCustomKey(Qt::Key_Escape, Qt::ControlModifier);
    // value(0) gives an empty text when there was no call, so a failure shows as a mismatch and
    // not as an access out of range.
    EXPECT_EQ(host.calls.value(0), QStringLiteral("apply ctrl+esc"));
    // This starts a new recording only because Ctrl+Esc was adopted and ended the last one; had it
    // still been running, the toggle would have stopped it.
    picker.toggleRecording();
    picker.handleCustomKey(Qt::Key_A, Qt::NoModifier);
    // There has to be a message for Escape to clear, or the check after it would pass for nothing.
    ASSERT_TRUE(picker.problem());
    host.calls.clear();
    picker.handleCustomKey(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(picker.isRecording());
    EXPECT_EQ(picker.problem(), std::nullopt);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("listening off")});
    // The Escape already ended the recording. A repeated "listening off" would tell the host twice
    // that it can have the hot key back.
    picker.stopRecording();
    EXPECT_EQ(host.calls.size(), 1) << "a second stop changes nothing";
}

TEST(PanelShortcutPicker, PresetClickEndsRecordingFirstAndHighlightExpires) {
    Host host;
    SearchShortcutPicker picker(std::nullopt, parser(), host.apply(), host.listening(), false);
    picker.toggleRecording();
    host.calls.clear();
    host.refusal = QStringLiteral("The file manager's search window uses Ctrl+Alt+Space");
    picker.clickPreset(5);
    // The order is the reverse of the recorded key's: here listening ends before apply, while a
    // key pressed during recording is applied first.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("listening off"), QStringLiteral("apply cmd+opt+space")}));
    EXPECT_EQ(picker.problem(), host.refusal);
    // A refused preset shows the host's text but must not light the badge, which stands for
    // success.
    EXPECT_FALSE(picker.isHighlightActive());

    host.refusal.reset();
    QStringList announced;
    QObject::connect(&picker, &SearchShortcutPicker::announced, [&announced](const QString& text) { announced << text; });
    picker.clickPreset(1);
    EXPECT_EQ(picker.problem(), std::nullopt);
    EXPECT_TRUE(picker.isHighlightActive());
    // The announcement uses the display text of the parsed combination, "Opt+Space", not its spec
    // "opt+space".
    EXPECT_EQ(announced, QStringList{QStringLiteral("Tallow Bar shortcut set to Opt+Space")});
    QElapsedTimer clock;
    // The highlight ends on a timer, so events have to be processed while waiting, for 3 seconds
    // at the most.
    clock.start();
    while (picker.isHighlightActive() && clock.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(picker.isHighlightActive());
    // The clock starts a little after the click that lit the badge, so the measured time can fall
    // short of the full period; the 50 milliseconds allow for that.
    EXPECT_GE(clock.elapsed(), SearchShortcutPicker::highlightMilliseconds - 50);
}

TEST(PanelShortcutPicker, ClosingWhileRecordingGivesTheHotKeyBack) {
    Host host;
    {
        // The inner block destroys the picker in the middle of a recording, while the host it
        // calls is still alive. Without the closing call the host would go on believing that the
        // picker is listening.
        SearchShortcutPicker picker(std::nullopt, parser(), host.apply(), host.listening(), false);
        picker.toggleRecording();
    }
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("listening on"), QStringLiteral("listening off")}));
}
