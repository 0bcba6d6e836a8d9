// The window-wide notification names through which menus, previews, sheets,
// the key handler and other screens reach the browsing window, the search
// panel and the floating panels without holding references to them. Every
// post goes to the default notification centre and carries its payload only
// as the object (under CoreNotifications::objectKey).
#pragma once

#include <QString>

namespace StudioNotifications {

inline const QString toggleStudioBins = QStringLiteral("com.tallowmere.toggleStudioBins");
inline const QString searchCroppedImage = QStringLiteral("com.tallowmere.searchCroppedImage");
inline const QString searchSpecificText = QStringLiteral("com.tallowmere.searchSpecificText");
inline const QString findMatchingBRoll = QStringLiteral("com.tallowmere.findMatchingBRoll");
inline const QString findSimilar = QStringLiteral("com.tallowmere.findSimilar");
// No poster attaches a timeline filter; kept so its receiver can name it.
inline const QString recentTimelineWindowChanged = QStringLiteral("com.tallowmere.recentTimelineWindowChanged");
// Observed but never posted anywhere in the application.
inline const QString togglePrivacyShield = QStringLiteral("com.tallowmere.togglePrivacyShield");
inline const QString showSettingsTab = QStringLiteral("com.tallowmere.showSettingsTab");
inline const QString toggleFileInfo = QStringLiteral("com.tallowmere.toggleFileInfo");
// Object: a map with the keys "oldURL" and "newURL".
inline const QString fileWasRenamed = QStringLiteral("com.tallowmere.fileWasRenamed");
// Object: -1 or +1.
inline const QString stepPDFPage = QStringLiteral("com.tallowmere.stepPDFPage");
// Observed but never posted anywhere in the application.
inline const QString jumpToPDFPage = QStringLiteral("com.tallowmere.jumpToPDFPage");
inline const QString searchStagedImage = QStringLiteral("com.tallowmere.searchStagedImage");
// Observed but never posted anywhere in the application.
inline const QString toggleStagingHUD = QStringLiteral("com.tallowmere.toggleStagingHUD");
inline const QString millerColumnGoLeft = QStringLiteral("com.tallowmere.millerColumnGoLeft");
inline const QString millerColumnEnterFolder = QStringLiteral("com.tallowmere.millerColumnEnterFolder");
inline const QString didSelectResultItem = QStringLiteral("com.tallowmere.didSelectResultItem");
// Observed but never posted anywhere in the application.
inline const QString toggleQuickLook = QStringLiteral("com.tallowmere.toggleQuickLook");
inline const QString searchPanelContextMenuWillOpen = QStringLiteral("com.tallowmere.searchPanelContextMenuWillOpen");

// The two keys of a fileWasRenamed object.
inline const QString oldURLKey = QStringLiteral("oldURL");
inline const QString newURLKey = QStringLiteral("newURL");

} // namespace StudioNotifications
