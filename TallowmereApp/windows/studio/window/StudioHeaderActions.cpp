// StudioHeaderActions: see StudioHeaderActions.h.
#include "studio/window/StudioHeaderActions.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"

#include "Platform/UserDefaults.h"

namespace StudioHeaderActions {

void togglePreviewPane(StudioWindowContext& context)
{
    SearchModel& search = context.search;
    StudioWindowState& state = context.state;
    if (search.viewMode() == StudioViewMode::columns) {
        search.setShowsPreview(!search.showsPreview());
        state.setUserDismissedPreview(!search.showsPreview());
        return;
    }
    if (StudioDrawerRules::isRightDrawerOpen(context) &&
        state.openRightDrawerTab() == StudioRightDrawerTab::preview) {
        state.setOpenRightDrawerTab(std::nullopt);
        search.setShowsPreview(false);
        state.setUserDismissedPreview(true);
        return;
    }
    search.setShowsPreview(true);
    state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    state.setUserDismissedPreview(false);
}

void togglePrivacyShield(StudioWindowContext& context)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const bool next = !shield.isActive();
    shield.setIsActive(next);
    context.search.applyPrivacyShieldEffects(next);
    if (shield.isActive())
        ToastManager::shared().show(StringTable::localized(QStringLiteral("Privacy Shield Active · Paths & Vault Masked")),
                                    QStringLiteral("shield.lefthalf.filled"));
    else
        ToastManager::shared().show(StringTable::localized(QStringLiteral("Privacy Shield Off")),
                                    QStringLiteral("shield.slash"));
}

void toggleCollections(StudioWindowContext& context, bool launchpadForm)
{
    SearchModel& search = context.search;
    StudioWindowState& state = context.state;
    const bool onBins = StudioDrawerRules::isRightDrawerOpen(context) &&
                        state.openRightDrawerTab() == StudioRightDrawerTab::bins;
    if (!onBins) {
        state.setOpenRightDrawerTab(StudioRightDrawerTab::bins);
    } else if (launchpadForm || search.viewMode() == StudioViewMode::columns || !search.showsPreview()) {
        state.setOpenRightDrawerTab(std::nullopt);
    } else {
        state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    }
}

bool subtitleDetail(const StudioWindowContext& context, SubtitleDetail detail)
{
    const AppSettings& settings = context.model.settings();
    switch (detail) {
    case SubtitleDetail::type: return settings.showItemType;
    case SubtitleDetail::size: return settings.showItemSize;
    case SubtitleDetail::dimensions: return settings.showItemDimensions;
    }
    return false;
}

void setSubtitleDetail(StudioWindowContext& context, SubtitleDetail detail, bool value)
{
    context.model.editSettings([&](AppSettings& settings) {
        switch (detail) {
        case SubtitleDetail::type: settings.showItemType = value; break;
        case SubtitleDetail::size: settings.showItemSize = value; break;
        case SubtitleDetail::dimensions: settings.showItemDimensions = value; break;
        }
    });
    switch (detail) {
    case SubtitleDetail::type:
        AppSettings::defaults().setBool(GeneralPreferences::showItemTypeKey, value);
        GeneralPreferences::setShowItemType(value);
        break;
    case SubtitleDetail::size:
        AppSettings::defaults().setBool(GeneralPreferences::showItemSizeKey, value);
        GeneralPreferences::setShowItemSize(value);
        break;
    case SubtitleDetail::dimensions:
        AppSettings::defaults().setBool(GeneralPreferences::showItemDimensionsKey, value);
        GeneralPreferences::setShowItemDimensions(value);
        break;
    }
}

} // namespace StudioHeaderActions
