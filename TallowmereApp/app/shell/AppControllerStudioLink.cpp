// AppControllerStudioLink: the window's requests carried out by AppController.
#include "shell/AppControllerStudioLink.h"

#include "components/Thumbnails.h"
#include "integration/DownloadPreviewPage.h"
#include "media/MomentStudioState.h"
#include "onboarding/OnboardingController.h"
#include "onboarding/PermissionAssistantController.h"
#include "previewrender/Previews.h"
#include "previews/QuickLookCoordinator.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "shell/AppController.h"
#include "appcore/AppModel.h"
#include "engine/ModelDownload.h"
#include "shell/FoldersPageView.h"
#include "tools/PDFContactSheetExporter.h"

#include <QApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

// Turns the browsing window's requests into calls on the AppController, on shared objects such as
// the thumbnail memory, or on callables handed in through the setters. The controller is held by
// reference, so it has to outlive this link. An update checker that was not set means no check,
// and missing folder summaries fall back to the base class. Two jobs can run past the call that
// starts them: the memory release after a window closes, and the walk over unreadable folders,
// which carries its own shared state from one answer to the next.
AppControllerStudioLink::AppControllerStudioLink(AppController& app) : m_app(app) {}

void AppControllerStudioLink::present(QWidget* window)
{
    AppController::presentWindow(window);
}

void AppControllerStudioLink::windowClosed()
{
    // On the next turn, when the closing window is gone: with no browsing
    // or first-run window left on screen, the pictures in memory go.
    QTimer::singleShot(0, &m_app, [this] {
        const ShellServices& services = m_app.services();
        if (services.window && services.window->isWindowVisible()) return;
        // A first-run window that exists but is hidden does not hold the pictures in memory; only
        // a visible one does.
        if (const OnboardingController* onboarding = m_app.onboarding();
            onboarding && onboarding->window() && onboarding->window()->isVisible())
            return;
        Thumbnails::shared().flushMemory();
        Previews::shared().flushMemory();
        // Counts completed releases: both early returns above leave it unchanged, so a test can
        // tell a release from a skipped one.
        ++m_released;
    });
}

void AppControllerStudioLink::chooseAndAddFolder(QWidget* window) { m_app.chooseAndAddFolder(window); }

bool AppControllerStudioLink::addFolder(const QString& path, QWidget* window) { return m_app.addFolder(path, window); }

void AppControllerStudioLink::showSettings(const QString& tab) { m_app.showSettings(tab); }

QWidget* AppControllerStudioLink::makeFoldersPage(QWidget* parent) { return new FoldersPageView(m_app, parent); }

QWidget* AppControllerStudioLink::makeDownloadPreviewPage(QWidget* parent)
{
    // The preview's Quick Look action opens the application's preview window
    // on the file.
    return new DownloadPreviewPage(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                   [](const QString& path) {
                                       QuickLookCoordinator& quickLook = QuickLookCoordinator::shared();
                                       // The file is set before the panel opens, so the panel has
                                       // its subject when it appears.
                                       quickLook.setCurrent(path, std::nullopt);
                                       quickLook.showPanel(std::nullopt);
                                   },
                                   parent);
}

void AppControllerStudioLink::pickFolders(QWidget* window, const QString& prompt,
                                          std::function<void(const QStringList&)> then)
{
    m_app.pickFolders(window, prompt, std::move(then));
}

// The File menu's and the View Options menu's contact sheet export.
void AppControllerStudioLink::exportContactSheet(const QString& title, const QString& query,
                                                 const std::vector<ResultRow>& rows)
{
    PDFContactSheetExporter::exportWithSavePanel(title, query, rows);
}

void AppControllerStudioLink::checkForUpdates()
{
    const ShellServices& services = m_app.services();
    // Without a browsing window the checker still runs, with a null window.
    if (m_checkUpdates) m_checkUpdates(services.window ? services.window->window() : nullptr);
}

void AppControllerStudioLink::chooseCodeFolders() { m_app.chooseCodeFolders(); }

// ---- sb-places ----
void AppControllerStudioLink::unlockFolder(const QString& path) { m_app.unlockFolder(path, nullptr, nullptr); }

void AppControllerStudioLink::locateAndReplaceFolder(const QString& oldPath, QWidget* window)
{
    m_app.locateAndReplaceFolder(oldPath, window);
}

void AppControllerStudioLink::removeFolder(const QString& path) { m_app.removeFolder(path); }
void AppControllerStudioLink::addQuickstartFolders() { m_app.addQuickstartFolders(); }
void AppControllerStudioLink::removeAllUnavailableFolders() { m_app.removeAllUnavailableFolders(); }
// ---- end sb-places ----
// ---- cv-prep ----
void AppControllerStudioLink::showOnboarding() { m_app.showOnboarding(); }

void AppControllerStudioLink::chooseFolders() { m_app.chooseFolders(); }

void AppControllerStudioLink::setIndexingPaused(bool paused)
{
    // With no engine the request is dropped; nothing remembers it for an engine that comes later.
    if (m_app.services().engine) m_app.services().engine->setPaused(paused);
}

void AppControllerStudioLink::indexNowOnBattery() { m_app.indexNowOnBattery(); }

void AppControllerStudioLink::startModelDownload() { m_app.download().start(); }

void AppControllerStudioLink::chooseModelFiles(QWidget* window) { m_app.download().chooseFiles(window); }

void AppControllerStudioLink::rebuildDamagedIndex() { m_app.rebuildDamagedIndex(); }

void AppControllerStudioLink::showFolderPermissionAssistant()
{
    PermissionAssistantController::shared().show(PermissionTarget::folders);
}
// ---- end cv-prep ----
// ---- sb-frame ----
void AppControllerStudioLink::rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply)
{
    // The reply is moved in exactly one branch, so it is handed on once, either to the installed
    // source or to the base class.
    if (m_rootSummaries)
        m_rootSummaries(code, std::move(reply));
    else
        StudioAppLink::rootSummaries(code, std::move(reply));
}
// ---- end sb-frame ----

std::unique_ptr<StudioSectionPages> AppControllerStudioLink::makeSectionPages(StudioWindowContext& context)
{
    // The sources are read when the pages call this lambda, not when the pages are made, so
    // setters called in between still count. It captures the link, which must live as long as the
    // pages may call it.
    return std::make_unique<StudioPages>(context, [this] {
        // Made on the first call and then shared, so pages made later get the same work; until
        // then momentStudioState() returns null.
        if (!m_momentStudio) m_momentStudio = std::make_shared<MomentStudioState>();
        return StudioPages::Sources{m_app.settingsState(), m_app.settingsBackend(), m_duplicateItems,
                                    m_staleScreenshots, m_momentStudio};
    });
}

QWidget* AppControllerStudioLink::makeRecoveryHub(AppModel& model)
{
    return new FolderDiagnosticsHubView(model, *this, false);
}

// ---- home ----
namespace {
// Each pending answer's callback holds the walk through a shared pointer, which keeps it alive
// between requests. The controller and window are only watched and may go away meanwhile.
struct UnlockWalk {
    QPointer<AppController> app;
    QPointer<QWidget> window;
    QStringList folders;
    int next = 0;
    int granted = 0;
    std::function<void(int)> completion;
};

void askNext(const std::shared_ptr<UnlockWalk>& walk)
{
    // Also the way out for an empty list and for a controller that is gone; the completion then
    // gets the grants counted so far.
    if (!walk->app || walk->next >= walk->folders.size()) {
        if (walk->completion) walk->completion(walk->granted);
        return;
    }
    // The index moves on before the request, so an answer that arrives inside the call already
    // finds the next folder.
    const QString folder = walk->folders[walk->next++];
    walk->app->unlockFolder(folder, walk->window.data(), [walk](bool granted) {
        // With three folders, a grant and then a refusal leave granted at 1 and next at 3: the
        // third is never asked for and the completion gets 1.
        if (granted) ++walk->granted;
        else walk->next = int(walk->folders.size());
        askNext(walk);
    });
}
} // namespace

// One request at a time: the next folder is asked for only once the last
// answer came; a refusal ends the walk.
void AppControllerStudioLink::unlockAllUnreadableFolders(QWidget* window, std::function<void(int granted)> completion)
{
    // The walk takes the controller, not this link, because the settings backend calls this on a
    // temporary link that is gone before a later answer.
    auto walk = std::make_shared<UnlockWalk>();
    walk->app = &m_app;
    walk->window = window;
    walk->completion = std::move(completion);
    const QStringList chosen = m_app.model().settings().roots;
    // Asks only for unreadable folders that are still among the chosen roots, each once. If none
    // is left, the completion runs with 0 before this method returns.
    for (const QString& folder : m_app.model().status().unreadableRoots)
        if (chosen.contains(folder) && !walk->folders.contains(folder)) walk->folders << folder;
    askNext(walk);
}
// ---- end home ----
