// The result views over the real panel controller: they follow its rows,
// selection and marks, and their clicks run its click rules.
#include "PanelFakes.h"

#include "panel/HUDResultGridView.h"
#include "panel/PanelResultViews.h"
#include "panel/ResultList.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A panel with five answered results and the views bound to it. The views are made last, after the
// answer and the clock step, so the first checks of a test show that they pick up rows already
// there and not just later changes. As a member of the derived struct, `views` is destroyed before
// the panel it refers to.
struct Bound : PanelRig {
    Bound() {
        panel->show(false);
        type(QStringLiteral("files"));
        engine.answerSearch(engine.openSearches().back(),
                            hitsAt({"/d/A.png", "/d/B.png", "/d/C.pdf", "/d/D.mp3", "/d/E.png"}));
        clock.advance(0.2);
        views = std::make_unique<PanelResultViews>(*panel);
        views->state().setPrivacyShieldOverride(false);
    }
    std::unique_ptr<PanelResultViews> views;
};

// Sends a full click straight to the viewport, where an item view receives its mouse input.
// Delivery is synchronous, so a caller can check the outcome on the next line. The release passes
// NoButton as the held buttons because that argument describes the state after the event.
void clickAt(QWidget* viewport, QPoint at, Qt::KeyboardModifiers modifiers) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

TEST(PanelResultViews, FollowTheControllerAndRunItsClickRules) {
    Bound rig;
    ASSERT_EQ(rig.views->state().results().ranked.size(), 5u);
    EXPECT_EQ(rig.views->state().selection(), rig.panel->selection());

    std::unique_ptr<QWidget> made(rig.views->makeResultList());
    // The caller owns the widget. Declared after the rig, it is destroyed before the views and the
    // state it shows.
    auto* list = static_cast<ResultList*>(made.get());
    list->resize(330, 400);
    list->show();
    QApplication::processEvents();
    const auto rowPoint = [&](int i) { return list->visualRect(list->entries().index(i)).center(); };

    // Command-click one row, Shift-click another: both and all between are
    // marked and the last is selected.
    clickAt(list->viewport(), rowPoint(1), Qt::ControlModifier);
    // Row 1 from the click before is the anchor, so the range is rows 1 to 3: B, C and D. Row 0
    // stays unmarked.
    clickAt(list->viewport(), rowPoint(3), Qt::ShiftModifier);
    EXPECT_EQ(rig.panel->markedOrder(), (QStringList{"/d/B.png", "/d/C.pdf", "/d/D.mp3"}));
    EXPECT_EQ(rig.panel->selection(), QStringLiteral("/d/D.mp3"));
    EXPECT_EQ(rig.views->state().markedOrder(), rig.panel->markedOrder());
    EXPECT_EQ(rig.views->state().selection(), QStringLiteral("/d/D.mp3"));
    EXPECT_TRUE(rig.views->state().navigated());

    // A plain click clears the marks.
    clickAt(list->viewport(), rowPoint(0), Qt::NoModifier);
    EXPECT_TRUE(rig.panel->markedIDs().isEmpty());
    EXPECT_TRUE(rig.views->state().markedIDs().isEmpty());
    EXPECT_EQ(rig.views->state().selection(), QStringLiteral("/d/A.png"));

    // A double click opens the row.
    const QPoint second = rowPoint(1);
    // Sent without the press that would come first in real use, so the opening must hang on the
    // double-click event itself.
    QMouseEvent twice(QEvent::MouseButtonDblClick, second, list->viewport()->mapToGlobal(second), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &twice);
    EXPECT_EQ(rig.opened, QStringList{"/d/B.png"});
}

TEST(PanelResultViews, TheGridReportsItsRealColumns) {
    Bound rig;
    // There is no count to report until a grid has been made and laid out.
    EXPECT_FALSE(rig.views->gridColumnCount());
    std::unique_ptr<QWidget> grid(rig.views->makeResultGrid());
    grid->resize(780, 500);
    grid->show();
    QApplication::processEvents();
    EXPECT_EQ(rig.views->gridColumnCount(), 3);
    int reported = 0;
    // Connected after the first layout, so `reported` stays 0 unless the new card size causes a
    // signal.
    QObject::connect(rig.views.get(), &PanelResultViews::gridColumnCountChanged, [&](int count) { reported = count; });
    rig.panel->setGridCardSize(130);
    // Checked with no event processing in between: the size has to travel from the controller
    // through the views to the grid, and the count back, within the setter call.
    EXPECT_EQ(reported, 5);
    EXPECT_EQ(rig.views->gridColumnCount(), 5);
}
