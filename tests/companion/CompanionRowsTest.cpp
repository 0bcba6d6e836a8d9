// The quick-intake row (Snip, the shield switch and the preference that
// hides it) and the staging-shelf row (its count and its two buttons).
#include "companion/MenuBarQuickIntakeRow.h"
#include "companion/MenuBarStagingShelfRow.h"

#include "components/TactileButton.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagingShelfStore.h"

#include "prefs/CoreNotifications.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the two companion rows through their buttons and texts, with counting callbacks standing
// in for the real actions. The shield, its menu bar preference and the staging shelf are shared by
// the whole process, so a test that changes them declares Restore first. It then runs last, after
// the rows are destroyed, and also when a failed ASSERT ends the test early.
struct Restore {
    ~Restore() {
        PrivacyShieldStore::shared().setIsActive(false);
        MenuBarPreferences::setShowPrivacyShield(true);
        StagingShelfStore::shared().clear();
    }
};

TEST(MenuBarQuickIntakeRowTest, SnipCallsItsActionOnly) {
    Restore restore;
    int snips = 0;
    MenuBarQuickIntakeRow row([&] { ++snips; });
    EXPECT_EQ(row.snipButton()->toolTip(), QStringLiteral("Snip area on screen and copy recognized text to clipboard"));
    EXPECT_EQ(row.snipButton()->focusPolicy(), Qt::NoFocus);
    row.snipButton()->click();
    EXPECT_EQ(snips, 1);
    EXPECT_FALSE(row.acceptDrops());
}

TEST(MenuBarQuickIntakeRowTest, ShieldSwitchFollowsAndTogglesTheStore) {
    Restore restore;
    MenuBarPreferences::setShowPrivacyShield(true);
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(false);
    std::vector<bool> posted;
    // Added after the shield was set to off, so that reset is not recorded and the two clicks
    // below must give exactly true, then false.
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::privacyShieldDidChange,
        [&](const QString&, const NotificationCenter::Payload& payload) { posted.push_back(payload.value(CoreNotifications::objectKey).toBool()); });

    MenuBarQuickIntakeRow row({});
    // The button exists only while the preference is on, and shieldButton() is null otherwise.
    ASSERT_NE(row.shieldButton(), nullptr);
    EXPECT_EQ(row.shieldButton()->toolTip(), QStringLiteral("Privacy Shield is Disabled (click to enable)"));
    row.shieldButton()->click();
    EXPECT_TRUE(shield.isActive());
    EXPECT_EQ(row.shieldButton()->toolTip(), QStringLiteral("Privacy Shield is Active (click to disable)"));
    row.shieldButton()->click();
    EXPECT_FALSE(shield.isActive());
    EXPECT_EQ(row.shieldButton()->toolTip(), QStringLiteral("Privacy Shield is Disabled (click to enable)"));
    EXPECT_EQ(posted, (std::vector<bool>{true, false}));

    // Turned on elsewhere: the open row follows, and a new one starts active.
    shield.setIsActive(true);
    EXPECT_EQ(row.shieldButton()->toolTip(), QStringLiteral("Privacy Shield is Active (click to disable)"));
    MenuBarQuickIntakeRow next({});
    EXPECT_EQ(next.shieldButton()->toolTip(), QStringLiteral("Privacy Shield is Active (click to disable)"));
}

TEST(MenuBarQuickIntakeRowTest, SymbolTable) {
    EXPECT_EQ(MenuBarQuickIntakeRow::shieldSymbol(true), QStringLiteral("shield.lefthalf.filled"));
    EXPECT_EQ(MenuBarQuickIntakeRow::shieldSymbol(false), QStringLiteral("shield"));
}

TEST(MenuBarQuickIntakeRowTest, WithoutTheShieldTheCaptionTakesTheFreedWidth) {
    Restore restore;
    MenuBarPreferences::setShowPrivacyShield(true);
    MenuBarQuickIntakeRow withShield({});
    withShield.resize(322, withShield.height());
    withShield.show();
    // withShield was built before this change and keeps its button, so both layouts can be
    // measured side by side.
    MenuBarPreferences::setShowPrivacyShield(false);
    MenuBarQuickIntakeRow without({});
    without.resize(322, without.height());
    without.show();
    EXPECT_EQ(without.shieldButton(), nullptr);
    // The caption gains the button's width and the 8 pixel gap beside it: a button 30 wide would
    // give it 38 more.
    EXPECT_EQ(without.captionWidth(), withShield.captionWidth() + withShield.shieldButton()->width() + 8);
    // QRect::right() is left + width - 1, so 321 is the last column of a row 322 wide and Snip
    // ends flush with the edge.
    EXPECT_EQ(without.snipButton()->geometry().right(), 321);
}

TEST(MenuBarStagingShelfRowTest, CountTextTable) {
    // Only 1 takes the singular, and 1234 is written without a thousands separator.
    const std::vector<std::pair<qint64, QString>> cases{
        {1, QStringLiteral("1 file staged")},
        {2, QStringLiteral("2 files staged")},
        {1234, QStringLiteral("1234 files staged")},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(MenuBarStagingShelfRow::countText(count), text) << count;
}

TEST(MenuBarStagingShelfRowTest, CountFollowsTheShelfAndButtonsCallTheirActions) {
    Restore restore;
    TempFolder folder;
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // Restore empties the shelf only at the end, so it is emptied here too; the counts below
    // depend on starting from none.
    shelf.clear();
    // Makes an empty file and returns its path. EXPECT rather than ASSERT, because ASSERT can't be
    // used in a function that returns a value.
    const auto make = [&](const QString& name) {
        QFile file(folder.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    shelf.stage(make(QStringLiteral("a.txt")));
    int shown = 0;
    int cleared = 0;
    MenuBarStagingShelfRow row([&] { ++shown; }, [&] { ++cleared; });
    EXPECT_EQ(row.shownCountText(), QStringLiteral("1 file staged"));
    // Staged after the row was built, so the count has to follow the store and not just the state
    // at construction.
    shelf.stage(make(QStringLiteral("b.txt")));
    EXPECT_EQ(row.shownCountText(), QStringLiteral("2 files staged"));
    row.viewButton()->click();
    row.clearButton()->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(row.viewButton()->focusPolicy(), Qt::NoFocus);
}

} // namespace
