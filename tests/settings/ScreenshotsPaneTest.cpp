// The Screenshots pane: each control writes exactly its keys, watching
// starts and stops the watcher (a folder that cannot be watched leaves it off
// with an error toast), rows dim while watching is off, and the optional
// rows follow the card and cleanup switches.
#include "PaneTestRig.h"
#include "support/TestSupport.h"
#include "components/ToastManager.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "settings/ScreenshotsPane.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsToggleRow.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace G = GeneralPreferences;

namespace {

// The keys that `TearDown` removes from the standard defaults. A key newly written by
// `storeBaseline` or by a tested control belongs here too, or its value stays behind for the next
// test.
const QStringList screenshotKeys{G::screenshotMonitoringEnabledKey,   G::showScreenshotFloatingHUDKey,
                                 G::screenshotHUDTriggerKey,          G::screenshotHUDPositionKey,
                                 G::screenshotAutoTrashEnabledKey,    G::screenshotRetentionHorizonKey,
                                 G::screenshotProtectReceiptsKey,     G::screenshotProtectRenamedOrTaggedKey,
                                 QStringLiteral("autoStageScreenshots")};

// The first name goes with the watcher and the card, the second with the cleanup settings, as the
// cases below expect. Both are observed in each case, so a control that posts the wrong one is
// caught.
const QStringList notificationNames{CoreNotifications::screenshotPreferencesChanged,
                                    CoreNotifications::screenshotRetentionPreferencesChanged};

// Every screenshot setting stored at a known value, so a write shows as a change.
void storeBaseline(bool watching = true, bool autoTrash = true)
{
    UserDefaults& store = UserDefaults::standard();
    store.setBool(G::screenshotMonitoringEnabledKey, watching);
    store.setBool(G::showScreenshotFloatingHUDKey, true);
    // Must not be the disabled trigger: turning the card off is expected to change this key as
    // well, and a value already disabled would show no change.
    store.setText(G::screenshotHUDTriggerKey, QStringLiteral("tallowMereOnly"));
    store.setText(G::screenshotHUDPositionKey, QStringLiteral("bottomRightStacked"));
    store.setBool(G::screenshotAutoTrashEnabledKey, autoTrash);
    store.setText(G::screenshotRetentionHorizonKey, QStringLiteral("oneWeek"));
    store.setBool(G::screenshotProtectReceiptsKey, true);
    store.setBool(G::screenshotProtectRenamedOrTaggedKey, true);
    // Off, so that the flip in the staging case is a change to on.
    store.setBool(QStringLiteral("autoStageScreenshots"), false);
}

// Holds the rig and the helpers that the cases call. GoogleTest makes a new fixture for each test,
// but the loops inside one test share its rig, so they must reset the backend and the stores
// themselves.
class ScreenshotsPaneTest : public ::testing::Test {
public:
    void TearDown() override
    {
        // The defaults are shared by the whole process and outlive the fixture.
        for (const QString& key : screenshotKeys) UserDefaults::standard().remove(key);
        // The toast manager is shared as well; an error toast left up would be seen by a later
        // test that expects none.
        ToastManager::shared().dismiss();
    }
    PaneTestRig<ScreenshotsPane> rig;

    // Null when the anchor is not a switch row; callers flip the result at once, so the id has to
    // name one.
    SettingsToggleRow* toggle(const char* id)
    {
        return qobject_cast<SettingsToggleRow*>(rig.pane->anchor(QString::fromLatin1(id)));
    }
    // Plays a user's pick by stored value instead of by position, so reordering a menu does not
    // change what a case means.
    static void choose(QComboBox* menu, const QString& value)
    {
        const int index = menu->findData(value);
        // An assertion ends just this helper, not the calling test: the failure is recorded and
        // the caller goes on with the menu unchanged.
        ASSERT_GE(index, 0) << value.toStdString();
        menu->setCurrentIndex(index);
        // Setting the index from code does not make Qt send `activated`, which stands for a pick
        // by the user, so it is sent by hand. The index is set first so that a slot reading the
        // menu's current data finds the new value.
        Q_EMIT menu->activated(index);
    }
};

} // namespace

TEST_F(ScreenshotsPaneTest, EachControlWritesExactlyItsKeys)
{
    // Keys and posts are sets, so their order does not matter, while `calls` is a list and must
    // match in order and number.
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the table can be written with lambdas that capture
        // nothing.
        std::function<void(ScreenshotsPaneTest&)> act;
        QSet<QString> keys;
        QSet<QString> posted;
        bool revisionMoves;
        QStringList calls;
    };
    using T = ScreenshotsPaneTest;
    const std::vector<Case> cases{
        {"watching off", [](T& t) { t.toggle("screenshotWatcher")->flip(); }, {G::screenshotMonitoringEnabledKey},
         {CoreNotifications::screenshotPreferencesChanged}, true, {QStringLiteral("stopScreenshotWatcher")}},
        {"staging shelf", [](T& t) { t.toggle("screenshotStage")->flip(); }, {QStringLiteral("autoStageScreenshots")},
         {}, false, {}},
        {"card off also disables the trigger", [](T& t) { t.toggle("screenshotCard")->flip(); },
         {G::showScreenshotFloatingHUDKey, G::screenshotHUDTriggerKey}, {CoreNotifications::screenshotPreferencesChanged},
         true, {}},
        {"trigger", [](T& t) { choose(t.rig.pane->triggerMenu(), QStringLiteral("allScreenshots")); },
         {G::screenshotHUDTriggerKey}, {CoreNotifications::screenshotPreferencesChanged}, true, {}},
        {"position", [](T& t) { choose(t.rig.pane->positionMenu(), QStringLiteral("topRight")); },
         {G::screenshotHUDPositionKey}, {CoreNotifications::screenshotPreferencesChanged}, true, {}},
        {"auto-trash", [](T& t) { t.toggle("screenshotTrash")->flip(); }, {G::screenshotAutoTrashEnabledKey},
         {CoreNotifications::screenshotRetentionPreferencesChanged}, true, {}},
        {"horizon", [](T& t) { choose(t.rig.pane->horizonMenu(), QStringLiteral("oneDay")); },
         {G::screenshotRetentionHorizonKey}, {CoreNotifications::screenshotRetentionPreferencesChanged}, true, {}},
        {"receipts", [](T& t) { t.toggle("screenshotReceipts")->flip(); }, {G::screenshotProtectReceiptsKey},
         {CoreNotifications::screenshotRetentionPreferencesChanged}, true, {}},
        {"renamed or tagged", [](T& t) { t.toggle("screenshotEdited")->flip(); },
         {G::screenshotProtectRenamedOrTaggedKey}, {CoreNotifications::screenshotRetentionPreferencesChanged}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stores are reset before `build()`, so the pane starts from known values and the changes
        // of the previous case do not carry over.
        storeBaseline();
        rig.backend.monitoring = true;
        // Cleared before the pane is built, so the comparison at the end also fails if building
        // alone makes a recorded backend call.
        rig.backend.calls.clear();
        rig.build();
        // Read after building, like the snapshots below, so that just the control's own effect is
        // measured.
        const int revision = rig.state.prefsRevision();
        // The staging switch writes the settings record, which may be a
        // suite of its own; the rest write the standard defaults.
        const StoreSnapshot snapshot(UserDefaults::standard());
        const StoreSnapshot record(AppSettings::defaults());
        const PostedNotifications posted(notificationNames);
        c.act(*this);
        // The union accepts a key in either store. If both are the same store, the key turns up in
        // both sets and still counts once.
        EXPECT_EQ(snapshot.changedKeys() | record.changedKeys(), c.keys);
        EXPECT_EQ(posted.names(), c.posted);
        // Asks whether the revision rose, not by how much.
        EXPECT_EQ(rig.state.prefsRevision() > revision, c.revisionMoves);
        EXPECT_EQ(rig.backend.calls, c.calls);
    }
    // The staging case flips this setting from the stored false, and no other case touches that
    // switch. The flip must therefore have reached the rig's model and not just the store.
    EXPECT_TRUE(rig.model.settings().autoStageScreenshots);
}

TEST_F(ScreenshotsPaneTest, TurningWatchingOnStoresWhatTheWatcherReports)
{
    // `stored` is the expected outcome for three things at once: the saved setting, the switch's
    // position and, inverted, the dimming of the other rows.
    struct Case {
        const char* name;
        bool folderExists;
        bool alreadyRunning;
        bool stored;
        bool toast;
    };
    const std::vector<Case> cases{
        {"no screenshot folder", false, false, false, true},
        {"the folder is watched", true, false, true, false},
        {"the watcher already runs", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back to off in each round, since a case that succeeds leaves watching stored as on.
        storeBaseline(false);
        // The first case raises a toast, which would otherwise still be up when the next one
        // expects none.
        ToastManager::shared().dismiss();
        rig.backend.screenshotFolderExists = c.folderExists;
        // With the backend's rule of running || folder exists, the three cases report false ||
        // false = false, false || true = true and true || false = true.
        rig.backend.monitoring = c.alreadyRunning;
        rig.backend.calls.clear();
        rig.build();

        // The watcher's reply is not held here, so it has already run when `flip()` returns and
        // the results can be checked without waiting.
        rig.pane->watcherRow()->flip();
        EXPECT_EQ(rig.backend.calls, QStringList{QStringLiteral("startScreenshotWatcher")});
        EXPECT_EQ(G::screenshotMonitoringEnabled(), c.stored);
        // In the case without a folder the user has just flipped the switch on, so it must have
        // gone back to off by itself.
        EXPECT_EQ(rig.pane->watcherRow()->isOn(), c.stored);
        for (QWidget* row : rig.pane->dimmableRows()) EXPECT_EQ(ScreenshotsPane::isDimmed(row), !c.stored);
        const std::optional<ToastItem>& toast = ToastManager::shared().currentToast();
        // An assertion and not an expectation, because the lines after it read the toast's
        // contents.
        ASSERT_EQ(toast.has_value(), c.toast);
        if (!c.toast) continue;
        EXPECT_EQ(toast->message, QStringLiteral("Could not monitor screenshots — screenshot folder unavailable"));
        EXPECT_EQ(toast->style, ToastStyle::error);
    }
}

TEST_F(ScreenshotsPaneTest, WhileWatchingIsOffEveryOtherRowIsDimmedButShowsItsValue)
{
    storeBaseline(false);
    rig.build();
    EXPECT_FALSE(ScreenshotsPane::isDimmed(rig.pane->watcherRow()));
    // Pins the number of rows before the loop; over an empty list the loop would pass without
    // checking anything.
    ASSERT_EQ(rig.pane->dimmableRows().size(), 8);
    for (QWidget* row : rig.pane->dimmableRows()) EXPECT_TRUE(ScreenshotsPane::isDimmed(row));
    // Dimming must not be mistaken for off: the baseline stores the cleanup as on and one week,
    // and both still show.
    EXPECT_TRUE(toggle("screenshotTrash")->isOn());
    EXPECT_EQ(rig.pane->horizonMenu()->currentData().toString(), QStringLiteral("oneWeek"));
}

TEST_F(ScreenshotsPaneTest, TheCardAndCleanupSwitchesShowTheirOptionalRows)
{
    storeBaseline(true, false);
    // Stored before the pane is built, so the pane opens on a trigger other than the one that
    // switching the card on gives.
    G::setScreenshotHUDTrigger(ScreenshotHUDTrigger::allScreenshots);
    rig.build();
    // `isVisibleTo` asks whether the row would show if the pane did, so the answer does not depend
    // on the pane being on screen.
    auto shown = [this](const char* id) { return rig.pane->anchor(QString::fromLatin1(id))->isVisibleTo(rig.pane.get()); };

    // Cleanup off: one row and no footer; the hidden values are kept.
    EXPECT_FALSE(shown("screenshotKeep"));
    EXPECT_FALSE(shown("screenshotReceipts"));
    toggle("screenshotTrash")->flip();
    EXPECT_TRUE(shown("screenshotKeep"));
    EXPECT_TRUE(shown("screenshotEdited"));
    // The horizon kept its stored value while its row was hidden.
    EXPECT_EQ(rig.pane->horizonMenu()->currentData().toString(), QStringLiteral("oneWeek"));

    // The trigger offers two choices; its subtitle follows the stored trigger.
    EXPECT_EQ(rig.pane->triggerMenu()->count(), 2);
    EXPECT_EQ(rig.pane->triggerRow()->label()->subtitleText(), subtitle(ScreenshotHUDTrigger::allScreenshots));
    // Changing the trigger through the menu must update the subtitle at once, with no rebuild of
    // the pane.
    choose(rig.pane->triggerMenu(), QStringLiteral("tallowMereOnly"));
    EXPECT_EQ(rig.pane->triggerRow()->label()->subtitleText(), subtitle(ScreenshotHUDTrigger::tallowMereOnly));

    // Card off hides the trigger and position; on again comes back as
    // "Tallow Captures", whatever was chosen before.
    choose(rig.pane->triggerMenu(), QStringLiteral("allScreenshots"));
    // The trigger goes from allScreenshots to disabled here. The earlier choice is overwritten,
    // not set aside, which is why switching on again gives tallowMereOnly.
    toggle("screenshotCard")->flip();
    EXPECT_EQ(G::screenshotHUDTrigger(), ScreenshotHUDTrigger::disabled);
    EXPECT_FALSE(shown("screenshotCardTrigger"));
    EXPECT_FALSE(shown("screenshotCardPosition"));
    toggle("screenshotCard")->flip();
    EXPECT_EQ(G::screenshotHUDTrigger(), ScreenshotHUDTrigger::tallowMereOnly);
    EXPECT_TRUE(shown("screenshotCardTrigger"));
    // The menu must follow the value that the switch wrote, though nobody picked it there.
    EXPECT_EQ(rig.pane->triggerMenu()->currentData().toString(), QStringLiteral("tallowMereOnly"));
}

TEST_F(ScreenshotsPaneTest, AStoredTextNoCaseKnowsShowsTheDefault)
{
    storeBaseline();
    // Written as raw text because the typed setters take just known cases. It replaces the
    // baseline's good value, so what shows afterwards cannot come from there.
    UserDefaults::standard().setText(G::screenshotHUDPositionKey, QStringLiteral("middle"));
    UserDefaults::standard().setText(G::screenshotRetentionHorizonKey, QStringLiteral("forever"));
    rig.build();
    // Compared with what the getter makes of the unknown text, so pane and getter must agree on
    // the default. The horizon below is checked against a fixed value instead.
    EXPECT_EQ(rig.pane->positionMenu()->currentData().toString(), toText(G::screenshotHUDPosition()));
    EXPECT_EQ(rig.pane->horizonMenu()->currentData().toString(), QStringLiteral("oneWeek"));
}
