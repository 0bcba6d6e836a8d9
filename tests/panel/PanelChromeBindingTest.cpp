// The chrome over a real panel controller (fake engine): what the views are
// given after a search, marks and a slash query, and that the chrome's
// controls reach the controller and, through the application controller,
// the index engine.
#include "PanelFakes.h"

#include "Platform/UserDefaults.h"
#include "components/StatusStateView.h"
#include "panel/BatchFooter.h"
#include "panel/ChromeStateScreen.h"
#include "panel/PanelChromeBinding.h"
#include "panel/PanelRootRules.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "panel/SlashCommandRegistry.h"
#include "shell/AppController.h"
#include "appcore/AppModel.h"
#include "shell/ShellLinkRecorder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The state is a snapshot taken from the controller. The test changes the controller, takes a new
// snapshot and checks what the view makes of it; in the other direction it calls the actions and
// looks at the controller.
TEST(PanelChromeBinding, ViewsFollowTheControllerAndReachIt)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.png", "/d/C.pdf"}));
    // Time stands still in the rig, so work the controller has put off runs when the test moves
    // the clock.
    rig.clock.advance(0.2);

    PanelChromeState application;
    application.roots = {QStringLiteral("/d")};
    application.searchable = 3;
    PanelChromeState state = PanelChromeBinding::state(*rig.panel, application);
    EXPECT_EQ(state.query, QStringLiteral("files"));
    EXPECT_TRUE(state.hasResults);
    EXPECT_EQ(state.roots, application.roots);
    EXPECT_EQ(PanelRootRules::content(state), PanelRootRules::Content::results);

    // Control-clicks on the first and third row mark both, the image and the PDF.
    rig.panel->handleRowClick(rig.panel->rows().at(0), Qt::ControlModifier);
    rig.panel->handleRowClick(rig.panel->rows().at(2), Qt::ControlModifier);
    state = PanelChromeBinding::state(*rig.panel, application);
    ASSERT_EQ(state.markedRows.size(), 2);
    // The chrome's rule and the controller's own have to agree, or the compare control would offer
    // something the controller refuses.
    EXPECT_EQ(PanelRootRules::canCompare(state.markedRows), rig.panel->canCompareMarkedRows());

    SearchPanelView view(PanelChromeBinding::actions(*rig.panel, {}), {});
    view.setState(state);
    auto* footer = qobject_cast<BatchFooter*>(view.footer());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->texts().front(), QStringLiteral("2 marked"));
    PanelChromeBinding::actions(*rig.panel, {}).clearMarks();
    EXPECT_TRUE(rig.panel->markedIDs().isEmpty());

    // The query is set through the chrome's action and not through the rig, so this also covers
    // the way from the field to the controller.
    PanelChromeBinding::actions(*rig.panel, {}).setQuery(QStringLiteral("/d"));
    state = PanelChromeBinding::state(*rig.panel, application);
    EXPECT_TRUE(state.isSlashCommandActive);
    EXPECT_FALSE(state.slashCommands.isEmpty());
    EXPECT_EQ(state.slashCommands.front().trigger, SlashCommandRegistry::matching(QStringLiteral("/d")).front().trigger);
}

TEST(PanelChromeBinding, RootViewRedrawsWhenTheControllerChanges)
{
    PanelRig rig;
    rig.panel->show(false);
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    EXPECT_EQ(view->state().query, QString());
    rig.type(QStringLiteral("/"));
    // The change reaches the view by way of the event loop, so a few turns must pass before the
    // view holds the new query.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(view->state().query, QStringLiteral("/"));
    ASSERT_NE(view->section(), nullptr);
    EXPECT_EQ(view->section()->objectName(), QStringLiteral("slashCommands"));
}

// The state screens' "Pause Indexing" and "Resume Indexing" reach the index
// engine through the application controller.
TEST(PanelChromeBinding, PauseAndResumeButtonsReachTheEngine)
{
    // The root view is built with a real application controller, whose engine calls land in the
    // recorder as lines of text. Its settings live in the temporary folder, and the power
    // environment gives fixed answers, so the state of the machine running the test has no say.
    QTemporaryDir dir;
    UserDefaults store{QStringLiteral("Controller"), dir.filePath(QStringLiteral("config"))};
    ShellLinkRecorder shellLinks{false};
    AppSettings settings;
    settings.roots = {dir.path()};
    settings.onboarded = true;
    PowerPolicy::Environment calm{[] { return false; }, [] { return ThermalState::nominal; }, [] { return true; }};
    AppController app(settings, shellLinks.services(), store, calm, false);

    PanelRig rig;
    rig.panel->show(false);
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, &app));
    rig.type(QStringLiteral("harbour"));
    // An answer without hits leaves no results to show, which makes room for the state screens
    // that carry the buttons.
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({}));
    rig.clock.advance(0.2);

    // Lets the view catch up with the last status, then clicks the button of the first screen
    // offering the wanted action. It returns right after the click, because the click may replace
    // the screens still in the list. False means no such button was there.
    auto pressScreenAction = [&](PanelRootRules::ScreenAction action) {
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        for (ChromeStateScreen* screen : view->findChildren<ChromeStateScreen*>()) {
            if (screen->screen().action != action || !screen->statusView()) continue;
            if (QAbstractButton* button = screen->statusView()->actionButton()) {
                button->click();
                return true;
            }
        }
        return false;
    };
    // The status is a copy: changes to it count once setStatus hands it back. Paused with nothing
    // pending is the case that should offer to resume.
    IndexStatus status = app.model().status();
    status.searchable = 40;
    status.pending = 0;
    status.paused = true;
    app.model().setStatus(status);
    ASSERT_TRUE(pressScreenAction(PanelRootRules::ScreenAction::resumeIndexing));
    EXPECT_TRUE(shellLinks.calls.contains(QStringLiteral("engine setPaused false")));

    // The click left this copy as it was, so the pause is lifted by hand. With 10 of 40 files done
    // and 40 pending, the screen should offer to pause.
    status.paused = false;
    status.pending = 40;
    status.activity.kind = IndexActivity::Kind::indexing;
    status.activity.done = 10;
    status.activity.total = 40;
    app.model().setStatus(status);
    ASSERT_TRUE(pressScreenAction(PanelRootRules::ScreenAction::pauseIndexing));
    EXPECT_TRUE(shellLinks.calls.contains(QStringLiteral("engine setPaused true")));
}
