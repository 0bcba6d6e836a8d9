// What the browsing window asks of the application controller, behind a
// small interface so the window's tests record the calls instead of opening
// folder pickers and settings pages. The application's implementation is
// AppControllerStudioLink over AppController. Main thread.
#pragma once

#include "appcore/FolderRecoveryLink.h"
#include "engine/Engine.h"
#include "studio/window/StudioSectionPages.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class AppModel;
class QWidget;
struct ResultRow;
struct StudioWindowContext;

class StudioAppLink : public FolderRecoveryLink {
public:
    virtual ~StudioAppLink() = default;

    // Activates the application and brings `window` to the front.
    virtual void present(QWidget* window) = 0;
    // The browsing window closed: caches empty on the next turn when no other
    // window of the application is visible.
    virtual void windowClosed() = 0;
    // Adds one folder to the indexed folders; false when it was refused.
    virtual bool addFolder(const QString& path, QWidget* window) = 0;
    // Opens the settings page at a tab ("general", "folders", ...).
    virtual void showSettings(const QString& tab) = 0;

    // ---- controller and keys ----
    // A new page with the chosen folders, their status and a way to add
    // more (the recovery hub when none can be reached), for the folders
    // settings; owned by `parent`.
    virtual QWidget* makeFoldersPage(QWidget* parent) = 0;
    // A new page with the files of the downloads folder and the inline
    // preview of the chosen one, for the Forgotten Downloads section until
    // its cleaner exists; owned by `parent`. Null keeps the plain page.
    virtual QWidget* makeDownloadPreviewPage(QWidget* parent)
    {
        Q_UNUSED(parent);
        return nullptr;
    }
    // ---- end controller and keys ----

    // ---- layout and content ----
    // Lets the user choose folders (several may be chosen) with `prompt` as
    // the confirming button's title, parented to `window`; `then` receives
    // the chosen folders in order, none when the chooser was cancelled.
    virtual void pickFolders(QWidget* window, const QString& prompt,
                             std::function<void(const QStringList&)> then) = 0;
    // ---- end layout and content ----

    // ---- header ----
    // Writes `rows` as a PDF contact sheet headed by `title` and `query`,
    // asking where (the View Options menu's Export item). Until the
    // application has the exporter, the default says so in a toast.
    virtual void exportContactSheet(const QString& title, const QString& query, const std::vector<ResultRow>& rows);
    // ---- end header ----

    // ---- status bar and centre ----
    // Looks for an application update now (the status bar's update notice).
    virtual void checkForUpdates() = 0;
    // Asks for code folders to index (the code-search-off notice).
    virtual void chooseCodeFolders() = 0;
    // ---- end status bar and centre ----

    // ---- drawer and receivers ----
    // ---- end drawer and receivers ----

    // ---- sheets and drop ----
    // ---- end sheets and drop ----

    // ---- sb-places ----
    // The folder repairs (unlock, locate, remove, add) are FolderRecoveryLink's.
    // ---- end sb-places ----
    // ---- cv-prep ----
    // Opens the first-run window, where folders are chosen.
    virtual void showOnboarding() = 0;
    // Lets the user choose folders: the first-run window before the first
    // run is done, else the folders settings with the add sheet.
    virtual void chooseFolders() = 0;
    // Pauses or resumes background indexing.
    virtual void setIndexingPaused(bool paused) = 0;
    // Indexes the waiting files in one pass although the computer runs on battery.
    virtual void indexNowOnBattery() = 0;
    // Shows the assistant that helps the user give the application access to folders.
    virtual void showFolderPermissionAssistant() = 0;
    // Starts (or resumes) the search model's download.
    virtual void startModelDownload() {}
    // Asks for model files fetched by other means, over `window`.
    virtual void chooseModelFiles(QWidget* window) { (void)window; }
    // ---- end cv-prep ----
    // ---- sb-frame ----
    // One summary per chosen folder of the main index (or of the code index),
    // with its counts per kind. The engine counts on its own queue; `reply`
    // runs on the main thread. Until the application wires the engine in,
    // the answer is an empty list.
    virtual void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply)
    {
        Q_UNUSED(code);
        reply({});
    }
    // ---- end sb-frame ----

    // ---- home ----
    // Asks in turn for access to each chosen folder the engine reports
    // unreadable, with `window` parenting the requests; the walk stops at
    // the first refusal. `completion` receives how many were granted (0
    // when the user refused the first or none was merely unreadable).
    virtual void unlockAllUnreadableFolders(QWidget* window, std::function<void(int granted)> completion) = 0;
    // Sets the damaged index aside (kept, never deleted) and builds a new one
    // from the chosen folders; a toast tells the outcome.
    virtual void rebuildDamagedIndex() = 0;
    // ---- end home ----

    // The pages of the window's tool sections that other windows' folders
    // hold, one set for the window of `context`; null shows every such
    // section as its plain page under the shared top bar (window tests).
    virtual std::unique_ptr<StudioSectionPages> makeSectionPages(StudioWindowContext& context)
    {
        Q_UNUSED(context);
        return nullptr;
    }
    // A new recovery hub over `model` for the centre, when every chosen
    // folder is out of reach: the folders' states and their repairs, which
    // reach this link.
    virtual QWidget* makeRecoveryHub(AppModel& model) = 0;
};
