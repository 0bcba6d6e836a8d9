// The result list's rows and the grid's cards as assistive technology sees
// them, offscreen: their labels, the selected entry, and the "Open" and
// "Select" actions that do what a double click and a click do.
#include "panel/HUDResultGridView.h"
#include "panel/JustLandedList.h"
#include "panel/PanelEntryAccessible.h"
#include "panel/PanelResultAccessible.h"
#include "components/PanelRowRules.h"
#include "panel/ResultList.h"

#include "PanelFixtures.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Turns the gesture signals of a view state into text, in arrival order, so that one list
// comparison catches a missing, extra or swapped gesture. A plain click on row X is stored as
// "click X 0", an opening as "open X", a fold toggle as "fold". The connections capture `this` and
// name no receiver object, so they end with the state and not with the recorder: don't move a
// recorder, and let the state emit nothing once it is gone.
struct Gestures {
    explicit Gestures(PanelViewState& state)
    {
        QObject::connect(&state, &PanelViewState::rowClicked, [this](const ResultRow& row, Qt::KeyboardModifiers modifiers) {
            calls << QStringLiteral("click %1 %2").arg(row.id).arg(int(modifiers));
        });
        QObject::connect(&state, &PanelViewState::rowOpenRequested,
                         [this](const ResultRow& row) { calls << QStringLiteral("open ") + row.id; });
        QObject::connect(&state, &PanelViewState::weakerToggleRequested, [this] { calls << QStringLiteral("fold"); });
    }
    QStringList calls;
};

// Replaces the whole result set, so a second call on the same state also drops the earlier rows.
// The weaker rows get a path prefix of their own. The caller's state is changed in place and
// handed back.
PanelViewState& withResults(PanelViewState& state, int ranked, int weaker)
{
    // Fixes the shield's value so the labels don't depend on the machine's setting; the expected
    // labels below are built with the same `false`.
    state.setPrivacyShieldOverride(false);
    ResultSet set;
    set.ranked = panelRows(ranked);
    set.weaker = panelRows(weaker, QStringLiteral("/tmp/panel/weak"));
    state.setResults(set);
    return state;
}

} // namespace

TEST(PanelResultAccessible, ListRowsOpenAndSelect)
{
    // Must come before the first query: Qt keeps the interface it makes for an object, so a view
    // asked about earlier would stay with the one it got then.
    PanelResultAccessible::installFactory();
    PanelViewState state;
    withResults(state, 3, 1);
    Gestures gestures(state);
    ResultList list(state);
    list.resize(330, 400);
    list.show();
    QApplication::processEvents();

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::List);
    // Three rows, the fold row and, while the fold is open, the weaker row.
    ASSERT_EQ(view->childCount(), list.entries().count());
    QAccessibleInterface* second = view->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(view->indexOfChild(second), 1);
    EXPECT_EQ(second->parent(), view);
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    const ResultRow& row = list.entries().entry(1).row;
    EXPECT_EQ(second->text(QAccessible::Name),
              PanelRowRules::rowAccessibleLabel(row, ShieldState::current(false)));
    EXPECT_FALSE(second->rect().isEmpty());
    // Both rect() and childAt() work in screen coordinates, so the centre of a row's rectangle has
    // to lead back to the same interface.
    EXPECT_EQ(view->childAt(second->rect().center().x(), second->rect().center().y()), second);

    QAccessibleActionInterface* actions = second->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), (QStringList{QStringLiteral("Open"), QStringLiteral("Select")}));
    actions->doAction(QStringLiteral("Select"));
    actions->doAction(QStringLiteral("Open"));
    actions->doAction(QAccessibleActionInterface::pressAction());  // not a row's action: nothing
    // Two records after three actions prove that the press added nothing. The 0 is Qt::NoModifier:
    // an assistive action selects as a click with no key held.
    EXPECT_EQ(gestures.calls, (QStringList{QStringLiteral("click %1 0").arg(row.id), QStringLiteral("open ") + row.id}));

    // The selected trait follows the view state.
    EXPECT_FALSE(second->state().selected);
    state.setSelection(row.id);
    // Read through the interface obtained before the change, so the flag has to be looked up at
    // the time of the call.
    EXPECT_TRUE(second->state().selected);

    // Weaker rows carry the same actions; the fold row toggles.
    for (int i = 0; i < view->childCount(); ++i) {
        // One index serves both sides: child i of the accessible list stands for entry i, the fold
        // row included.
        const PanelEntry& entry = list.entries().entry(i);
        QAccessibleActionInterface* entryActions = view->child(i)->actionInterface();
        ASSERT_NE(entryActions, nullptr);
        if (entry.kind == PanelEntryKind::weakerFold) {
            entryActions->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(gestures.calls.last(), QStringLiteral("fold"));
        } else {
            EXPECT_EQ(entryActions->actionNames().size(), 2) << i;
        }
    }

    // New results: the entries are asked for again and stay in range.
    withResults(state, 1, 0);
    EXPECT_EQ(view->childCount(), 1);
    // Index 1 was a row before the results shrank to one. An index now out of range gives null,
    // not an interface for a row that is gone.
    EXPECT_EQ(view->child(1), nullptr);
    ASSERT_NE(view->child(0), nullptr);
    EXPECT_TRUE(view->child(0)->isValid());
}

TEST(PanelResultAccessible, CardsSelectByDefaultAndOpenByName)
{
    PanelResultAccessible::installFactory();
    PanelViewState state;
    withResults(state, 4, 0);
    Gestures gestures(state);
    HUDResultGridView grid(state);
    grid.resize(780, 500);
    grid.show();
    QApplication::processEvents();

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->childCount(), 4);
    QAccessibleInterface* card = view->child(2);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->role(), QAccessible::Button);
    const ResultRow& row = grid.entries().entry(2).row;
    EXPECT_EQ(card->text(QAccessible::Name), PanelRowRules::cardAccessibleLabel(row, ShieldState::current(false)));
    QAccessibleActionInterface* actions = card->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The card's select action goes by Qt's press name, where a list row calls it "Select" and
    // ignores a press.
    EXPECT_EQ(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Open")}));
    actions->doAction(QAccessibleActionInterface::pressAction());
    actions->doAction(QStringLiteral("Open"));
    EXPECT_EQ(gestures.calls, (QStringList{QStringLiteral("click %1 0").arg(row.id), QStringLiteral("open ") + row.id}));
}

TEST(PanelResultAccessible, JustLandedRowsCarryNoActions)
{
    PanelResultAccessible::installFactory();
    PanelViewState state;
    state.setPrivacyShieldOverride(false);
    state.setRecentLandedRows(panelRows(2));
    JustLandedList list(state);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(view, nullptr);
    // The query still answers, but with another class: the installed factory does not claim this
    // list, so its rows offer no "Open" or "Select".
    EXPECT_EQ(dynamic_cast<PanelResultAccessible*>(view), nullptr);
}
