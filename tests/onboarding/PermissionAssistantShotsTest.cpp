// Draws the permission assistant (waiting, and granted) and the keyboard
// shortcut cheat sheet in light and dark; checks that each picture holds
// drawn content and, when TALLOWMERE_SHOTS names a folder, writes them there
// (assistant-<waiting|granted>-<look>.png, cheatsheet-<look>.png) for a look
// by eye.
#include "components/KeyboardShortcutsCheatSheet.h"
#include "onboarding/PermissionAssistantController.h"
#include "onboarding/PermissionAssistantView.h"

#include "Platform/UserDefaults.h"
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "shell/AppController.h"
#include "appcore/AppModel.h"
#include "shell/ShellLinkRecorder.h"

#include "support/TestSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Draws the assistant window and the shortcut sheet under stubbed services, once in light and once
// in dark, and grabs them as images. For each look the order is fixed: show the assistant while
// the grant is refused, grab it, allow the grant and check again, grab it once more, then grab the
// sheet. The event loop runs before each grab so that layout and painting can settle. The
// appearance is process-wide state and is put back at the end.
void spinEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Keeps going for the whole time even when no event is pending, so that timers and animations
    // still get their ticks.
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

void keep(const QImage& shot, const QString& name)
{
    // An unset variable and an empty one read the same here, and in both cases nothing is written.
    const QString outDir = qEnvironmentVariable("TALLOWMERE_SHOTS");
    if (outDir.isEmpty()) return;
    QDir().mkpath(outDir);
    shot.save(outDir + QLatin1Char('/') + name);
}

TEST(PermissionAssistantShots, WaitingGrantedAndTheCheatSheetInBothAppearances)
{
    TempFolder dir;
    UserDefaults store{QStringLiteral("Shots"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    AppSettings settings;
    settings.onboarded = true;
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, shellLinks.services(), store, calm, false);

    PermissionAssistantController::Services services;
    services.app = [&app] { return &app; };
    services.openSettings = [](PermissionTarget) {};
    services.canOpenSettings = [](PermissionTarget) { return true; };
    // Showing a window makes the application active, which tests the grant:
    // the folders read only once the granted picture is due.
    bool grant = false;
    // Captures `grant` by reference, so changing the variable changes the next answer. It calls
    // `done` before returning, so the outcome of a check is known without running the event loop.
    services.testFolders = [&grant](OnboardingLink&, std::function<void(bool)> done) { done(grant); };
    // Delayed work is dropped, so nothing the controller schedules through this service can alter
    // the window between two grabs.
    services.after = [](double, std::function<void()>) {};
    PermissionAssistantController assistant(services);
    app.model().setHotkey(QStringLiteral("Ctrl+Alt+Space"));

    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);

        // The light pass leaves this true. Without the reset, the dark pass would be granted on
        // showing and would have no waiting picture.
        grant = false;
        assistant.show(PermissionTarget::folders);
        ASSERT_NE(assistant.window(), nullptr);
        spinEventsFor(300);
        ASSERT_FALSE(assistant.window()->view()->showsGranted());
        const QImage waiting = assistant.window()->view()->grab().toImage();
        // A grab is measured in device pixels. At a ratio of 2 the image is 720 by 840, and
        // dividing gives back the logical 360 by 420.
        EXPECT_EQ(waiting.size() / waiting.devicePixelRatio(), QSize(360, 420));
        // A blank or single-colour picture would have the right size too, so the colour count is
        // what shows that something was drawn.
        EXPECT_GE(distinctColours(waiting, 30), 30);
        keep(waiting, QStringLiteral("assistant-waiting-%1.png").arg(look));

        grant = true;
        assistant.checkAccess();
        // Can be asserted straight away because the stub answers inside checkAccess(); the wait
        // that follows is for the drawing.
        ASSERT_TRUE(assistant.window()->view()->showsGranted());
        spinEventsFor(100);
        const QImage granted = assistant.window()->view()->grab().toImage();
        EXPECT_GE(distinctColours(granted, 20), 20);
        keep(granted, QStringLiteral("assistant-granted-%1.png").arg(look));

        KeyboardShortcutsCheatSheet sheet(&app.model());
        sheet.show();
        spinEventsFor(200);
        const QImage cheat = sheet.grab().toImage();
        EXPECT_EQ(cheat.size() / cheat.devicePixelRatio(), QSize(720, 460));
        EXPECT_GE(distinctColours(cheat, 30), 30);
        keep(cheat, QStringLiteral("cheatsheet-%1.png").arg(look));
    }
    // The flags are shared by the whole process, so a dark look left behind would leak into tests
    // that run later.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
