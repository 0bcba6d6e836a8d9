// The quick actions' services: the shared ones where unset, and the live
// set of the panel and this machine.
#include "quickactions/QuickActionServices.h"

#include "Platform/DesktopBackground.h"
#include "components/MailComposer.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "documents/DesktopPictureManager.h"
#include "files/CodeEditor.h"
#include "files/TerminalLauncher.h"
#include "files/FileOperationManager.h"
#include "panel/SearchPanelController.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"
#include "appcore/AppLink.h"
#include "appcore/AppSettings.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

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
    // The browsing window searches by the row's picture.
    services.findSimilar = [](const ResultRow& row) {
        if (AppLink* app = AppLink::shared()) app->searchByPicture(row.url);
    };
    services.trashed = [p](const ResultRow& row) {
        if (p) p->pruneTrashed({row.id});
    };
    // Finding the editor or terminal reads desktop entries and opening
    // starts a process: off the GUI thread.
    services.openInEditor = [](const QString& folder) {
        const std::optional<QString> editorID = AppSettings::defaults().text(QStringLiteral("codeEditor"));
        QThreadPool::globalInstance()->start([editorID, folder] { CodeEditor::chosen(editorID).openFolder(folder); });
    };
    services.openInTerminal = [](const QString& folder) {
        QThreadPool::globalInstance()->start([folder] { TerminalLauncher::open(folder); });
    };
    // The desktop's mail composer with the file attached.
    services.share = [](const ResultRow& row) { MailComposer::send({row.url}); };
    // Only desktops whose wallpaper setting we can reach.
    if (DesktopBackground::canSetWallpaper())
        services.setDesktopPicture = [](const QString& path) { DesktopPictureManager::setDesktopPicture(path); };
    // Pinned (or refused with the reference panel's own toast); the panel
    // goes either way.
    services.pinToFloating = [p](const ResultRow& row) {
        FloatingReferenceController::shared().show(row);
        if (p) p->hide();
    };
    return services;
}
