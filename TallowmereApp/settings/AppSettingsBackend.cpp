// AppSettingsBackend: the settings page's calls into the running application.
#include "settings/AppSettingsBackend.h"

#include "shell/AppController.h"
#include "shell/LaunchAtLogin.h"

#include <QCoreApplication>
// >>> folders
#include "components/ToastManager.h"
#include "onboarding/PermissionAssistantController.h"
#include "onboarding/PopSound.h"
#include "studiowindow/AppControllerStudioLink.h"
// <<< folders

AppSettingsBackend::AppSettingsBackend(AppController& app) : m_app(app) {}

// ---- readings ----
bool AppSettingsBackend::launchAtLoginEnabled() { return LaunchAtLogin::isEnabled(); }

std::optional<QString> AppSettingsBackend::setLaunchAtLogin(bool on) { return m_app.setLaunchAtLogin(on); }

// Updates come from the package manager: no feed, no automatic checks.
bool AppSettingsBackend::hasUpdateFeed() { return false; }
bool AppSettingsBackend::automaticUpdateChecks() { return false; }
void AppSettingsBackend::setAutomaticUpdateChecks(bool) {}

bool AppSettingsBackend::screenRecordingAccess() { return true; }

QString AppSettingsBackend::indexDirectory() { return m_app.model().settings().indexDirectory; }

void AppSettingsBackend::rootSummaries(bool code, std::function<void(std::vector<Engine::RootSummary>)> reply)
{
    if (m_rootSummaries)
        m_rootSummaries(code, std::move(reply));
    else
        reply({});
}
// ---- end readings ----

// ---- folders ----
void AppSettingsBackend::addFolders() { m_app.chooseFolders(); }
void AppSettingsBackend::addCodeFolders() { m_app.chooseCodeFolders(); }
// ---- end folders ----

// >>> folders
// ---- indexed folders ----
bool AppSettingsBackend::addFolder(const QString& path) { return m_app.addFolder(path, m_app.sheetWindow()); }
void AppSettingsBackend::removeFolder(const QString& path) { m_app.removeFolder(path); }
void AppSettingsBackend::applyFolders(const QStringList& roots, const QStringList& excluded)
{
    m_app.applyFolders(roots, excluded, std::nullopt);
}
void AppSettingsBackend::setExcluded(const QStringList& folders) { m_app.setExcluded(folders); }
void AppSettingsBackend::setExcludedTypes(const QString& text) { m_app.setExcludedTypes(text); }
void AppSettingsBackend::pickFolders(const QString& prompt, std::function<void(const QStringList&)> then)
{
    m_app.pickFolders(m_app.sheetWindow(), prompt, std::move(then));
}
void AppSettingsBackend::unlockFolder(const QString& path) { m_app.unlockFolder(path, m_app.sheetWindow(), nullptr); }
// The browsing window's walk over the blocked folders, one folder panel at a time.
void AppSettingsBackend::unlockAllUnreadableFolders(std::function<void(int granted)> completion)
{
    AppControllerStudioLink(m_app).unlockAllUnreadableFolders(m_app.sheetWindow(), std::move(completion));
}
bool AppSettingsBackend::recheckUnreadableRoots() { return m_app.recheckUnreadableRoots(); }
void AppSettingsBackend::setIndexingPaused(bool paused)
{
    if (m_app.services().engine) m_app.services().engine->setPaused(paused);
}
void AppSettingsBackend::indexNowOnBattery() { m_app.indexNowOnBattery(); }
void AppSettingsBackend::rescan()
{
    if (m_app.services().engine) m_app.services().engine->rescan();
}
void AppSettingsBackend::showPermissionAssistant(PermissionTarget target)
{
    PermissionAssistantController::shared().show(target);
}
// X11 lets any client read the screen; on Wayland the portal asks at each capture.
void AppSettingsBackend::requestScreenRecordingAccess() {}
void AppSettingsBackend::playSuccessSound() { PopSound::play(); }
void AppSettingsBackend::toastWithAction(const QString& message, const QString& icon, const QString& actionTitle,
                                         std::function<void()> action)
{
    ToastManager::shared().show(message, icon, std::nullopt, actionTitle, std::move(action));
}
// ---- end indexed folders ----
// <<< folders
