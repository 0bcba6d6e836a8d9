// The permission assistant's run: one panel and one activation observer per
// run, retargets, the delayed close after a grant, the title-bar close, and
// answers that arrive for a run that is already over. Driven through the
// controller and its panel with fake settings, grant tests and clock; the
// application controller is the real one over logging stand-ins.
#include "onboarding/PermissionAssistantController.h"

#include "Platform/UserDefaults.h"
#include "components/PlatformFlags.h"
#include "onboarding/PermissionAssistantPanel.h"
#include "onboarding/PermissionAssistantView.h"
#include "shell/AppController.h"
#include "shell/ShellLinkRecorder.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The condition is tested before any waiting, so one that already holds returns at once. Otherwise
// events are handled in slices of up to 20 ms until it holds or the limit passes, which returns
// false.
bool spinUntil(const std::function<bool()>& condition, int milliseconds = 10'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// The signal is emitted by hand, so the application's real state does not change. Slots connected
// directly have run by the time this returns, which lets the tests check results without spinning.
void becomeActive() { Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); }

// The service callbacks capture `this`, so a rig has to stay where it was built. The assistant is
// declared last because it is built on everything above it.
struct Rig {
    TempFolder dir;
    UserDefaults store{QStringLiteral("Assistant"), dir.file(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    std::unique_ptr<AppController> app;
    // Turning this off makes the service return no application controller, although `app` still
    // exists.
    bool withApp = true;

    QList<PermissionTarget> opened;
    int folderTests = 0;
    // The grant test's answer; none keeps the answer back (see `held`).
    std::optional<bool> folderAnswer = true;
    std::function<void(bool)> held;
    bool screenGranted = false;
    QStringList notices;
    // Delayed work is only collected here, each piece with its delay in seconds. None of it runs
    // until runClock(), so no test has to wait for real time.
    std::vector<std::pair<double, std::function<void()>>> clock;
    std::unique_ptr<PermissionAssistantController> assistant;

    Rig()
    {
        AppSettings settings;
        settings.onboarded = true;
        PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
        app = std::make_unique<AppController>(settings, shellLinks.services(), store, calm, false);
        PermissionAssistantController::Services services;
        services.app = [this] { return withApp ? app.get() : nullptr; };
        services.openSettings = [this](PermissionTarget target) { opened << target; };
        services.canOpenSettings = [](PermissionTarget) { return true; };
        // The call is counted before it is answered. With an answer set, `done` runs inside the
        // call, so a grant is visible as soon as checkAccess() returns; without one, the callback
        // is kept for the test to run later.
        services.testFolders = [this](OnboardingLink&, std::function<void(bool)> done) {
            ++folderTests;
            if (folderAnswer) done(*folderAnswer);
            else held = std::move(done);
        };
        services.screenRecordingGranted = [this] { return screenGranted; };
        services.after = [this](double seconds, std::function<void()> work) { clock.emplace_back(seconds, std::move(work)); };
        services.notify = [this](const QString& message, const QString& icon) { notices << message + " | " + icon; };
        assistant = std::make_unique<PermissionAssistantController>(services);
    }
    // The assistant goes first, while the members its callbacks reach are still there.
    ~Rig() { assistant.reset(); }
    // Runs every delayed step that is due, as a clock moved on would.
    void runClock()
    {
        // The queue is emptied before anything runs, so work that schedules more neither disturbs
        // this loop nor runs in the same call. The delays are ignored: whatever is queued counts
        // as due.
        auto due = std::move(clock);
        clock.clear();
        for (auto& [seconds, work] : due) work();
    }
    PermissionAssistantView* view() const { return assistant->window() ? assistant->window()->view() : nullptr; }
    // Closing fades the panel out first, so its disappearance has to be waited for.
    bool gone() const { return spinUntil([this] { return assistant->window() == nullptr; }); }
};

// The available geometry leaves out areas the desktop reserves, such as its panels, so this is the
// middle of the usable part of the primary screen.
QPoint centred(const QSize& size)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return frame.topLeft();
}

TEST(PermissionAssistantController, ShowingTwiceReusesThePanelWhereItStandsWithOneObserver)
{
    Rig rig;
    rig.assistant->show(PermissionTarget::folders);
    PermissionAssistantPanel* panel = rig.assistant->window();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->pos(), centred(panel->size()));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel->size(), QSize(360, 420));
    // Moving the panel off centre makes the next check telling: a second show that centred it
    // again would be noticed.
    panel->move(panel->pos() + QPoint(40, 30));
    const QPoint moved = panel->pos();

    // A refusal keeps the run open, so the activation below does nothing more than be counted.
    rig.folderAnswer = false;
    rig.assistant->show(PermissionTarget::folders);
    EXPECT_EQ(rig.assistant->window(), panel);
    EXPECT_EQ(panel->pos(), moved);
    EXPECT_EQ(rig.opened, (QList<PermissionTarget>{PermissionTarget::folders, PermissionTarget::folders}));
    EXPECT_TRUE(rig.assistant->isObserving());
    becomeActive();
    // There were two shows before this activation. An observer added by each of them would have
    // given two tests.
    EXPECT_EQ(rig.folderTests, 1);  // one observer, one test
    EXPECT_FALSE(rig.assistant->isAccessDetected());
    EXPECT_TRUE(rig.notices.isEmpty());
}

TEST(PermissionAssistantController, ARetargetShowsTheNewTargetAndStartsWaitingAgain)
{
    Rig rig;
    rig.assistant->show(PermissionTarget::folders);
    // The rig answers true by default and at once, so this grant is seen immediately and its
    // delayed close is already waiting in the fake clock.
    rig.assistant->checkAccess();
    ASSERT_TRUE(rig.assistant->isAccessDetected());
    ASSERT_TRUE(rig.view()->showsGranted());

    struct Case {
        PermissionTarget asked;
        PermissionTarget helped;
        const char* subtitle;
    };
    // No Full Disk Access on Linux: that request helps with the folders.
    const Case cases[] = {{PermissionTarget::screenRecording, PermissionTarget::screenRecording, "Screen Recording Access"},
                          {PermissionTarget::fullDisk, PermissionTarget::folders, "Files and Folders Access"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        PermissionAssistantPanel* panel = rig.assistant->window();
        rig.assistant->show(c.asked);
        EXPECT_EQ(rig.assistant->window(), panel);
        EXPECT_EQ(rig.assistant->target(), c.helped);
        EXPECT_EQ(rig.opened.last(), c.helped);
        EXPECT_FALSE(rig.assistant->isAccessDetected());
        EXPECT_FALSE(rig.view()->showsGranted());
        EXPECT_EQ(rig.view()->heading(), "Allow Tallow");
        EXPECT_EQ(rig.view()->subtitle(), c.subtitle);
        EXPECT_EQ(rig.view()->stepTitles().size(), 3);
        // The settings link opens the target on show now.
        rig.view()->settingsLink()->click();
        EXPECT_EQ(rig.opened.last(), c.helped);
    }
    // The grant seen before the retargets closes nothing now.
    rig.runClock();
    EXPECT_NE(rig.assistant->window(), nullptr);
}

TEST(PermissionAssistantController, AGrantIsAnnouncedAndClosesThePanelAfterTheDelay)
{
    struct Case {
        PermissionTarget target;
        const char* notice;
    };
    const Case cases[] = {
        {PermissionTarget::folders, "Permissions granted \u2014 indexing resumed! | checkmark.shield.fill"},
        {PermissionTarget::screenRecording, "Screen recording access granted! | checkmark.shield.fill"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        Rig rig;
        // The folders are granted by the rig's default answer, so this one line makes both rows of
        // the table find access.
        rig.screenGranted = true;
        rig.assistant->show(c.target);
        becomeActive();
        EXPECT_TRUE(rig.assistant->isAccessDetected());
        EXPECT_TRUE(rig.view()->showsGranted());
        EXPECT_EQ(rig.view()->heading(), "Access Granted!");
        EXPECT_EQ(rig.notices, QStringList{c.notice});
        // A grant leaves exactly one delayed step, the close. Until the clock runs, the panel
        // stays up showing the granted state.
        ASSERT_EQ(rig.clock.size(), 1u);
        EXPECT_DOUBLE_EQ(rig.clock.front().first, PermissionAssistantController::closeDelay);
        // Another activation before the close adds nothing.
        becomeActive();
        EXPECT_EQ(rig.notices.size(), 1);
        EXPECT_NE(rig.assistant->window(), nullptr);
        rig.runClock();
        EXPECT_FALSE(rig.assistant->isObserving());
        EXPECT_TRUE(rig.gone());
        // Closed: becoming active tests nothing.
        const int tests = rig.folderTests;
        becomeActive();
        EXPECT_EQ(rig.folderTests, tests);
    }
}

TEST(PermissionAssistantController, WithoutAnApplicationControllerNothingIsTested)
{
    for (PermissionTarget target : {PermissionTarget::folders, PermissionTarget::screenRecording}) {
        Rig rig;
        rig.withApp = false;
        // Access is granted on purpose: without the application controller even a target that
        // would pass must not be reported.
        rig.screenGranted = true;
        rig.assistant->show(target);
        rig.assistant->checkAccess();
        becomeActive();
        EXPECT_EQ(rig.folderTests, 0);
        EXPECT_FALSE(rig.assistant->isAccessDetected());
        EXPECT_TRUE(rig.notices.isEmpty());
        EXPECT_TRUE(rig.clock.empty());
        EXPECT_NE(rig.assistant->window(), nullptr);
    }
}

TEST(PermissionAssistantController, AnUngrantedTargetChangesNothing)
{
    Rig rig;
    rig.folderAnswer = false;
    for (PermissionTarget target : {PermissionTarget::screenRecording, PermissionTarget::folders}) {
        rig.assistant->show(target);
        // Both ways of checking are used for each target, the button and the return to the
        // application, and a refusal through either leaves the panel as it was.
        rig.view()->checkNowButton()->click();
        becomeActive();
        EXPECT_FALSE(rig.assistant->isAccessDetected());
        EXPECT_FALSE(rig.view()->showsGranted());
        EXPECT_TRUE(rig.notices.isEmpty());
        EXPECT_TRUE(rig.clock.empty());
    }
    EXPECT_EQ(rig.folderTests, 2);  // Check Now and one activation, for folders only
}

TEST(PermissionAssistantController, AnAnswerForAnEndedRunIsDropped)
{
    Rig rig;
    // With no answer set, the rig keeps the callback in `held`, which leaves the test of the
    // folders hanging.
    rig.folderAnswer.reset();
    rig.assistant->show(PermissionTarget::folders);
    rig.assistant->checkAccess();
    ASSERT_TRUE(rig.held);
    // The user asked again before the folders answered.
    rig.assistant->show(PermissionTarget::folders);
    rig.held(true);
    EXPECT_FALSE(rig.assistant->isAccessDetected());
    EXPECT_TRUE(rig.notices.isEmpty());
}

TEST(PermissionAssistantController, TheTitleBarCloseEndsTheRunAndTheNextShowMakesACentredPanel)
{
    Rig rig;
    rig.assistant->show(PermissionTarget::folders);
    // QPointer becomes null when the panel is deleted. This separates two moments: the controller
    // forgets the panel at once, and the object itself is deleted a little later.
    QPointer<PermissionAssistantPanel> first = rig.assistant->window();
    // The first panel is left off centre, so a centred second one shows that the old position was
    // not carried over.
    first->move(first->pos() + QPoint(50, 50));
    first->close();
    EXPECT_FALSE(rig.assistant->isObserving());
    EXPECT_EQ(rig.assistant->window(), nullptr);
    ASSERT_TRUE(spinUntil([&] { return first.isNull(); }));
    becomeActive();
    EXPECT_EQ(rig.folderTests, 0);

    rig.assistant->show(PermissionTarget::folders);
    ASSERT_NE(rig.assistant->window(), nullptr);
    EXPECT_EQ(rig.assistant->window()->pos(), centred(rig.assistant->window()->size()));
    EXPECT_TRUE(rig.assistant->isObserving());
}

TEST(PermissionAssistantController, DoneAndTheCrossFadeOutAndClose)
{
    for (const char* button : {"done", "cross"}) {
        SCOPED_TRACE(button);
        Rig rig;
        rig.assistant->show(PermissionTarget::folders);
        // Waiting for full opacity lets the fade in finish, so the button starts a fade out from a
        // settled panel.
        ASSERT_TRUE(spinUntil([&] { return rig.assistant->window()->windowOpacity() > 0.99; }));
        if (QString(button) == "done") rig.view()->doneButton()->click();
        else rig.view()->closeButton()->click();
        // The run ends with the click itself, before the fade out is over; only the panel lingers
        // until then.
        EXPECT_FALSE(rig.assistant->isObserving());
        EXPECT_TRUE(rig.gone());
    }
}

TEST(PermissionAssistantController, FadesFollowReduceMotion)
{
    struct Case {
        bool reduce;
        double in, out;
    };
    for (const Case& c : {Case{false, 0.18, 0.14}, Case{true, 0.05, 0.05}}) {
        SCOPED_TRACE(c.reduce);
        // The flag is set before the panel is shown because the length of the fade in is chosen
        // then. With motion reduced both fades take 0.05 seconds. The flag is shared, so it is put
        // back after the loop.
        PlatformFlags::shared().setReduceMotion(c.reduce);
        Rig rig;
        rig.assistant->show(PermissionTarget::folders);
        EXPECT_DOUBLE_EQ(rig.assistant->lastFade().seconds, c.in);
        rig.assistant->close();
        EXPECT_DOUBLE_EQ(rig.assistant->lastFade().seconds, c.out);
        EXPECT_TRUE(rig.gone());
    }
    PlatformFlags::shared().setReduceMotion(false);
}

TEST(PermissionAssistantController, AShowDuringTheFadeOutKeepsThePanel)
{
    Rig rig;
    rig.assistant->show(PermissionTarget::folders);
    rig.assistant->close();
    // This show comes with no events processed since close(), so the fade out has begun but cannot
    // have finished.
    rig.assistant->show(PermissionTarget::screenRecording);
    // The fade in ends, and the fade out it replaced never closes the panel.
    spinUntil([&] { return rig.assistant->window() && rig.assistant->window()->windowOpacity() > 0.99; });
    // The condition is never true, so this just runs the event loop for 400 ms. The longest fade
    // is 0.18 seconds, so a leftover close would have struck by then.
    spinUntil([] { return false; }, 400);  // longer than any fade
    ASSERT_NE(rig.assistant->window(), nullptr);
    EXPECT_TRUE(rig.assistant->isObserving());
    EXPECT_GT(rig.assistant->window()->windowOpacity(), 0.99);
}

} // namespace
