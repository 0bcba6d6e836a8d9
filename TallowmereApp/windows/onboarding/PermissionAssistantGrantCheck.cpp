// PermissionAssistantGrantCheck: a small waiter object per folder test,
// owned by the application controller, that counts FolderHealth's answers.
#include "onboarding/PermissionAssistantGrantCheck.h"

#include "onboarding/OnboardingLink.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/ShellLinks.h"
#include "engine/ModelDownload.h"
#include "appcore/FolderHealth.h"

#include <QSet>

namespace {

// Decides whether the folders can be read by having FolderHealth check them afresh and judging the
// results once the last answer is in. testFolders() takes its list from foldersToRead(), waits
// through a temporary object, then lets granted() combine the engine's state with the stored
// answers.
QStringList foldersToRead(OnboardingLink& controller)
{
    const AppSettings& settings = controller.model().settings();
    const IndexStatus& status = controller.model().status();
    QStringList paths;
    for (const QStringList* list : {&settings.roots, &settings.codeRoots, &status.unreadableRoots,
                                    &status.code.unreadableRoots})
        for (const QString& path : *list)
            if (!paths.contains(path)) paths << path;
    return paths;
}

bool granted(OnboardingLink& app)
{
    // The re-check comes before the status is read, so the lists below reflect it.
    app.recheckUnreadableRoots();
    const IndexStatus& status = app.model().status();
    if (!status.unreadableRoots.isEmpty() || !status.code.unreadableRoots.isEmpty()) return false;
    const AppSettings& settings = app.model().settings();
    FolderHealth& health = FolderHealth::shared();
    for (const QStringList* list : {&settings.roots, &settings.codeRoots})
        for (const QString& path : *list) {
            // Only a refused permission counts against the grant. A folder with no answer or with
            // another problem does not block it here.
            const auto answer = health.answer(path);
            if (answer && answer->problem && answer->problem->issue == FolderAccessIssue::permissionDenied)
                return false;
        }
    return true;
}

} // namespace

namespace PermissionAssistantGrantCheck {

void testFolders(OnboardingLink& app, std::function<void(bool)> done)
{
    const QStringList paths = foldersToRead(app);
    // With nothing to refresh no answer would ever arrive, so `done` runs before this function
    // returns.
    if (paths.isEmpty()) {
        done(granted(app));
        return;
    }
    // As a child of the application's context the waiter dies with it, and its connection too.
    auto* waiter = new QObject(&app.context());
    auto remaining = std::make_shared<QSet<QString>>(paths.begin(), paths.end());
    QObject::connect(&FolderHealth::shared(), &FolderHealth::answered, waiter,
                     [waiter, remaining, &app, done](const QString& path) {
                         // With a and b awaited, a alone returns here, as does a repeated a or a
                         // foreign path; b then empties the set. Later repeats fail at remove().
                         if (!remaining->remove(path) || !remaining->isEmpty()) return;
                         // Once only: the waiter goes before the answer is handed on.
                         waiter->disconnect();
                         waiter->deleteLater();
                         done(granted(app));
                     });
    // Refresh only after connecting, so that no answer can be missed.
    FolderHealth::shared().refresh(paths);
}

bool screenRecordingGranted(const QString& platformName)
{
    return platformName == QLatin1String("xcb");
}

} // namespace PermissionAssistantGrantCheck
