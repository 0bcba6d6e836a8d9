// The chrome over a real panel controller (fake engine): what the views are
// given after a search, marks and a slash query, and that the chrome's
// controls reach the controller.
#include "PanelFakes.h"

#include "panel/BatchFooter.h"
#include "panel/PanelChromeBinding.h"
#include "panel/PanelRootRules.h"
#include "panel/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "panel/SlashCommandRegistry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(PanelChromeBinding, ViewsFollowTheControllerAndReachIt)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.type(QStringLiteral("files"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png", "/d/B.png", "/d/C.pdf"}));
    rig.clock.advance(0.2);

    PanelChromeState application;
    application.roots = {QStringLiteral("/d")};
    application.searchable = 3;
    PanelChromeState state = PanelChromeBinding::state(*rig.panel, application);
    EXPECT_EQ(state.query, QStringLiteral("files"));
    EXPECT_TRUE(state.hasResults);
    EXPECT_EQ(state.roots, application.roots);
    EXPECT_EQ(PanelRootRules::content(state), PanelRootRules::Content::results);

    rig.panel->handleRowClick(rig.panel->rows().at(0), Qt::ControlModifier);
    rig.panel->handleRowClick(rig.panel->rows().at(2), Qt::ControlModifier);
    state = PanelChromeBinding::state(*rig.panel, application);
    ASSERT_EQ(state.markedRows.size(), 2);
    EXPECT_EQ(PanelRootRules::canCompare(state.markedRows), rig.panel->canCompareMarkedRows());

    SearchPanelView view(PanelChromeBinding::actions(*rig.panel, {}), {});
    view.setState(state);
    auto* footer = qobject_cast<BatchFooter*>(view.footer());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->texts().front(), QStringLiteral("2 marked"));
    PanelChromeBinding::actions(*rig.panel, {}).clearMarks();
    EXPECT_TRUE(rig.panel->markedIDs().isEmpty());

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
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(view->state().query, QStringLiteral("/"));
    ASSERT_NE(view->section(), nullptr);
    EXPECT_EQ(view->section()->objectName(), QStringLiteral("slashCommands"));
}
