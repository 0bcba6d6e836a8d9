// The settings record: every key's read rule and default, the stored forms
// the writers use, and a development suite's own index folder.
#include "appcore/AppSettings.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Writes raw values into a settings store, loads the settings record from it and checks the
// fields, then goes the other way and checks what the save functions leave in the store. Both
// stores sit in a temporary folder that belongs to the one Store object, so tests share nothing
// and the user's own settings are not read. A test first writes its keys and then calls load,
// which returns a separate record: a later write needs another load to be seen.
struct Store {
    TempFolder dir;
    // Both stores take their path from dir, so dir has to stay declared above them.
    UserDefaults defaults{QStringLiteral("Settings"), dir.path()};
    UserDefaults standard{QStringLiteral("Standard"), dir.path()};
    // No suite means the ordinary application; a suite name moves the default index folder.
    AppSettings load(std::optional<QString> suite = std::nullopt) { return AppSettings::load(defaults, standard, suite); }
};

TEST(AppSettings, EmptyStoreGivesDefaults) {
    Store store;
    const AppSettings s = store.load();
    EXPECT_TRUE(s.roots.isEmpty());
    EXPECT_TRUE(s.excludedTypes.isEmpty());
    EXPECT_EQ(s.indexDirectory, AppSettings::supportDirectory() + QStringLiteral("/index.noindex"));
    EXPECT_EQ(s.modelsDirectory, AppSettings::supportDirectory() + QStringLiteral("/Models"));
    EXPECT_EQ(s.hotkey, QStringLiteral("cmd+shift+space"));
    // Minutes after midnight: 60 is 1:00 and 420 is 7:00.
    EXPECT_EQ(s.indexHours, IndexHours(60, 420));
    EXPECT_FALSE(s.indexHoursOn);
    EXPECT_EQ(s.encoderIdleSeconds, 600);
    EXPECT_EQ(s.codeQuietSeconds, 60);
    EXPECT_FALSE(s.onboarded);
    EXPECT_EQ(s.codeEditor, std::nullopt);
    EXPECT_TRUE(s.showScreenshotFloatingHUD && s.showSidebarWorkflows && s.showSidebarTags && s.groupRecentByDate);
    EXPECT_TRUE(s.showItemType && s.showItemSize && s.showItemDimensions && s.showDockIcon && s.pinPrivacyShieldToToolbar);
    // Joined with "or", so a single switch that defaults to on fails the check.
    EXPECT_FALSE(s.monochromeSidebarIcons || s.showSidebarItemCounts || s.autoStageScreenshots || s.showFloatingStagingHUD);
    EXPECT_EQ(s.appearanceMode, AppearanceMode::system);
}

TEST(AppSettings, ADevelopmentSuiteKeepsItsOwnIndex) {
    Store store;
    const AppSettings s = store.load(QStringLiteral("Screens"));
    EXPECT_NE(s.indexDirectory, AppSettings::defaultIndexDirectory(std::nullopt));
    EXPECT_EQ(s.indexDirectory, AppSettings::supportDirectory() + QStringLiteral("/suites/Screens/index.noindex"));
    store.defaults.setText(QStringLiteral("indexDir"), QStringLiteral("/tmp/elsewhere"));
    // A stored folder wins over the one derived from the suite name.
    EXPECT_EQ(store.load(QStringLiteral("Screens")).indexDirectory, QStringLiteral("/tmp/elsewhere"));
}

TEST(AppSettings, FolderListRule) {
    Store store;
    TempFolder folders;
    const QString a = folders.file(QStringLiteral("a")), b = folders.file(QStringLiteral("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    // A second name for folder a, used below to show that links are resolved before duplicates are
    // dropped.
    QFile::link(a, folders.file(QStringLiteral("link")));
    // The text form is split at colons. The empty piece between the two colons and the second a
    // both vanish, which leaves a and b in their first order.
    store.defaults.setText(QStringLiteral("roots"), a + QStringLiteral("::") + b + QStringLiteral(":") + a);
    EXPECT_EQ(store.load().roots, (QStringList{a, b}));
    // The array form gets the same cleaning: spaces around a are trimmed, the empty entry goes,
    // the link turns into a and is dropped as a repeat, and b loses its trailing slash.
    store.defaults.setStringArray(QStringLiteral("roots"), {QStringLiteral(" ") + a + QStringLiteral(" "), QString(),
                                                            folders.file(QStringLiteral("link")), b + QStringLiteral("/")});
    EXPECT_EQ(store.load().roots, (QStringList{a, b}));
    // The stored key and the field differ in name: codeExcludedFolders fills codeExcluded.
    store.defaults.setStringArray(QStringLiteral("codeExcludedFolders"), {b});
    EXPECT_EQ(store.load().codeExcluded, QStringList{b});
}

TEST(AppSettings, NumbersHoursAndTexts) {
    struct Case {
        const char* key;
        nlohmann::json value;
        std::function<void(const AppSettings&)> check;
    };
    // Types are split at commas and spaces, stripped of "*." or ".", put in lower case and sorted,
    // inside array entries too. Seconds have a floor of 1, so 0, -5 and 0.5 all give 1. Hours wrap
    // within a day of 1440 minutes: 1440 gives 0, -1 gives 1439 and 1500 gives 60. Appearance
    // names are case-sensitive, so "Dark" falls back to system.
    const std::vector<Case> cases{
        {"excludedTypes", "*.JPG, .png heic", [](const AppSettings& s) { EXPECT_EQ(s.excludedTypes, (QStringList{"heic", "jpg", "png"})); }},
        {"excludedTypes", nlohmann::json::array({"TMP", "log psd"}), [](const AppSettings& s) { EXPECT_EQ(s.excludedTypes, (QStringList{"log", "psd", "tmp"})); }},
        {"encoderIdleSeconds", 0, [](const AppSettings& s) { EXPECT_EQ(s.encoderIdleSeconds, 1); }},
        {"encoderIdleSeconds", -5, [](const AppSettings& s) { EXPECT_EQ(s.encoderIdleSeconds, 1); }},
        {"encoderIdleSeconds", 0.5, [](const AppSettings& s) { EXPECT_EQ(s.encoderIdleSeconds, 1); }},
        {"encoderIdleSeconds", 30, [](const AppSettings& s) { EXPECT_EQ(s.encoderIdleSeconds, 30); }},
        {"codeQuietSeconds", -1, [](const AppSettings& s) { EXPECT_EQ(s.codeQuietSeconds, 1); }},
        {"indexHoursFrom", 1440, [](const AppSettings& s) { EXPECT_EQ(s.indexHours.start, 0); }},
        {"indexHoursFrom", -1, [](const AppSettings& s) { EXPECT_EQ(s.indexHours.start, 1439); }},
        {"indexHoursTo", 1500, [](const AppSettings& s) { EXPECT_EQ(s.indexHours.end, 60); }},
        {"appearanceMode", "Dark", [](const AppSettings& s) { EXPECT_EQ(s.appearanceMode, AppearanceMode::system); }},
        {"forceAppearance", "dark", [](const AppSettings& s) { EXPECT_EQ(s.appearanceMode, AppearanceMode::dark); }},
        {"appearanceMode", "light", [](const AppSettings& s) { EXPECT_EQ(s.appearanceMode, AppearanceMode::light); }},
        {"showSidebarTags", false, [](const AppSettings& s) { EXPECT_FALSE(s.showSidebarTags); }},
        {"monochromeSidebarIcons", true, [](const AppSettings& s) { EXPECT_TRUE(s.monochromeSidebarIcons); }},
        {"codeEditor", "vim", [](const AppSettings& s) { EXPECT_EQ(s.codeEditor, QStringLiteral("vim")); }},
        {"hotkey", "ctrl+alt+k", [](const AppSettings& s) { EXPECT_EQ(s.hotkey, QStringLiteral("ctrl+alt+k")); }},
        {"indexOnBattery", true, [](const AppSettings& s) { EXPECT_TRUE(s.indexOnBattery); }},
        {"onboarded", true, [](const AppSettings& s) { EXPECT_TRUE(s.onboarded); }},
    };
    for (const Case& c : cases) {
        // Several rows share a key, so the trace carries the value as well.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        Store store;
        // Stored as raw JSON, which lets a row use a number, text, list or truth value without
        // going through a typed setter.
        store.defaults.setValue(QString::fromLatin1(c.key), c.value);
        c.check(store.load());
    }
}

TEST(AppSettings, AppearanceWritesBothKeys) {
    Store store;
    AppSettings::saveAppearanceMode(AppearanceMode::dark, store.defaults);
    EXPECT_EQ(store.defaults.text(QStringLiteral("forceAppearance")), QStringLiteral("dark"));
    EXPECT_EQ(store.load().appearanceMode, AppearanceMode::dark);
    AppSettings::saveAppearanceMode(AppearanceMode::system, store.defaults);
    // The system mode removes the key instead of storing a word. load honours forceAppearance on
    // its own, so a leftover "dark" could keep the application dark.
    EXPECT_FALSE(store.defaults.contains(QStringLiteral("forceAppearance")));
    EXPECT_EQ(store.load().appearanceMode, AppearanceMode::system);
}

TEST(AppSettings, ListsAreStoredAsArraysOfPaths) {
    Store store;
    AppSettings::save(store.defaults, QStringLiteral("roots"), {QStringLiteral("/a"), QStringLiteral("/b")});
    // Stored as an array, not as the colon-separated text that load also accepts.
    EXPECT_EQ(store.defaults.stringArray(QStringLiteral("roots")), (QStringList{"/a", "/b"}));
}

} // namespace
