// The application's panel root view over the controller and the model.
#include "shell/SearchPanelRoot.h"

#include "panel/PanelChromeBinding.h"
#include "files/FileMenuActions.h"
#include "panel/PanelPlaybackBinding.h"
#include "panel/PanelPreviewActions.h"
#include "panel/PanelSheetPresenter.h"
#include "panel/SearchPanelBridge.h"
#include "panel/PanelResultViews.h"
#include "panel/SearchPanelController.h"
#include "panel/SearchPanelView.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "shell/AppController.h"
#include "shell/AppControllerStudioLink.h"
#include "appcore/AppModel.h"

#include <QMetaMethod>
#include <QPointer>
#include <QTimer>

SearchPanelRoot::SearchPanelRoot(SearchPanelController& controller, AppController* app)
    : m_controller(controller), m_app(app), m_results(new PanelResultViews(controller, this)) {}

SearchPanelView* SearchPanelRoot::make(SearchPanelController& controller, AppController* app) {
    auto* root = new SearchPanelRoot(controller, app);
    QPointer<AppController> owner(app);
    PanelChromeActions application;
    application.chooseFolders = [owner] {
        if (owner) owner->chooseFolders();
    };
    application.chooseCodeFolders = [owner] {
        if (owner) owner->chooseCodeFolders();
    };
    application.openMenuBarSettings = [owner] {
        if (owner) owner->showSettings(QStringLiteral("menuBar"));
    };
    application.addFolder = [owner](const QString& folder) {
        if (owner) owner->addFolder(folder);
    };
    // The state screens' "Pause Indexing" and "Resume Indexing".
    application.setIndexingPaused = [owner](bool paused) {
        if (owner && owner->services().engine) owner->services().engine->setPaused(paused);
    };
    // The header's lock chip asks for each unreadable folder in turn; the
    // banner's buttons for their own folder alone.
    application.unlockAllUnreadableFolders = [owner] {
        if (owner) AppControllerStudioLink(*owner).unlockAllUnreadableFolders(nullptr, {});
    };
    application.unlockFolder = [owner](const QString& folder) {
        if (owner) owner->unlockFolder(folder);
    };
    // The runners behind the action card, the slash-command rows and "Zip",
    // the file context menu and the preview's file actions are the
    // controller's bridge, which the panel's keys use too.
    SearchPanelBridge& bridge = SearchPanelBridge::of(controller);
    PanelChromeActions actions = PanelChromeBinding::actions(controller, application);
    bridge.bindRunners(actions);
    PanelContentMakers makers;
    PanelResultViews* results = root->m_results;
    makers.resultList = [results] { return results->makeResultList(); };
    makers.resultGrid = [results] { return results->makeResultGrid(); };
    makers.justLandedList = [results] { return results->makeJustLandedList(); };
    FileMenuActions* files = &bridge.fileActions();
    makers.previewActions = [&controller, files](const ResultRow& row) -> QWidget* {
        return PanelPreviewActions::make(row, controller, *files);
    };
    makers.previewColumn = [results, &controller]() -> QWidget* {
        if (controller.selection() == SearchPanelController::weakerRowID()) return results->makeWeakerExplainer();
        return nullptr;
    };
    // With every chosen folder out of reach, the compact recovery hub.
    makers.folderRecovery = [owner]() -> QWidget* {
        if (!owner) return nullptr;
        return new FolderDiagnosticsHubView(owner->model(), *owner, true);
    };
    makers.selectedRow = [&controller] { return controller.selectedRow(); };
    makers.openSelected = [&controller] { controller.openSelected(); };
    auto* view = new SearchPanelView(std::move(actions), std::move(makers));
    root->setParent(view);
    root->m_view = view;
    bridge.setView(view);
    // A secondary click on a row or card opens the file context menu.
    QObject::connect(results, &PanelResultViews::contextMenuRequested, &bridge,
                     [bridge = &bridge](const ResultRow& row, const QPoint& globalPosition, QWidget*) {
                         bridge->showContextMenu(row, globalPosition);
                     });

    // Every announced change of the controller (its clipboard mode included)
    // and the model redraws once, on the next turn of the event loop.
    const QMetaMethod queue = root->metaObject()->method(root->metaObject()->indexOfSlot("queueRefresh()"));
    for (QObject* source : {static_cast<QObject*>(&controller), static_cast<QObject*>(app ? &app->model() : nullptr)}) {
        if (!source) continue;
        const QMetaObject* meta = source->metaObject();
        for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            if (method.methodType() == QMetaMethod::Signal) QObject::connect(source, method, root, queue);
        }
    }
    PanelPlaybackBinding::attach(controller, root, [root] { root->queueRefresh(); });
    // The four sheets and the quick-action menu follow their targets.
    new PanelSheetPresenter(controller, view);
    root->refresh();
    return view;
}

void SearchPanelRoot::queueRefresh() {
    if (m_refreshQueued) return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, &SearchPanelRoot::refresh);
}

void SearchPanelRoot::refresh() {
    m_refreshQueued = false;
    if (m_view) m_view->setState(PanelChromeBinding::state(m_controller, PanelChromeBinding::applicationState(m_app ? &m_app->model() : nullptr)));
}
