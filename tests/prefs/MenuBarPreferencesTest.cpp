/*
 * Checks the menu bar settings and the presets that write several of them at once. Applying a
 * preset stores its values, and currentPreset works backwards from what is stored, so changing a
 * single setting afterwards can leave no preset recognised. The tests use the shared fixture for
 * stores and posts.
 */
#include "prefs/MenuBarPreferences.h"

#include "PreferenceFixture.h"

namespace {

namespace MB = MenuBarPreferences;
using MenuBarPreferencesTest = PreferenceTest;

TEST_F(MenuBarPreferencesTest, emptyDefaultsMatchNoPreset) {
    EXPECT_FALSE(MB::showQuickIntake());
    EXPECT_TRUE(MB::showRecentDownloads());
    EXPECT_EQ(MB::recentDownloadsCount(), 3);
    EXPECT_TRUE(MB::showScreenshots());
    EXPECT_TRUE(MB::showRecentImages());
    EXPECT_TRUE(MB::showClipboardHistory());
    EXPECT_TRUE(MB::showClipboardPill());
    EXPECT_TRUE(MB::showStagingShelf());
    EXPECT_TRUE(MB::showDriveRadar());
    EXPECT_TRUE(MB::showPrivacyShield());
    EXPECT_TRUE(MB::showEngineStatus());
    EXPECT_FALSE(MB::showStorageMetrics());
    EXPECT_EQ(MB::activeCategory(), MenuBarCompanionCategory::downloads);
    // The defaults as a set belong to no preset, and the answer is then empty rather than the
    // nearest one.
    EXPECT_EQ(MB::currentPreset(), std::nullopt);
}

TEST_F(MenuBarPreferencesTest, eachPresetIsRecognisedAfterItIsApplied) {
    for (MenuBarPreset preset : MB::allPresets()) {
        posts.clear();
        // Stored values are not reset between rounds, so each preset has to overwrite whatever
        // would keep the previous one recognised.
        MB::applyPreset(preset);
        EXPECT_EQ(MB::currentPreset(), preset) << toText(preset).toStdString();
        // A preset changes a group of settings but makes one post, without an object since no
        // single value describes the change.
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, CoreNotifications::menuBarPreferencesChanged);
        EXPECT_FALSE(posts[0].object.isValid());
    }
}

TEST_F(MenuBarPreferencesTest, countRulesAndPresets) {
    MB::applyPreset(MenuBarPreset::triage);
    // The count is part of triage, so going from 3 to 2 breaks the match. Power writes 4 but stays
    // recognised at 2.
    MB::setRecentDownloadsCount(2);
    EXPECT_EQ(MB::currentPreset(), std::nullopt);
    MB::applyPreset(MenuBarPreset::power);
    EXPECT_EQ(defaults.integerValue(MB::recentDownloadsCountKey), 4);
    MB::setRecentDownloadsCount(2);
    EXPECT_EQ(MB::currentPreset(), MenuBarPreset::power);

    MB::applyPreset(MenuBarPreset::triage);
    // Writing 7 directly bypasses the setter's limits. The getter answers with the default 3, not
    // the upper limit 4, and triage matches again because the comparison uses that reading.
    defaults.setInteger(MB::recentDownloadsCountKey, 7);
    EXPECT_EQ(MB::recentDownloadsCount(), 3);
    EXPECT_EQ(MB::currentPreset(), MenuBarPreset::triage);
    // The setter, unlike the getter, moves a value to the nearest limit of 2 to 4: 1 is stored as
    // 2, and 9 as 4.
    MB::setRecentDownloadsCount(1);
    EXPECT_EQ(defaults.integerValue(MB::recentDownloadsCountKey), 2);
    MB::setRecentDownloadsCount(9);
    EXPECT_EQ(defaults.integerValue(MB::recentDownloadsCountKey), 4);
    MB::applyPreset(MenuBarPreset::minimal);
    // Minimal leaves the count alone, so the 4 from the line before remains.
    EXPECT_EQ(defaults.integerValue(MB::recentDownloadsCountKey), 4);
}

TEST_F(MenuBarPreferencesTest, categoryAndSettersPost) {
    defaults.setText(MB::activeCategoryKey, "Images");
    EXPECT_EQ(MB::activeCategory(), MenuBarCompanionCategory::downloads);
    posts.clear();
    MB::setActiveCategory(MenuBarCompanionCategory::images);
    MB::setShowDriveRadar(true);
    EXPECT_EQ(MB::activeCategory(), MenuBarCompanionCategory::images);
    EXPECT_EQ(posts.size(), 2u);
    EXPECT_EQ(title(MenuBarPreset::triage), "Daily Triage");
    EXPECT_EQ(icon(MenuBarCompanionCategory::clipboard), "doc.on.clipboard");
    // "Power" with a capital is not a raw value, so parsing gives nothing.
    EXPECT_EQ(fromText<MenuBarPreset>(u"Power"), std::nullopt);
}

} // namespace
