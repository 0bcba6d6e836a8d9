// The core's store of general settings: one key of the standard user defaults
// per setting, a getter that supplies the setting's default when the key is
// absent or its text names no case, and a setter that writes the value and,
// for most settings, posts a change notification (CoreNotifications) with the
// value just written. Nothing is kept in memory, so a change made straight to
// a key is seen by the next read. Read freely from view code; setters post
// synchronously on the calling thread.
#pragma once

#include "prefs/PreferenceValues.h"

#include <QString>

namespace GeneralPreferences {

inline const QString clearQueryOnOpenKey = QStringLiteral("clearQueryOnOpen");
inline const QString dismissOnBlurKey = QStringLiteral("dismissOnBlur");
inline const QString returnActionKey = QStringLiteral("defaultReturnAction");
inline const QString displayTargetKey = QStringLiteral("searchDisplayTarget");
inline const QString showMenuBarIconKey = QStringLiteral("showMenuBarIcon");
inline const QString showDockIconKey = QStringLiteral("showDockIcon");
inline const QString previewAutoRevealModeKey = QStringLiteral("previewAutoRevealMode");
inline const QString autoRevealPreviewOnSelectionKey = QStringLiteral("autoRevealPreviewOnSelection");
inline const QString muteVideoPreviewsByDefaultKey = QStringLiteral("muteVideoPreviewsByDefault");
inline const QString appearanceModeKey = QStringLiteral("appearanceMode");
inline const QString appIconThemeKey = QStringLiteral("appIconTheme");
inline const QString showItemTypeKey = QStringLiteral("showItemType");
inline const QString showItemSizeKey = QStringLiteral("showItemSize");
inline const QString showItemDimensionsKey = QStringLiteral("showItemDimensions");
inline const QString showScreenshotFloatingHUDKey = QStringLiteral("showScreenshotFloatingHUD");
inline const QString screenshotMonitoringEnabledKey = QStringLiteral("screenshotMonitoringEnabled");
inline const QString screenshotHUDPositionKey = QStringLiteral("screenshotHUDPosition");
inline const QString screenshotHUDTriggerKey = QStringLiteral("screenshotHUDTrigger");
inline const QString gridImageAspectModeKey = QStringLiteral("gridImageAspectMode");
inline const QString gridCardStyleKey = QStringLiteral("gridCardStyle");
inline const QString gridCardSizeKey = QStringLiteral("studioGridCardSize");
inline const QString pinPrivacyShieldToToolbarKey = QStringLiteral("pinPrivacyShieldToToolbar");
inline const QString duplicateScanCadenceKey = QStringLiteral("duplicateScanCadence");
inline const QString screenshotAutoTrashEnabledKey = QStringLiteral("screenshotAutoTrashEnabled");
inline const QString screenshotRetentionHorizonKey = QStringLiteral("screenshotRetentionHorizon");
inline const QString screenshotProtectReceiptsKey = QStringLiteral("screenshotProtectReceipts");
inline const QString screenshotProtectRenamedOrTaggedKey = QStringLiteral("screenshotProtectRenamedOrTagged");
inline constexpr double defaultGridCardSize = 240;

// The search panel's settings post nothing.
bool clearQueryOnOpen();
void setClearQueryOnOpen(bool value);
bool dismissOnBlur();
void setDismissOnBlur(bool value);
ReturnKeyAction defaultReturnAction();
void setDefaultReturnAction(ReturnKeyAction value);
DisplayTarget displayTarget();
void setDisplayTarget(DisplayTarget value);

bool showMenuBarIcon();
void setShowMenuBarIcon(bool value);
bool showDockIcon();
void setShowDockIcon(bool value);
// Falls back to the older Boolean key; the setter keeps it in step.
PreviewAutoRevealMode previewAutoRevealMode();
void setPreviewAutoRevealMode(PreviewAutoRevealMode value);
bool muteVideoPreviewsByDefault();
void setMuteVideoPreviewsByDefault(bool value);
// Falls back to the older "forceAppearance" text; the setter keeps it in step.
AppearanceMode appearanceMode();
void setAppearanceMode(AppearanceMode value);
AppIconTheme appIconTheme();
void setAppIconTheme(AppIconTheme value);
bool showItemType();
void setShowItemType(bool value);
bool showItemSize();
void setShowItemSize(bool value);
bool showItemDimensions();
void setShowItemDimensions(bool value);
bool showScreenshotFloatingHUD();
void setShowScreenshotFloatingHUD(bool value);
bool screenshotMonitoringEnabled();
void setScreenshotMonitoringEnabled(bool value);
// Without a stored position: beside the system's own screenshot thumbnail
// while it shows one, else stacked in the corner (worked out on every read).
ScreenshotHUDPosition screenshotHUDPosition();
void setScreenshotHUDPosition(ScreenshotHUDPosition value);
// The setter also turns the floating card on (off for `disabled`) through its
// own setter, so observers see two posts: the Boolean, then the trigger.
ScreenshotHUDTrigger screenshotHUDTrigger();
void setScreenshotHUDTrigger(ScreenshotHUDTrigger value);
GridImageAspectMode gridImageAspectMode();
void setGridImageAspectMode(GridImageAspectMode value);
GridCardStyle gridCardStyle();
void setGridCardStyle(GridCardStyle value);
// Reads 240 for any stored value outside 64 to 400; written unclamped.
double gridCardSize();
void setGridCardSize(double value);
bool pinPrivacyShieldToToolbar();
void setPinPrivacyShieldToToolbar(bool value);
DuplicateScanCadence duplicateScanCadence();
void setDuplicateScanCadence(DuplicateScanCadence value);
bool screenshotAutoTrashEnabled();
void setScreenshotAutoTrashEnabled(bool value);
ScreenshotRetentionHorizon screenshotRetentionHorizon();
void setScreenshotRetentionHorizon(ScreenshotRetentionHorizon value);
bool screenshotProtectReceipts();
void setScreenshotProtectReceipts(bool value);
bool screenshotProtectRenamedOrTagged();
void setScreenshotProtectRenamedOrTagged(bool value);

// The system's "show-thumbnail" setting in the screen-capture domain: true
// when the domain cannot be opened or holds no Boolean or number there. The
// setter stores it, re-reads the domain and posts
// `screenshotPreferencesChanged` with the new Boolean.
bool isMacOSNativeThumbnailEnabled();
void setIsMacOSNativeThumbnailEnabled(bool value);

} // namespace GeneralPreferences
