// The first-run model against a real AppController over logging stand-ins:
// the suggested folders, the rows and their access, the unlock flows (the
// folder dialog answered by the test), the step machine, the last step's
// hand-over and the hot-key tester.
#include "onboarding/OnboardingState.h"

#include "OnboardingRig.h"
#include "onboarding/PopSound.h"
#include "shell/AddFoldersController.h"
#include "Platform/TempFolder.h"

#include <QDialog>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace OnboardingRig;
using Step = OnboardingState::Step;

TEST(OnboardingState, StepNamesAndRawValues) {
    EXPECT_EQ(OnboardingState::stepFromRaw(2), Step::model);
    EXPECT_FALSE(OnboardingState::stepFromRaw(4));
    EXPECT_FALSE(OnboardingState::stepFromRaw(-1));
    for (const Step step : OnboardingState::allSteps())
        EXPECT_EQ(OnboardingState::stepNamed(OnboardingState::stepName(step)), step);
    EXPECT_FALSE(OnboardingState::stepNamed(QStringLiteral("3")));
    EXPECT_FALSE(OnboardingState::stepNamed(QStringLiteral("Model")));
}

// The suggested folders: the launch setting's paths as given (empty entries
// dropped, nothing checked), none in a run with its own settings suite, else
// the standard folders that exist, in order.
TEST(OnboardingState, CandidatesFromTheirInputs) {
    TempFolder home;
    for (const char* name : {"Desktop", "Documents", "Downloads", "Pictures", "Music"}) QDir(home.path()).mkpath(name);
    const QString h = QDir(home.path()).canonicalPath();
    const QStringList standard = OnboardingState::standardFolders(h);
    ASSERT_EQ(standard.size(), 6);
    EXPECT_EQ(standard[4], h + QStringLiteral("/Videos"));
    struct Case {
        std::optional<QString> locations, suite;
        QStringList expected;
    };
    const QList<Case> cases{
        {QStringLiteral("::/nowhere/a::/nowhere/b:"), std::nullopt, {"/nowhere/a", "/nowhere/b"}},
        {QStringLiteral("/nowhere/a"), QStringLiteral("ci"), {"/nowhere/a"}},
        {QStringLiteral(":"), std::nullopt, {}},
        {std::nullopt, QStringLiteral("ci"), {}},
        {std::nullopt, QString(), {h + "/Desktop", h + "/Documents", h + "/Downloads", h + "/Pictures", h + "/Music"}},
        {std::nullopt, std::nullopt, {h + "/Desktop", h + "/Documents", h + "/Downloads", h + "/Pictures", h + "/Music"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnboardingState::candidates(c.locations, c.suite, standard), c.expected)
            << c.locations.value_or("-").toStdString() << " " << c.suite.value_or("-").toStdString();
}

// The add-folders sheet offers the same folders as the first run.
TEST(OnboardingState, TheSheetAndTheFirstRunShareTheirCandidates) {
    Locations locations({QStringLiteral(""), QStringLiteral("/nowhere/a"), QStringLiteral(""), QStringLiteral("/nowhere/b")});
    EXPECT_EQ(OnboardingState::candidates(), (QStringList{"/nowhere/a", "/nowhere/b"}));
    EXPECT_EQ(AddFoldersController::mainCandidates(), OnboardingState::candidates());
}

// Rows: the candidates, then chosen folders outside all of them; the
// initial choice is the settings' folders, or every candidate without any.
TEST(OnboardingState, RowsAndTheInitialChoiceFollowTheSettings) {
    TempFolder scratch;
    const QString base = QDir(scratch.path()).canonicalPath();
    const QString documents = base + QStringLiteral("/Documents"), pictures = base + QStringLiteral("/Pictures");
    const QString project = documents + QStringLiteral("/Project"), elsewhere = base + QStringLiteral("/Volume/Work");
    const QString lookalike = base + QStringLiteral("/Documents2");
    for (const QString& path : {project, pictures, elsewhere, lookalike}) QDir().mkpath(path);
    Locations locations({documents, pictures});
    struct Case {
        QStringList roots;
        QStringList rows, chosen;
        OnboardingState::FolderScope scope;
    };
    const QList<Case> cases{
        {{}, {documents, pictures}, {documents, pictures}, OnboardingState::FolderScope::all},
        {{project, elsewhere, lookalike}, {documents, pictures, elsewhere, lookalike}, {project, elsewhere, lookalike},
         OnboardingState::FolderScope::custom},
    };
    for (const Case& c : cases) {
        Rig rig(c.roots);
        OnboardingState state(*rig.app);
        EXPECT_EQ(state.folders().rows(), c.rows);
        EXPECT_EQ(state.folders().selection().chosen, c.chosen);
        EXPECT_EQ(state.folderScope(), c.scope);
        EXPECT_EQ(state.skippedTypesText(), QStringLiteral("log, tmp"));
        EXPECT_EQ(state.step(), Step::welcome);
    }
}

// A folder that can be listed is granted, one that cannot is pending; a
// folder that is not chosen reads as pending. Switching a folder off never
// asks for access; switching a missing one on asks once.
TEST(OnboardingState, AccessRowsAndTogglingAFolder) {
    Rig rig;
    const QString here = rig.folder(QStringLiteral("Here")), gone = rig.folder(QStringLiteral("Gone"), false);
    const QString other = rig.folder(QStringLiteral("Other"), false);
    Locations locations({here, gone, other});
    OnboardingState state(*rig.app);
    ASSERT_EQ(state.accessRows().size(), 3);
    EXPECT_EQ(state.status(here), FolderAccessStatus::granted);
    EXPECT_EQ(state.status(gone), FolderAccessStatus::pending);
    EXPECT_EQ(state.pendingSelectedCount(), 2);
    EXPECT_TRUE(state.hasPendingSelectedFolders());
    state.toggleFolder(other);
    state.toggleFolder(gone);
    EXPECT_EQ(rig.dialogs, 0) << "switching off asks nothing";
    EXPECT_EQ(state.folderScope(), OnboardingState::FolderScope::custom);
    EXPECT_EQ(state.accessRows().size(), 1);
    EXPECT_EQ(state.status(gone), FolderAccessStatus::pending) << "not chosen";
    rig.answers = {QString()};
    state.toggleFolder(gone);
    EXPECT_EQ(rig.dialogs, 1);
    EXPECT_EQ(state.status(gone), FolderAccessStatus::denied);
    EXPECT_EQ(state.pendingSelectedCount(), 1);
}

// "Allow All" asks folder by folder and stops at the first refusal: later
// folders keep their state and no further dialog opens.
TEST(OnboardingState, AllowAllStopsAtARefusal) {
    Rig rig;
    const QString a = rig.folder(QStringLiteral("A"), false), b = rig.folder(QStringLiteral("B"), false);
    const QString c = rig.folder(QStringLiteral("C"), false);
    Locations locations({a, b, c});
    OnboardingState state(*rig.app);
    rig.answers = {a, QString(), c};
    state.allowAllFolders();
    spinUntil([&] { return rig.dialogs >= 2 && state.status(b) == FolderAccessStatus::denied; });
    spin(800);  // no further dialog opens
    EXPECT_EQ(rig.dialogs, 2);
    EXPECT_EQ(state.status(a), FolderAccessStatus::granted);
    EXPECT_EQ(state.status(b), FolderAccessStatus::denied);
    EXPECT_EQ(state.status(c), FolderAccessStatus::pending);
    // All granted: the rows are rebuilt from what the folders allow.
    rig.answers = {b, c};
    state.allowAllFolders();
    spinUntil([&] {
        return rig.dialogs >= 4 && state.pendingSelectedCount() == 0 &&
               rig.calls(QStringLiteral("toast \"Access granted")) > 0;
    });
    EXPECT_EQ(rig.dialogs, 4);
    EXPECT_EQ(state.pendingSelectedCount(), 0);
    EXPECT_GT(rig.calls(QStringLiteral("toast \"Access granted")), 0);
}

// An unlock answer that arrives after the rows were rebuilt (or after going
// back) is dropped: the row shows what the rebuild found.
TEST(OnboardingState, StaleUnlockAnswersAreDropped) {
    enum class Between { nothing, rebuild, back };
    struct Case {
        Between between;
        FolderAccessStatus expected;
    };
    for (const Case& c : {Case{Between::nothing, FolderAccessStatus::granted}, Case{Between::rebuild, FolderAccessStatus::pending},
                          Case{Between::back, FolderAccessStatus::pending}}) {
        Rig rig;
        const QString locked = rig.folder(QStringLiteral("Locked"), false), open = rig.folder(QStringLiteral("Open"));
        Locations locations({locked, open});
        OnboardingState state(*rig.app);
        state.next();
        rig.hold = true;
        state.unlockFolderRow(state.accessRows().first(), nullptr);
        ASSERT_TRUE(rig.held);
        if (c.between == Between::rebuild) state.toggleFolder(open);
        if (c.between == Between::back) state.back();
        QDir().mkpath(locked);
        rig.held({locked});
        EXPECT_EQ(state.status(locked), c.expected) << int(c.between);
    }
}

// go() to the current step changes nothing; back() on the welcome step only
// raises the generation; typed types reach the choice only on leaving the
// folders step.
TEST(OnboardingState, TheStepMachine) {
    Rig rig;
    Locations locations({rig.folder(QStringLiteral("A"))});
    OnboardingState state(*rig.app);
    int changes = 0;
    QObject::connect(&state, &OnboardingState::changed, [&] { ++changes; });
    state.go(Step::welcome);
    EXPECT_EQ(changes, 0);
    const qint64 generation = state.verificationGeneration();
    state.back();
    EXPECT_EQ(state.step(), Step::welcome);
    EXPECT_EQ(state.verificationGeneration(), generation + 1);
    state.next();
    EXPECT_EQ(state.step(), Step::folders);
    EXPECT_TRUE(state.isMovingForward());
    state.setSkippedTypesText(QStringLiteral("psd, .RAW"));
    state.back();
    EXPECT_FALSE(state.isMovingForward());
    EXPECT_EQ(state.folders().types(), (QStringList{"log", "tmp"}));
    state.next();
    state.next();
    EXPECT_EQ(state.step(), Step::model);
    EXPECT_EQ(state.folders().types(), (QStringList{"psd", "raw"}));
    state.go(Step::welcome);
    EXPECT_FALSE(state.isMovingForward());
}

// The hot key toggles the panel on every step but the ready one, where it
// marks the test and pops, every time; going back from ready ends that.
TEST(OnboardingState, TheHotKeyOnTheReadyStepAndElsewhere) {
    Rig rig({}, false, true);
    rig.app->start(false);
    int pops = 0;
    PopSound::setPlayerForTesting([&] { ++pops; });
    Locations locations({rig.folder(QStringLiteral("A"))});
    OnboardingState state(*rig.app);
    for (int i = 0; i < 3; ++i) {
        const int toggles = rig.calls(QStringLiteral("panel toggle"));
        rig.app->hotkeys().onPress();
        EXPECT_EQ(rig.calls(QStringLiteral("panel toggle")), toggles + 1) << OnboardingState::stepName(state.step()).toStdString();
        state.next();
    }
    ASSERT_EQ(state.step(), Step::ready);
    const int toggles = rig.calls(QStringLiteral("panel toggle"));
    rig.app->hotkeys().onPress();
    rig.app->hotkeys().onPress();
    EXPECT_TRUE(state.hotkeyTested());
    EXPECT_EQ(pops, 2);
    EXPECT_EQ(rig.calls(QStringLiteral("panel toggle")), toggles);
    state.back();
    EXPECT_FALSE(rig.app->hotkeyTester);
    rig.app->hotkeys().onPress();
    EXPECT_EQ(rig.calls(QStringLiteral("panel toggle")), toggles + 1);
    EXPECT_TRUE(state.hotkeyTested()) << "never goes back within one walk";
    PopSound::setPlayerForTesting({});
}

// The last step starts the model download only when it is needed, saves the
// choice, closes the window and opens the library of every kind.
TEST(OnboardingState, NextOnReadyStartsANeededDownloadAppliesTheFoldersAndOpensTheLibrary) {
    for (const bool needed : {true, false}) {
        Rig rig({}, needed);
        const QString a = rig.folder(QStringLiteral("A")), b = rig.folder(QStringLiteral("B"));
        Locations locations({a, b});
        OnboardingState state(*rig.app);
        int closed = 0;
        state.close = [&] { ++closed; };
        state.next();
        state.toggleFolder(b);
        state.setSkippedTypesText(QStringLiteral("iso"));
        state.next();
        state.next();
        ASSERT_EQ(rig.app->download().phase().kind == ModelDownload::Phase::Case::needed, needed);
        rig.downloadLog.clear();
        state.next();
        EXPECT_EQ(rig.app->download().phase().kind != ModelDownload::Phase::Case::needed, true);
        EXPECT_EQ(!rig.downloadLog.isEmpty(), needed) << rig.downloadLog.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rig.app->model().settings().roots, QStringList{a});
        EXPECT_EQ(rig.app->model().settings().excludedTypes, QStringList{"iso"});
        EXPECT_EQ(rig.calls(QStringLiteral("engine setFolders")), 1);
        EXPECT_EQ(closed, 1);
        const int show = int(rig.shellLinks.calls.indexOf(QStringLiteral("window show query nil kind nil")));
        ASSERT_GE(show, 0);
        EXPECT_EQ(rig.shellLinks.calls.value(show + 1), QStringLiteral("window browse library"));
    }
}

// Full Disk Access counts only when a probe folder exists and opens.
TEST(OnboardingState, FullDiskAccessIsReportedOnlyAfterAProbeSucceeds) {
    TempFolder home;
    EXPECT_FALSE(OnboardingState::checkFullDiskAccess(home.path()));
    QDir(home.path()).mkpath(QStringLiteral("Library"));
    EXPECT_FALSE(OnboardingState::checkFullDiskAccess(home.path()));
    QDir(home.path()).mkpath(QStringLiteral("Library/Mail"));
    EXPECT_TRUE(OnboardingState::checkFullDiskAccess(home.path()));
    EXPECT_FALSE(OnboardingState::fullDiskAccessExists());
}

// Icons are drawn once per folder at the screen's density; the hot key's
// text falls back to the default combination.
TEST(OnboardingState, IconsAndTheHotKeyText) {
    QPixmap source(64, 64);
    source.fill(Qt::red);
    const QImage icon = OnboardingState::rasterized(source.toImage(), 18, 2);
    EXPECT_EQ(icon.size(), QSize(36, 36));
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(18, 18));
    EXPECT_TRUE(OnboardingState::rasterized(QImage(), 18, 2).isNull());
    Rig rig;
    const QString a = rig.folder(QStringLiteral("A"));
    Locations locations({a});
    OnboardingState state(*rig.app);
    EXPECT_EQ(state.iconRenders(), 1);
    state.icon(a);
    state.icon(a + QStringLiteral("/"));
    EXPECT_EQ(state.iconRenders(), 1);
    EXPECT_FALSE(state.icon(a).isNull());
    EXPECT_EQ(state.hotkeyDisplay(), QStringLiteral("Ctrl+Shift+Space"));
}
