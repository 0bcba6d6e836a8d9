// AppSettingsBackend: the settings page's calls into the running application.
#include "settings/AppSettingsBackend.h"

#include "shell/AppController.h"
#include "shell/LaunchAtLogin.h"

#include <QCoreApplication>
// >>> general
#include <QSystemTrayIcon>
// <<< general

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

// >>> general
// ---- desktop ----
bool AppSettingsBackend::systemTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }
// ---- end desktop ----
// <<< general
