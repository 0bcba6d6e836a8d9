// MenuBarPreferences: see MenuBarPreferences.h.
#include "prefs/MenuBarPreferences.h"

#include "prefs/CoreNotifications.h"
#include "prefs/PreferenceStorage.h"

#include <algorithm>
#include <array>

namespace {

using namespace PreferenceStorage;

// One row per preset. The raw name is decoded as Latin-1 and the other texts as UTF-8, so raw
// names should stay plain ASCII.
struct PresetText {
    MenuBarPreset value;
    const char* raw;
    const char* title;
    const char* subtitle;
};
// The array size must match the rows: a size too large compiles but adds an empty row with null
// texts. A new preset also needs an entry in allPresets() and a case in both applyPreset and
// currentPreset.
const std::array<PresetText, 3> presets{{
    {MenuBarPreset::minimal, "minimal", "Minimal", "Essential status, text snip, and privacy switch"},
    {MenuBarPreset::triage, "triage", "Daily Triage", "Recommended: Drop zone, downloads, screenshots, and staging"},
    {MenuBarPreset::power, "power", "Power Operator",
     "Full suite: Downloads, screenshots, images, and clipboard history"},
}};

// Unlike a preset's raw name, a category's is saved, under activeCategoryKey. Renaming one makes
// choices already stored fall back to downloads.
struct CategoryText {
    MenuBarCompanionCategory value;
    const char* raw;
    const char* title;
    const char* icon;
};
const std::array<CategoryText, 4> categories{{
    {MenuBarCompanionCategory::downloads, "downloads", "Downloads", "arrow.down.circle"},
    {MenuBarCompanionCategory::screenshots, "screenshots", "Screenshots", "camera.viewfinder"},
    {MenuBarCompanionCategory::images, "images", "Images", "photo.on.rectangle"},
    {MenuBarCompanionCategory::clipboard, "clipboard", "Clipboard", "doc.on.clipboard"},
}};

template <typename Row, std::size_t N, typename E>
const Row& rowOf(const std::array<Row, N>& rows, E value) {
    for (const Row& row : rows)
        if (row.value == value) return row;
    return rows.front();
}

// The reverse of rowOf, except that a miss is reported instead of mapped to the first row, which
// leaves the fallback to the caller.
template <typename Row, std::size_t N>
auto parse(const std::array<Row, N>& rows, QStringView text) -> std::optional<decltype(Row::value)> {
    for (const Row& row : rows)
        if (text == QLatin1String(row.raw)) return row.value;
    return std::nullopt;
}

// Call it after the last write of a change, since observers read the settings back before it
// returns.
void changed() { post(CoreNotifications::menuBarPreferencesChanged); }

// Posts even when the value equals the stored one, so an observer that answers by calling a setter
// again would loop.
void writeSwitch(const QString& key, bool value) {
    defaults().setBool(key, value);
    changed();
}

} // namespace

QString toText(MenuBarPreset value) { return QLatin1String(rowOf(presets, value).raw); }
template <> std::optional<MenuBarPreset> fromText<MenuBarPreset>(QStringView text) { return parse(presets, text); }
QString title(MenuBarPreset value) { return QString::fromUtf8(rowOf(presets, value).title); }
QString subtitle(MenuBarPreset value) { return QString::fromUtf8(rowOf(presets, value).subtitle); }
QString toText(MenuBarCompanionCategory value) { return QLatin1String(rowOf(categories, value).raw); }
template <> std::optional<MenuBarCompanionCategory> fromText<MenuBarCompanionCategory>(QStringView text) {
    return parse(categories, text);
}
QString title(MenuBarCompanionCategory value) { return QString::fromUtf8(rowOf(categories, value).title); }
QString icon(MenuBarCompanionCategory value) { return QString::fromUtf8(rowOf(categories, value).icon); }

namespace MenuBarPreferences {

const std::vector<MenuBarPreset>& allPresets() {
    static const std::vector<MenuBarPreset> all{MenuBarPreset::minimal, MenuBarPreset::triage, MenuBarPreset::power};
    return all;
}

const std::vector<MenuBarCompanionCategory>& allCategories() {
    static const std::vector<MenuBarCompanionCategory> all{
        MenuBarCompanionCategory::downloads, MenuBarCompanionCategory::screenshots, MenuBarCompanionCategory::images,
        MenuBarCompanionCategory::clipboard};
    return all;
}

bool showQuickIntake() { return readBool(showQuickIntakeKey, false); }
void setShowQuickIntake(bool value) { writeSwitch(showQuickIntakeKey, value); }
bool showRecentDownloads() { return readBool(showRecentDownloadsKey, true); }
void setShowRecentDownloads(bool value) { writeSwitch(showRecentDownloadsKey, value); }

int recentDownloadsCount() {
    // Kept as qint64 until the range check has passed. Narrowing first would turn 4294967298 into
    // 2 and accept it.
    const qint64 stored = integerReading(defaults().value(recentDownloadsCountKey));
    return stored >= 2 && stored <= 4 ? int(stored) : 3;
}

void setRecentDownloadsCount(int value) {
    // Out-of-range input goes to the nearest bound, so 0 is stored as 2 and 9 as 4. The getter
    // instead answers 3 for a stray stored value.
    defaults().setInteger(recentDownloadsCountKey, std::clamp(value, 2, 4));
    changed();
}

bool showScreenshots() { return readBool(showScreenshotsKey, true); }
void setShowScreenshots(bool value) { writeSwitch(showScreenshotsKey, value); }
bool showRecentImages() { return readBool(showRecentImagesKey, true); }
void setShowRecentImages(bool value) { writeSwitch(showRecentImagesKey, value); }
bool showClipboardHistory() { return readBool(showClipboardHistoryKey, true); }
void setShowClipboardHistory(bool value) { writeSwitch(showClipboardHistoryKey, value); }
bool showClipboardPill() { return readBool(showClipboardPillKey, true); }
void setShowClipboardPill(bool value) { writeSwitch(showClipboardPillKey, value); }
bool showStagingShelf() { return readBool(showStagingShelfKey, true); }
void setShowStagingShelf(bool value) { writeSwitch(showStagingShelfKey, value); }
bool showDriveRadar() { return readBool(showDriveRadarKey, true); }
void setShowDriveRadar(bool value) { writeSwitch(showDriveRadarKey, value); }
bool showPrivacyShield() { return readBool(showPrivacyShieldKey, true); }
void setShowPrivacyShield(bool value) { writeSwitch(showPrivacyShieldKey, value); }
bool showEngineStatus() { return readBool(showEngineStatusKey, true); }
void setShowEngineStatus(bool value) { writeSwitch(showEngineStatusKey, value); }
bool showStorageMetrics() { return readBool(showStorageMetricsKey, false); }
void setShowStorageMetrics(bool value) { writeSwitch(showStorageMetricsKey, value); }

MenuBarCompanionCategory activeCategory() {
    // There are two fallbacks: this one covers a value that is absent or not text, the next line a
    // text that names no category.
    const QString stored = textReading(defaults().value(activeCategoryKey)).value_or(QStringLiteral("downloads"));
    return fromText<MenuBarCompanionCategory>(stored).value_or(MenuBarCompanionCategory::downloads);
}

void setActiveCategory(MenuBarCompanionCategory value) {
    defaults().setText(activeCategoryKey, toText(value));
    changed();
}

void applyPreset(MenuBarPreset preset) {
    // Triage is the case where both flags are false. Switches set from !minimal are on for triage
    // and power, those set from power for power alone.
    const bool minimal = preset == MenuBarPreset::minimal;
    const bool power = preset == MenuBarPreset::power;
    UserDefaults& store = defaults();
    store.setBool(showQuickIntakeKey, minimal);
    store.setBool(showRecentDownloadsKey, !minimal);
    // Triage stores 3 and power 4. Minimal hides the list and leaves the count alone, so an
    // earlier choice returns when downloads are switched on again.
    if (!minimal) store.setInteger(recentDownloadsCountKey, power ? 4 : 3);
    store.setBool(showScreenshotsKey, !minimal);
    store.setBool(showRecentImagesKey, power);
    store.setBool(showClipboardHistoryKey, !minimal);
    store.setBool(showClipboardPillKey, power);
    store.setBool(showStagingShelfKey, !minimal);
    store.setBool(showDriveRadarKey, power);
    store.setBool(showPrivacyShieldKey, true);
    store.setBool(showEngineStatusKey, true);
    store.setBool(showStorageMetricsKey, power);
    changed();
}

// Recognises a preset by its pattern, since applyPreset doesn't store which one was chosen. The
// conditions must change together with applyPreset. Getter defaults count too: with nothing
// stored, images are on and metrics off, which matches no preset.
std::optional<MenuBarPreset> currentPreset() {
    const bool intake = showQuickIntake(), downloads = showRecentDownloads(), screenshots = showScreenshots(),
               images = showRecentImages(), history = showClipboardHistory(), pill = showClipboardPill(),
               shelf = showStagingShelf(), drives = showDriveRadar(), shield = showPrivacyShield(),
               status = showEngineStatus(), metrics = showStorageMetrics();
    if (intake && shield && status && !downloads && !screenshots && !images && !history && !pill && !shelf && !drives
        && !metrics)
        return MenuBarPreset::minimal;
    // The count is part of this pattern: triage's switches with a count of 4 give no preset, while
    // an absent count reads 3 and matches.
    if (!intake && downloads && recentDownloadsCount() == 3 && screenshots && history && shelf && shield && status
        && !images && !pill && !drives && !metrics)
        return MenuBarPreset::triage;
    // The count isn't compared here, so power's switches with a count of 2 still read as power.
    // Images being on rules out triage, and intake being off rules out minimal, so the order of
    // the tests doesn't matter.
    if (!intake && downloads && screenshots && images && history && pill && shelf && drives && shield && status
        && metrics)
        return MenuBarPreset::power;
    return std::nullopt;
}

} // namespace MenuBarPreferences
