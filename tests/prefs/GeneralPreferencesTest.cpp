/*
 * Runs the preference getters and setters against the private stores of the shared fixture, so a
 * fixture test starts with nothing stored and an empty list of posts. A test either writes raw
 * values, often of a wrong type, straight into a store and reads them back through the getters, or
 * calls the setters and checks the stored value and the posts. Direct store writes add nothing to
 * the posts, and the list grows through a test unless it is cleared, so sizes and indexes count
 * setter calls from the start. The last test builds its own stores because it needs the
 * screen-capture domain to be missing.
 */
#include "prefs/GeneralPreferences.h"

#include "PreferenceFixture.h"

namespace {

namespace GP = GeneralPreferences;
namespace Names = CoreNotifications;

using GeneralPreferencesTest = PreferenceTest;

// The other tests lean on these values: when a stored value can't be used, an enumeration or the
// card size comes back as the default listed here.
TEST_F(GeneralPreferencesTest, emptyDefaultsGiveEverySettingsDefault) {
    EXPECT_FALSE(GP::clearQueryOnOpen());
    EXPECT_TRUE(GP::dismissOnBlur());
    EXPECT_EQ(GP::defaultReturnAction(), ReturnKeyAction::open);
    EXPECT_EQ(GP::displayTarget(), DisplayTarget::activeScreen);
    EXPECT_TRUE(GP::showMenuBarIcon());
    EXPECT_TRUE(GP::showDockIcon());
    EXPECT_EQ(GP::previewAutoRevealMode(), PreviewAutoRevealMode::disabled);
    EXPECT_FALSE(GP::muteVideoPreviewsByDefault());
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::system);
    EXPECT_EQ(GP::appIconTheme(), AppIconTheme::defaultTheme);
    EXPECT_TRUE(GP::showItemType());
    EXPECT_TRUE(GP::showItemSize());
    EXPECT_TRUE(GP::showItemDimensions());
    EXPECT_TRUE(GP::screenshotMonitoringEnabled());
    EXPECT_TRUE(GP::showScreenshotFloatingHUD());
    EXPECT_EQ(GP::screenshotHUDTrigger(), ScreenshotHUDTrigger::tallowMereOnly);
    // This default is derived, not fixed. With no position stored it depends on the system
    // thumbnail setting, which counts as shown when absent and so gives the place beside it.
    EXPECT_EQ(GP::screenshotHUDPosition(), ScreenshotHUDPosition::bottomRightBeside);
    EXPECT_EQ(GP::gridImageAspectMode(), GridImageAspectMode::fit);
    EXPECT_EQ(GP::gridCardStyle(), GridCardStyle::finder);
    EXPECT_EQ(GP::gridCardSize(), 240);
    EXPECT_TRUE(GP::pinPrivacyShieldToToolbar());
    EXPECT_EQ(GP::duplicateScanCadence(), DuplicateScanCadence::threeDays);
    EXPECT_FALSE(GP::screenshotAutoTrashEnabled());
    EXPECT_EQ(GP::screenshotRetentionHorizon(), ScreenshotRetentionHorizon::oneWeek);
    EXPECT_TRUE(GP::screenshotProtectReceipts());
    EXPECT_TRUE(GP::screenshotProtectRenamedOrTagged());
    // Reading must stay free of posts; a getter that posted could set off its own listeners again.
    EXPECT_TRUE(posts.empty());
}

TEST_F(GeneralPreferencesTest, storedValuesOfOtherTypesAreCoerced) {
    // Booleans whose default is true: any stored object is read loosely.
    defaults.setText(GP::dismissOnBlurKey, "abc");
    // The default of true applies only while the key is absent. Once any object is stored its
    // loose reading counts, and "abc" reads as false.
    EXPECT_FALSE(GP::dismissOnBlur());
    defaults.setInteger(GP::showDockIconKey, 0);
    EXPECT_FALSE(GP::showDockIcon());
    defaults.setText(GP::showDockIconKey, "YES");
    EXPECT_TRUE(GP::showDockIcon());
    // Booleans whose default is false.
    defaults.setInteger(GP::clearQueryOnOpenKey, 1);
    EXPECT_TRUE(GP::clearQueryOnOpen());
    defaults.setText(GP::clearQueryOnOpenKey, "abc");
    // A false reading and the default look the same here, so it is the dismissOnBlur check above
    // that tells coercion from fallback.
    EXPECT_FALSE(GP::clearQueryOnOpen());
    // Enumerations: exact raw values only, else the default.
    defaults.setText(GP::returnActionKey, "quickLook");
    EXPECT_EQ(GP::defaultReturnAction(), ReturnKeyAction::quickLook);
    defaults.setText(GP::returnActionKey, "QuickLook");
    // The match is case-sensitive: "QuickLook" is not the raw value "quickLook", so the action
    // drops back to open instead of keeping the earlier choice.
    EXPECT_EQ(GP::defaultReturnAction(), ReturnKeyAction::open);
    defaults.setInteger(GP::displayTargetKey, 2);
    // A number is not taken as an index into the cases; 2 matches no raw value.
    EXPECT_EQ(GP::displayTarget(), DisplayTarget::activeScreen);
    defaults.setText(GP::appIconThemeKey, "default");
    // This would hold for unknown text too, since the default is the same theme. The next pair,
    // with "04-mint-navy", shows that stored themes are really parsed.
    EXPECT_EQ(GP::appIconTheme(), AppIconTheme::defaultTheme);
    defaults.setText(GP::appIconThemeKey, "04-mint-navy");
    EXPECT_EQ(GP::appIconTheme(), AppIconTheme::mintNavy);
    defaults.setText(GP::duplicateScanCadenceKey, "weekly");
    EXPECT_EQ(GP::duplicateScanCadence(), DuplicateScanCadence::weekly);
    defaults.setText(GP::screenshotRetentionHorizonKey, "forever");
    EXPECT_EQ(GP::screenshotRetentionHorizon(), ScreenshotRetentionHorizon::oneWeek);
}

TEST_F(GeneralPreferencesTest, appearanceFallsBackToTheOlderKey) {
    // Wrong case makes the newer key unusable, and with no older key stored the result is the
    // system appearance.
    defaults.setText(GP::appearanceModeKey, "Dark");
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::system);
    // The older key is consulted when the newer one holds an unknown value, not only when it is
    // absent. "midnight" stays stored for the next three reads, so each of them is decided by
    // forceAppearance.
    defaults.setText(GP::appearanceModeKey, "midnight");
    defaults.setText("forceAppearance", "dark");
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::dark);
    defaults.setText("forceAppearance", "light");
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::light);
    // The older key needs the exact spelling as well, so "Light" ends at system, not light.
    defaults.setText("forceAppearance", "Light");
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::system);

    // The setter writes both keys, so that a reader of the older one sees the same choice.
    GP::setAppearanceMode(AppearanceMode::light);
    EXPECT_EQ(defaults.text("forceAppearance"), QString("light"));
    EXPECT_EQ(defaults.text(GP::appearanceModeKey), QString("light"));
    GP::setAppearanceMode(AppearanceMode::system);
    // The system mode is expressed in the older key by its absence, so the setter removes the
    // "light" written just before.
    EXPECT_FALSE(defaults.contains("forceAppearance"));
    EXPECT_EQ(GP::appearanceMode(), AppearanceMode::system);
    // One post for each of the two setter calls, although each call touches two keys. Index 1 is
    // therefore the change to system.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].name, Names::appearanceModeChanged);
    EXPECT_EQ(posts[1].object.value<AppearanceMode>(), AppearanceMode::system);
}

TEST_F(GeneralPreferencesTest, previewModeFallsBackToTheOlderBoolean) {
    EXPECT_EQ(GP::previewAutoRevealMode(), PreviewAutoRevealMode::disabled);
    // The older Boolean knows only two of the modes: true reads as allFiles and false as disabled.
    // It has no way to say imagesOnly.
    defaults.setBool(GP::autoRevealPreviewOnSelectionKey, true);
    EXPECT_EQ(GP::previewAutoRevealMode(), PreviewAutoRevealMode::allFiles);
    defaults.setBool(GP::autoRevealPreviewOnSelectionKey, false);
    EXPECT_EQ(GP::previewAutoRevealMode(), PreviewAutoRevealMode::disabled);
    // The Boolean is still stored as false here, so this read shows that a valid newer key wins
    // over it.
    defaults.setText(GP::previewAutoRevealModeKey, "imagesOnly");
    EXPECT_EQ(GP::previewAutoRevealMode(), PreviewAutoRevealMode::imagesOnly);

    // Setting the mode also rewrites the older Boolean, true for allFiles and false for disabled,
    // which keeps the two keys from contradicting each other.
    GP::setPreviewAutoRevealMode(PreviewAutoRevealMode::allFiles);
    EXPECT_EQ(defaults.boolValue(GP::autoRevealPreviewOnSelectionKey), true);
    GP::setPreviewAutoRevealMode(PreviewAutoRevealMode::disabled);
    EXPECT_EQ(defaults.boolValue(GP::autoRevealPreviewOnSelectionKey), false);
    // Writing the mode and the Boolean together still makes a single post per call, and its object
    // is the mode rather than the Boolean.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].name, Names::previewPreferencesChanged);
    EXPECT_EQ(posts[0].object.value<PreviewAutoRevealMode>(), PreviewAutoRevealMode::allFiles);
}

TEST_F(GeneralPreferencesTest, gridCardSizeRange) {
    // The accepted range is 64 to 400 with both ends included. A value outside it is replaced by
    // 240, not moved to the nearest end: 63.9 gives 240 rather than 64, and 400.5 gives 240 rather
    // than 400.
    const std::pair<double, double> cases[] = {{63.9, 240}, {64, 64}, {400, 400}, {400.5, 240}, {-5, 240}, {0, 240}};
    for (auto [stored, read] : cases) {
        defaults.setDouble(GP::gridCardSizeKey, stored);
        EXPECT_EQ(GP::gridCardSize(), read) << stored;
    }
    defaults.setText(GP::gridCardSizeKey, "abc");
    // Text without a number has no usable size, so it takes the same way back to 240 as the stored
    // 0 above.
    EXPECT_EQ(GP::gridCardSize(), 240);
    // The range is applied on reading only. The setter stores 500 and posts 500 unchanged, while
    // the getter reports 240, so a listener that uses the posted object can see a size the getter
    // would not return.
    GP::setGridCardSize(500);
    EXPECT_EQ(defaults.doubleValue(GP::gridCardSizeKey), 500);
    EXPECT_EQ(GP::gridCardSize(), 240);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].name, Names::gridPreferencesChanged);
    EXPECT_EQ(posts[0].object.metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(posts[0].object.toDouble(), 500);
}

TEST_F(GeneralPreferencesTest, triggerPostsTheBooleanThenTheTrigger) {
    // Choosing a trigger also sets the separate card switch: disabled turns it off, and
    // allScreenshots further down turns it on again.
    GP::setScreenshotHUDTrigger(ScreenshotHUDTrigger::disabled);
    EXPECT_FALSE(GP::showScreenshotFloatingHUD());
    ASSERT_EQ(posts.size(), 2u);
    // Both posts carry the same name, so a listener can tell them apart only by the type of the
    // object: first the bool of the card switch, then the trigger itself.
    EXPECT_EQ(posts[0].name, Names::screenshotPreferencesChanged);
    EXPECT_EQ(posts[0].object.metaType(), QMetaType::fromType<bool>());
    EXPECT_FALSE(posts[0].object.toBool());
    EXPECT_EQ(posts[1].name, Names::screenshotPreferencesChanged);
    EXPECT_EQ(posts[1].object.metaType(), QMetaType::fromType<ScreenshotHUDTrigger>());
    EXPECT_EQ(posts[1].object.value<ScreenshotHUDTrigger>(), ScreenshotHUDTrigger::disabled);

    GP::setScreenshotHUDTrigger(ScreenshotHUDTrigger::allScreenshots);
    EXPECT_TRUE(GP::showScreenshotFloatingHUD());
    EXPECT_EQ(GP::screenshotHUDTrigger(), ScreenshotHUDTrigger::allScreenshots);
    // The card switch alone leaves the trigger as it is.
    GP::setShowScreenshotFloatingHUD(false);
    // The link runs one way. The trigger setter changes the switch, but the switch does not turn
    // the trigger to disabled.
    EXPECT_EQ(GP::screenshotHUDTrigger(), ScreenshotHUDTrigger::allScreenshots);
}

TEST_F(GeneralPreferencesTest, settersPostTheirNotificationEvenWhenUnchanged) {
    // The setters take different argument types, so each row wraps its call in a lambda without
    // captures, which converts to a plain function pointer.
    struct Case {
        const char* name;
        void (*set)();
        QString notification; // empty: the setter posts nothing
    };
    // Nearly all rows pass the value the getter already reports on an empty store, so a setter
    // that skipped unchanged values would fail in its first round. The position row passes
    // topRight, which is not the default, and is unchanged only in the second round.
    const Case cases[] = {
        {"clearQueryOnOpen", [] { GP::setClearQueryOnOpen(false); }, QString()},
        {"dismissOnBlur", [] { GP::setDismissOnBlur(true); }, QString()},
        {"returnAction", [] { GP::setDefaultReturnAction(ReturnKeyAction::open); }, QString()},
        {"displayTarget", [] { GP::setDisplayTarget(DisplayTarget::activeScreen); }, QString()},
        {"menuBarIcon", [] { GP::setShowMenuBarIcon(true); }, Names::menuBarVisibilityChanged},
        {"dockIcon", [] { GP::setShowDockIcon(true); }, Names::dockVisibilityChanged},
        {"mute", [] { GP::setMuteVideoPreviewsByDefault(false); }, Names::previewPreferencesChanged},
        {"iconTheme", [] { GP::setAppIconTheme(AppIconTheme::defaultTheme); }, Names::appIconThemeChanged},
        {"itemType", [] { GP::setShowItemType(true); }, Names::itemSubtitlePreferencesChanged},
        {"itemSize", [] { GP::setShowItemSize(true); }, Names::itemSubtitlePreferencesChanged},
        {"itemDimensions", [] { GP::setShowItemDimensions(true); }, Names::itemSubtitlePreferencesChanged},
        {"monitoring", [] { GP::setScreenshotMonitoringEnabled(true); }, Names::screenshotPreferencesChanged},
        {"position", [] { GP::setScreenshotHUDPosition(ScreenshotHUDPosition::topRight); },
         Names::screenshotPreferencesChanged},
        {"aspect", [] { GP::setGridImageAspectMode(GridImageAspectMode::fit); }, Names::gridPreferencesChanged},
        {"style", [] { GP::setGridCardStyle(GridCardStyle::finder); }, Names::gridPreferencesChanged},
        {"pin", [] { GP::setPinPrivacyShieldToToolbar(true); }, Names::toolbarPreferencesChanged},
        {"cadence", [] { GP::setDuplicateScanCadence(DuplicateScanCadence::threeDays); },
         Names::duplicateScanCadenceChanged},
        {"autoTrash", [] { GP::setScreenshotAutoTrashEnabled(false); }, Names::screenshotRetentionPreferencesChanged},
        {"horizon", [] { GP::setScreenshotRetentionHorizon(ScreenshotRetentionHorizon::oneWeek); },
         Names::screenshotRetentionPreferencesChanged},
        {"receipts", [] { GP::setScreenshotProtectReceipts(true); }, Names::screenshotRetentionPreferencesChanged},
        {"renamed", [] { GP::setScreenshotProtectRenamedOrTagged(true); },
         Names::screenshotRetentionPreferencesChanged},
    };
    for (const Case& c : cases) {
        // The first round stores the value where the key was absent and the second stores an equal
        // one; both must behave alike.
        for (int round = 0; round < 2; ++round) {
            // Without this the sizes below would include posts from earlier rows and rounds.
            posts.clear();
            c.set();
            if (c.notification.isEmpty()) {
                EXPECT_TRUE(posts.empty()) << c.name;
            } else {
                // The assertion ends the test on a wrong size, which keeps the two lines after it
                // from indexing an empty list.
                ASSERT_EQ(posts.size(), 1u) << c.name;
                EXPECT_EQ(posts[0].name, c.notification) << c.name;
                EXPECT_TRUE(posts[0].object.isValid()) << c.name;
            }
        }
    }
    // Samples that the calls reached the store: a value equal to the default, such as true for
    // dismissOnBlur, is written out and not dropped.
    EXPECT_EQ(defaults.text(GP::screenshotHUDPositionKey), QString("topRight"));
    EXPECT_EQ(defaults.boolValue(GP::dismissOnBlurKey), true);
}

TEST_F(GeneralPreferencesTest, hudPositionFollowsTheSystemThumbnailUntilChosen) {
    // While no position is stored, it follows the system thumbnail: hidden gives
    // bottomRightStacked, shown gives bottomRightBeside. The switch itself is written to the
    // screen-capture domain, not to the application's defaults.
    GP::setIsMacOSNativeThumbnailEnabled(false);
    EXPECT_EQ(GP::screenshotHUDPosition(), ScreenshotHUDPosition::bottomRightStacked);
    EXPECT_EQ(screenCapture.boolValue("show-thumbnail"), false);
    GP::setIsMacOSNativeThumbnailEnabled(true);
    EXPECT_EQ(GP::screenshotHUDPosition(), ScreenshotHUDPosition::bottomRightBeside);
    // The derived position must not be stored by the thumbnail setter, or it would count as a
    // choice and stop following the thumbnail.
    EXPECT_FALSE(defaults.contains(GP::screenshotHUDPositionKey));
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].name, Names::screenshotPreferencesChanged);
    EXPECT_TRUE(posts[1].object.toBool());
    // Numbers count as Booleans; other values as the default (shown).
    screenCapture.setInteger("show-thumbnail", 0);
    EXPECT_FALSE(GP::isMacOSNativeThumbnailEnabled());
    // This reading is stricter than that of the application's own Booleans: the text "NO" is not
    // parsed, so the thumbnail counts as shown.
    screenCapture.setText("show-thumbnail", "NO");
    EXPECT_TRUE(GP::isMacOSNativeThumbnailEnabled());
    GP::setScreenshotHUDPosition(ScreenshotHUDPosition::bottomLeft);
    // The thumbnail reads as shown at this point, which would give bottomRightBeside; the stored
    // choice takes precedence.
    EXPECT_EQ(GP::screenshotHUDPosition(), ScreenshotHUDPosition::bottomLeft);
}

TEST(GeneralPreferencesDomain, unopenableScreenCaptureDomainReadsShown) {
    TempFolder folder;
    UserDefaults defaults("Tallowmere", folder.path());
    NotificationCenter center;
    // The null pointer stands for a screen-capture domain that could not be opened. The override
    // is declared after the stores it is given, so it is destroyed before them.
    PreferenceStorage::Override override(defaults, center, nullptr);
    EXPECT_TRUE(GeneralPreferences::isMacOSNativeThumbnailEnabled());
    int posted = 0;
    ObserverToken token = center.addObserver(CoreNotifications::screenshotPreferencesChanged,
                                             [&](const QString&, const NotificationCenter::Payload&) { ++posted; });
    // There is nowhere to write the value, yet the call must get through without the domain and
    // still post once.
    GeneralPreferences::setIsMacOSNativeThumbnailEnabled(false);
    EXPECT_EQ(posted, 1);
}

} // namespace
