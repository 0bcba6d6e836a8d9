// The panel's key tables: one table of named cases, each a panel state, a key
// press and the command it must give (or that the key goes on to the field).
#include "hotkeys/KeyPosition.h"
#include "panel/PanelKeyMap.h"
#include "files/SelectionActions.h"

#include <QKeySequence>
#include <algorithm>

#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace K = KeyPosition;
using C = PanelCommand;

// Feeds hand-built PanelKeyState values and key presses to PanelKeyMap::handle and compares the
// outcome's command, consumed flag and argument, with no panel on screen. The states start from
// browsing(), typing(), emptyPanel() or a default PanelKeyState, and with() changes a copy, so no
// case can leave a changed state for the next. The tables go through run(), while recordSearch and
// opensDrawer have checks of their own. The last two tests start from real QKeyEvent values and
// PanelKeyPress::from, a step the tables skip by calling make.
const Qt::KeyboardModifiers none{};
const Qt::KeyboardModifiers shift{Qt::ShiftModifier};
const Qt::KeyboardModifiers ctrl{Qt::ControlModifier};
const Qt::KeyboardModifiers alt{Qt::AltModifier};
const Qt::KeyboardModifiers meta{Qt::MetaModifier};

// A panel with a query, rows and a selected picture row the user moved to.
PanelKeyState browsing() {
    // Fields not set here keep their PanelKeyState defaults, so marks, grid view, slash mode and
    // the preview come from the default. Changing a value here changes the starting point of cases
    // in nearly all the tables below.
    PanelKeyState s;
    s.query = QStringLiteral("invoice");
    s.rowsEmpty = false;
    s.resultsEmpty = false;
    s.hasSelection = true;
    s.hasSelectedRow = true;
    s.selectedRowKind = FileKind::image;
    s.hasTargetActionRows = true;
    s.navigated = true;
    return s;
}

// The user is typing in the field, a row selected as the first result.
PanelKeyState typing() {
    // Differs from browsing() in navigated alone, so the same key in both states shows what that
    // flag decides: Ctrl+Backspace trashes in browsing() and goes on to the field here.
    PanelKeyState s = browsing();
    s.navigated = false;
    return s;
}

PanelKeyState emptyPanel() {
    // Leaves the query at its default. The count of 5 bounds the digit shortcuts: Ctrl+1 picks
    // index 0, while Ctrl+7 would need index 6 and goes on.
    PanelKeyState s;
    s.showsZeroQueryQuickJump = true;
    s.recentLandedCount = 5;
    return s;
}

// The tables fill this by position, so the field order matters. A command of none with consumed
// true means the key is swallowed; with consumed false it goes on. The argument is compared even
// when a case omits it, so such a case demands 0.
struct Case {
    const char* name;
    PanelKeyState state;
    int key;
    Qt::KeyboardModifiers modifiers;
    C command;
    bool consumed;
    int argument = 0;
};

// The state is taken by value, so the change edits a copy and a base such as grid or clip can be
// reused by later cases.
PanelKeyState with(PanelKeyState state, const std::function<void(PanelKeyState&)>& change) {
    change(state);
    return state;
}

void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // All cases share the same three EXPECT lines, so only this trace tells which one failed.
        // EXPECT does not stop the loop, so one run reports each failing case.
        SCOPED_TRACE(c.name);
        const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::make(c.key, c.modifiers), c.state);
        EXPECT_EQ(toText(outcome.command), toText(c.command));
        EXPECT_EQ(outcome.consumed, c.consumed);
        EXPECT_EQ(outcome.argument, c.argument);
    }
}

// K::Delete is the Backspace key here, as KeyEventsByPosition shows. Marked rows outweigh typing:
// with markedCount at 2 the rows are trashed though navigated is false. Without target rows the
// key goes on even after the user has moved to the rows.
TEST(PanelKeyMap, CtrlBackspaceTrashesOnlyAwayFromTheField) {
    run({
        {"typing, nothing marked: the field deletes a word", typing(), K::Delete, ctrl, C::none, false},
        {"typing with text selected: still the field's", with(typing(), [](auto& s) { s.fieldHasSelectedText = true; }),
         K::Delete, ctrl, C::none, false},
        {"moved to the rows: trash", browsing(), K::Delete, ctrl, C::trashSelected, true},
        {"typing with rows marked: trash the marked", with(typing(), [](auto& s) { s.markedCount = 2; }), K::Delete,
         ctrl, C::trashSelected, true},
        {"nothing to act on", with(browsing(), [](auto& s) { s.hasTargetActionRows = false; }), K::Delete, ctrl,
         C::none, false},
        {"plain Backspace is the field's", browsing(), K::Delete, none, C::none, false},
    });
}

// The open menu comes before the panel's own shortcuts: Ctrl+Backspace would trash in plain
// browsing() but is swallowed here. Ctrl+Q is the one key in this table that is not consumed, so
// the application can still act on it.
TEST(PanelKeyMap, QuickActionMenuTakesAlmostEveryKey) {
    // Built on browsing() so that a selected row and target rows exist. A swallowed key is then
    // swallowed because of the menu, not for want of something to act on.
    const PanelKeyState menu = with(browsing(), [](auto& s) { s.quickActionMenuOpen = true; });
    run({
        {"down", menu, K::Down, none, C::quickActionMenuMove, true, 1},
        {"up", menu, K::Up, none, C::quickActionMenuMove, true, -1},
        {"shift+down does nothing", menu, K::Down, shift, C::none, true},
        {"enter", menu, K::KeypadEnter, none, C::quickActionMenuConfirm, true},
        {"escape with any modifier", menu, K::Escape, shift, C::closeQuickActionMenu, true},
        {"ctrl+k closes", menu, K::K, ctrl, C::closeQuickActionMenu, true},
        {"ctrl+q goes to the application", menu, K::Q, ctrl, C::none, false},
        {"a letter is swallowed", menu, K::A, none, C::none, true},
        {"ctrl+backspace is swallowed", menu, K::Delete, ctrl, C::none, true},
    });
}

TEST(PanelKeyMap, ClipboardHistoryKeys) {
    // Index 2 is the last of 3 items, so Down has nowhere to go and must answer 2 again, while Up
    // answers 1. The argument is the new index, not a step as in quickActionMenuMove.
    const PanelKeyState clip = with(PanelKeyState(), [](auto& s) {
        s.clipboardHistoryMode = true;
        s.clipboardItemCount = 3;
        s.selectedClipboardIndex = 2;
    });
    // Escape works in two stages: with "rep" typed it clears the filter and stays in the history,
    // and only with the query at its default does it leave the mode.
    const PanelKeyState filtered = with(clip, [](auto& s) { s.query = QStringLiteral("rep"); });
    // Count and index are both 0, so index 0 names no item. Down and Return must then give no
    // command, yet still be consumed rather than reach the field.
    const PanelKeyState emptyList = with(clip, [](auto& s) { s.clipboardItemCount = 0; s.selectedClipboardIndex = 0; });
    run({
        {"down stays on the last", clip, K::Down, none, C::selectClipboardItem, true, 2},
        {"up", clip, K::Up, none, C::selectClipboardItem, true, 1},
        {"down on an empty list", emptyList, K::Down, none, C::none, true},
        {"shift+down goes on", clip, K::Down, shift, C::none, false},
        {"return restores", clip, K::Return, none, C::restoreClipboardItem, true},
        {"shift+return searches", clip, K::Return, shift, C::searchFromClipboardItem, true},
        {"ctrl+return is swallowed", clip, K::Return, ctrl, C::none, true},
        {"return without an item is swallowed", emptyList, K::Return, none, C::none, true},
        {"ctrl+s searches", clip, K::S, ctrl, C::searchFromClipboardItem, true},
        {"ctrl+shift+s goes on", clip, K::S, ctrl | shift, C::none, false},
        {"escape clears the filter first", filtered, K::Escape, none, C::clearQuery, true},
        {"escape then leaves", clip, K::Escape, none, C::exitClipboardHistoryMode, true},
        {"typing goes to the field", clip, K::A, none, C::none, false},
    });
}

// The Escape cases fix an order of precedence: preview, marks, query or query picture, drawer,
// then hiding the panel. While composing is set, even Escape goes on, so the input method can
// cancel its own text first.
TEST(PanelKeyMap, NavigationViewsAndEscape) {
    // With 4 columns, Down must move by 4 and Right by 1; in the list Up moves by -1 and Right is
    // released to the field. The zoom keys also need gridView, so Ctrl+= goes on in the list.
    const PanelKeyState grid = with(browsing(), [](auto& s) { s.gridView = true; s.gridColumnCount = 4; });
    // The argument's meaning depends on the command: for toggleMarkAndAdvance 1 is forwards and 0
    // backwards, for moveSelection it is a signed step, for selectJustLanded a zero-based index
    // (Meta+3 gives 2), and for moveSlashHighlight the new index, which stays at 2 when 3 commands
    // are listed.
    run({
        {"tab marks and advances", browsing(), K::Tab, none, C::toggleMarkAndAdvance, true, 1},
        {"shift+tab marks backwards", browsing(), K::Tab, shift, C::toggleMarkAndAdvance, true, 0},
        {"tab in slash mode goes on", with(browsing(), [](auto& s) { s.slashCommandMode = true; }), K::Tab, none,
         C::none, false},
        {"ctrl+1 with a query: grid", browsing(), K::One, ctrl, C::showGrid, true},
        {"ctrl+2 with a query: list", browsing(), K::Two, ctrl, C::showList, true},
        {"meta+ctrl+1 always switches", emptyPanel(), K::One, ctrl | meta, C::showGrid, true},
        {"ctrl+1 with an empty query picks a landed row", emptyPanel(), K::One, ctrl, C::selectJustLanded, true, 0},
        {"ctrl+7 with five landed rows goes on", emptyPanel(), K::Seven, ctrl, C::none, false},
        {"meta+3 picks the third landed row", emptyPanel(), K::Three, meta, C::selectJustLanded, true, 2},
        {"ctrl+1 with nothing landed goes on", PanelKeyState(), K::One, ctrl, C::none, false},
        {"ctrl+= in the list goes on", browsing(), K::Equal, ctrl, C::none, false},
        {"ctrl+shift+= zooms the grid", grid, K::Equal, ctrl | shift, C::zoomInGrid, true},
        {"ctrl+- zooms out", grid, K::Minus, ctrl, C::zoomOutGrid, true},
        {"ctrl+0 resets", grid, K::Zero, ctrl, C::resetGridZoom, true},
        {"ctrl+k opens quick actions", browsing(), K::K, ctrl, C::openQuickActionMenu, true},
        {"right in the list moves the caret", browsing(), K::Right, none, C::releaseToField, false},
        {"right in the grid moves", grid, K::Right, none, C::moveSelection, true, 1},
        {"left in the grid with nothing selected, not navigated",
         with(grid, [](auto& s) { s.navigated = false; s.hasSelection = false; s.hasSelectedRow = false; }), K::Left,
         none, C::releaseToField, false},
        {"down in the grid moves a line", grid, K::Down, none, C::moveSelection, true, 4},
        {"up in the list", browsing(), K::Up, none, C::moveSelection, true, -1},
        {"shift+down goes on", browsing(), K::Down, shift, C::none, false},
        {"down opens the landed drawer", emptyPanel(), K::Down, none, C::openDrawerAtFirst, true},
        {"slash mode moves the highlight",
         with(browsing(), [](auto& s) { s.slashCommandMode = true; s.slashCommandCount = 3; s.selectedSlashCommandIndex = 2; }),
         K::Down, none, C::moveSlashHighlight, true, 2},
        {"escape closes the preview first", with(browsing(), [](auto& s) { s.quickLookVisible = true; s.markedCount = 1; }),
         K::Escape, none, C::closeQuickLook, true},
        {"escape then clears marks", with(browsing(), [](auto& s) { s.markedCount = 1; }), K::Escape, none,
         C::clearMarks, true},
        {"escape then clears the query", browsing(), K::Escape, none, C::clearQueryAndImage, true},
        {"escape with a query picture", with(PanelKeyState(), [](auto& s) { s.hasQueryImage = true; }), K::Escape,
         none, C::clearQueryAndImage, true},
        {"escape closes the drawer", with(emptyPanel(), [](auto& s) { s.showsZeroQueryDrawer = true; }), K::Escape,
         none, C::closeDrawer, true},
        {"escape hides", emptyPanel(), K::Escape, none, C::dismiss, true},
        {"composing: everything to the input method", with(browsing(), [](auto& s) { s.composing = true; }),
         K::Escape, none, C::none, false},
    });
}

// Space acts on rows only once the user has navigated; while typing it must reach the field as a
// character. Shift+Return gives no command and is not consumed, yet still sets recordSearch.
TEST(PanelKeyMap, ReturnAndSpace) {
    // On the fold there is a selection but no selected row, so hasSelection stays true while
    // hasSelectedRow is cleared. Return and Space toggle the fold instead of opening or previewing
    // a row.
    const PanelKeyState fold = with(browsing(), [](auto& s) { s.selectionIsWeakerFold = true; s.hasSelectedRow = false; });
    // Starts from a default state rather than browsing(), so no row is selected that Return could
    // open in place of running the intent.
    const PanelKeyState intent = with(PanelKeyState(), [](auto& s) {
        s.query = QStringLiteral("find duplicates");
        s.actionIntentActive = true;
    });
    // Only the row's kind differs from browsing(), and it is the kind that lets Shift+Space start
    // playback. On a picture the same keys pause the player, provided inlinePlayerHasCurrentRow is
    // set.
    const PanelKeyState video = with(browsing(), [](auto& s) { s.selectedRowKind = FileKind::video; });
    // The first case gives an index past the end on purpose: 5 with 2 commands listed must run
    // index 1, the last one. It also shows slash mode taking Shift+Return, which goes on in plain
    // browsing().
    run({
        {"slash command runs", with(browsing(), [](auto& s) { s.slashCommandMode = true; s.slashCommandCount = 2; s.selectedSlashCommandIndex = 5; }),
         K::Return, shift, C::runSlashCommand, true, 1},
        {"no slash command listed", with(browsing(), [](auto& s) { s.slashCommandMode = true; }), K::Return, none,
         C::none, true},
        {"intent without a selection", intent, K::Return, none, C::runActionIntent, true},
        {"return opens", browsing(), K::Return, none, C::openSelected, true},
        {"return reveals by preference",
         with(browsing(), [](auto& s) { s.defaultReturnAction = ReturnKeyAction::reveal; }), K::Return, none,
         C::revealSelected, true},
        {"ctrl+return does the other", browsing(), K::Return, ctrl, C::revealSelected, true},
        {"return on the fold toggles it", fold, K::Return, none, C::toggleWeaker, true},
        {"ctrl+return on the fold does nothing", fold, K::Return, ctrl, C::none, true},
        {"shift+return goes on", browsing(), K::Return, shift, C::none, false},
        {"space while typing types", typing(), K::Space, none, C::none, false},
        {"space on a row previews", browsing(), K::Space, none, C::toggleQuickLook, true},
        {"space on the fold toggles it", fold, K::Space, none, C::toggleWeaker, true},
        {"shift+space plays a video row", video, K::Space, shift, C::togglePlayback, true},
        {"shift+space on a picture pauses the player",
         with(browsing(), [](auto& s) { s.inlinePlayerHasCurrentRow = true; }), K::Space, shift, C::togglePlayPause,
         true},
        {"shift+space with text selected types", with(video, [](auto& s) { s.fieldHasSelectedText = true; }),
         K::Space, shift, C::none, false},
        {"ctrl+y previews", browsing(), K::Y, ctrl, C::toggleQuickLook, true},
    });
    // Return records the search, except for an intent and under the shield.
    EXPECT_TRUE(PanelKeyMap::handle(PanelKeyPress::make(K::Return, shift), browsing()).recordSearch);
    // The intent's query, "find duplicates", is an instruction to the panel, so it must stay out
    // of the recorded searches although Return is consumed.
    EXPECT_FALSE(PanelKeyMap::handle(PanelKeyPress::make(K::Return, none), intent).recordSearch);
    // The state is browsing() with only the shield added, so the shield alone turns recording off;
    // Return still has a query and a row to open.
    EXPECT_FALSE(PanelKeyMap::handle(PanelKeyPress::make(K::Return, none),
                                     with(browsing(), [](auto& s) { s.privacyShieldActive = true; }))
                     .recordSearch);
    // Ctrl+1 on the empty panel selects landed row 0, and the same outcome must also ask for the
    // drawer to open.
    EXPECT_TRUE(PanelKeyMap::handle(PanelKeyPress::make(K::One, ctrl), emptyPanel()).opensDrawer);
}

// Modifiers are matched as a set, so one letter can carry several commands: C copies files with
// Ctrl, text with Alt and a citation with Ctrl+Shift. A new shortcut must not answer to a
// combination that is listed here as going on.
TEST(PanelKeyMap, LetterShortcuts) {
    // Selection, row, kind and target rows are separate fields, so all four are cleared together
    // to keep the state consistent. The query stays "invoice", so a key that goes on does so for
    // lack of a row, not of a query.
    const PanelKeyState nothing = with(browsing(), [](auto& s) {
        s.hasSelection = false;
        s.hasSelectedRow = false;
        s.selectedRowKind.reset();
        s.hasTargetActionRows = false;
    });
    // cutPdf depends on the selected row's kind: Ctrl+Shift+X goes on for the picture in
    // browsing(), and also for this pdf while the window has a sheet.
    const PanelKeyState pdf = with(browsing(), [](auto& s) { s.selectedRowKind = FileKind::pdf; });
    // The picture search needs a picture on the clipboard, no text beside it and nothing typed. A
    // single blank counts as typed, so testing a trimmed query would break the last case.
    const PanelKeyState picturePaste = with(PanelKeyState(), [](auto& s) { s.clipboardImageAvailable = true; });
    // The shield, downloads and window shortcuts are pressed with nothing selected, because they
    // must work without a row. For Ctrl+C, text selected in the field wins while typing, until a
    // row is marked; then the files are copied.
    run({
        {"ctrl+alt+d compares two", with(browsing(), [](auto& s) { s.canCompareMarkedRows = true; }), K::D,
         ctrl | alt, C::compareMarkedRows, true},
        {"ctrl+alt+d without a pair goes on", browsing(), K::D, ctrl | alt, C::none, false},
        {"alt+d stages", browsing(), K::D, alt, C::stageSelected, true},
        {"alt+d with nothing goes on", nothing, K::D, alt, C::none, false},
        {"alt+p copies the path", browsing(), K::P, alt, C::copyPathSelected, true},
        {"alt+p with nothing goes on", nothing, K::P, alt, C::none, false},
        {"ctrl+p pins", browsing(), K::P, ctrl, C::pinToFloatingReference, true},
        {"ctrl+p with nothing goes on", nothing, K::P, ctrl, C::none, false},
        {"ctrl+b saves to a collection", browsing(), K::B, ctrl, C::saveToBin, true},
        {"ctrl+shift+b too", browsing(), K::B, ctrl | shift, C::saveToBin, true},
        {"meta+ctrl+n new folder", browsing(), K::N, ctrl | meta, C::newFolderWithSelected, true},
        {"alt+m moves", browsing(), K::M, alt, C::moveToFolder, true},
        {"ctrl+s finds similar", browsing(), K::S, ctrl, C::findSimilarSelected, true},
        {"ctrl+s with nothing goes on", nothing, K::S, ctrl, C::none, false},
        {"ctrl+alt+h shield", nothing, K::H, ctrl | alt, C::togglePrivacyShield, true},
        {"ctrl+shift+x on a pdf", pdf, K::X, ctrl | shift, C::cutPdf, true},
        {"ctrl+shift+x on a picture goes on", browsing(), K::X, ctrl | shift, C::none, false},
        {"ctrl+shift+x with a sheet goes on", with(pdf, [](auto& s) { s.windowHasSheet = true; }), K::X, ctrl | shift,
         C::none, false},
        {"ctrl+shift+c citation", browsing(), K::C, ctrl | shift, C::copyCitationSelected, true},
        {"alt+c text", browsing(), K::C, alt, C::copyTextSelected, true},
        {"ctrl+c copies files", browsing(), K::C, ctrl, C::copySelected, true},
        {"ctrl+c with text selected while typing", with(typing(), [](auto& s) { s.fieldHasSelectedText = true; }),
         K::C, ctrl, C::none, false},
        {"ctrl+c with text selected and a row marked",
         with(typing(), [](auto& s) { s.fieldHasSelectedText = true; s.markedCount = 1; }), K::C, ctrl,
         C::copySelected, true},
        {"alt+r renames", browsing(), K::R, alt, C::smartRename, true},
        {"ctrl+alt+l downloads", nothing, K::L, ctrl | alt, C::jumpToDownloads, true},
        {"ctrl+o continues in the window", nothing, K::O, ctrl, C::openInWindow, true},
        {"ctrl+v searches by the copied picture", picturePaste, K::V, ctrl, C::searchClipboardImage, true},
        {"ctrl+v with text on the clipboard pastes",
         with(picturePaste, [](auto& s) { s.pasteboardHasText = true; }), K::V, ctrl, C::none, false},
        {"ctrl+v with a blank typed pastes", with(picturePaste, [](auto& s) { s.query = QStringLiteral(" "); }), K::V,
         ctrl, C::none, false},
    });
}

// The field keeps Ctrl+Z for typing done since the panel's newest file
// action (fieldCanUndo); right after a trash the trash is undone first, even
// with the keyboard in the field.
TEST(PanelKeyMap, UndoLeavesTypingToTheField) {
    // Based on typing() so that the plain Ctrl+Z case undoes the file action with navigated still
    // false.
    const PanelKeyState undoable = with(typing(), [](auto& s) { s.canUndoFileAction = true; });
    // fieldCanUndo decides before navigated does: having moved to the rows changes nothing while
    // the field still has typing to undo. Another text view keeps its own Ctrl+Z even when
    // fieldCanUndo is unset.
    run({
        {"typed since the file action: the field undoes", with(undoable, [](auto& s) { s.fieldCanUndo = true; }), K::Z,
         ctrl, C::none, false},
        {"right after the file action: the action is undone", undoable, K::Z, ctrl, C::undoLastFileAction, true},
        {"moved to rows, field has nothing to undo", with(undoable, [](auto& s) { s.navigated = true; }), K::Z, ctrl,
         C::undoLastFileAction, true},
        {"moved to rows, field can undo", with(undoable, [](auto& s) { s.navigated = true; s.fieldCanUndo = true; }),
         K::Z, ctrl, C::none, false},
        {"another text view has the keyboard",
         with(undoable, [](auto& s) { s.navigated = true; s.firstResponder = PanelKeyState::Responder::otherTextView; }),
         K::Z, ctrl, C::none, false},
        {"no text view", with(undoable, [](auto& s) { s.firstResponder = PanelKeyState::Responder::none; }), K::Z,
         ctrl, C::undoLastFileAction, true},
        {"nothing to undo", with(browsing(), [](auto& s) { s.firstResponder = PanelKeyState::Responder::none; }),
         K::Z, ctrl, C::none, false},
        {"ctrl+shift+z goes on", with(undoable, [](auto& s) { s.navigated = true; }), K::Z, ctrl | shift, C::none,
         false},
    });
}

// The tables build their presses with make, so these checks are what ties K names to the keys Qt
// reports. If from() mapped a key differently, the tables would still pass while the real key did
// something else.
TEST(PanelKeyMap, KeyEventsByPosition) {
    // Shifted symbols and Backtab name their keys; the keypad flag is not a modifier.
    const QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    // Shift stays in the press although the key becomes Equal, which is why the grid table zooms
    // in on Ctrl+Shift+= and not only on Ctrl+=.
    EXPECT_EQ(PanelKeyPress::from(plus), PanelKeyPress::make(K::Equal, ctrl | shift));
    const QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    // Qt reports Shift+Tab as Key_Backtab. Keeping shift on the result is what lets the key map
    // tell marking backwards from marking forwards.
    EXPECT_EQ(PanelKeyPress::from(backtab), PanelKeyPress::make(K::Tab, shift));
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    // Qt sets KeypadModifier on this key by itself. Left in, it would keep the press from
    // equalling one with no modifiers, as in the menu's "enter" case.
    EXPECT_EQ(PanelKeyPress::from(enter), PanelKeyPress::make(K::KeypadEnter, none));
    const QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier);
    // Fixes the naming that the trash cases rely on: Qt's Backspace arrives as K::Delete.
    EXPECT_EQ(PanelKeyPress::from(backspace), PanelKeyPress::make(K::Delete, ctrl));
    // An X keycode decides over the layout's character (Cyrillic "с" on the C key).
    const QKeyEvent cyrillic(QEvent::KeyPress, 0x0441, Qt::ControlModifier, 54, 0, 0);
    // 54 is passed as the native scan code. The events above give none, so they can only be
    // resolved by their Qt key.
    EXPECT_EQ(PanelKeyPress::from(cyrillic), PanelKeyPress::make(K::C, ctrl));
}

// Every key the panel's file menu prints, pressed with the rows the menu acts
// on selected, runs that item's command in the panel (the menu bar's item on
// the same key would act on the browsing window's selection instead).
TEST(PanelKeyMap, EveryKeyTheFileMenuPrintsRunsItsItem) {
    // The expected pairing is written out by hand. A menu item that prints a key for a command not
    // in this list fails the ASSERT below, so giving another item a shortcut means adding its pair
    // here.
    const std::pair<SelectionAction::Command, C> commands[] = {
        {SelectionAction::Command::duplicate, C::duplicateSelected},
        {SelectionAction::Command::trash, C::trashSelected},
    };
    // Only url, id, name and kind are filled in; section with -1 takes the text after the last
    // slash, so "/r/notes.md" gives "notes.md".
    const auto rowOf = [](const QString& path, FileKind kind) {
        ResultRow row;
        row.url = row.id = path;
        row.name = path.section(u'/', -1);
        row.kind = kind;
        return row;
    };
    // Counts shortcuts over both rows and all submenus, for the check at the end.
    int pressed = 0;
    // A document and a picture are used because the resolver takes the row, so the menu may offer
    // different items for each.
    for (const ResultRow& row : {rowOf("/r/notes.md", FileKind::doc), rowOf("/r/beach.png", FileKind::image)}) {
        const auto items = SelectionActions::items(SelectionHost::panelMenu, ContextualFileActionResolver(row, {}), {});
        // A std::function rather than auto, because the lambda calls itself for submenus. It
        // captures itself by reference, so it must not outlive this loop pass.
        std::function<void(const std::vector<SelectionAction>&)> walk = [&](const std::vector<SelectionAction>& list) {
            for (const SelectionAction& item : list) {
                // The submenu is walked before the shortcut is looked at, so a parent item that
                // prints no key still has its children checked.
                walk(item.submenu);
                if (item.shortcut.isEmpty()) continue;
                // A key sequence can hold several chords; only the first is pressed. The empty
                // check above matters because an empty sequence has no first chord to press.
                const QKeyCombination combination = QKeySequence(item.shortcut, QKeySequence::PortableText)[0];
                const QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
                // Goes through from() like a real press, so the printed text, Qt's key and the K
                // name must all agree. The state is browsing() for both rows; the row itself only
                // shapes the menu.
                const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(event), browsing());
                const auto expected = std::find_if(std::begin(commands), std::end(commands),
                                                   [&](const auto& pair) { return pair.first == item.command; });
                // ASSERT returns from this call of the lambda, not from the test: the rest of this
                // list is skipped while the outer walk goes on. It must come before expected is
                // dereferenced below.
                ASSERT_NE(expected, std::end(commands)) << item.title.toStdString() << " prints an unknown key";
                EXPECT_TRUE(outcome.consumed) << item.shortcut.toStdString();
                EXPECT_EQ(outcome.command, expected->second) << item.shortcut.toStdString();
                ++pressed;
            }
        };
        walk(items);
    }
    // Without this, a menu that printed no keys at all would pass with nothing checked.
    EXPECT_GT(pressed, 0);
}

} // namespace
