// The assistant's grant tests against real folders: the chosen folders are
// read again off the GUI thread before the answer, a folder the engine still
// cannot read keeps the grant from counting, and screen recording answers by
// display server. Also the settings opener's command.
#include "onboarding/PermissionAssistantGrantCheck.h"

#include "Platform/SystemSettingsOpener.h"
#include "Platform/UserDefaults.h"
#include "components/ToastManager.h"
#include "appcore/PermissionTarget.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "Platform/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Drives the grant checks with a real AppController whose chosen folders exist in a temporary
// directory. A folder case puts unreadable paths into the model's status, starts the check and
// pumps the event loop until the callback answers. Both that answer and the model's remaining
// unreadable list are then compared, because the check changes the list as well as reporting a
// result. The screen recording, settings opener and target text tests need no controller and call
// their functions directly.
struct GrantCheckRig {
    // Member order matters: `dir` comes first because `store` takes its config path from it.
    // Destruction runs in reverse, so `app` goes before the store, the recorder and the folder it
    // was built on.
    TempFolder dir;
    UserDefaults store{QStringLiteral("GrantCheck"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;

    explicit GrantCheckRig(const QStringList& roots)
    {
        AppSettings settings;
        settings.onboarded = true;
        for (const QString& root : roots) settings.roots << folder(root);
        // Fixed answers keep the power and thermal state of the machine running the tests out of
        // the result.
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false);
    }
    // The folder is made first because canonicalPath() returns an empty string for a path that
    // does not exist. Calling this again with the same name is harmless and gives the same path,
    // which the "@x" cases rely on.
    QString folder(const QString& name)
    {
        const QString path = dir.file(name);
        QDir().mkpath(path);
        return QDir(path).canonicalPath();
    }
    // The answer of one test, waited for on the event loop.
    std::optional<bool> test()
    {
        // Empty means no answer yet, which keeps a timeout distinct from a refusal (false).
        std::optional<bool> answer;
        PermissionAssistantGrantCheck::testFolders(*app, [&answer](bool granted) { answer = granted; });
        QElapsedTimer timer;
        timer.start();
        // The answer is delivered through this thread's event loop, so a plain blocking wait would
        // never see it. The 20 second limit turns a callback that does not come into an empty
        // result instead of a hang.
        while (!answer && timer.elapsed() < 20'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return answer;
    }
};

TEST(PermissionAssistantGrantCheck, FoldersCountAsGrantedOnlyWhenNothingIsLeftUnreadable)
{
    struct Case {
        const char* name;
        QStringList roots;
        // Paths the engine reported unreadable: "@x" is the chosen folder x,
        // anything else a path that does not exist.
        QStringList unreadable;
        bool granted;
        int leftUnreadable;
    };
    const Case cases[] = {
        {"no folders at all", {}, {}, true, 0},
        {"every chosen folder reads", {"Documents", "Pictures"}, {}, true, 0},
        {"a reported folder reads again", {"Documents"}, {"@Documents"}, true, 0},
        {"a reported folder is still gone", {"Documents"}, {"/nonexistent/Tallow/Desktop"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrantCheckRig rig(c.roots);
        IndexStatus status;
        // "@Documents" loses its first character and goes through rig.folder("Documents"), giving
        // the same canonical path as the chosen root. "/nonexistent/Tallow/Desktop" is passed on
        // as it stands.
        for (const QString& path : c.unreadable)
            status.unreadableRoots << (path.startsWith('@') ? rig.folder(path.mid(1)) : path);
        // The status must be in the model before the check starts, since these reported paths are
        // what it has to clear.
        rig.app->model().setStatus(status);
        const std::optional<bool> answer = rig.test();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.granted);
        // A reported folder that reads again leaves the list, so its count goes from 1 to 0. The
        // path that does not exist stays at 1, and that is what refuses the grant although
        // Documents itself reads.
        EXPECT_EQ(rig.app->model().status().unreadableRoots.size(), c.leftUnreadable);
    }
}

TEST(PermissionAssistantGrantCheck, ScreenRecordingIsSeenOnlyWhereTheServerAllowsIt)
{
    // These are Qt platform plugin names; xcb is the X11 one.
    const std::pair<const char*, bool> cases[] = {{"xcb", true}, {"wayland", false}, {"wayland-egl", false},
                                                  {"offscreen", false}};
    for (const auto& [platform, granted] : cases)
        EXPECT_EQ(PermissionAssistantGrantCheck::screenRecordingGranted(QString::fromLatin1(platform)), granted)
            << platform;
}

TEST(PermissionAssistantGrantCheck, TheSettingsOpenerRunsTheDesktopsPrivacyPanelWhenInstalled)
{
    // The program lookup is passed in, so the test does not depend on what is installed. The
    // result is the resolved path followed by its argument.
    EXPECT_EQ(SystemSettingsOpener::command([](const QString& name) {
                  return name == "gnome-control-center" ? QStringLiteral("/usr/bin/gnome-control-center") : QString();
              }),
              (QStringList{"/usr/bin/gnome-control-center", "privacy"}));
    // With no program found the command is an empty list, which a caller can test before starting
    // anything.
    EXPECT_TRUE(SystemSettingsOpener::command([](const QString&) { return QString(); }).isEmpty());
}

TEST(PermissionAssistantGrantCheck, TargetsTitlesAndSteps)
{
    using namespace PermissionTargets;
    EXPECT_EQ(title(PermissionTarget::folders), "Files and Folders Access");
    EXPECT_EQ(title(PermissionTarget::fullDisk), "Full Disk Access");
    EXPECT_EQ(title(PermissionTarget::screenRecording), "Screen Recording Access");
    // Full disk access is treated as the folders target, which is why the loops below go through
    // two targets and not three.
    EXPECT_EQ(effective(PermissionTarget::fullDisk), PermissionTarget::folders);
    for (PermissionTarget target : {PermissionTarget::folders, PermissionTarget::screenRecording})
        for (bool wayland : {false, true}) {
            const auto list = steps(target, wayland);
            for (int i = 0; i < 3; ++i) {
                // Indexes run from 0 to 2 while the shown numbers run from "1" to "3".
                EXPECT_EQ(list[size_t(i)].number, QString::number(i + 1));
                EXPECT_FALSE(list[size_t(i)].detail.isEmpty());
            }
            EXPECT_EQ(list[2].title, "Return to Tallow");
        }
    // The grant notices are spoken, not drawn: the panel itself shows the grant.
    for (PermissionTarget target : {PermissionTarget::folders, PermissionTarget::screenRecording}) {
        const QString message = grantMessage(target);
        const QString icon = QStringLiteral("checkmark.shield.fill");
        EXPECT_FALSE(ToastManager::isWorthShowing(message, icon, std::nullopt, ToastManager::settledStyle(message, icon),
                                                  false))
            << message.toStdString();
    }
}

} // namespace
