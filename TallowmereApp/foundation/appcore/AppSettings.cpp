// AppSettings: the read rules of every key and the writers.
#include "appcore/AppSettings.h"

#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "index/Model.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>

namespace {

// A value of another kind reads as absent: text or a boolean under `key` gives nullopt, so the
// caller's fallback applies instead of a conversion.
std::optional<double> number(const UserDefaults& store, const QString& key) {
    const auto value = store.value(key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

// A missing entry and one of an unusable kind both give `fallback`, so text under a key that
// defaults to true still reads as true. Numbers count as booleans: 0 is false, 1 or 0.5 is true.
bool boolIfPresent(const UserDefaults& store, const QString& key, bool fallback) {
    const auto value = store.value(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    return fallback;
}

// Reads a minute of the day and wraps it into 0 to 1439, dropping any fraction: 1500 becomes 60.
// The fallback passes through the same wrap.
int minutes(const UserDefaults& store, const QString& key, int fallback) {
    const auto value = number(store, key);
    const qint64 raw = value ? qint64(*value) : fallback;
    qint64 reduced = raw % 1440;
    // The remainder keeps the sign of `raw`, so -30 is still -30 here and becomes 1410, half an
    // hour before midnight.
    if (reduced < 0) reduced += 1440;
    return int(reduced);
}

// A recognised "appearanceMode" wins outright. "forceAppearance" is consulted only when that entry
// is missing or holds another word, and the system look is the last resort.
AppearanceMode appearanceFrom(const UserDefaults& store) {
    const auto mode = store.text(QStringLiteral("appearanceMode"));
    if (mode == QLatin1String("system")) return AppearanceMode::system;
    if (mode == QLatin1String("light")) return AppearanceMode::light;
    if (mode == QLatin1String("dark")) return AppearanceMode::dark;
    const auto forced = store.text(QStringLiteral("forceAppearance"));
    if (forced == QLatin1String("dark")) return AppearanceMode::dark;
    if (forced == QLatin1String("light")) return AppearanceMode::light;
    return AppearanceMode::system;
}

} // namespace

QString AppSettings::supportDirectory() {
    return AppPaths::applicationSupport();
}

QString AppSettings::defaultIndexDirectory(const std::optional<QString>& suite) {
    if (suite) return supportDirectory() + QStringLiteral("/suites/") + *suite + QStringLiteral("/index.noindex");
    return supportDirectory() + QStringLiteral("/index.noindex");
}

// Asks the standard store directly because defaults() calls this while choosing its own store;
// going through defaults() here would re-enter that unfinished static initialisation. An empty
// name counts as no suite.
std::optional<QString> AppSettings::activeSuite() {
    const auto suite = UserDefaults::standard().text(QStringLiteral("defaultsSuite"));
    if (!suite || suite->isEmpty()) return std::nullopt;
    return suite;
}

// The choice is made on the first call and holds for the whole run, so a suite named later has no
// effect. The opened store is never deleted, which keeps the returned reference valid up to exit.
UserDefaults& AppSettings::defaults() {
    static UserDefaults* store = [] {
        // A suite that names the standard store uses the shared object, so two objects never stand
        // for the same suite.
        if (const auto suite = activeSuite(); suite && *suite != UserDefaults::standardSuiteName()) {
            try {
                // The program name is cut off the arguments. If the first call comes before the
                // application object exists, the suite is opened with no launch arguments and
                // stays that way.
                auto* opened = new UserDefaults(*suite, UserDefaults::defaultFolder(),
                                                QCoreApplication::instance() ? QCoreApplication::arguments().mid(1)
                                                                             : QStringList());
                // The grid's look is kept with the record, in the same suite.
                PreferenceStorage::useSuiteForGrid(opened);
                return opened;
            } catch (...) {
            }
        }
        // Reached with no suite, with the standard one named, or after opening the suite threw.
        return &UserDefaults::standard();
    }();
    return *store;
}

// Accepts an array or one colon-separated text: "/a::/b" gives two folders. A path that itself
// contains a colon survives only in the array form.
QStringList AppSettings::folderList(const UserDefaults& store, const QString& key) {
    QStringList texts;
    if (const auto array = store.stringArray(key)) texts = *array;
    else if (const auto text = store.text(key)) texts = text->split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList result;
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty()) continue;
        // Made canonical before the duplicate check, so two spellings of one folder collapse into
        // the first, and the stored order is kept.
        const QString canonical = FolderSelection::canonicalURL(text);
        if (!result.contains(canonical)) result << canonical;
    }
    return result;
}

// One entry may yield several extensions, whether it comes from an array or a single text.
QStringList AppSettings::extensionList(const UserDefaults& store, const QString& key) {
    QStringList entries;
    if (const auto array = store.stringArray(key)) entries = *array;
    else if (const auto text = store.text(key)) entries = {*text};
    QStringList result;
    for (const QString& entry : entries)
        for (const QString& extension : IndexOptions::extensions(entry))
            if (!result.contains(extension)) result << extension;
    // Sorted so that the stored order cannot make two equal sets differ when AppSettings records
    // are compared.
    std::sort(result.begin(), result.end());
    return result;
}

AppSettings AppSettings::load() {
    return load(defaults(), UserDefaults::standard(), activeSuite());
}

// Every key is read independently with its own fallback, so an empty store still gives a complete
// record. `suite` only picks the default index folder.
AppSettings AppSettings::load(const UserDefaults& store, const UserDefaults& standard,
                              const std::optional<QString>& suite) {
    AppSettings s;
    s.roots = folderList(store, QStringLiteral("roots"));
    s.excludedFolders = folderList(store, QStringLiteral("excludedFolders"));
    s.excludedTypes = extensionList(store, QStringLiteral("excludedTypes"));
    const auto indexDir = store.text(QStringLiteral("indexDir"));
    // A blank path counts as unset. A stored path takes precedence even in a run with its own
    // suite.
    s.indexDirectory = indexDir && !indexDir->trimmed().isEmpty() ? FolderSelection::canonicalURL(*indexDir)
                                                                   : defaultIndexDirectory(suite);
    const auto modelsDir = store.text(QStringLiteral("modelsDir"));
    s.modelsDirectory = modelsDir && !modelsDir->trimmed().isEmpty() ? FolderSelection::canonicalURL(*modelsDir)
                                                                     : supportDirectory() + QStringLiteral("/Models");
    s.hotkey = store.text(QStringLiteral("hotkey")).value_or(QStringLiteral("cmd+shift+space"));
    s.indexOnBattery = store.boolValue(QStringLiteral("indexOnBattery")).value_or(false);
    s.indexHoursOn = store.boolValue(QStringLiteral("indexHoursOn")).value_or(false);
    // Each end falls back on its own: a stored start without a stored end is paired with the
    // night's end.
    s.indexHours = IndexHours(minutes(store, QStringLiteral("indexHoursFrom"), IndexHours::night.start),
                              minutes(store, QStringLiteral("indexHoursTo"), IndexHours::night.end));
    // At least one second: a stored 0 or -5 becomes 1, while a missing entry gives 600.
    s.encoderIdleSeconds = std::max(1.0, number(store, QStringLiteral("encoderIdleSeconds")).value_or(600));
    s.onboarded = store.boolValue(QStringLiteral("onboarded")).value_or(false);
    s.codeRoots = folderList(store, QStringLiteral("codeRoots"));
    s.codeExcluded = folderList(store, QStringLiteral("codeExcludedFolders"));
    // Stays nullopt when nothing is stored, so "no editor chosen" remains distinguishable.
    s.codeEditor = store.text(QStringLiteral("codeEditor"));
    s.codeQuietSeconds = std::max(1.0, number(store, QStringLiteral("codeQuietSeconds")).value_or(60));
    s.autoStageScreenshots = store.boolValue(QStringLiteral("autoStageScreenshots")).value_or(false);
    s.showFloatingStagingHUD = store.boolValue(QStringLiteral("showFloatingStagingHUD")).value_or(false);
    s.showScreenshotFloatingHUD = boolIfPresent(store, GeneralPreferences::showScreenshotFloatingHUDKey, true);
    (void)standard;  // the preference getters read the standard store themselves
    // These getters are not handed `store`, so passing another store to load() does not redirect
    // them; the same goes for appIconTheme below.
    s.screenshotHUDTrigger = GeneralPreferences::screenshotHUDTrigger();
    s.screenshotHUDPosition = GeneralPreferences::screenshotHUDPosition();
    s.showSidebarWorkflows = boolIfPresent(store, QStringLiteral("showSidebarWorkflows"), true);
    s.showSidebarTags = boolIfPresent(store, QStringLiteral("showSidebarTags"), true);
    s.showSidebarItemCounts = store.boolValue(QStringLiteral("showSidebarItemCounts")).value_or(false);
    s.monochromeSidebarIcons = boolIfPresent(store, QStringLiteral("monochromeSidebarIcons"), false);
    s.groupRecentByDate = boolIfPresent(store, QStringLiteral("groupRecentByDate"), true);
    s.showItemType = boolIfPresent(store, GeneralPreferences::showItemTypeKey, true);
    s.showItemSize = boolIfPresent(store, GeneralPreferences::showItemSizeKey, true);
    s.showItemDimensions = boolIfPresent(store, GeneralPreferences::showItemDimensionsKey, true);
    s.appearanceMode = appearanceFrom(store);
    s.appIconTheme = GeneralPreferences::appIconTheme();
    s.showDockIcon = boolIfPresent(store, GeneralPreferences::showDockIconKey, true);
    s.pinPrivacyShieldToToolbar = boolIfPresent(store, GeneralPreferences::pinPrivacyShieldToToolbarKey, true);
    return s;
}

// Replaces the whole list, as an array, exactly as given; folderList() cleans it up on the next
// read.
void AppSettings::save(UserDefaults& store, const QString& key, const QStringList& paths) {
    store.setStringArray(key, paths);
}

void AppSettings::saveRoots(const QStringList& roots) {
    save(defaults(), QStringLiteral("roots"), roots);
}

void AppSettings::saveExcludedFolders(const QStringList& folders) {
    save(defaults(), QStringLiteral("excludedFolders"), folders);
}

// Both lists are overwritten, so a caller changing one must pass the current value of the other.
void AppSettings::saveCodeRoots(const QStringList& roots, const QStringList& excluded) {
    save(defaults(), QStringLiteral("codeRoots"), roots);
    save(defaults(), QStringLiteral("codeExcludedFolders"), excluded);
}

void AppSettings::saveAppearanceMode(AppearanceMode mode, UserDefaults& store) {
    const QString text = toText(mode);
    store.setText(QStringLiteral("appearanceMode"), text);
    // A leftover "dark" would decide the look in appearanceFrom() whenever "appearanceMode" is
    // missing or unknown.
    if (mode == AppearanceMode::system) store.remove(QStringLiteral("forceAppearance"));
    else store.setText(QStringLiteral("forceAppearance"), text);
}

// The two-argument overload writes only the store it is given; this one also updates
// GeneralPreferences.
void AppSettings::saveAppearanceMode(AppearanceMode mode) {
    saveAppearanceMode(mode, defaults());
    GeneralPreferences::setAppearanceMode(mode);
}
