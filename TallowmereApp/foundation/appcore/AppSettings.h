// The application's settings record: one plain value holding what the shell
// and the engine need at start-up, read from the user defaults by load(),
// with a few static writers. The delegate loads it once; the controller keeps
// a copy in AppModel and every setter updates that copy itself (there is no
// change signal). Folder lists hold canonical absolute paths.
//
// A development run names its own suite with the launch argument
// "-defaultsSuite NAME": the record is then read from and written to that
// suite, as is the grid's look (card style, aspect, size, item details),
// and its index folder defaults to a folder of its own, so such a run
// can never prune or rewrite the normal index.
#pragma once

#include "index/IndexHours.h"
#include "prefs/PreferenceValues.h"

#include <QString>
#include <QStringList>
#include <optional>

class UserDefaults;

struct AppSettings {
    QStringList roots;
    QStringList excludedFolders;
    QStringList excludedTypes;
    QString indexDirectory;
    QString modelsDirectory;
    QString hotkey = QStringLiteral("cmd+shift+space");
    bool indexOnBattery = false;
    bool indexHoursOn = false;
    IndexHours indexHours = IndexHours::night;
    double encoderIdleSeconds = 600;
    bool onboarded = false;
    QStringList codeRoots;
    QStringList codeExcluded;
    std::optional<QString> codeEditor;
    double codeQuietSeconds = 60;
    bool autoStageScreenshots = false;
    bool showFloatingStagingHUD = false;
    bool showScreenshotFloatingHUD = true;
    ScreenshotHUDTrigger screenshotHUDTrigger = ScreenshotHUDTrigger::allScreenshots;
    ScreenshotHUDPosition screenshotHUDPosition = ScreenshotHUDPosition::bottomRightStacked;
    bool showSidebarWorkflows = true;
    bool showSidebarTags = true;
    bool showSidebarItemCounts = false;
    bool monochromeSidebarIcons = false;
    bool groupRecentByDate = true;
    bool showItemType = true;
    bool showItemSize = true;
    bool showItemDimensions = true;
    AppearanceMode appearanceMode = AppearanceMode::system;
    AppIconTheme appIconTheme = AppIconTheme::defaultTheme;
    bool showDockIcon = true;
    bool pinPrivacyShieldToToolbar = true;

    bool operator==(const AppSettings&) const = default;

    // $XDG_DATA_HOME/Tallowmere.
    static QString supportDirectory();
    // supportDirectory()/index.noindex, or for a run with its own suite
    // supportDirectory()/suites/<suite>/index.noindex.
    static QString defaultIndexDirectory(const std::optional<QString>& suite);
    // The store the record lives in: the "defaultsSuite" suite when one is
    // named and can be opened, else the standard store.
    static UserDefaults& defaults();
    static std::optional<QString> activeSuite();

    static AppSettings load();
    // `store` holds the record; `standard` the keys the preferences own.
    static AppSettings load(const UserDefaults& store, const UserDefaults& standard,
                            const std::optional<QString>& suite);

    static void save(UserDefaults& store, const QString& key, const QStringList& paths);
    static void saveRoots(const QStringList& roots);
    static void saveExcludedFolders(const QStringList& folders);
    static void saveCodeRoots(const QStringList& roots, const QStringList& excluded);
    static void saveAppearanceMode(AppearanceMode mode);
    static void saveAppearanceMode(AppearanceMode mode, UserDefaults& store);

    // The stored forms of the read rules, public for the preference panes.
    static QStringList folderList(const UserDefaults& store, const QString& key);
    static QStringList extensionList(const UserDefaults& store, const QString& key);
};
