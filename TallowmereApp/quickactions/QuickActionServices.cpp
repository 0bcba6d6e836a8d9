// The quick actions' services: the shared ones where unset, and the live
// set of the panel and this machine.
#include "quickactions/QuickActionServices.h"

#include "Platform/DesktopBackground.h"
#include "components/ToastManager.h"
#include "documents/DesktopPictureManager.h"
#include "files/FileOperationManager.h"
#include "panel/FileMenuActions.h"
#include "panel/SearchPanelController.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"

#include <QPointer>

FileOperationManager& QuickActionServices::fileOperations() const { return files ? *files : FileOperationManager::shared(); }
ToastManager& QuickActionServices::toastManager() const { return toasts ? *toasts : ToastManager::shared(); }
PrivacyShieldStore& QuickActionServices::privacyShield() const { return shield ? *shield : PrivacyShieldStore::shared(); }
StagingShelfStore& QuickActionServices::stagingShelf() const { return shelf ? *shelf : StagingShelfStore::shared(); }
PinnedFilesStore& QuickActionServices::pinnedFiles() const { return pins ? *pins : PinnedFilesStore::shared(); }

void QuickActionServices::report() const
{
    if (finished) finished();
}

QuickActionServices QuickActionServices::live(SearchPanelController& panel)
{
    QuickActionServices services;
    QPointer<SearchPanelController> p(&panel);
    services.shelf = &panel.host().stagingShelf();
    services.open = [p](const ResultRow& row) {
        // >>> opener
        // Every open of a result is recorded among the recently opened files.
        if (!p) return;
        p->host().recordOpen(row);
        p->host().open(row);
        // <<< opener
    };
    services.quickLook = [p](const ResultRow& row) {
        if (!p) return;
        p->quickLook().setCurrent(row.url, row);
        p->quickLook().showPanel(row);
    };
    // The panel's own search for files like the row.
    services.findSimilar = [p](const ResultRow& row) {
        if (!p) return;
        p->select(row);
        p->findSimilarSelected(std::nullopt);
    };
    services.trashed = [p](const ResultRow& row) {
        if (p) p->pruneTrashed({row.id});
    };
    if (!FileMenuActions::sessionTerminal().isEmpty())
        services.openInTerminal = [](const QString& folder) { FileMenuActions().openInTerminal(folder, true); };
    // Only desktops whose wallpaper setting we can reach.
    if (DesktopBackground::current() != DesktopBackground::Desktop::other)
        services.setDesktopPicture = [](const QString& path) { DesktopPictureManager::setDesktopPicture(path); };
    // Pinned (or refused with the reference panel's own toast).
    services.pinToFloating = [](const ResultRow& row) { FloatingReferenceController::shared().show(row); };
    // No code-editor launcher or sharing service exists here yet: their
    // items stay out of the menu.
    return services;
}
