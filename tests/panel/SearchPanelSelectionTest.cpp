// Selection, marks and the guards and outcomes of file actions in the search
// panel: clicks with modifiers, keyboard moves, marking order, drags, compare,
// opening, Ctrl+Backspace while typing, and a batch trash that moved only
// part of its files.
#include "PanelFakes.h"

#include "components/ToastManager.h"

#include <gtest/gtest.h>

namespace {
// A panel showing the final rows A to E of the query "files".
struct ShownRows : PanelRig {
    ShownRows()
    {
        panel->show(false);
        type(QStringLiteral("files"));
        engine.answerSearch(engine.openSearches().back(),
                            hitsAt({"/d/A.png", "/d/B.png", "/d/C.pdf", "/d/D.mp3", "/d/E.png"}));
        clock.advance(0.2);
    }
    ResultRow row(int i) const { return panel->rows().at(i); }
    QStringList order() const { return panel->markedOrder(); }
};
} // namespace

TEST(SearchPanelSelection, ClicksMarkRangesFromTheAnchor)
{
    ShownRows rig;
    ASSERT_EQ(rig.panel->rows().size(), 5);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/A.png"));  // first row until the user moves

    rig.panel->handleRowClick(rig.row(1), Qt::NoModifier);
    rig.panel->handleRowClick(rig.row(3), Qt::ShiftModifier);
    EXPECT_EQ(rig.order(), (QStringList{"/d/B.png", "/d/C.pdf", "/d/D.mp3"}));
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/D.mp3"));
    EXPECT_EQ(rig.panel->selectionAnchorID(), QStringLiteral("/d/B.png"));
    rig.panel->handleRowClick(rig.row(0), Qt::ShiftModifier);
    EXPECT_EQ(rig.order(), (QStringList{"/d/B.png", "/d/C.pdf", "/d/D.mp3", "/d/A.png"}));

    // Ctrl click on a marked row unmarks it and still selects it.
    rig.panel->handleRowClick(rig.row(2), Qt::ControlModifier);
    EXPECT_EQ(rig.order(), (QStringList{"/d/B.png", "/d/D.mp3", "/d/A.png"}));
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/C.pdf"));
    // A plain click clears the marks.
    rig.panel->handleRowClick(rig.row(4), Qt::NoModifier);
    EXPECT_TRUE(rig.panel->markedIDs().isEmpty());
}

TEST(SearchPanelSelection, KeyboardMovesStopAtTheEndsAndLeaveUpwards)
{
    ShownRows rig;
    rig.panel->setSelection(std::nullopt);
    rig.panel->moveSelection(-1);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/E.png"));
    rig.panel->moveSelection(1);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/E.png"));
    rig.panel->moveSelection(-10);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/A.png"));
    EXPECT_TRUE(rig.panel->navigated());
    rig.panel->moveSelection(-1);
    EXPECT_FALSE(rig.panel->selection().has_value());
    EXPECT_FALSE(rig.panel->navigated());
}

TEST(SearchPanelSelection, MarkingOrderDragsAndCompare)
{
    ShownRows rig;
    rig.panel->select(rig.row(0));
    rig.panel->toggleMarkCurrentAndAdvance(true);  // A, moves to B
    rig.panel->moveSelection(1);                   // C
    rig.panel->toggleMarkCurrentAndAdvance(false); // C, back to B
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/B.png"));
    const auto marked = rig.panel->markedRows();
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked[0].url, QStringLiteral("/d/A.png"));
    EXPECT_EQ(marked[1].url, QStringLiteral("/d/C.pdf"));
    EXPECT_TRUE(rig.panel->canCompareMarkedRows());  // a picture and a PDF
    EXPECT_EQ(rig.panel->dragURLs(rig.row(2)), (QStringList{"/d/A.png", "/d/C.pdf"}));
    EXPECT_EQ(rig.panel->dragURLs(rig.row(4)), QStringList{"/d/E.png"});

    rig.panel->toggleMark(rig.row(3));  // an audio file makes three
    EXPECT_FALSE(rig.panel->canCompareMarkedRows());
    // New results keep only the marks of rows still shown.
    rig.type(QStringLiteral("files again"));
    EXPECT_TRUE(rig.panel->markedIDs().isEmpty());
}

TEST(SearchPanelSelection, NavigatedSelectionSurvivesFinalRows)
{
    PanelRig rig;
    rig.type(QStringLiteral("plan"));
    auto searches = rig.engine.openSearches();
    rig.engine.answerSearch(searches[0], hitsAt({"/p/1.txt", "/p/2.txt"}));
    rig.panel->moveSelection(1);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/p/2.txt"));
    rig.engine.answerSearch(searches[1], hitsAt({"/p/0.txt", "/p/2.txt"}));
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/p/2.txt"));
}

TEST(SearchPanelSelection, OpeningRecordsTheSearchAndHides)
{
    ShownRows rig;
    rig.missing = {"/d/B.png"};
    rig.panel->select(rig.row(1));
    rig.panel->openSelected();
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Original file is missing or unavailable"));
    EXPECT_TRUE(rig.opened.isEmpty());
    rig.panel->select(rig.row(0));
    rig.panel->openSelected();
    EXPECT_EQ(rig.opened, QStringList{"/d/A.png"});
    EXPECT_EQ(rig.recentSearches, QStringList{"files"});
    EXPECT_TRUE(rig.panel->isFading());
}

TEST(SearchPanelSelection, CtrlBackspaceWhileTypingNeverTrashesTheTopResult)
{
    ShownRows rig;
    // Text in the field, rows on screen, the first one selected by the
    // pipeline, nothing marked: the key deletes a word in the field.
    ASSERT_FALSE(rig.panel->targetActionRows().isEmpty());
    EXPECT_FALSE(rig.panel->commandDeleteTrashes(true));
    // A row picked by hand, or marked rows, are the user's choice.
    rig.panel->moveSelection(1);
    EXPECT_TRUE(rig.panel->commandDeleteTrashes(true));
    rig.type(QStringLiteral("files2"));
    EXPECT_FALSE(rig.panel->commandDeleteTrashes(true));
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png"}));
    rig.clock.advance(0.2);
    rig.panel->toggleMark(rig.panel->rows().front());
    EXPECT_TRUE(rig.panel->commandDeleteTrashes(true));
    // Copy keeps to the field while it has a selection and nothing is marked.
    rig.panel->clearMarks();
    rig.window->fieldSelection = true;
    EXPECT_TRUE(rig.panel->copyGoesToField());
}

TEST(SearchPanelSelection, APartlyFailedTrashReportsAndPrunesWhatMoved)
{
    ShownRows rig;
    rig.panel->toggleMark(rig.row(0));
    rig.panel->toggleMark(rig.row(2));
    bool undone = false;
    PanelTrashOutcome outcome;
    outcome.moved = {"/d/A.png"};
    outcome.failed = {"/d/C.pdf"};
    outcome.failure = QStringLiteral("Permission denied");
    outcome.undo = [&] { undone = true; };
    rig.panel->trashFinished(outcome);

    QStringList shown;
    for (const ResultRow& row : rig.panel->rows()) shown.append(row.url);
    EXPECT_EQ(shown, (QStringList{"/d/B.png", "/d/C.pdf", "/d/D.mp3", "/d/E.png"}));
    EXPECT_EQ(rig.panel->markedOrder(), QStringList{"/d/C.pdf"});  // what stayed stays marked
    EXPECT_EQ(rig.panel->note(), QStringLiteral("1 could not be moved to Trash"));
    const auto& toast = ToastManager::shared().currentToast();
    ASSERT_TRUE(toast.has_value());
    EXPECT_EQ(toast->message, QStringLiteral("Moved \u201CA.png\u201D to Trash"));
    ASSERT_TRUE(toast->actionTitle.has_value());
    EXPECT_EQ(*toast->actionTitle, QStringLiteral("Undo"));
    toast->action();
    EXPECT_TRUE(undone);

    // Nothing moved: a note only.
    PanelTrashOutcome none;
    none.failed = {"/d/C.pdf"};
    rig.panel->trashFinished(none);
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Could not move to Trash"));
}
