// The Menu Bar pane over empty stores: a fresh user reads Custom; presets
// apply and are recognised again; a switch moved away and back; rows that
// depend on another switch; each switch writing its key; the hidden-icon
// notice and its way back.
#include "PaneRig.h"

#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "settings/MenuBarPane.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsToggleRow.h"

#include <QAbstractButton>

namespace {

using Rig = PaneRig<MenuBarPane>;
namespace M = MenuBarPreferences;

// The id must name a toggle row: the cast gives null for an anchor of another kind, and the tests
// use the result without a check.
SettingsToggleRow* toggleRow(Rig& rig, const char* id)
{
    return qobject_cast<SettingsToggleRow*>(rig.pane->anchor(QString::fromLatin1(id)));
}

// Read afresh on each call, because the list itself changes: Custom is a fourth entry while no
// preset matches and is gone once one does.
QStringList presetChoices(Rig& rig)
{
    QStringList titles;
    for (int index = 0; index < rig.pane->presetPicker()->count(); ++index)
        titles << rig.pane->presetPicker()->itemText(index);
    return titles;
}

QString presetSubtitle(Rig& rig) { return rig.pane->presetRow()->label()->subtitleText(); }

// Shown whenever the stored values match no preset, both for a fresh user and after a switch has
// left a preset.
const QString customSubtitle = QStringLiteral("Start from a preset, then adjust the items below.");

TEST(MenuBarPaneTest, AFreshUserReadsCustom)
{
    Rig rig;
    // The rig has just emptied both stores, so this reads pure defaults. They already share the
    // count of 3 and the drop zone off with Daily Triage, so some other switch must be what keeps
    // a fresh user from matching it.
    EXPECT_EQ(M::currentPreset(), std::nullopt);
    EXPECT_EQ(presetChoices(rig), (QStringList{"Minimal", "Daily Triage", "Power Operator", "Custom"}));
    EXPECT_EQ(rig.pane->presetPicker()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(presetSubtitle(rig), customSubtitle);
    EXPECT_FALSE(toggleRow(rig, "menuDropZone")->isOn());
    EXPECT_FALSE(toggleRow(rig, "menuStorage")->isOn());
    EXPECT_TRUE(toggleRow(rig, "menuDownloads")->isOn());
    EXPECT_EQ(shownChoice(rig.pane->countPicker()), QStringLiteral("3"));
}

TEST(MenuBarPaneTest, PresetsApplyOnceAndAreRecognisedAgain)
{
    struct Case {
        int index;
        MenuBarPreset preset;
        const char* subtitle;
        // Minimal ends at the 2 that was stored, while triage and power end at 3 and 4. Starting
        // from 2 rather than the default 3 makes the triage change visible.
        int countAfter;  // the stored count was 2 before
        bool dropZone;
    };
    const Case cases[] = {
        {0, MenuBarPreset::minimal, "Essential status, text snip, and privacy switch", 2, true},
        {1, MenuBarPreset::triage, "Recommended: Drop zone, downloads, screenshots, and staging", 3, false},
        {2, MenuBarPreset::power, "Full suite: Downloads, screenshots, images, and clipboard history", 4, false},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.subtitle);
        // A new rig per case empties the stores again, so no case starts from the preset that the
        // one before it applied.
        Rig rig;
        M::setRecentDownloadsCount(2);
        // The count was set through the preferences and not through a control, so the pane is told
        // to read it again. Both steps come before observe, which then reports the work of the
        // preset alone.
        rig.pane->reload();
        const auto outcome = rig.observe([&] { choose(rig.pane->presetPicker(), item.index); });
        // A preset covers a count and several switches, yet it must announce itself once: one post
        // and one revision move, not one for each value.
        EXPECT_EQ(outcome.posts, QStringList{"menuBarPreferencesChanged"});
        EXPECT_EQ(outcome.revisionMoves, 1);
        EXPECT_TRUE(outcome.recordKeys.isEmpty());
        EXPECT_EQ(M::currentPreset(), item.preset);
        EXPECT_EQ(M::recentDownloadsCount(), item.countAfter);
        EXPECT_EQ(toggleRow(rig, "menuDropZone")->isOn(), item.dropZone);
        // With a preset recognised, Custom is no longer offered, so the picker's index is the
        // preset's own position, 0 to 2.
        EXPECT_EQ(presetChoices(rig), (QStringList{"Minimal", "Daily Triage", "Power Operator"}));
        EXPECT_EQ(rig.pane->presetPicker()->currentIndex(), item.index);
        EXPECT_EQ(presetSubtitle(rig), QString::fromUtf8(item.subtitle));
    }
}

TEST(MenuBarPaneTest, ASwitchMovedAwayAndBackTurnsThePresetToCustomAndBack)
{
    Rig rig;
    choose(rig.pane->presetPicker(), 1);
    ASSERT_EQ(M::currentPreset(), MenuBarPreset::triage);
    // The first flip leaves one value different from the preset and the second restores it
    // exactly. Each round therefore ends on Daily Triage, which the next round needs as its start.
    for (const char* id : {"menuScreenshots", "menuDropZone", "menuStorage"}) {
        SCOPED_TRACE(id);
        toggleRow(rig, id)->flip();
        EXPECT_EQ(rig.pane->presetPicker()->currentText(), QStringLiteral("Custom"));
        EXPECT_EQ(presetSubtitle(rig), customSubtitle);
        toggleRow(rig, id)->flip();
        EXPECT_EQ(rig.pane->presetPicker()->currentText(), QStringLiteral("Daily Triage"));
    }
    // Daily Triage also needs three downloads.
    choose(rig.pane->countPicker(), 2);
    // Entry 2 of the count picker is 4, as the entries start at 2. The switches all still match,
    // so the count alone is enough to leave the preset.
    EXPECT_EQ(rig.pane->presetPicker()->currentText(), QStringLiteral("Custom"));
    // Choosing Custom while it is offered changes nothing stored.
    const auto outcome = rig.observe([&] { choose(rig.pane->presetPicker(), 3); });
    // Index 3 exists only because the count has just left the preset; a recognised preset would
    // end the list at 2. Custom is already current here, but choose emits the activation itself,
    // so the pane still has to handle the choice and write nothing.
    EXPECT_TRUE(outcome.standardKeys.isEmpty());
    EXPECT_TRUE(outcome.posts.isEmpty());
    EXPECT_EQ(rig.pane->presetPicker()->currentText(), QStringLiteral("Custom"));
}

TEST(MenuBarPaneTest, EachSwitchWritesItsKeyPostsAndMovesTheRevision)
{
    // Pairs each row's id with the key it must write. The names often differ, as with menuShelf
    // and the staging shelf key, so a row wired to the wrong key shows up here. The keys are held
    // by reference.
    const std::pair<const char*, const QString&> switches[] = {
        {"menuDropZone", M::showQuickIntakeKey},      {"menuDownloads", M::showRecentDownloadsKey},
        {"menuScreenshots", M::showScreenshotsKey},   {"menuImages", M::showRecentImagesKey},
        {"menuClipboard", M::showClipboardHistoryKey}, {"menuClipboardPill", M::showClipboardPillKey},
        {"menuShelf", M::showStagingShelfKey},        {"menuDrives", M::showDriveRadarKey},
        {"menuPrivacy", M::showPrivacyShieldKey},     {"menuIndexing", M::showEngineStatusKey},
        {"menuStorage", M::showStorageMetricsKey},
    };
    Rig rig;
    // All switches share one rig, so each is flipped back at the end of its round. Otherwise
    // menuClipboard would stay off and the pill row that depends on it would be hidden in the next
    // round.
    for (const auto& [id, key] : switches) {
        SCOPED_TRACE(id);
        const bool before = toggleRow(rig, id)->isOn();
        const auto outcome = rig.observe([&] { toggleRow(rig, id)->flip(); });
        // The stores start empty, so the first flip adds the key, and an added key counts as
        // changed. A list of exactly one key also shows that no other switch was written.
        EXPECT_EQ(outcome.standardKeys, QStringList{key});
        EXPECT_TRUE(outcome.recordKeys.isEmpty());
        EXPECT_EQ(outcome.posts, QStringList{"menuBarPreferencesChanged"});
        EXPECT_EQ(outcome.revisionMoves, 1);
        EXPECT_EQ(toggleRow(rig, id)->isOn(), !before);
        toggleRow(rig, id)->flip();
    }
    const auto count = rig.observe([&] { choose(rig.pane->countPicker(), 0); });
    // Entry 0 is a count of 2. It differs from the default of 3, and the key was not stored
    // before, so it is reported as added.
    EXPECT_EQ(count.standardKeys, QStringList{M::recentDownloadsCountKey});
    EXPECT_EQ(count.revisionMoves, 1);
    EXPECT_EQ(M::recentDownloadsCount(), 2);
}

TEST(MenuBarPaneTest, DependentRowsShowOnlyWhileTheirSwitchIsOnAndKeepTheirValues)
{
    Rig rig;
    // Both dependent values are moved off their defaults first, the count from 3 to 4 and the pill
    // from on to off. A reset while the rows are hidden could not then pass for a kept value.
    choose(rig.pane->countPicker(), 2);
    toggleRow(rig, "menuClipboardPill")->flip();
    ASSERT_FALSE(M::showClipboardPill());
    const std::pair<const char*, const char*> pairs[] = {{"menuDownloads", "menuDownloadCount"},
                                                         {"menuClipboard", "menuClipboardPill"}};
    for (const auto& [owner, dependent] : pairs) {
        SCOPED_TRACE(dependent);
        EXPECT_TRUE(rig.pane->showsRow(QString::fromLatin1(dependent)));
        // Turning the owner off hides the dependent row, and turning it on again must bring the
        // row back without a reload from the test.
        toggleRow(rig, owner)->flip();
        EXPECT_FALSE(rig.pane->showsRow(QString::fromLatin1(dependent)));
        toggleRow(rig, owner)->flip();
        EXPECT_TRUE(rig.pane->showsRow(QString::fromLatin1(dependent)));
    }
    // The stored count and the picker are checked apart: the value must survive in the store and
    // also be what the row shows on its return.
    EXPECT_EQ(M::recentDownloadsCount(), 4);
    EXPECT_EQ(shownChoice(rig.pane->countPicker()), QStringLiteral("4"));
    EXPECT_FALSE(toggleRow(rig, "menuClipboardPill")->isOn());
}

TEST(MenuBarPaneTest, WithTheIconHiddenOnlyTheNoticeShowsUntilTheIconComesBack)
{
    Rig rig;
    GeneralPreferences::setShowMenuBarIcon(false);
    rig.pane->reload();
    // The rig has already shown the pane, which matters because a widget inside a hidden parent
    // never counts as visible.
    EXPECT_TRUE(rig.pane->hiddenNotice()->isVisible());
    // The preset row and the drives row stand for the pane's ordinary content.
    EXPECT_FALSE(rig.pane->showsRow(QStringLiteral("menuPreset")));
    EXPECT_FALSE(rig.pane->showsRow(QStringLiteral("menuDrives")));
    // No reload follows the click. The revision move triggers the one wired in the rig, so the
    // checks below also cover that path.
    const auto outcome = rig.observe([&] { rig.pane->showIconButton()->click(); });
    EXPECT_EQ(outcome.standardKeys, QStringList{GeneralPreferences::showMenuBarIconKey});
    // The recorder adds "=on" because this notification carries a boolean, so the check covers the
    // value sent as well as the name.
    EXPECT_EQ(outcome.posts, QStringList{"menuBarVisibilityChanged=on"});
    EXPECT_EQ(outcome.revisionMoves, 1);
    EXPECT_FALSE(rig.pane->hiddenNotice()->isVisible());
    EXPECT_TRUE(rig.pane->showsRow(QStringLiteral("menuPreset")));
    EXPECT_TRUE(rig.pane->showsRow(QStringLiteral("menuDrives")));
}

} // namespace
