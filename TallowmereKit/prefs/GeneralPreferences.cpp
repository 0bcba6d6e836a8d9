// GeneralPreferences: see GeneralPreferences.h.
#include "prefs/GeneralPreferences.h"

#include "prefs/CoreNotifications.h"
#include "prefs/PreferenceStorage.h"

#include <QVariant>

namespace {

using namespace PreferenceStorage;
namespace Names = CoreNotifications;

// The older form of the appearance setting: "light" or "dark", absent for system.
const QString forceAppearanceKey = QStringLiteral("forceAppearance");
// Belongs to the domain that screenCaptureDefaults() returns, not to the standard defaults, so the
// two accessors that use it go through that pointer and must allow for null.
const QString showThumbnailKey = QStringLiteral("show-thumbnail");

// For settings whose default is a constant. The getters that derive their fallback from another
// key call readEnum themselves, so that the second lookup runs only when the first finds nothing.
template <typename E>
E enumOr(const QString& key, E fallback) {
    return readEnum<E>(key).value_or(fallback);
}

// Stores first and posts second: observers run before post returns, and one that calls the getter
// must already read the new value. An empty notification name means the write is silent.
void writeBool(const QString& key, bool value, const QString& notification = QString()) {
    defaultsFor(key).setBool(key, value);
    if (!notification.isEmpty()) post(notification, value);
}

// The store receives the text form while observers receive the enumeration value itself, so toText
// and the parser behind readEnum have to agree on every case or a saved choice would read back as
// the default.
template <typename E>
void writeEnum(const QString& key, E value, const QString& notification = QString()) {
    defaultsFor(key).setText(key, toText(value));
    if (!notification.isEmpty()) post(notification, QVariant::fromValue(value));
}

} // namespace

namespace GeneralPreferences {

// The defaults in these getters are never written to the store. Changing one therefore changes the
// setting for everybody who has not set it, while stored choices stay as they are.
bool clearQueryOnOpen() { return readBool(clearQueryOnOpenKey, false); }
void setClearQueryOnOpen(bool value) { writeBool(clearQueryOnOpenKey, value); }
bool dismissOnBlur() { return readBool(dismissOnBlurKey, true); }
void setDismissOnBlur(bool value) { writeBool(dismissOnBlurKey, value); }
ReturnKeyAction defaultReturnAction() { return enumOr(returnActionKey, ReturnKeyAction::open); }
void setDefaultReturnAction(ReturnKeyAction value) { writeEnum(returnActionKey, value); }
DisplayTarget displayTarget() { return enumOr(displayTargetKey, DisplayTarget::activeScreen); }
void setDisplayTarget(DisplayTarget value) { writeEnum(displayTargetKey, value); }

bool showMenuBarIcon() { return readBool(showMenuBarIconKey, true); }
void setShowMenuBarIcon(bool value) { writeBool(showMenuBarIconKey, value, Names::menuBarVisibilityChanged); }
bool showDockIcon() { return readBool(showDockIconKey, true); }
void setShowDockIcon(bool value) { writeBool(showDockIconKey, value, Names::dockVisibilityChanged); }

// A readable mode wins over the older Boolean. With no mode stored, an older true reads as
// allFiles, and an older false or an absent key reads as disabled.
PreviewAutoRevealMode previewAutoRevealMode() {
    if (auto mode = readEnum<PreviewAutoRevealMode>(previewAutoRevealModeKey)) return *mode;
    const auto older = defaults().value(autoRevealPreviewOnSelectionKey);
    if (!older) return PreviewAutoRevealMode::disabled;
    return boolReading(older) ? PreviewAutoRevealMode::allFiles : PreviewAutoRevealMode::disabled;
}

void setPreviewAutoRevealMode(PreviewAutoRevealMode value) {
    defaults().setText(previewAutoRevealModeKey, toText(value));
    // The Boolean can't tell the enabled modes apart: each of them is stored as true, which the
    // getter would turn into allFiles if the mode key were lost. Both keys are written before the
    // post so that observers find them in agreement.
    defaults().setBool(autoRevealPreviewOnSelectionKey, value != PreviewAutoRevealMode::disabled);
    post(Names::previewPreferencesChanged, QVariant::fromValue(value));
}

bool muteVideoPreviewsByDefault() { return readBool(muteVideoPreviewsByDefaultKey, false); }
// Shares its notification with the auto-reveal mode. The payload is a bool here and a
// PreviewAutoRevealMode there, so an observer has to check the type or read both settings again.
void setMuteVideoPreviewsByDefault(bool value) {
    writeBool(muteVideoPreviewsByDefaultKey, value, Names::previewPreferencesChanged);
}

AppearanceMode appearanceMode() {
    if (auto mode = readEnum<AppearanceMode>(appearanceModeKey)) return *mode;
    // An absent older value stays an empty optional, which equals neither word and so ends at
    // system. The comparison is exact: "Dark" with a capital also reads as system.
    const std::optional<QString> older = textReading(defaults().value(forceAppearanceKey));
    if (older == QLatin1String("dark")) return AppearanceMode::dark;
    if (older == QLatin1String("light")) return AppearanceMode::light;
    return AppearanceMode::system;
}

void setAppearanceMode(AppearanceMode value) {
    defaults().setText(appearanceModeKey, toText(value));
    // The older key has no word for system, only absence. If it were left at "dark", the fallback
    // in appearanceMode would bring dark back as soon as the newer key was missing or unreadable.
    if (value == AppearanceMode::system)
        defaults().remove(forceAppearanceKey);
    else
        defaults().setText(forceAppearanceKey, toText(value));
    post(Names::appearanceModeChanged, QVariant::fromValue(value));
}

AppIconTheme appIconTheme() { return enumOr(appIconThemeKey, AppIconTheme::defaultTheme); }
void setAppIconTheme(AppIconTheme value) { writeEnum(appIconThemeKey, value, Names::appIconThemeChanged); }
bool showItemType() { return readBool(showItemTypeKey, true); }
// The type, size and dimensions switches post the same name with a bare Boolean, which doesn't say
// which of them changed. Observers should read all three again.
void setShowItemType(bool value) { writeBool(showItemTypeKey, value, Names::itemSubtitlePreferencesChanged); }
bool showItemSize() { return readBool(showItemSizeKey, true); }
void setShowItemSize(bool value) { writeBool(showItemSizeKey, value, Names::itemSubtitlePreferencesChanged); }
bool showItemDimensions() { return readBool(showItemDimensionsKey, true); }
void setShowItemDimensions(bool value) {
    writeBool(showItemDimensionsKey, value, Names::itemSubtitlePreferencesChanged);
}
bool showScreenshotFloatingHUD() { return readBool(showScreenshotFloatingHUDKey, true); }
void setShowScreenshotFloatingHUD(bool value) {
    writeBool(showScreenshotFloatingHUDKey, value, Names::screenshotPreferencesChanged);
}
bool screenshotMonitoringEnabled() { return readBool(screenshotMonitoringEnabledKey, true); }
void setScreenshotMonitoringEnabled(bool value) {
    writeBool(screenshotMonitoringEnabledKey, value, Names::screenshotPreferencesChanged);
}

ScreenshotHUDPosition screenshotHUDPosition() {
    // A stored position holds whatever the system thumbnail does. Without one, switching the
    // thumbnail off moves the answer from bottomRightBeside to bottomRightStacked on the next
    // read.
    if (auto position = readEnum<ScreenshotHUDPosition>(screenshotHUDPositionKey)) return *position;
    return isMacOSNativeThumbnailEnabled() ? ScreenshotHUDPosition::bottomRightBeside
                                           : ScreenshotHUDPosition::bottomRightStacked;
}
void setScreenshotHUDPosition(ScreenshotHUDPosition value) {
    writeEnum(screenshotHUDPositionKey, value, Names::screenshotPreferencesChanged);
}

ScreenshotHUDTrigger screenshotHUDTrigger() {
    return enumOr(screenshotHUDTriggerKey, ScreenshotHUDTrigger::tallowMereOnly);
}
void setScreenshotHUDTrigger(ScreenshotHUDTrigger value) {
    // Stored before the Boolean's setter runs, because that setter posts at once and its observers
    // may already ask for the trigger. Both posts use the same name, so only the payload type,
    // bool or ScreenshotHUDTrigger, tells them apart.
    defaults().setText(screenshotHUDTriggerKey, toText(value));
    setShowScreenshotFloatingHUD(value != ScreenshotHUDTrigger::disabled);
    post(Names::screenshotPreferencesChanged, QVariant::fromValue(value));
}

GridImageAspectMode gridImageAspectMode() { return enumOr(gridImageAspectModeKey, GridImageAspectMode::fit); }
void setGridImageAspectMode(GridImageAspectMode value) {
    writeEnum(gridImageAspectModeKey, value, Names::gridPreferencesChanged);
}
GridCardStyle gridCardStyle() { return enumOr(gridCardStyleKey, GridCardStyle::finder); }
void setGridCardStyle(GridCardStyle value) { writeEnum(gridCardStyleKey, value, Names::gridPreferencesChanged); }

double gridCardSize() {
    // Both bounds are included: 64 and 400 are returned as stored, while 63.9 or 401 gives 240.
    const double stored = doubleReading(defaultsFor(gridCardSizeKey).value(gridCardSizeKey));
    // NaN fails both comparisons and so reads as the default too.
    if (stored >= 64 && stored <= 400) return stored;
    return defaultGridCardSize;
}
// The range is applied by the getter alone. After a call with 500 the store and the payload hold
// 500 but gridCardSize() returns 240, so observers that need the size in force should call the
// getter.
void setGridCardSize(double value) {
    defaultsFor(gridCardSizeKey).setDouble(gridCardSizeKey, value);
    post(Names::gridPreferencesChanged, value);
}

bool pinPrivacyShieldToToolbar() { return readBool(pinPrivacyShieldToToolbarKey, true); }
void setPinPrivacyShieldToToolbar(bool value) {
    writeBool(pinPrivacyShieldToToolbarKey, value, Names::toolbarPreferencesChanged);
}
DuplicateScanCadence duplicateScanCadence() {
    return enumOr(duplicateScanCadenceKey, DuplicateScanCadence::threeDays);
}
void setDuplicateScanCadence(DuplicateScanCadence value) {
    writeEnum(duplicateScanCadenceKey, value, Names::duplicateScanCadenceChanged);
}
// Off until stored, whereas both protection switches below read true and the horizon reads one
// week. Turning on just this switch therefore starts with both protections on.
bool screenshotAutoTrashEnabled() { return readBool(screenshotAutoTrashEnabledKey, false); }
void setScreenshotAutoTrashEnabled(bool value) {
    writeBool(screenshotAutoTrashEnabledKey, value, Names::screenshotRetentionPreferencesChanged);
}
ScreenshotRetentionHorizon screenshotRetentionHorizon() {
    return enumOr(screenshotRetentionHorizonKey, ScreenshotRetentionHorizon::oneWeek);
}
void setScreenshotRetentionHorizon(ScreenshotRetentionHorizon value) {
    writeEnum(screenshotRetentionHorizonKey, value, Names::screenshotRetentionPreferencesChanged);
}
bool screenshotProtectReceipts() { return readBool(screenshotProtectReceiptsKey, true); }
void setScreenshotProtectReceipts(bool value) {
    writeBool(screenshotProtectReceiptsKey, value, Names::screenshotRetentionPreferencesChanged);
}
bool screenshotProtectRenamedOrTagged() { return readBool(screenshotProtectRenamedOrTaggedKey, true); }
void setScreenshotProtectRenamedOrTagged(bool value) {
    writeBool(screenshotProtectRenamedOrTaggedKey, value, Names::screenshotRetentionPreferencesChanged);
}

bool isMacOSNativeThumbnailEnabled() {
    UserDefaults* domain = screenCaptureDefaults();
    if (!domain) return true;
    const std::optional<nlohmann::json> stored = domain->value(showThumbnailKey);
    if (!stored) return true;
    // The type is checked before the conversion so that other JSON values take the default: a
    // stored text "false" is not interpreted and reads as true.
    if (stored->is_boolean() || stored->is_number()) return boolReading(stored);
    return true;
}

void setIsMacOSNativeThumbnailEnabled(bool value) {
    // On this platform the domain is a settings file of our own that no system
    // tool watches, so storing it and reading it back is the whole change.
    if (UserDefaults* domain = screenCaptureDefaults()) {
        domain->setBool(showThumbnailKey, value);
        domain->reload();
    }
    // Uses the general screenshot notification because screenshotHUDPosition() depends on this
    // value while no position is stored, so its observers have to look again as well.
    post(Names::screenshotPreferencesChanged, value);
}

} // namespace GeneralPreferences
