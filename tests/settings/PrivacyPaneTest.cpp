// The Privacy pane: the option switches write their own store key and
// nothing else, pinning writes the settings record and the preference store,
// the shield switch does nothing for an equal value, restore turns the eight
// options on and leaves the shield, the pin and the cloaked folders, and the
// note's link reveals the folders tab's access row.
#include "PaneTestRig.h"
#include "support/TestSupport.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "settings/InlineConfirmButton.h"
#include "settings/PrivacyPane.h"
#include "settings/SettingsToggleRow.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a shield store with its own file and its own notification centre, apart from the
// standard store. The order of the members matters: the folder comes before the defaults that live
// in it, those and the centre before the shield that uses them, and the rig last, so the pane is
// destroyed while the shield still exists.
class PrivacyPaneTest : public ::testing::Test {
protected:
    TempFolder dir;
    UserDefaults shieldDefaults{QStringLiteral("Shield"), dir.file(QStringLiteral("config"))};
    NotificationCenter center;
    PrivacyShieldStore shield{shieldDefaults, center};
    PaneTestRig<PrivacyPane> rig;

    // The rig passes the extra argument on to the pane's constructor, so the pane works on the
    // fixture's shield.
    void SetUp() override { rig.build(&shield); }
    void TearDown() override
    {
        // The pin is written to the standard store, which outlives the fixture and which this rig
        // does not empty. Without the removal, a test that leaves the pin off would change what
        // the next one starts from.
        UserDefaults::standard().remove(GeneralPreferences::pinPrivacyShieldToToolbarKey);
    }
    // Gives null when the id names no toggle row.
    SettingsToggleRow* toggle(const QString& id) { return qobject_cast<SettingsToggleRow*>(rig.pane->anchor(id)); }
};

} // namespace

TEST_F(PrivacyPaneTest, EachOptionWritesOnlyItsOwnKeyWithoutMovingTheRevision)
{
    // The pane's entry ids and the store's keys are separate names, so the table ties each switch
    // to the one key it may write.
    const std::vector<std::pair<QString, QString>> options{
        {QStringLiteral("hideGhostFolders"), shield.hideGhostFoldersKey},
        {QStringLiteral("blurThumbnails"), shield.blurThumbnailsKey},
        {QStringLiteral("strictCloaking"), shield.strictThumbnailCloakingKey},
        {QStringLiteral("hideVisualSearch"), shield.hideVisualSearchPreviewsKey},
        {QStringLiteral("maskTitles"), shield.maskTitlesKey},
        {QStringLiteral("maskPaths"), shield.maskPathsKey},
        {QStringLiteral("redactText"), shield.redactSensitiveTextKey},
        {QStringLiteral("transientClipboard"), shield.transientClipboardKey},
    };
    for (const auto& [entry, key] : options) {
        SCOPED_TRACE(entry.toStdString());
        SettingsToggleRow* row = toggle(entry);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isOn());  // every option is on when never stored
        // Both snapshots are taken anew in each round. The options flipped earlier stay off, and
        // older snapshots would report their keys too.
        const StoreSnapshot shieldStore(shieldDefaults);
        const StoreSnapshot standard(UserDefaults::standard());
        const int revision = rig.state.prefsRevision();
        row->flip();
        EXPECT_FALSE(row->isOn());
        // The sets must be equal, so a second key written by the same flip fails the test as
        // surely as a missing one.
        EXPECT_EQ(shieldStore.changedKeys(), QSet<QString>{key});
        EXPECT_TRUE(standard.changedKeys().isEmpty());
        // Shield options are kept outside the preference revision, unlike the pin, which moves it
        // by one.
        EXPECT_EQ(rig.state.prefsRevision(), revision);
        // Editable with the shield off; the shield stays off.
        EXPECT_FALSE(shield.isActive());
    }
}

TEST_F(PrivacyPaneTest, PinningWritesTheSettingsRecordAndThePreferenceStore)
{
    const StoreSnapshot standard(UserDefaults::standard());
    // Listens on the default centre, not the fixture's own, since the toolbar notification is
    // posted there.
    const PostedNotifications posted({CoreNotifications::toolbarPreferencesChanged});
    const int revision = rig.state.prefsRevision();
    SettingsToggleRow* pin = toggle(QStringLiteral("pinShield"));
    ASSERT_TRUE(pin->isOn());
    pin->flip();
    EXPECT_FALSE(pin->isOn());
    // The one flip has to reach two places, the settings record held by the model and the
    // preference store. Checking both catches a switch that updates one and leaves them
    // disagreeing.
    EXPECT_FALSE(rig.model.settings().pinPrivacyShieldToToolbar);
    EXPECT_FALSE(GeneralPreferences::pinPrivacyShieldToToolbar());
    EXPECT_EQ(UserDefaults::standard().boolValue(GeneralPreferences::pinPrivacyShieldToToolbarKey), false);
    EXPECT_EQ(standard.changedKeys(), QSet<QString>{GeneralPreferences::pinPrivacyShieldToToolbarKey});
    // Although two places are written, listeners hear of the change once and the revision moves by
    // one step.
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(rig.state.prefsRevision(), revision + 1);
}

TEST_F(PrivacyPaneTest, TheShieldSwitchActsOnlyOnAChange)
{
    // The shield posts on the centre it was built with, so that one is named here; the default
    // centre would record nothing.
    const PostedNotifications posted({CoreNotifications::privacyShieldDidChange}, center);
    SettingsToggleRow* row = toggle(QStringLiteral("privacyShield"));
    row->flip();
    EXPECT_TRUE(shield.isActive());
    EXPECT_TRUE(row->isOn());
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(shieldDefaults.boolValue(shield.activeKey), true);

    // A switch turned off elsewhere is drawn again from the store.
    shield.setIsActive(false);
    // Nothing here asks the row to refresh: the pane has to follow the shield's own change signal.
    EXPECT_FALSE(row->isOn());
    EXPECT_EQ(posted.count(), 2);

    // A row still showing "on" after an unannounced change writes the value
    // the store already has: nothing is posted.
    {
        // Blocks the store's Qt signals so that the pane does not hear of the change. The
        // notification centre is a separate channel, which is why the posts are counted again only
        // after both quiet changes.
        const QSignalBlocker quiet(&shield);
        shield.setIsActive(true);
    }
    // Makes the row read "on" by hand while the store holds on. The next quiet change turns only
    // the store off, which leaves the row and the store disagreeing.
    row->refresh();
    {
        const QSignalBlocker quiet(&shield);
        shield.setIsActive(false);
    }
    const int before = posted.count();
    row->flip();  // writes off, which the store already holds
    // The row showed on, so the flip asks for off. The store is already off and must treat the
    // equal value as no change.
    EXPECT_EQ(posted.count(), before);
    EXPECT_FALSE(shield.isActive());
}

TEST_F(PrivacyPaneTest, RestoreTurnsTheEightOptionsOnAndLeavesShieldPinAndFolders)
{
    struct Case {
        const char* name;
        bool optionsBefore;
    };
    // The first case shows that restore turns the options on, the second that it writes nothing
    // when they are on already.
    for (const Case& c : {Case{"options off", false}, Case{"options already on", true}}) {
        SCOPED_TRACE(c.name);
        for (auto set : {&PrivacyShieldStore::setHideGhostFolders, &PrivacyShieldStore::setBlurThumbnails,
                         &PrivacyShieldStore::setStrictThumbnailCloaking, &PrivacyShieldStore::setHideVisualSearchPreviews,
                         &PrivacyShieldStore::setMaskTitles, &PrivacyShieldStore::setMaskPaths,
                         &PrivacyShieldStore::setRedactSensitiveText, &PrivacyShieldStore::setTransientClipboard})
            (shield.*set)(c.optionsBefore);
        // Shield on, one cloaked folder and the pin off all differ from the fixture's starting
        // state, so a restore that reset any of them would be noticed.
        shield.setIsActive(true);
        shield.setCloakedFolderPaths({QStringLiteral("/home/someone/Secret")});
        toggle(QStringLiteral("pinShield"))->flip();  // pin off
        ASSERT_FALSE(GeneralPreferences::pinPrivacyShieldToToolbar());
        // Taken after the setup, so that only what restore itself writes can count as a change.
        const StoreSnapshot shieldStore(shieldDefaults);

        rig.pane->restoreButton()->click();

        // Checked in the store first and then on the rows, since a restore could write the values
        // and leave the switches drawn as before.
        EXPECT_TRUE(shield.hideGhostFolders() && shield.blurThumbnails() && shield.strictThumbnailCloaking() &&
                    shield.hideVisualSearchPreviews() && shield.maskTitles() && shield.maskPaths() &&
                    shield.redactSensitiveText() && shield.transientClipboard());
        for (const char* id : {"hideGhostFolders", "blurThumbnails", "strictCloaking", "hideVisualSearch", "maskTitles",
                               "maskPaths", "redactText", "transientClipboard"})
            EXPECT_TRUE(toggle(QString::fromLatin1(id))->isOn()) << id;
        EXPECT_TRUE(shield.isActive());
        EXPECT_TRUE(toggle(QStringLiteral("privacyShield"))->isOn());
        EXPECT_FALSE(GeneralPreferences::pinPrivacyShieldToToolbar());
        EXPECT_EQ(shield.cloakedFolderPaths(), QSet<QString>{QStringLiteral("/home/someone/Secret")});
        // Only the second case is strict. With the options off beforehand the right side is true
        // and changed keys are expected; with them on, the left side must hold, so restore may not
        // change a single stored value.
        EXPECT_TRUE(shieldStore.changedKeys().isEmpty() || !c.optionsBefore);
        EXPECT_TRUE(rig.pane->restoreButton()->isConfirmed());
        // Both cases share one pane, and the setup flips the pin rather than setting it. Left off
        // here, it would be turned on by the next case and fail the assertion there.
        toggle(QStringLiteral("pinShield"))->flip();  // pin back on for the next case
    }
}

TEST_F(PrivacyPaneTest, TheIndexedFoldersLinkRevealsTheFilesAccessRow)
{
    ASSERT_NE(rig.pane->foldersLink(), nullptr);
    rig.pane->foldersLink()->click();
    // The rig holds no settings page that could move to another tab, so the test reads the request
    // from the shared state, where the link leaves the id of the row to reveal.
    EXPECT_EQ(rig.state.highlightedEntry(), QStringLiteral("filesAccess"));
}
