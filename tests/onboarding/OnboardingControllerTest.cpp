// The first-run window as AppController shows it: made once, 740 x 500,
// titled; closing it on any step removes the hot-key tester and ends the
// first run, which counts as done only when folders are chosen.
#include "onboarding/OnboardingController.h"

#include "OnboardingRig.h"
#include "onboarding/OnboardingState.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace OnboardingRig;

// Each test builds its own Rig, so settings and store start fresh, and names the suggested folders
// through Locations, which removes that setting when it goes out of scope. The window is opened
// through showOnboarding(), and the steps are driven on the controller's state directly. No event
// loop runs between the lines, so deferred deletions are delivered by hand after each close.
TEST(OnboardingController, ClosingTheWindowOnAnyStepEndsTheFirstRun) {
    struct Case {
        bool rootsSaved;
        OnboardingState::Step step;
    };
    // Ready appears with and without saved folders, so the result is shown to depend on the
    // folders and not on how far the user got.
    for (const Case& c : {Case{false, OnboardingState::Step::welcome}, Case{true, OnboardingState::Step::ready},
                          Case{false, OnboardingState::Step::ready}}) {
        Rig rig;
        const QString a = rig.folder(QStringLiteral("A"));
        Locations locations({a});
        // Saved before the window opens, because the walk below applies nothing itself.
        if (c.rootsSaved) rig.app->applyFolders({a}, std::nullopt, std::nullopt);
        rig.app->showOnboarding();
        // QPointer turns null when its object dies, which lets the checks after the close look at
        // it without a dangling pointer.
        QPointer<OnboardingController> onboarding = rig.app->onboarding();
        ASSERT_TRUE(onboarding);
        QPointer<QWidget> window = onboarding->window();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome to Tallow"));
        EXPECT_EQ(window->size(), QSize(740, 500));
        EXPECT_EQ(onboarding->state().windowProvider(), window.data());
        while (onboarding->state().step() != c.step) onboarding->state().next();
        // The walk stops on arriving at the step. One more next() from ready would save the choice
        // and break the case that expects no roots.
        window->close();
        EXPECT_FALSE(rig.app->hotkeyTester);
        EXPECT_EQ(rig.app->onboarding(), nullptr);
        EXPECT_EQ(rig.app->model().settings().onboarded, c.rootsSaved);
        // A key that was never written counts as not onboarded.
        EXPECT_EQ(rig.store.boolValue(QStringLiteral("onboarded")).value_or(false), c.rootsSaved);
        EXPECT_EQ(rig.app->model().settings().roots, c.rootsSaved ? QStringList{a} : QStringList())
            << "closing early applies nothing";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(onboarding.isNull());
        EXPECT_TRUE(window.isNull());
        // A later first run starts afresh on the welcome step.
        rig.app->showOnboarding();
        ASSERT_TRUE(rig.app->onboarding());
        EXPECT_EQ(rig.app->onboarding()->state().step(), OnboardingState::Step::welcome);
        rig.app->onboarding()->window()->close();
        // Delivered before the iteration ends, so no deletion is left pending when the rig is
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "-debugOffscreen": the window is made and laid out, never shown.
TEST(OnboardingController, AnOffscreenRunMakesTheWindowWithoutShowingIt) {
    Rig rig;
    Locations locations({rig.folder(QStringLiteral("A"))});
    AppController::setOffscreenForTesting(true);
    rig.app->showOnboarding();
    // The switch is static and outlives the rig. It is reset before the first ASSERT, since a
    // failing ASSERT leaves the test at once and later tests would stay offscreen.
    AppController::setOffscreenForTesting(false);
    ASSERT_TRUE(rig.app->onboarding());
    ASSERT_NE(rig.app->onboarding()->window(), nullptr);
    EXPECT_FALSE(rig.app->onboarding()->window()->isVisible());
    rig.app->onboarding()->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rig.app->onboarding(), nullptr);
}

// Coming back to the application re-checks Full Disk Access on the folders
// step only.
TEST(OnboardingController, BecomingActiveRechecksOnTheFoldersStepOnly) {
    Rig rig;
    Locations locations({rig.folder(QStringLiteral("A"))});
    rig.app->showOnboarding();
    OnboardingController* onboarding = rig.app->onboarding();
    ASSERT_TRUE(onboarding);
    OnboardingState& state = onboarding->state();
    for (const auto step : {OnboardingState::Step::welcome, OnboardingState::Step::model}) {
        state.go(step);
        onboarding->applicationBecameActive();
        EXPECT_FALSE(state.isCheckingFullDisk()) << OnboardingState::stepName(step).toStdString();
    }
    state.go(OnboardingState::Step::folders);
    onboarding->applicationBecameActive();
    // Read before any events run, as the check ends while spinUntil processes them.
    EXPECT_TRUE(state.isCheckingFullDisk());
    spinUntil([&] { return !state.isCheckingFullDisk(); });
    // spinUntil also returns when its 20 seconds are up, so this line is what makes a timeout
    // fail.
    EXPECT_FALSE(state.isCheckingFullDisk());
    EXPECT_FALSE(state.hasFullDiskAccess()) << "nothing to grant here";
    onboarding->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
