// QuickActionPanel: see QuickActionPanel.h.
#include "assembly/QuickActionPanel.h"

#include "Platform/DesktopBackground.h"
#include "components/MailComposer.h"
#include "documents/DesktopPictureManager.h"
#include "files/CodeEditor.h"
#include "files/TerminalLauncher.h"
#include "panel/PanelSheetPresenter.h"
#include "panel/SearchPanelController.h"
#include "playback/FloatingReferenceController.h"
#include "previews/QuickLookCoordinator.h"
#include "appcore/AppLink.h"
#include "appcore/AppSettings.h"

#include <QPointer>
#include <QThreadPool>

namespace QuickActionPanel {

QuickActionPanelLink link(SearchPanelController& panel)
{
    QuickActionPanelLink link;
    QPointer<SearchPanelController> p(&panel);
    link.openMenuRow = [p]() -> std::optional<QString> {
        if (!p || !p->quickActionTarget()) return std::nullopt;
        return p->quickActionTarget()->id;
    };
    link.closeMenu = [p] {
        if (p) p->setQuickActionTarget(std::nullopt);
    };
    // Only the sheets the panel can show.
    using Setter = void (SearchPanelController::*)(const std::optional<ResultRow>&);
    auto sheet = [p](PanelSheetKind kind, Setter set) -> std::function<void(const ResultRow&)> {
        if (!PanelSheetPresenter::hasSheetFactory(kind)) return {};
        return [p, set](const ResultRow& row) {
            if (p) (p.data()->*set)(row);
        };
    };
    link.smartRename = sheet(PanelSheetKind::smartRename, &SearchPanelController::setSmartRenameTarget);
    link.moveToFolder = sheet(PanelSheetKind::moveToFolder, &SearchPanelController::setMoveToFolderTarget);
    link.saveToBin = sheet(PanelSheetKind::saveToBin, &SearchPanelController::setSaveToBinTarget);
    link.pdfCut = sheet(PanelSheetKind::pdfCut, &SearchPanelController::setPdfCutTarget);
    link.services = services(panel);
    return link;
}

QuickActionServices services(SearchPanelController& panel)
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

} // namespace QuickActionPanel
