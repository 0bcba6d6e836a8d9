// The outside requests' links over AppController::shared(), read at each call.
#include "shell/IntegrationHostLive.h"

#include "Platform/NotificationCenter.h"
#include "components/ToastManager.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/StagingShelfStore.h"
#include "shell/AppController.h"
#include "appcore/StudioNotifications.h"

namespace IntegrationHostLive {

// Fills an IntegrationHost with callbacks that carry outside requests to the controller, the
// notification center, the toasts or the staging shelf. Callbacks that need the controller fetch
// it when they run and do nothing, or answer false or null, when there is none. The host can
// therefore be kept while the controller comes and goes.
IntegrationHost live() {
    IntegrationHost host;
    host.hasController = [] { return AppController::shared() != nullptr; };
    host.hasSearchWindow = [] {
        AppController* app = AppController::shared();
        return app && app->services().window;
    };
    host.showSearchWindow = [](const std::optional<QString>& query) {
        AppController* app = AppController::shared();
        // The window link is tested apart from the controller, as it can be null while the
        // controller exists. nullopt asks for no particular kind.
        if (app && app->services().window) app->services().window->show(query, std::nullopt);
    };
    host.findRelated = [](const QString& path) {
        if (AppController* app = AppController::shared()) app->findRelated(path);
    };
    host.activate = [] {
        if (AppController* app = AppController::shared()) Q_EMIT app->activationRequested();
    };
    host.postToggleFileInfo = [](const ResultRow& row) {
        NotificationCenter::defaultCenter().post(StudioNotifications::toggleFileInfo,
                                                 {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
    };
    host.toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };
    host.engine = []() -> PanelEngine* {
        AppController* app = AppController::shared();
        return app ? app->searchEngine() : nullptr;
    };
    host.stage = [](const QString& path) { StagingShelfStore::shared().stage(path); };
    host.presentStagingPanel = [](double seconds) {
        FloatingStagingHUDController& hud = FloatingStagingHUDController::shared();
        hud.show();
        hud.scheduleDismiss(seconds);
    };
    // Unlike the lambdas above, this expression runs while the host is built: both shared stores
    // are reached here, not at the first visibility check.
    host.isVisible = IntegrationHost::visibilityTest(PrivacyShieldStore::shared(), SecretVaultManager::shared());
    return host;
}

} // namespace IntegrationHostLive
