// The ten settings tabs: raw ids, texts, symbols and the exact id lookup.
#include "searchstate/StudioEnums.h"

#include "Platform/StringTable.h"

#include <gtest/gtest.h>

// The table is checked row by row against SettingsTabs, so the order of its rows is part of the
// test. Raw ids are looked up in both directions, from tab to id and back, and have to match to
// the letter. Titles and subtitles are compared after passing through the string table on both
// sides, and a few literal checks then pin what that table returns.
TEST(SettingsTabsTest, TheTenTabsInOrderWithTheirTexts)
{
    struct Case {
        SettingsTab tab;
        const char* raw;
        const char* title;
        const char* subtitle;
        const char* symbol;
    };
    const Case cases[] = {
        {SettingsTab::general, "general", "General", "Appearance, sidebar, and how Tallow starts.", "gearshape"},
        {SettingsTab::results, "results", "Search & Results", "What results show and what Return does.",
         "list.bullet.rectangle"},
        {SettingsTab::menuBar, "menuBar", "Menu Bar", "What the menu bar menu includes.", "menubar.rectangle"},
        {SettingsTab::shortcuts, "shortcuts", "Shortcuts", "Tallow Bar's shortcut and other keys to know.", "keyboard"},
        {SettingsTab::folders, "folders", "Indexed Folders", "The folders Tallow searches, and its access to them.",
         "folder"},
        {SettingsTab::code, "code", "Code", "Code folders and the editor that opens them.",
         "chevron.left.forwardslash.chevron.right"},
        {SettingsTab::capture, "capture", "Screenshots", "What happens after you take a screenshot.",
         "camera.viewfinder"},
        {SettingsTab::privacy, "privacy", "Privacy", "What stays hidden while sharing your screen.", "hand.raised"},
        {SettingsTab::engine, "engine", "AI Engine", "The on-device model and when it can work.", "cpu"},
        {SettingsTab::storage, "storage", "Storage", "How much space Tallow uses on this Mac.", "internaldrive"},
    };
    // Has to stop the test on a mismatch, because the loop indexes both lists with i.
    ASSERT_EQ(SettingsTabs::all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(SettingsTabs::all[i], c.tab);
        EXPECT_EQ(SettingsTabs::rawValue(c.tab), QString::fromUtf8(c.raw));
        EXPECT_EQ(SettingsTabs::fromRaw(QString::fromUtf8(c.raw)), std::optional<SettingsTab>(c.tab));
        // Shown through the string table: the source text unless this
        // platform words it otherwise.
        EXPECT_EQ(SettingsTabs::title(c.tab), StringTable::localized(QString::fromUtf8(c.title)));
        EXPECT_EQ(SettingsTabs::subtitle(c.tab), StringTable::localized(QString::fromUtf8(c.subtitle)));
        EXPECT_EQ(SettingsTabs::symbol(c.tab), QString::fromUtf8(c.symbol));
        // The comparisons above would also pass if the string table returned nothing for both
        // sides, so empty texts are ruled out here.
        EXPECT_FALSE(SettingsTabs::title(c.tab).isEmpty());
        EXPECT_FALSE(SettingsTabs::subtitle(c.tab).isEmpty());
    }
    // The first text comes through the string table unchanged. The second is reworded: "on this
    // Mac" in the table above is shown as "on this computer".
    EXPECT_EQ(SettingsTabs::title(SettingsTab::general), QStringLiteral("General"));
    EXPECT_EQ(SettingsTabs::subtitle(SettingsTab::storage), QStringLiteral("How much space Tallow uses on this computer."))
        << "no user-visible text names the other platform's machine";
}

TEST(SettingsTabsTest, OnlyExactRawIdsNameATab)
{
    // The lookup neither trims blanks nor ignores case: "menuBar" is a tab, while "menubar" and
    // "menu Bar" are not. Unknown ids, including the empty one, give no value instead of a default
    // tab.
    for (const char* raw : {"menubar", "MenuBar", " general", "general ", "General", "", "settings", "menu Bar"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(SettingsTabs::fromRaw(QString::fromUtf8(raw)).has_value());
    }
}
