// The Shortcuts pane: a recording hands the hot key to the picker and back,
// every choice goes to the backend, and the reference list is fixed.
#include "PaneTestRig.h"
#include "support/TestSupport.h"
#include "hotkeys/SearchShortcutPicker.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsKeyCaps.h"
#include "settings/SettingsRowDivider.h"
#include "settings/ShortcutsPane.h"

#include <QAbstractButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the pane over a backend that writes down each call as a string, then compares those calls
// with what the pane, its picker and the settings state report. Each row of this table starts a
// recording, performs one action and lists the calls, the flag, the hot key and the message
// expected afterwards. The rig owns the backend, the state and the pane. Values put into the
// backend before build() are what the pane starts from; later changes reach the picker through
// reload().
struct RecordingCase {
    const char* name;
    // What the user does once recording has started.
    std::function<void(ShortcutsPane&)> then;
    // Compared as a whole list, so an extra call or a different order fails too.
    QStringList calls;  // after "hotkeyRecording true"
    // Stands for three checks: the state's flag, the backend's suspended hot key and the number of
    // announcements.
    bool stillRecording;
    QString hotkeyAfter;
    std::optional<QString> problem;
};

// Serves both as the backend's refusal and as the picker's expected problem, so the backend's
// words must arrive unchanged.
const QString desktopSearch = QStringLiteral("The desktop's search uses Ctrl+Space");

} // namespace

TEST(ShortcutsPaneTest, RecordingSetsAndClearsTheFlagAndHandsEveryChoiceToTheBackend)
{
    // The rows that adopt nothing expect this value to survive.
    const QString before = QStringLiteral("shift+cmd+space");
    // Qt's Control modifier is written "cmd" and Alt is written "opt", with opt first: Ctrl+Alt+K
    // becomes "opt+cmd+k" and Ctrl+Space becomes "cmd+space".
    const std::vector<RecordingCase> cases{
        {"Esc cancels", [](ShortcutsPane& pane) { pane.picker()->handleCustomKey(Qt::Key_Escape, Qt::NoModifier); },
         {QStringLiteral("hotkeyRecording false")}, false, before, std::nullopt},
        {"a refused combination keeps recording",
         [](ShortcutsPane& pane) { pane.picker()->handleCustomKey(Qt::Key_Space, Qt::ControlModifier); },
         {QStringLiteral("setHotkey cmd+space")}, true, before, desktopSearch},
        {"a free combination is adopted",
         [](ShortcutsPane& pane) { pane.picker()->handleCustomKey(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier); },
         {QStringLiteral("setHotkey opt+cmd+k"), QStringLiteral("hotkeyRecording false")}, false,
         QStringLiteral("opt+cmd+k"), std::nullopt},
        {"a key without a modifier is no combination",
         [](ShortcutsPane& pane) { pane.picker()->handleCustomKey(Qt::Key_K, Qt::NoModifier); }, {}, true, before,
         QStringLiteral("Use Ctrl, Alt or Super with a key (or F-keys)")},
        {"leaving the screen ends it", [](ShortcutsPane& pane) { pane.hide(); },
         {QStringLiteral("hotkeyRecording false")}, false, before, std::nullopt},
    };
    for (const RecordingCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList recordingChanges;  // outlives the pane, which ends a recording when it goes
        PaneTestRig<ShortcutsPane> rig;
        rig.backend.hotkey = before;
        rig.backend.refusedHotkeys.insert(QStringLiteral("cmd+space"), desktopSearch);
        rig.build();
        // Connected after build() and before the toggle, so the list begins with the change the
        // toggle makes.
        QObject::connect(&rig.state, &SettingsState::recordingShortcutChanged, [&](bool on) {
            recordingChanges << (on ? QStringLiteral("on") : QStringLiteral("off"));
        });

        rig.pane->picker()->toggleRecording();
        EXPECT_TRUE(rig.state.isRecordingShortcut());
        EXPECT_TRUE(rig.backend.hotkeySuspended);
        c.then(*rig.pane);

        // For the refused Ctrl+Space this is "hotkeyRecording true", "setHotkey cmd+space" and
        // nothing more, because the recording goes on.
        EXPECT_EQ(rig.backend.calls, QStringList{QStringLiteral("hotkeyRecording true")} + c.calls);
        EXPECT_EQ(rig.state.isRecordingShortcut(), c.stillRecording);
        // The suspension has to end with the recording; otherwise the hot key would stay suspended
        // after Esc.
        EXPECT_EQ(rig.backend.hotkeySuspended, c.stillRecording);
        EXPECT_EQ(rig.backend.hotkey, c.hotkeyAfter);
        EXPECT_EQ(rig.pane->picker()->problem(), c.problem);
        // The flag is announced only when it changes.
        const QStringList announced = c.stillRecording ? QStringList{QStringLiteral("on")}
                                                       : QStringList{QStringLiteral("on"), QStringLiteral("off")};
        EXPECT_EQ(recordingChanges, announced);
    }
}

TEST(ShortcutsPaneTest, ClosingThePaneMidRecordingPutsTheKeyBack)
{
    PaneTestRig<ShortcutsPane> rig;
    rig.build();
    rig.pane->picker()->toggleRecording();
    // Without this the checks after the pane is gone would also pass if no recording had ever
    // begun.
    ASSERT_TRUE(rig.backend.hotkeySuspended);
    // Destroys only the pane; the state and backend stay in the rig and can still be asked.
    rig.pane.reset();
    EXPECT_FALSE(rig.state.isRecordingShortcut());
    EXPECT_FALSE(rig.backend.hotkeySuspended);
    EXPECT_EQ(rig.backend.calls,
              (QStringList{QStringLiteral("hotkeyRecording true"), QStringLiteral("hotkeyRecording false")}));
}

TEST(ShortcutsPaneTest, ThePickerShowsTheCombinationInForce)
{
    PaneTestRig<ShortcutsPane> rig;
    rig.backend.hotkey = QStringLiteral("opt+cmd+k");
    rig.build();
    // This combination matches no preset, so the picker counts it as custom.
    EXPECT_TRUE(rig.pane->picker()->isUsingCustom());

    // A preset applied elsewhere reaches the picker at the next reload.
    rig.backend.hotkey = rig.pane->picker()->presets().front().combo->spec;
    rig.pane->reload();
    EXPECT_EQ(rig.pane->picker()->activePreset(), 0);

    // Choosing a preset here goes through the backend and is shown at once.
    rig.backend.calls.clear();
    // No recording is running here, yet the click still reports "hotkeyRecording false" before it
    // sets the key.
    rig.pane->picker()->clickPreset(1);
    const QString chosen = rig.pane->picker()->presets()[1].combo->spec;
    EXPECT_EQ(rig.backend.calls,
              (QStringList{QStringLiteral("hotkeyRecording false"), QStringLiteral("setHotkey ") + chosen}));
    EXPECT_EQ(rig.pane->picker()->activePreset(), 1);
    EXPECT_FALSE(rig.state.isRecordingShortcut());
}

TEST(ShortcutsPaneTest, TheReferenceListHasNineFixedRowsAndShowAllOpensTheSheet)
{
    PaneTestRig<ShortcutsPane> rig;
    rig.build();
    SettingsAnchor* list = rig.pane->anchor(QStringLiteral("shortcutReference"));
    ASSERT_NE(list, nullptr);
    const QList<SettingsKeyCaps*> caps = list->findChildren<SettingsKeyCaps*>();
    // Stops here on a wrong count, which also keeps first() and last() below from reading an empty
    // list.
    ASSERT_EQ(caps.size(), 9);
    // Dividers stand only between rows: nine rows give eight.
    EXPECT_EQ(list->findChildren<SettingsRowDivider*>().size(), 8);
    EXPECT_EQ(caps.first()->keys(), (QStringList{QStringLiteral("Ctrl"), QStringLiteral("O")}));
    EXPECT_EQ(caps.last()->keys(), QStringList{QStringLiteral("Esc")});
    // The hot key itself is not among them, whatever it is.
    for (SettingsKeyCaps* row : caps) EXPECT_NE(row->keys(), (QStringList{"Ctrl", "Shift", "Space"}));
    EXPECT_NE(rig.pane->anchor(QStringLiteral("globalShortcut")), nullptr);

    auto* showAll = rig.pane->findChild<QAbstractButton*>(QStringLiteral("showAllShortcuts"));
    ASSERT_NE(showAll, nullptr);
    showAll->click();
    EXPECT_EQ(rig.cheatSheets, 1);
    // Opening the sheet is counted by the rig and involves no backend call.
    EXPECT_TRUE(rig.backend.calls.isEmpty());
}
