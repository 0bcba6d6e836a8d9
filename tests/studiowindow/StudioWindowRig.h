// A browsing window's pieces over the scripted engine and the hand-moved
// clock: the model, an application model with settings of the test's own,
// a recording stand-in for the application controller, the window's view
// state and defaults in a scratch folder, bundled as the context every
// piece of the window is built with.
#pragma once

#include "panel/PanelFakes.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "shell/StudioPages.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "searchstate/SearchModel.h"
#include "studio/StudioModelRig.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

// Records what the window asked of the application controller.
class RecordingAppLink : public StudioAppLink {
public:
    void present(QWidget* window) override { presented.push_back(window); }
    void windowClosed() override { ++closedCount; }
    void chooseAndAddFolder(QWidget*) override { ++chooseFolderCount; }
    bool addFolder(const QString& path, QWidget*) override
    {
        addedFolders.append(path);
        return acceptFolders;
    }
    void showSettings(const QString& tab) override { settingsTabs.append(tab); }

    std::vector<QWidget*> presented;
    int closedCount = 0;
    int chooseFolderCount = 0;
    QStringList addedFolders;
    bool acceptFolders = true;
    QStringList settingsTabs;

    // ---- controller and keys ----
    QWidget* makeFoldersPage(QWidget* parent) override
    {
        ++foldersPagesMade;
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("foldersPage"));
        return page;
    }
    int foldersPagesMade = 0;
    QWidget* makeDownloadPreviewPage(QWidget* parent) override
    {
        ++downloadPagesMade;
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("downloadPreviewPage"));
        return page;
    }
    int downloadPagesMade = 0;
    // ---- end controller and keys ----

    // ---- layout and content ----
    void pickFolders(QWidget*, const QString& prompt, std::function<void(const QStringList&)> then) override
    {
        pickPrompts.append(prompt);
        then(pickedFolders);
    }
    QStringList pickPrompts;
    QStringList pickedFolders;  // what the chooser hands back
    // ---- end layout and content ----

    // ---- header ----
    struct ContactSheetExport {
        QString title;
        QString query;
        std::vector<ResultRow> rows;
    };
    void exportContactSheet(const QString& title, const QString& query, const std::vector<ResultRow>& rows) override
    {
        contactSheetExports.push_back({title, query, rows});
    }
    std::vector<ContactSheetExport> contactSheetExports;
    // ---- end header ----

    // ---- status bar and centre ----
    void checkForUpdates() override { ++updateChecks; }
    void chooseCodeFolders() override { ++chooseCodeFolderCount; }
    int updateChecks = 0;
    int chooseCodeFolderCount = 0;
    // ---- end status bar and centre ----

    // ---- drawer and receivers ----
    // ---- end drawer and receivers ----

    // ---- sheets and drop ----
    // ---- end sheets and drop ----

    // ---- sb-places ----
    void unlockFolder(const QString& path) override { unlockedFolders.append(path); }
    void locateAndReplaceFolder(const QString& oldPath, QWidget*) override { locatedFolders.append(oldPath); }
    void removeFolder(const QString& path) override { removedFolders.append(path); }
    void addQuickstartFolders() override { ++quickstartCount; }
    void removeAllUnavailableFolders() override { ++cleanMissingCount; }
    int quickstartCount = 0;
    int cleanMissingCount = 0;
    QStringList unlockedFolders;
    QStringList locatedFolders;
    QStringList removedFolders;
    // ---- end sb-places ----
    // ---- cv-prep ----
    void showOnboarding() override { ++onboardingCount; }
    void chooseFolders() override { ++chooseFoldersCount; }
    void setIndexingPaused(bool paused) override { pausedCalls.push_back(paused); }
    void indexNowOnBattery() override { ++indexNowCount; }
    void showFolderPermissionAssistant() override { ++permissionAssistantCount; }
    void startModelDownload() override { ++downloadStarts; }
    void chooseModelFiles(QWidget*) override { ++modelFileChoices; }
    int onboardingCount = 0;
    int downloadStarts = 0;
    int modelFileChoices = 0;
    int chooseFoldersCount = 0;
    std::vector<bool> pausedCalls;
    int indexNowCount = 0;
    int permissionAssistantCount = 0;
    // ---- end cv-prep ----
    // ---- sb-frame ----
    // Each request waits in `summaryRequests` until the test answers it.
    void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) override
    {
        summaryRequests.push_back({code, std::move(reply)});
    }
    struct SummaryRequest {
        bool code = false;
        std::function<void(std::vector<Engine::RootSummary>)> reply;
    };
    std::vector<SummaryRequest> summaryRequests;
    // ---- end sb-frame ----
    // ---- home ----
    // Each call is answered at once with `grantedFolders`.
    void rebuildDamagedIndex() override { ++rebuildRequests; }
    int rebuildRequests = 0;
    void unlockAllUnreadableFolders(QWidget*, std::function<void(int)> completion) override
    {
        ++unlockWalks;
        if (completion) completion(grantedFolders);
    }
    int unlockWalks = 0;
    int grantedFolders = 0;
    // ---- end home ----

    // The application's tool pages, without its settings model or engine
    // sources (the settings section keeps its plain page).
    std::unique_ptr<StudioSectionPages> makeSectionPages(StudioWindowContext& context) override
    {
        return std::make_unique<StudioPages>(context, [] { return StudioPages::Sources{}; });
    }
    // The application's recovery hub, whose repairs reach this link.
    QWidget* makeRecoveryHub(AppModel& model) override { return new FolderDiagnosticsHubView(model, *this, false); }
};

struct StudioWindowRig {
    explicit StudioWindowRig(const std::function<void(UserDefaults&)>& seed = {},
                             const AppSettings& settings = AppSettings{})
    {
        defaults = std::make_unique<UserDefaults>(QStringLiteral("studiowindow"), dir.path());
        if (seed) seed(*defaults);
        search = std::make_unique<SearchModel>(engine, clock, *defaults);
        appModel = std::make_unique<AppModel>(settings);
        state = std::make_unique<StudioWindowState>();
        context = std::make_unique<StudioWindowContext>(
            StudioWindowContext{*search, *appModel, app, *state, *defaults});
    }

    // Runs queued work of other threads until `done` holds or `limitMs` pass.
    static bool spinUntil(const std::function<bool()>& done, int limitMs = 10'000)
    {
        return StudioModelRig::spinUntil(done, limitMs);
    }

    TempFolder dir;
    std::unique_ptr<UserDefaults> defaults;
    FakeEngine engine;
    FakeClock clock;
    std::unique_ptr<SearchModel> search;
    std::unique_ptr<AppModel> appModel;
    RecordingAppLink app;
    std::unique_ptr<StudioWindowState> state;
    std::unique_ptr<StudioWindowContext> context;
};
