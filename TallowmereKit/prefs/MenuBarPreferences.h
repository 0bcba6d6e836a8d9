// What the menu-bar companion shows: one switch per section of its popover,
// the number of recent downloads listed, the selected category tab, and three
// presets that set every switch at once. Values live only in the standard
// user defaults; every write posts `menuBarPreferencesChanged` without an
// object, synchronously on the calling thread (a preset posts once).
#pragma once

#include "Platform/EnumText.h"

#include <QString>
#include <optional>
#include <vector>

enum class MenuBarPreset { minimal, triage, power };
enum class MenuBarCompanionCategory { downloads, screenshots, images, clipboard };

// Raw values are the `id`s; parsing is exact and case-sensitive.
QString toText(MenuBarPreset value);
template <> std::optional<MenuBarPreset> fromText<MenuBarPreset>(QStringView text);
QString title(MenuBarPreset value);
QString subtitle(MenuBarPreset value);
QString toText(MenuBarCompanionCategory value);
template <> std::optional<MenuBarCompanionCategory> fromText<MenuBarCompanionCategory>(QStringView text);
QString title(MenuBarCompanionCategory value);
// A system symbol name.
QString icon(MenuBarCompanionCategory value);

namespace MenuBarPreferences {

inline const QString showQuickIntakeKey = QStringLiteral("menuBarShowQuickIntake");
inline const QString showRecentDownloadsKey = QStringLiteral("menuBarShowRecentDownloads");
inline const QString recentDownloadsCountKey = QStringLiteral("menuBarRecentDownloadsCount");
inline const QString showScreenshotsKey = QStringLiteral("menuBarShowScreenshots");
inline const QString showRecentImagesKey = QStringLiteral("menuBarShowRecentImages");
inline const QString showClipboardHistoryKey = QStringLiteral("menuBarShowClipboardHistory");
inline const QString showClipboardPillKey = QStringLiteral("menuBarShowClipboardPill");
inline const QString showStagingShelfKey = QStringLiteral("menuBarShowStagingShelf");
inline const QString showDriveRadarKey = QStringLiteral("menuBarShowDriveRadar");
inline const QString showPrivacyShieldKey = QStringLiteral("menuBarShowPrivacyShield");
inline const QString showEngineStatusKey = QStringLiteral("menuBarShowEngineStatus");
inline const QString showStorageMetricsKey = QStringLiteral("menuBarShowStorageMetrics");
inline const QString activeCategoryKey = QStringLiteral("menuBarActiveCategory");

const std::vector<MenuBarPreset>& allPresets();
const std::vector<MenuBarCompanionCategory>& allCategories();

bool showQuickIntake();
void setShowQuickIntake(bool value);
bool showRecentDownloads();
void setShowRecentDownloads(bool value);
// 2, 3 or 4; any other stored value reads 3. The setter clamps into 2 to 4.
int recentDownloadsCount();
void setRecentDownloadsCount(int value);
bool showScreenshots();
void setShowScreenshots(bool value);
bool showRecentImages();
void setShowRecentImages(bool value);
bool showClipboardHistory();
void setShowClipboardHistory(bool value);
bool showClipboardPill();
void setShowClipboardPill(bool value);
bool showStagingShelf();
void setShowStagingShelf(bool value);
bool showDriveRadar();
void setShowDriveRadar(bool value);
bool showPrivacyShield();
void setShowPrivacyShield(bool value);
bool showEngineStatus();
void setShowEngineStatus(bool value);
bool showStorageMetrics();
void setShowStorageMetrics(bool value);
MenuBarCompanionCategory activeCategory();
void setActiveCategory(MenuBarCompanionCategory value);

// Writes the preset's switches directly (not through the setters), then posts once.
void applyPreset(MenuBarPreset preset);
// The preset whose switch set is in force, or none (a custom layout).
std::optional<MenuBarPreset> currentPreset();

} // namespace MenuBarPreferences
