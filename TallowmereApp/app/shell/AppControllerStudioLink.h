// The browsing window's calls into the application controller: bringing the
// window forward (never shown in an offscreen run), the memory the window's
// pictures held let go once no window is left open, adding folders and the
// settings page; it keeps the moment studio's work for the whole run. Main thread.
#pragma once

#include "shell/StudioPages.h"
#include "studio/window/StudioAppLink.h"

#include <QPointer>
#include <functional>
#include <memory>

class AppController;

class AppControllerStudioLink : public StudioAppLink {
public:
    explicit AppControllerStudioLink(AppController& app);

    void present(QWidget* window) override;
    void windowClosed() override;
    void chooseAndAddFolder(QWidget* window) override;
    bool addFolder(const QString& path, QWidget* window) override;
    void showSettings(const QString& tab) override;
    QWidget* makeFoldersPage(QWidget* parent) override;
    QWidget* makeDownloadPreviewPage(QWidget* parent) override;
    void pickFolders(QWidget* window, const QString& prompt, std::function<void(const QStringList&)> then) override;
    void checkForUpdates() override;
    void exportContactSheet(const QString& title, const QString& query, const std::vector<ResultRow>& rows) override;
    void chooseCodeFolders() override;
    // ---- sb-places ----
    void unlockFolder(const QString& path) override;
    void locateAndReplaceFolder(const QString& oldPath, QWidget* window) override;
    void removeFolder(const QString& path) override;
    void addQuickstartFolders() override;
    void removeAllUnavailableFolders() override;
    // ---- end sb-places ----

    // ---- cv-prep ----
    void showOnboarding() override;
    void chooseFolders() override;
    void setIndexingPaused(bool paused) override;
    void indexNowOnBattery() override;
    void showFolderPermissionAssistant() override;
    void startModelDownload() override;
    void chooseModelFiles(QWidget* window) override;
    // ---- end cv-prep ----

    // ---- home ----
    void unlockAllUnreadableFolders(QWidget* window, std::function<void(int granted)> completion) override;
    void rebuildDamagedIndex() override;
    // ---- end home ----

    // How an update check runs (the assembly owns the updates controller).
    void setUpdateChecker(std::function<void(QWidget* window)> checker) { m_checkUpdates = std::move(checker); }

    // ---- sb-frame ----
    // Where folder summaries come from (the assembly hands the engine's).
    using RootSummaries = std::function<void(bool code, std::function<void(std::vector<Engine::RootSummary>)>)>;
    void setRootSummaries(RootSummaries source) { m_rootSummaries = std::move(source); }
    void rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply) override;
    // ---- end sb-frame ----

    // The window's tool pages over the application's settings model, the
    // engine's duplicate candidates and its old screenshots.
    std::unique_ptr<StudioSectionPages> makeSectionPages(StudioWindowContext& context) override;
    QWidget* makeRecoveryHub(AppModel& model) override;

    // The engine's duplicate candidates and old screenshots (the assembly
    // hands them in).
    void setDuplicateItems(DuplicateScanStore::ItemSource source) { m_duplicateItems = std::move(source); }
    void setStaleScreenshots(StudioPages::StaleScreenshotScan scan) { m_staleScreenshots = std::move(scan); }

    // Whether the picture memory is let go after the window closed
    // (counted, for the tests).
    int releasedMemoryCount() const { return m_released; }
    // The moment studio's work for the whole run, made when the studio is first shown.
    MomentStudioState* momentStudioState() const { return m_momentStudio.get(); }

private:
    AppController& m_app;
    std::function<void(QWidget*)> m_checkUpdates;
    int m_released = 0;
    RootSummaries m_rootSummaries;
    DuplicateScanStore::ItemSource m_duplicateItems;
    StudioPages::StaleScreenshotScan m_staleScreenshots;
    std::shared_ptr<MomentStudioState> m_momentStudio;
};
