// The workflow kit: states and the summary line, the capsule controls, the
// search field's focus rules and the inspector drawer's shared width.
#include "support/TestSupport.h"

#include "components/ActivitySpinner.h"
#include "components/DesignTokens.h"
#include "components/StudioInspectorHeader.h"
#include "components/StudioInspectorButtons.h"
#include "components/SidebarResizeDivider.h"
#include "components/ElidedLabel.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowInspectorDrawer.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowRowActionButton.h"
#include "workflows/kit/WorkflowSearchField.h"
#include "workflows/kit/WorkflowSelectionSummary.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/kit/WorkflowUndoButton.h"

#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Accepts either kind of label. Any other widget, or null, gives an empty string, because
// qobject_cast passes null through, so a missing title shows up as a failed comparison and not as
// a crash.
QString labelText(QWidget* widget) {
    if (auto* label = qobject_cast<ElidedLabel*>(widget)) return label->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return {};
}

// Focus and shortcuts depend on the window being active, so tests that send keys call this first.
// The result of the wait is dropped on purpose: if activation takes longer than 5 seconds, the
// test carries on and its own expectations decide.
void showAndActivate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window, 5000);
}

} // namespace

// Each row gives the texts and symbol expected from one factory. The row's name is streamed into
// every expectation, so a failure inside the loop says which state broke.
TEST(WorkflowKit, StatesGiveTheirTitlesMessagesAndSymbols) {
    struct Case {
        const char* name;
        WorkflowState state;
        QString title;
        QString message;
        QString symbol;
    };
    const std::vector<Case> cases = {
        {"scanning", WorkflowState::scanning("Looking…"), "Looking…", "", ""},
        {"empty", WorkflowState::empty("No Files", "Nothing here."), "No Files", "Nothing here.", "tray"},
        {"clean", WorkflowState::clean("All Clean", "Nothing to do."), "All Clean", "Nothing to do.", "checkmark.circle"},
        {"error", WorkflowState::error("The disk is gone."), "Something Went Wrong", "The disk is gone.",
         "exclamationmark.triangle"},
        {"locked", WorkflowState::locked(), "Private Collection Is Locked",
         "Unlock with your login password to see your files.", "lock.fill"},
        {"needs folder", WorkflowState::needsFolder(), "Choose a Folder", "Pick a folder to get started.", "folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.title(), c.title) << c.name;
        EXPECT_EQ(c.state.message(), c.message) << c.name;
        EXPECT_EQ(c.state.defaultSymbol(), c.symbol) << c.name;
    }
    // Equality covers both the texts and the kind of state: two errors with different messages
    // differ, and so do empty and clean even when both hold "a" and "b".
    EXPECT_EQ(WorkflowState::error("a"), WorkflowState::error("a"));
    EXPECT_NE(WorkflowState::error("a"), WorkflowState::error("b"));
    EXPECT_NE(WorkflowState::empty("a", "b"), WorkflowState::clean("a", "b"));
}

// A part that a state doesn't need must not be built at all, so its accessor returns null. Each
// row lists which parts should exist for its content.
TEST(WorkflowKit, StateViewShowsItsPartsForEachState) {
    struct Case {
        const char* name;
        WorkflowStateContent content;
        bool spinner;
        bool button;
        bool message;
        bool footnote;
        bool takesReturn;
    };
    auto action = [] {};
    std::vector<Case> cases;
    // Scanning keeps its spinner even though "tray" is passed as the symbol, and its Cancel button
    // gets no Return shortcut, unlike the buttons of the error and locked rows.
    cases.push_back({"scanning with a custom symbol shows the spinner",
                     {WorkflowState::scanning("Scanning…"), QString("Cancel"), false, {}, false, QString("tray"), {}, action},
                     true, true, false, false, false});
    cases.push_back({"error with a footnote",
                     {WorkflowState::error("Broken"), QString("Try Again"), false, QString("Details"), true, {}, {}, action},
                     false, true, true, true, true});
    // The button needs both a title and an action. Here the title is set but the action is null;
    // the next row has it the other way round. The footnote is an empty string, which counts as no
    // footnote even with its flag set.
    cases.push_back({"a title without an action has no button",
                     {WorkflowState::clean("Clean", "Done"), QString("Scan"), false, QString(""), true, {}, {}, nullptr},
                     false, false, true, false, false});
    cases.push_back({"an action without a title has no button",
                     {WorkflowState::needsFolder(), {}, false, {}, false, {}, {}, action}, false, false, true, false, false});
    // The footnote flag is false here and the footnote still appears: the flag picks its colour,
    // not whether it is shown.
    cases.push_back({"locked with its button",
                     {WorkflowState::locked(), QString("Unlock"), false, QString("Note"), false, {}, QString("lock.open"), action},
                     false, true, true, true, true});
    for (const Case& c : cases) {
        WorkflowStateView view(c.content);
        view.resize(600, 400);
        EXPECT_EQ(view.spinner() != nullptr, c.spinner) << c.name;
        EXPECT_EQ(view.actionButton() != nullptr, c.button) << c.name;
        EXPECT_EQ(view.messageText() != nullptr, c.message) << c.name;
        EXPECT_EQ(view.footnoteText() != nullptr, c.footnote) << c.name;
        EXPECT_EQ(labelText(view.titleText()), c.content.state.title()) << c.name;
        // Rows without a button skip the shortcut checks, so their takesReturn value is not
        // tested.
        if (view.actionButton()) {
            // First checks whether there is a shortcut at all, then, where one is expected, that
            // it is exactly Return.
            EXPECT_EQ(!view.actionButton()->shortcut().isEmpty(), c.takesReturn) << c.name;
            if (c.takesReturn) {
                EXPECT_EQ(view.actionButton()->shortcut(), QKeySequence(Qt::Key_Return)) << c.name;
            }
            // Outside scanning the label is at least 120 wide.
            if (!c.spinner) {
                EXPECT_GE(view.actionButton()->width(), 120) << c.name;
            }
        }
    }
    // The error state draws even a custom symbol in the danger colour; the
    // footnote's colour follows its flag.
    WorkflowStateContent error{WorkflowState::error("x"), {}, false, QString("f"), true, QString("bolt")};
    // The custom "bolt" replaces the state's default symbol, "exclamationmark.triangle", while the
    // colour still comes from the state.
    EXPECT_EQ(error.shownSymbol(), "bolt");
    EXPECT_EQ(error.iconColor(), Tokens::tokenDanger());
    EXPECT_EQ(error.footnoteColor(), Tokens::tokenDanger());
    // The fields left out take their defaults, so the footnote flag is off and its colour is the
    // secondary one. The empty message must produce no message label, which the view below
    // confirms.
    WorkflowStateContent empty{WorkflowState::empty("a", "")};
    EXPECT_EQ(empty.iconColor(), Tokens::tokenIconMono());
    EXPECT_EQ(empty.footnoteColor(), SystemColors::secondary());
    WorkflowStateView noMessage(empty);
    EXPECT_EQ(noMessage.messageText(), nullptr);
}

// The counter is declared before the window, so it outlives the view whose action refers to it.
TEST(WorkflowKit, BusyButtonIsDisabledWithASpinnerAndReturnRunsTheAction) {
    int runs = 0;
    QWidget window;
    // With the third field set to true the button still exists, but it is disabled and carries its
    // own spinner. This is separate from the spinner of the scanning state.
    auto* view = new WorkflowStateView({WorkflowState::empty("No Files", "Add some."), QString("Add"), true, {}, false,
                                        {}, QString("plus"), [&] { ++runs; }},
                                       nullptr, &window);
    view->resize(500, 400);
    ASSERT_NE(view->actionButton(), nullptr);
    EXPECT_FALSE(view->actionButton()->isEnabled());
    EXPECT_NE(view->buttonSpinner(), nullptr);

    // The same view is given new content with the busy flag off. The button is fetched again
    // afterwards and not kept in a variable, since a pointer taken before setContent might not be
    // the button now shown. The second argument fills the accessory slot.
    view->setContent({WorkflowState::empty("No Files", "Add some."), QString("Add"), false, {}, false, {},
                      QString("plus"), [&] { ++runs; }},
                     WorkflowStateView::secondaryButton("Learn More", [] {}));
    ASSERT_NE(view->actionButton(), nullptr);
    EXPECT_TRUE(view->actionButton()->isEnabled());
    EXPECT_EQ(view->buttonSpinner(), nullptr);
    EXPECT_NE(view->accessory(), nullptr);
    window.resize(500, 400);
    showAndActivate(window);
    // The key goes to the window, not to the button, so only the button's Return shortcut can
    // start the action. That needs the window to be active.
    QTest::keyClick(&window, Qt::Key_Return);
    // The wait ends as soon as the action has run once and fails after 30 seconds, so it leaves
    // room for an action that runs later than the key event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }, 30000));
}

// Only a count of exactly 1 takes the singular; 0 takes the plural. The size is added only when
// the byte count is positive, so 0 and -4 leave it out, and it uses decimal units: 2,500,000 bytes
// read as 2.5 MB.
TEST(WorkflowKit, SelectionSummaryCountsAndAddsTheSize) {
    struct Case {
        qint64 count;
        qint64 bytes;
        QString singular;
        QString plural;
        QString expected;
    };
    const std::vector<Case> cases = {
        {1, 0, "file", "files", "1 file"},
        {0, 0, "file", "files", "0 files"},
        {3, 0, "selected", "selected", "3 selected"},
        {1, 0, "item", "items", "1 item"},
        {5, 0, "item", "items", "5 items"},
        {2, 2'500'000, "file", "files", "2 files · 2.5 MB"},
        {2, -4, "file", "files", "2 files"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkflowSelectionSummary::text(c.count, c.bytes, c.singular, c.plural), c.expected) << c.expected.toStdString();
}

// The undo button prints Ctrl+Z but does not bind it: the key is Edit ▸
// Undo's alone (a second binding would make it ambiguous, and then neither
// would run). A click undoes while the button is shown and enabled.
TEST(WorkflowKit, UndoButtonShowsItsCountPrintsCtrlZAndUndoesOnlyWhileEnabled) {
    // Zero and negative counts hide the button. A count of 1 shows the bare title, and larger
    // counts are added in parentheses without digit grouping, as in 1250.
    struct Case {
        qint64 count;
        bool shown;
        QString title;
    };
    const std::vector<Case> cases = {
        {0, false, ""}, {-1, false, ""}, {1, true, "Undo"}, {2, true, "Undo (2)"}, {1250, true, "Undo (1250)"},
    };
    QWidget window;
    int undone = 0;
    auto* undo = new WorkflowUndoButton(0, false, [&] { ++undone; }, &window);
    window.resize(300, 100);
    // isVisible() is true only when the parents are visible too, so the window has to be shown
    // before the loop checks the button.
    showAndActivate(window);
    // One button goes through all the counts, so the step from -1 to 1 also checks that a hidden
    // button comes back.
    for (const Case& c : cases) {
        undo->setCount(c.count);
        EXPECT_EQ(undo->isVisible(), c.shown) << c.count;
        if (c.shown) {
            EXPECT_EQ(undo->accessibleName(), c.title) << c.count;
        }
    }
    EXPECT_EQ(undo->toolTip(), "Undo last action (Ctrl+Z)");
    EXPECT_TRUE(undo->shortcut().isEmpty());

    undo->setCount(2);
    undo->setDisabled(true);
    EXPECT_EQ(undo->look().label, (WorkflowControlLook::Ink{SystemColors::secondary(), 0.6}));
    undo->click();
    EXPECT_EQ(undone, 0) << "disabled";
    undo->setDisabled(false);
    // The button is enabled and has a count of 2 at this point, so if the key were bound to it the
    // action would run. The count staying at 0 therefore comes from the missing binding, not from
    // a disabled button.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    // Waiting for a condition can't show that something doesn't happen, so a fixed pause gives a
    // late action time to appear before the count is read.
    QTest::qWait(250);
    EXPECT_EQ(undone, 0) << "the key went to the button";
    undo->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return undone == 1; }, 30000));
}

// The first half calls the look functions directly, without widgets; the second half checks that
// real buttons use those looks and have the right sizes.
TEST(WorkflowKit, ButtonLooksAndSizes) {
    using namespace WorkflowControlLook;
    // Primary: disabled wins over destructive.
    EXPECT_EQ(primary(true, true).label, Ink{SystemColors::secondary()});
    // The parentheses around a two-value Ink are needed: the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(primary(true, true).fill, (Ink{Tokens::tokenCapsule(), 0.6}));
    EXPECT_EQ(primary(true, true).border, (Ink{SystemColors::primary(), 0.04}));
    // primary() takes disabled first, then destructive. Destructive alone changes the label
    // colour, while both flags together give the muted label above.
    EXPECT_EQ(primary(false, true).label, Ink{Tokens::tokenDanger()});
    EXPECT_EQ(primary(false, true).fill, Ink{Tokens::tokenSegmentActive()});
    EXPECT_EQ(primary(false, false).border, (Ink{SystemColors::primary(), 0.12}));
    // Toolbar: disabled, active, titled, icon-only.
    EXPECT_EQ(toolbar(false, true, false).label, (Ink{SystemColors::secondary(), 0.6}));
    // The first flag of toolbar() means enabled, the opposite sense to the first flag of
    // primary(). The other two are active and titled.
    EXPECT_EQ(toolbar(true, true, false).label, Ink{SystemColors::primary()});
    EXPECT_EQ(toolbar(true, true, false).fill, Ink{Tokens::tokenSegmentActive()});
    EXPECT_EQ(toolbar(true, false, false).label, Ink{Tokens::tokenIconMono()});
    EXPECT_EQ(toolbar(true, false, true).label, Ink{SystemColors::primary()});
    EXPECT_EQ(toolbar(true, false, true).fill, Ink{Tokens::tokenCapsule()});

    // Without a title the button has a fixed size and takes its accessible name from the tooltip,
    // so an icon-only button needs a useful tooltip. With a title, the title becomes the name.
    WorkflowToolbarButton icon({{}, "slider.horizontal.3", false, "Filter", {}, [] {}});
    EXPECT_EQ(icon.size(), QSize(36, 32));
    EXPECT_EQ(icon.label().symbolPixels, 13);
    EXPECT_EQ(icon.accessibleName(), "Filter");
    EXPECT_EQ(icon.focusPolicy(), Qt::NoFocus);
    WorkflowToolbarButton titled({QString("Keep All"), "checkmark", false, "Keep every file", {}, [] {}});
    EXPECT_EQ(titled.height(), 32);
    // The width follows the text and so depends on the font, which is why only a lower bound is
    // checked.
    EXPECT_GT(titled.width(), 36);
    EXPECT_EQ(titled.label().symbolPixels, 11);
    EXPECT_EQ(titled.label().padding, 12);
    EXPECT_EQ(titled.accessibleName(), "Keep All");
    // Inside a disabled container the label dims whatever isActive says.
    QWidget container;
    auto* active = new WorkflowToolbarButton({{}, "eye", true, "Show", {}, [] {}}, &container);
    // Disabling a parent disables its children in Qt, so the button is never told directly. Its
    // look has to come from its effective enabled state.
    container.setEnabled(false);
    EXPECT_EQ(active->look().label, (Ink{SystemColors::secondary(), 0.6}));

    // The row button follows the same pattern at 26 pixels: without a title it is square with a
    // secondary label, and with a title its label turns primary.
    WorkflowRowActionButton round({{}, "trash", "Move to Trash", [] {}});
    EXPECT_EQ(round.size(), QSize(26, 26));
    EXPECT_EQ(round.accessibleName(), "Move to Trash");
    EXPECT_EQ(round.look().label, Ink{SystemColors::secondary()});
    WorkflowRowActionButton row({QString("Reveal"), "folder", "Show in folder", [] {}});
    EXPECT_EQ(row.height(), 26);
    EXPECT_EQ(row.look().label, Ink{SystemColors::primary()});

    int clicks = 0;
    // The third field is destructive and the fourth is disabled. The second content below changes
    // only the fourth, and its action still counts clicks, so a count that stays at 1 shows that
    // the disabled flag blocked the click.
    WorkflowPrimaryButton plain({"Trash 3 Copies", {}, true, false, {}, [&] { ++clicks; }});
    EXPECT_EQ(plain.height(), 32);
    EXPECT_FALSE(plain.label().symbol);
    plain.show();
    QTest::mouseClick(&plain, Qt::LeftButton, {}, plain.rect().center());
    EXPECT_EQ(clicks, 1);
    plain.setContent({"Trash 3 Copies", {}, true, true, {}, [&] { ++clicks; }});
    QTest::mouseClick(&plain, Qt::LeftButton, {}, plain.rect().center());
    EXPECT_EQ(clicks, 1) << "disabled";
    EXPECT_EQ(plain.look().label, Ink{SystemColors::secondary()});
}

// The builder reads state by reference each time the menu is rebuilt, so a later change to the
// variable shows up in the next build.
TEST(WorkflowKit, MoreMenuBuildsItsItemsWhenOpened) {
    int state = 1;
    WorkflowMoreMenu menu("More Options", [&](QMenu& items) {
        for (int i = 0; i < state; ++i) items.addAction(QString("Item %1").arg(i));
    });
    EXPECT_EQ(menu.size(), QSize(36, 32));
    EXPECT_EQ(menu.toolTip(), "More Options");
    EXPECT_EQ(menu.focusPolicy(), Qt::NoFocus);
    menu.rebuildMenu();
    EXPECT_EQ(menu.pullDown()->actions().size(), 1);
    state = 3;
    menu.rebuildMenu();
    // Three items and not four: a rebuild drops the old entries before the builder adds its own.
    EXPECT_EQ(menu.pullDown()->actions().size(), 3);
}

TEST(WorkflowKit, SearchFieldClearsOnEscapeAndReportsEndingEmpty) {
    QWidget window;
    int endings = 0;
    QString bound;
    auto* field = new WorkflowSearchField({"", "Search Private Collection", 240, false, [&] { ++endings; }}, &window);
    // Mirrors every reported change, so the test can tell that typing and clearing are both
    // announced, not just stored in the field.
    QObject::connect(field, &WorkflowSearchField::textChanged, [&](const QString& text) { bound = text; });
    // A second focusable widget, placed below the 32-pixel field, gives focus somewhere to go in
    // the later steps.
    auto* other = new QLineEdit(&window);
    other->move(0, 50);
    window.resize(400, 120);
    showAndActivate(window);
    EXPECT_EQ(field->size(), QSize(240, 32));
    EXPECT_FALSE(field->isFocused()) << "no autofocus";
    EXPECT_FALSE(field->clearButton()->isVisible());

    // Escape with text: emptied, focus gone, one call.
    field->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isFocused(); }, 30000));
    QTest::keyClicks(field->lineEdit(), "dog");
    EXPECT_EQ(bound, "dog");
    EXPECT_TRUE(field->clearButton()->isVisible());
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(bound, "");
    EXPECT_FALSE(field->isFocused());
    // Escape both empties the field and drops its focus. The count of 1 makes sure the two effects
    // together are reported once, not twice.
    EXPECT_EQ(endings, 1);

    // The clear button empties without an end call; focus stays.
    field->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isFocused(); }, 30000));
    QTest::keyClicks(field->lineEdit(), "cat");
    // Clicking the clear button must not take focus from the line edit. The field is now empty,
    // but editing has not ended, so the count stays where it was.
    QTest::mouseClick(field->clearButton(), Qt::LeftButton, {}, field->clearButton()->rect().center());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(endings, 1);

    // Focus leaving a field with text calls nothing; leaving it empty calls.
    QTest::keyClicks(field->lineEdit(), "x");
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->isFocused(); }, 30000));
    EXPECT_EQ(endings, 1);
    // Emptying the field from code while it has no focus reports nothing. Only the focus loss that
    // follows counts, which takes the total from 1 to 2 and not to 3.
    field->setText("");
    field->lineEdit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isFocused(); }, 30000));
    other->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !field->isFocused(); }, 30000));
    EXPECT_EQ(endings, 2);

    // Autofocus takes the focus when first shown; no end action is fine.
    QWidget second;
    auto* focused = new WorkflowSearchField({"", "Search", 200, true, nullptr}, &second);
    second.resize(300, 60);
    showAndActivate(second);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused->isFocused(); }, 30000));
    // Escape on a field that is already empty still drops the focus. With a null end action the
    // field must skip the call, as calling an empty std::function throws.
    QTest::keyClick(focused->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(focused->isFocused());
}

TEST(WorkflowKit, ActionBarKeepsItsTextOnOneLineAndItsGap) {
    WorkflowActionBar bar;
    // The text is 264 characters long, far more than fits in 500 pixels, so it has to be cut short
    // and not wrap or push the button out.
    bar.setLeadingText(QString("A very long status text that goes on and on ").repeated(6));
    auto* button = new WorkflowPrimaryButton({"Clean Up", {}, false, false, {}, [] {}});
    bar.addTrailing(button);
    bar.resize(500, bar.height());
    bar.show();
    // Lets pending layout work finish; the geometry read below could otherwise be from before the
    // resize.
    QApplication::processEvents();
    EXPECT_EQ(bar.height(), WorkflowActionBar::rowHeight + 1);
    const QRect text = bar.leadingLabel()->geometry();
    EXPECT_LE(text.height(), 20);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A text ending at
    // pixel 99 and a button starting at 112 have 12 free pixels between them. The next check
    // subtracts 1 for the same reason: the last pixel of a 500-wide bar is 499.
    EXPECT_GE(button->geometry().left() - text.right() - 1, WorkflowActionBar::minimumGap);
    EXPECT_EQ(button->geometry().right(), 500 - WorkflowActionBar::horizontalPadding - 1);
}

TEST(WorkflowKit, DrawerWidthIsSharedClampedAndRounded) {
    TempFolder folder;
    // The settings live in a temporary folder, so the test neither reads nor changes real ones.
    // The folder is declared first and so outlives them.
    UserDefaults defaults("WorkflowKitTest", folder.path());
    const QString key = "studioRightDrawerWidth";
    struct Case {
        std::optional<double> stored;
        double drawn;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 260}, {100, 240}, {1000, 420}, {300.5, 301}, {259.4, 259},
    };
    // No stored value gives 260. Stored values are kept within 240 to 420 and rounded to whole
    // pixels, so 300.5 becomes 301 and 259.4 becomes 259.
    for (const Case& c : cases) EXPECT_EQ(WorkflowInspectorDrawer::drawnWidth(c.stored), c.drawn);

    WorkflowInspectorDrawer first(defaults, {"Info", "camera.viewfinder", {}, true, nullptr}, new QLabel("body"));
    EXPECT_EQ(first.panelWidth(), 260);
    EXPECT_EQ(first.header()->closeButton(), nullptr) << "no onToggle, no close button";
    // Writing the key is enough to move a drawer that already exists. The out-of-range value is
    // limited only when drawn, and the check below makes sure it isn't written back.
    defaults.setDouble(key, 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.panelWidth() == 420; }, 30000));
    EXPECT_EQ(defaults.doubleValue(key), 1000) << "drawing leaves the stored value alone";

    // Drags from 260: 50 to the left stores 310, 300 to the right 240; a
    // second drawer follows.
    defaults.remove(key);
    int closes = 0;
    WorkflowInspectorDrawer second(defaults, {"Item Details", "lock.shield.fill", QString("a.png"), true,
                                              [&] { ++closes; }});
    ASSERT_NE(second.header()->closeButton(), nullptr);
    first.resize(first.sizeHint());
    first.show();
    second.show();
    // Positions are fixed in global coordinates at the press and mapped to the divider again for
    // each event, so the local position stays right even if the divider moves as the panel
    // resizes.
    auto drag = [&](double dx) {
        SidebarResizeDivider* divider = first.divider();
        const QPointF start = QPointF(divider->mapToGlobal(QPoint(4, 20)));
        auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
            const QPointF local = divider->mapFromGlobal(global);
            QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(divider, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        // The move comes in two steps to check that the width is measured from the press. For -50
        // the steps are -25 and -50: from the start that gives 310, while adding each step to the
        // last would give 335.
        send(QEvent::MouseMove, start + QPointF(dx / 2, 0), Qt::LeftButton);
        send(QEvent::MouseMove, start + QPointF(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPointF(dx, 0), Qt::NoButton);
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.panelWidth() == 260; }, 30000));
    drag(-50);
    EXPECT_EQ(defaults.doubleValue(key), 310);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.panelWidth() == 310; }, 30000));
    drag(300);
    // 310 minus 300 would be 10, so the drag stops at the minimum. Unlike a value written straight
    // to the settings, a dragged width is stored already limited.
    EXPECT_EQ(defaults.doubleValue(key), 240);
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.panelWidth() == 240 && second.width() >= 240; }, 30000));
    second.header()->closeButton()->click();
    EXPECT_EQ(closes, 1);
}
