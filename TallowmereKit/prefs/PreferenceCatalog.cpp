// PreferenceCatalog: see PreferenceCatalog.h.
#include "prefs/PreferenceCatalog.h"

#include "prefs/GeneralPreferences.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"

namespace {

// Accepts three exact, case-sensitive spellings for each value. "True", "yes" or an empty text
// gives no value, so a writer can tell text that is not a Boolean from a real false and refuse it.
std::optional<bool> parseBool(const QString& text) {
    if (text == QLatin1String("true") || text == QLatin1String("YES") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("NO") || text == QLatin1String("0")) return false;
    return std::nullopt;
}

// The reverse of parseBool() for its first spelling of each value, so text that an entry's reader
// returns can be handed back to its writer unchanged.
QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Builds a Boolean entry from a getter and setter that are plain functions. The closures copy the
// two pointers, so the entry holds nothing that ends with this call, and each read asks the getter
// again instead of returning a value kept from when the catalog was built.
PreferenceCatalog::Entry boolean(const QString& key, bool (*get)(), void (*set)(bool)) {
    return {key, QStringLiteral("bool"), {}, [get] { return boolText(get()); },
            [set](const QString& text) {
                const auto value = parseBool(text);
                // Refused text never reaches the setter: the setting keeps its value and no change
                // is announced.
                if (value) set(*value);
                // True means the text was a Boolean, not that the setting differs from before:
                // writing "YES" over a value that is already true also returns true.
                return value.has_value();
            }};
}

// Builds an entry for an enumeration held behind plain functions. E is deduced from the getter,
// the setter and the case list together, so a mismatched trio does not compile. The case list is
// read only while the entry is built and is not captured, so a temporary vector will do.
template <typename E>
PreferenceCatalog::Entry enumeration(const QString& key, E (*get)(), void (*set)(E), const std::vector<E>& cases) {
    QStringList choices;
    // The choices come from toText(), the same raw values that the reader returns. They keep the
    // order of the list passed in.
    for (E value : cases) choices.append(toText(value));
    return {key, QStringLiteral("enum"), choices, [get] { return toText(get()); },
            [set](const QString& text) {
                // The type is spelled out because it appears only in the return type of fromText()
                // and cannot be deduced from the text.
                const auto value = fromText<E>(text);
                if (value) set(*value);
                return value.has_value();
            }};
}

// The privacy shield's switches go through the shared store, which persists
// them and tells its observers.
PreferenceCatalog::Entry shieldSwitch(const QString& key, bool (PrivacyShieldStore::*get)() const,
                                      void (PrivacyShieldStore::*set)(bool)) {
    // The member pointers are applied to the shared store at each read or write, not when the
    // entry is made, so building the catalog does not itself ask for the store.
    return {key, QStringLiteral("bool"), {}, [get] { return boolText((PrivacyShieldStore::shared().*get)()); },
            [set](const QString& text) {
                const auto value = parseBool(text);
                // Calls the setter through its member pointer. The brackets around the left side
                // are required, since the call operator binds tighter than the member selection.
                if (value) (PrivacyShieldStore::shared().*set)(*value);
                return value.has_value();
            }};
}

// Assembles the whole catalog once for entries(). A new setting becomes reachable by key when its
// line is added here, and the type of its getter and setter decides which helper fits: boolean(),
// enumeration(), shieldSwitch(), or a hand-written entry for a number.
std::vector<PreferenceCatalog::Entry> build() {
    namespace G = GeneralPreferences;
    namespace M = MenuBarPreferences;
    using S = PrivacyShieldStore;
    // List order is the order entries() shows to its callers. find() returns the first match, so a
    // key used twice would hide the later entry.
    std::vector<PreferenceCatalog::Entry> list{
        boolean(G::clearQueryOnOpenKey, G::clearQueryOnOpen, G::setClearQueryOnOpen),
        boolean(G::dismissOnBlurKey, G::dismissOnBlur, G::setDismissOnBlur),
        enumeration(G::returnActionKey, G::defaultReturnAction, G::setDefaultReturnAction, allCases<ReturnKeyAction>()),
        enumeration(G::displayTargetKey, G::displayTarget, G::setDisplayTarget, allCases<DisplayTarget>()),
        boolean(G::showMenuBarIconKey, G::showMenuBarIcon, G::setShowMenuBarIcon),
        boolean(G::showDockIconKey, G::showDockIcon, G::setShowDockIcon),
        enumeration(G::previewAutoRevealModeKey, G::previewAutoRevealMode, G::setPreviewAutoRevealMode,
                    allCases<PreviewAutoRevealMode>()),
        boolean(G::muteVideoPreviewsByDefaultKey, G::muteVideoPreviewsByDefault, G::setMuteVideoPreviewsByDefault),
        enumeration(G::appearanceModeKey, G::appearanceMode, G::setAppearanceMode, allCases<AppearanceMode>()),
        enumeration(G::appIconThemeKey, G::appIconTheme, G::setAppIconTheme, allCases<AppIconTheme>()),
        boolean(G::showItemTypeKey, G::showItemType, G::setShowItemType),
        boolean(G::showItemSizeKey, G::showItemSize, G::setShowItemSize),
        boolean(G::showItemDimensionsKey, G::showItemDimensions, G::setShowItemDimensions),
        boolean(G::showScreenshotFloatingHUDKey, G::showScreenshotFloatingHUD, G::setShowScreenshotFloatingHUD),
        boolean(G::screenshotMonitoringEnabledKey, G::screenshotMonitoringEnabled, G::setScreenshotMonitoringEnabled),
        enumeration(G::screenshotHUDPositionKey, G::screenshotHUDPosition, G::setScreenshotHUDPosition,
                    allCases<ScreenshotHUDPosition>()),
        enumeration(G::screenshotHUDTriggerKey, G::screenshotHUDTrigger, G::setScreenshotHUDTrigger,
                    allCases<ScreenshotHUDTrigger>()),
        enumeration(G::gridImageAspectModeKey, G::gridImageAspectMode, G::setGridImageAspectMode,
                    allCases<GridImageAspectMode>()),
        enumeration(G::gridCardStyleKey, G::gridCardStyle, G::setGridCardStyle, allCases<GridCardStyle>()),
        {G::gridCardSizeKey, QStringLiteral("double"), {}, [] { return QString::number(G::gridCardSize()); },
         [](const QString& text) {
             // The whole text must be a number: "180.5" is passed on, while "180px" is refused and
             // leaves the size alone. No range is checked here; a parsed number goes to the setter
             // as it is.
             bool ok = false;
             const double value = text.toDouble(&ok);
             if (ok) G::setGridCardSize(value);
             return ok;
         }},
        boolean(G::pinPrivacyShieldToToolbarKey, G::pinPrivacyShieldToToolbar, G::setPinPrivacyShieldToToolbar),
        enumeration(G::duplicateScanCadenceKey, G::duplicateScanCadence, G::setDuplicateScanCadence,
                    allCases<DuplicateScanCadence>()),
        boolean(G::screenshotAutoTrashEnabledKey, G::screenshotAutoTrashEnabled, G::setScreenshotAutoTrashEnabled),
        enumeration(G::screenshotRetentionHorizonKey, G::screenshotRetentionHorizon, G::setScreenshotRetentionHorizon,
                    allCases<ScreenshotRetentionHorizon>()),
        boolean(G::screenshotProtectReceiptsKey, G::screenshotProtectReceipts, G::setScreenshotProtectReceipts),
        boolean(G::screenshotProtectRenamedOrTaggedKey, G::screenshotProtectRenamedOrTagged,
                G::setScreenshotProtectRenamedOrTagged),

        boolean(M::showQuickIntakeKey, M::showQuickIntake, M::setShowQuickIntake),
        boolean(M::showRecentDownloadsKey, M::showRecentDownloads, M::setShowRecentDownloads),
        {M::recentDownloadsCountKey, QStringLiteral("integer"), {},
         [] { return QString::number(M::recentDownloadsCount()); },
         [](const QString& text) {
             // Only whole decimal numbers that fit an int are taken. "5" is passed on, while "5.5"
             // and "3000000000" make toInt() fail, so the setter is not called and the caller gets
             // false.
             bool ok = false;
             const int value = text.toInt(&ok);
             if (ok) M::setRecentDownloadsCount(value);
             return ok;
         }},
        boolean(M::showScreenshotsKey, M::showScreenshots, M::setShowScreenshots),
        boolean(M::showRecentImagesKey, M::showRecentImages, M::setShowRecentImages),
        boolean(M::showClipboardHistoryKey, M::showClipboardHistory, M::setShowClipboardHistory),
        boolean(M::showClipboardPillKey, M::showClipboardPill, M::setShowClipboardPill),
        boolean(M::showStagingShelfKey, M::showStagingShelf, M::setShowStagingShelf),
        boolean(M::showDriveRadarKey, M::showDriveRadar, M::setShowDriveRadar),
        boolean(M::showPrivacyShieldKey, M::showPrivacyShield, M::setShowPrivacyShield),
        boolean(M::showEngineStatusKey, M::showEngineStatus, M::setShowEngineStatus),
        boolean(M::showStorageMetricsKey, M::showStorageMetrics, M::setShowStorageMetrics),
        enumeration(M::activeCategoryKey, M::activeCategory, M::setActiveCategory, M::allCategories()),
    };
    // The shield's accessors are members of a store object and not free functions, so they need
    // shieldSwitch(). Their keys are spelled out here, and these exact texts are what find()
    // matches for them.
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldActive"), &S::isActive, &S::setIsActive));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldBlurThumbnails"), &S::blurThumbnails, &S::setBlurThumbnails));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldMaskPaths"), &S::maskPaths, &S::setMaskPaths));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldRedactSensitiveText"), &S::redactSensitiveText,
                                &S::setRedactSensitiveText));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldMaskTitles"), &S::maskTitles, &S::setMaskTitles));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldHideGhostFolders"), &S::hideGhostFolders,
                                &S::setHideGhostFolders));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldTransientClipboard"), &S::transientClipboard,
                                &S::setTransientClipboard));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldHideVisualSearchPreviews"), &S::hideVisualSearchPreviews,
                                &S::setHideVisualSearchPreviews));
    list.push_back(shieldSwitch(QStringLiteral("privacyShieldStrictThumbnailCloaking"), &S::strictThumbnailCloaking,
                                &S::setStrictThumbnailCloaking));
    return list;
}

} // namespace

namespace PreferenceCatalog {

const std::vector<Entry>& entries() {
    // Built on the first call and kept until the program ends. Initialisation of a local static
    // runs once even if two threads arrive together. The list is not changed afterwards, so
    // references and pointers into it stay valid.
    static const std::vector<Entry> list = build();
    return list;
}

// Compares keys exactly, one entry after another. The pointer belongs to the catalog: callers may
// keep it but must not delete it.
const Entry* find(const QString& key) {
    for (const Entry& entry : entries())
        if (entry.key == key) return &entry;
    // An unknown key gives null, which callers have to check before they use read or write.
    return nullptr;
}

} // namespace PreferenceCatalog
