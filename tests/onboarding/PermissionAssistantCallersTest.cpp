// The places that open the permission assistant: the folders page's
// "Folder Access…" button and the folder diagnostics' "Settings…" each
// show the one shared assistant for the folders.
#include "onboarding/PermissionAssistantController.h"

#include "Platform/UserDefaults.h"
#include "shell/AppController.h"
#include "recovery/FolderDiagnosticsHubView.h"
#include "appcore/FolderHealth.h"
#include "shell/FoldersPageView.h"
#include "shell/ShellLinkRecorder.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PermissionAssistantCallers, FolderButtonsOpenTheSharedAssistantForTheFolders)
{
    // Windows are made but not shown, and no settings program starts.
    AppController::setOffscreenForTesting(true);
    // The folder is declared first so that it outlives the settings store and the application
    // controller, which are built on paths inside it.
    TempFolder dir;
    const QString folder = dir.file(QStringLiteral("Locked"));
    QDir().mkpath(folder);
    UserDefaults store{QStringLiteral("Callers"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    AppSettings settings;
    settings.onboarded = true;
    settings.roots = {folder};
    // Fixed answers stand in for the machine's power and heat state, so the host cannot influence
    // the run.
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, shellLinks.services(), store, calm, false);
    FolderHealth health;
    // The diagnosis is supplied up front, and the status below names the same folder as
    // unreadable, so the diagnostics view has a problem to offer its button for.
    health.setAnswerForTesting(folder, {true, FolderDiagnostic{folder, FolderAccessIssue::permissionDenied}});
    IndexStatus status;
    status.unreadableRoots = {folder};
    app.model().setStatus(status);

    FoldersPageView page(app);
    FolderDiagnosticsHubView hub(app.model(), app, false, &health);
    const std::pair<const char*, QPushButton*> callers[] = {
        {"folders page", page.findChild<QPushButton*>(QStringLiteral("folderAccess"))},
        {"diagnostics", hub.findChild<QPushButton*>(QStringLiteral("folderAccessSettings"))}};
    PermissionAssistantController& assistant = PermissionAssistantController::shared();
    for (const auto& [name, button] : callers) {
        SCOPED_TRACE(name);
        ASSERT_NE(button, nullptr);
        // The shared assistant is first pointed at another target. Finding it on the folders
        // afterwards can then only be the work of the click.
        assistant.show(PermissionTarget::screenRecording);
        button->click();
        EXPECT_NE(assistant.window(), nullptr);
        EXPECT_EQ(assistant.target(), PermissionTarget::folders);
        EXPECT_TRUE(assistant.isObserving());
        // This ends the run, so the second caller does not inherit the first one's state.
        assistant.windowWillClose();
    }
    // The switch is static and would otherwise carry over to later tests in the same process.
    AppController::setOffscreenForTesting(false);
}

} // namespace
