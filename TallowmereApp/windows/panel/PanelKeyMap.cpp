// PanelKeyMap: the three key tables of the search panel and their rules.
#include "panel/PanelKeyMap.h"

#include "components/CommandKeys.h"
#include "extract/TextUnits.h"
#include "hotkeys/KeyPosition.h"

#include <QKeySequence>

namespace {

namespace K = KeyPosition;
using Mods = Qt::KeyboardModifiers;

const Mods none{};
const Mods shift{Qt::ShiftModifier};
const Mods ctrl{Qt::ControlModifier};   // the other platform's Command
const Mods alt{Qt::AltModifier};        // Option
const Mods meta{Qt::MetaModifier};      // Control
const Mods ctrlShift = ctrl | shift;
const Mods ctrlAlt = ctrl | alt;
const Mods ctrlMeta = ctrl | meta;

// The flags recordSearch and opensDrawer stay false here; a rule that needs one sets it on the
// outcome it returns.
PanelKeyOutcome consumed(PanelCommand command, int argument = 0) { return {command, true, argument}; }
// An outcome can carry a command and still leave the key unconsumed: the plain Left and Right
// arrows do this with releaseToField, so the key goes on to the field as well.
PanelKeyOutcome passedOn(PanelCommand command = PanelCommand::none) { return {command, false}; }

bool isReturn(int key) { return key == K::Return || key == K::KeypadEnter; }

// Whether `press` is one of the keys CommandKeys holds for `id`: the keys the
// shortcuts sheet prints for the panel.
bool isPanelKeyOf(const PanelKeyPress& press, const char* id) {
    // One id may hold several keys, and a match on one is enough. The first chord of each sequence
    // is compared. A key without a position converts to an empty optional, which equals no press,
    // not even one whose key is -1.
    for (const QKeySequence& key : CommandKeys::keys(QString::fromLatin1(id)))
        if (PanelKeyPress::from(key[0]) == press) return true;
    return false;
}

bool isVertical(int key) { return key == K::Down || key == K::Up; }

// Table A: the quick-action menu is open and takes every key but Ctrl+Q.
// Its own keys first (the arrows, Return on the highlighted item, Esc and
// Ctrl+K); then a key printed beside an item runs that item.
PanelKeyOutcome quickActionMenu(const PanelKeyPress& press, const PanelKeyState& state) {
    // An arrow held with a modifier skips this rule, but can still match a printed key below.
    if (isVertical(press.key) && press.modifiers == none)
        return consumed(PanelCommand::quickActionMenuMove, press.key == K::Down ? 1 : -1);
    if (isReturn(press.key) && press.modifiers == none) return consumed(PanelCommand::quickActionMenuConfirm);
    // Modifiers are not checked, so Shift+Esc closes the menu too.
    if (press.key == K::Escape) return consumed(PanelCommand::closeQuickActionMenu);
    if (press.key == K::K && press.modifiers == ctrl) return consumed(PanelCommand::closeQuickActionMenu);
    // This must stand before the closing return, which would otherwise swallow the key.
    if (press.key == K::Q && press.modifiers == ctrl) return passedOn();
    // Either Enter key matches a printed Enter.
    const PanelKeyPress pressed{press.key == K::KeypadEnter ? int(K::Return) : press.key, press.modifiers};
    // The argument is the position in quickActionKeys, so that list has to keep the menu's order:
    // with "Ctrl+O" and "Alt+P" printed, Alt+P yields 1. If two items print the same key, the
    // earlier one runs. A text that names no key gives an empty optional and matches nothing.
    for (int index = 0; index < state.quickActionKeys.size(); ++index)
        if (PanelKeyPress::fromText(state.quickActionKeys.at(index)) == pressed)
            return consumed(PanelCommand::quickActionMenuKey, index);
    // Unmatched keys are consumed without a command, so that typing does not change the query
    // behind the open menu.
    return consumed(PanelCommand::none);
}

// Table B: the clipboard history is shown.
PanelKeyOutcome clipboardHistory(const PanelKeyPress& press, const PanelKeyState& state) {
    if (isVertical(press.key)) {
        // Shift+Down and the like stay with the field.
        if (press.modifiers != none) return passedOn();
        // The empty list has to leave before the clamp below, whose upper bound would be -1, under
        // its lower bound; std::clamp is undefined for that.
        if (state.clipboardItemCount == 0) return consumed(PanelCommand::none);
        const int next = state.selectedClipboardIndex + (press.key == K::Down ? 1 : -1);
        // The argument is the new index, not a step, and the selection stops at both ends: with 5
        // items and index 4, Down gives 5, clamped back to 4.
        return consumed(PanelCommand::selectClipboardItem, std::clamp(next, 0, state.clipboardItemCount - 1));
    }
    const bool hasItem = state.clipboardItemCount > 0;
    // Both Enter keys are consumed whatever the modifiers, even with no item to act on, so none
    // reaches the field from here.
    if (isReturn(press.key)) {
        if (hasItem && press.modifiers == none) return consumed(PanelCommand::restoreClipboardItem);
        if (hasItem && press.modifiers == shift) return consumed(PanelCommand::searchFromClipboardItem);
        return consumed(PanelCommand::none);
    }
    if (press.key == K::S && press.modifiers == ctrl)
        return consumed(hasItem ? PanelCommand::searchFromClipboardItem : PanelCommand::none);
    // Escape works in two stages: text in the query is cleared first, and with an empty query the
    // history closes. The query is not trimmed, so a single blank counts as text.
    if (press.key == K::Escape)
        return consumed(state.query.isEmpty() ? PanelCommand::exitClipboardHistoryMode : PanelCommand::clearQuery);
    // Other keys go to the field, so the user can go on typing a query while the history is shown.
    return passedOn();
}

// Each Escape takes back one layer, the topmost first, so the order of the tests is the order the
// user sees. With a preview open, two rows marked and "cat" typed, successive presses close the
// preview, clear the marks, clear the query, close the drawer if it shows, and then dismiss the
// panel.
PanelKeyOutcome escape(const PanelKeyState& state) {
    if (state.quickLookVisible) return consumed(PanelCommand::closeQuickLook);
    if (state.markedCount > 0) return consumed(PanelCommand::clearMarks);
    if (state.slashCommandMode || !state.query.isEmpty() || state.hasQueryImage)
        return consumed(PanelCommand::clearQueryAndImage);
    if (state.showsZeroQueryDrawer) return consumed(PanelCommand::closeDrawer);
    return consumed(PanelCommand::dismiss);
}

// Decides by what Return would act on: a slash command, then an action intent when nothing is
// selected, then the weaker fold, then the selection. The first two ignore modifiers and return
// before recordSearch is set, so they leave no recent search.
PanelKeyOutcome returnKey(const PanelKeyPress& press, const PanelKeyState& state, const QString& trimmedQuery) {
    if (state.slashCommandMode) {
        if (state.slashCommandCount == 0) return consumed(PanelCommand::none);
        // The clamp covers an index left over from a longer list: index 5 with 3 commands runs
        // command 2. The zero count has to be handled first, as clamp needs a valid range.
        return consumed(PanelCommand::runSlashCommand,
                        std::clamp(state.selectedSlashCommandIndex, 0, state.slashCommandCount - 1));
    }
    if (state.actionIntentActive && !state.hasSelection) return consumed(PanelCommand::runActionIntent);
    PanelKeyOutcome outcome;
    // Set before the branches, so every outcome below carries it, including an unconsumed one such
    // as Shift+Return. A blank query is not recorded, nor is one typed while the privacy shield is
    // active.
    outcome.recordSearch = !state.privacyShieldActive && !trimmedQuery.isEmpty();
    if (state.selectionIsWeakerFold) {
        if (press.modifiers == none) {
            outcome.command = PanelCommand::toggleWeaker;
            outcome.consumed = true;
        } else if (press.modifiers == ctrl) {
            // The fold is no row: nothing to open or reveal.
            outcome.consumed = true;
        }
        // With modifiers other than none or Ctrl the key is passed on, since the outcome starts
        // out unconsumed.
        return outcome;
    }
    if (press.modifiers == none) {
        outcome.consumed = true;
        switch (state.defaultReturnAction) {
        case ReturnKeyAction::open: outcome.command = PanelCommand::openSelected; break;
        case ReturnKeyAction::reveal: outcome.command = PanelCommand::revealSelected; break;
        case ReturnKeyAction::quickLook:
            // Without a selection there is nothing to preview, yet Return stays consumed.
            outcome.command = state.hasSelection ? PanelCommand::toggleQuickLook : PanelCommand::none;
            break;
        }
    } else if (press.modifiers == ctrl) {
        outcome.consumed = true;
        // Ctrl+Return offers the counterpart of the default action: it opens when plain Return
        // reveals, and reveals when plain Return opens or previews.
        outcome.command = state.defaultReturnAction == ReturnKeyAction::reveal ? PanelCommand::openSelected
                                                                               : PanelCommand::revealSelected;
    }
    return outcome;
}

// Expects plain Space or Shift+Space, which the caller checks; whatever is not plain is treated as
// Shift+Space.
PanelKeyOutcome space(const PanelKeyPress& press, const PanelKeyState& state) {
    if (press.modifiers == none) {
        // Space types a blank until the user has moved to the rows and something is selected. An
        // open preview lifts that condition, so Space can close it even while the user is typing.
        if (!state.quickLookVisible && (!state.navigated || !state.hasSelection)) return passedOn();
        // The fold has no file to preview, so Space unfolds or folds it instead.
        return consumed(state.selectionIsWeakerFold ? PanelCommand::toggleWeaker : PanelCommand::toggleQuickLook);
    }
    // Selected text in the field also keeps Shift+Space there, as typing would replace that text.
    if (!state.quickLookVisible && (state.fieldHasSelectedText || !state.navigated)) return passedOn();
    // An audio or video row comes before the player's current row, so the selected file wins when
    // both apply. An unset kind equals neither value.
    if (state.hasSelectedRow
        && (state.selectedRowKind == FileKind::audio || state.selectedRowKind == FileKind::video))
        return consumed(PanelCommand::togglePlayback);
    if (state.inlinePlayerHasCurrentRow) return consumed(PanelCommand::togglePlayPause);
    return passedOn();
}

// The argument has two meanings: for moveSlashHighlight it is the new index, already clamped
// (index 3 of 4 stays 3 on Down), while for moveSelection it is a signed step that is not limited
// here.
PanelKeyOutcome upDown(const PanelKeyPress& press, const PanelKeyState& state) {
    const int step = press.key == K::Down ? 1 : -1;
    if (state.slashCommandMode) {
        if (state.slashCommandCount == 0) return consumed(PanelCommand::none);
        return consumed(PanelCommand::moveSlashHighlight,
                        std::clamp(state.selectedSlashCommandIndex + step, 0, state.slashCommandCount - 1));
    }
    // With no results on screen, Down enters the closed drawer if it has files to show. Up has no
    // such rule, and once the drawer is open Down moves the selection as usual.
    if (press.key == K::Down && state.resultsEmpty && state.showsZeroQueryQuickJump && !state.showsZeroQueryDrawer
        && state.recentLandedCount > 0)
        return consumed(PanelCommand::openDrawerAtFirst);
    // Up and Down move by a whole grid line: with 3 columns, Down is +3 and Up is -3. The
    // just-landed list has one entry per line, so it keeps the step of 1 even in grid view.
    if (state.gridView && !state.showsJustLandedList)
        return consumed(PanelCommand::moveSelection, step * state.gridColumnCount);
    return consumed(PanelCommand::moveSelection, step);
}

// Keyboard focus decides who undoes. Another text view keeps its own undo; the search field keeps
// it while it has newer typing to undo; otherwise the panel's last file action is taken back, or
// the key is passed on if there is none.
PanelKeyOutcome undo(const PanelKeyState& state) {
    switch (state.firstResponder) {
    case PanelKeyState::Responder::otherTextView:
        return passedOn();
    case PanelKeyState::Responder::searchField:
        // Typing done since the panel's newest file action: the field
        // undoes it. Right after a trash the trash comes first.
        if (state.fieldCanUndo) return passedOn();
        break;
    case PanelKeyState::Responder::none:
        break;
    }
    return state.canUndoFileAction ? consumed(PanelCommand::undoLastFileAction) : passedOn();
}

// The user is working in the search field: keys that edit text stay there.
bool typingInField(const PanelKeyState& state) {
    // Marking a row counts as leaving the field, even if the user has not moved to the rows.
    return state.fieldExists && !state.navigated && state.markedCount == 0;
}

// Gives the zero-based position for the digits 1 to 8: One is 0 and Eight is 7. Nine and Zero have
// none.
std::optional<int> digitPosition(int key) {
    switch (key) {
    case K::One: return 0;
    case K::Two: return 1;
    case K::Three: return 2;
    case K::Four: return 3;
    case K::Five: return 4;
    case K::Six: return 5;
    case K::Seven: return 6;
    case K::Eight: return 7;
    default: return std::nullopt;
    }
}

// Table C: the normal panel, rows tried in order; none applies: passed on.
PanelKeyOutcome normalPanel(const PanelKeyPress& press, const PanelKeyState& state) {
    // The order of the rows matters, because several share a key and differ in modifiers or state.
    // A row whose condition fails lets the press fall through to later rows, while one that ends
    // in passedOn() settles it there.
    const int key = press.key;
    const Mods mods = press.modifiers;
    const QString trimmedQuery = TextUnits::trimmed(state.query);
    const bool row = state.hasSelectedRow;

    const bool markNext = isPanelKeyOf(press, "panel.markNext");
    // The argument is the direction: 1 for marking and moving on, 0 for marking and moving back.
    // In slash command mode, or without rows, the key falls through.
    if ((markNext || isPanelKeyOf(press, "panel.markBack")) && !state.slashCommandMode && !state.rowsEmpty)
        return consumed(PanelCommand::toggleMarkAndAdvance, markNext ? 1 : 0);
    // Ctrl+1 and Ctrl+2 are shared with the just-landed files. With "cat" typed they switch the
    // view; with a blank query they fall through to the digit rule further down, so this row has
    // to come first. Adding Shift or Meta switches the view whatever the query holds.
    if ((key == K::One || key == K::Two)
        && (mods == ctrlShift || mods == ctrlMeta || (mods == ctrl && !trimmedQuery.isEmpty())))
        return consumed(key == K::One ? PanelCommand::showGrid : PanelCommand::showList);
    // Ctrl+Shift counts too, since on a US layout the plus sign is Shift with this key.
    if (key == K::Equal && (mods == ctrl || mods == ctrlShift))
        return state.gridView ? consumed(PanelCommand::zoomInGrid) : passedOn();
    if (key == K::Minus && mods == ctrl) return state.gridView ? consumed(PanelCommand::zoomOutGrid) : passedOn();
    if (key == K::Zero && mods == ctrl) return state.gridView ? consumed(PanelCommand::resetGridZoom) : passedOn();
    if (key == K::K && mods == ctrl && row) return consumed(PanelCommand::openQuickActionMenu);
    if ((key == K::Right || key == K::Left) && mods == none) {
        // In a grid the arrows belong to the cards once one is selected or the user has moved
        // there; before that they move the caret in the field.
        if (state.gridView && !state.showsJustLandedList && (state.navigated || state.hasSelection))
            return consumed(PanelCommand::moveSelection, key == K::Right ? 1 : -1);
        return passedOn(PanelCommand::releaseToField);
    }
    // Tested without modifiers, so Escape in any combination goes through the same layers.
    if (key == K::Escape) return escape(state);

    // Letter shortcuts, first share.
    if (key == K::D && mods == ctrlAlt && state.canCompareMarkedRows) return consumed(PanelCommand::compareMarkedRows);
    // hasTargetActionRows is a different condition from `row`: stage, trash and duplicate depend
    // on the target rows, while the rules that test `row` need one selected row.
    if (key == K::D && mods == alt && state.hasTargetActionRows) return consumed(PanelCommand::stageSelected);
    if (key == K::P && mods == alt) return row ? consumed(PanelCommand::copyPathSelected) : passedOn();
    // Ctrl+Backspace while typing deletes a word in the field; it trashes
    // only once the user has moved to the rows or marked some.
    if (key == K::Delete && mods == ctrl && state.hasTargetActionRows && !typingInField(state))
        return consumed(PanelCommand::trashSelected);
    // The file menu's Duplicate key, on the rows the menu acts on.
    if (key == K::D && mods == ctrl && state.hasTargetActionRows) return consumed(PanelCommand::duplicateSelected);
    if (key == K::Z && mods == ctrl) return undo(state);
    if (key == K::B && (mods == ctrl || mods == ctrlShift) && row) return consumed(PanelCommand::saveToBin);
    if (key == K::N && mods == ctrlMeta && row) return consumed(PanelCommand::newFolderWithSelected);
    if (key == K::M && mods == alt && row) return consumed(PanelCommand::moveToFolder);

    // Meta with a digit works whatever is typed, Ctrl with a digit only while the query is blank.
    // With no landed files the rule is skipped.
    if (const auto position = digitPosition(key);
        position && (mods == meta || (mods == ctrl && trimmedQuery.isEmpty())) && state.recentLandedCount > 0) {
        // A digit past the list is passed on: with 3 landed files, Ctrl+3 has position 2 and
        // selects, while Ctrl+4 has position 3 and goes to the field.
        if (*position >= std::min(8, state.recentLandedCount)) return passedOn();
        PanelKeyOutcome outcome = consumed(PanelCommand::selectJustLanded, *position);
        // The same state in which Down opens the drawer: the file to select is not shown yet, so
        // the drawer has to open before the selection.
        outcome.opensDrawer = state.resultsEmpty && state.showsZeroQueryQuickJump && !state.showsZeroQueryDrawer;
        return outcome;
    }
    if (key == K::Y && mods == ctrl) return consumed(PanelCommand::toggleQuickLook);
    if (isReturn(key)) return returnKey(press, state, trimmedQuery);
    // Space with other modifiers matches no later row and is passed on.
    if (key == K::Space && (mods == none || mods == shift)) return space(press, state);
    if (isVertical(key) && mods == none) return upDown(press, state);

    // Letter shortcuts, second share.
    if (key == K::P && mods == ctrl && row) return consumed(PanelCommand::pinToFloatingReference);
    if (key == K::S && mods == ctrl) return row ? consumed(PanelCommand::findSimilarSelected) : passedOn();
    if (key == K::H && mods == ctrlAlt) return consumed(PanelCommand::togglePrivacyShield);
    // Cutting needs a selected PDF and a window without a sheet; otherwise the key keeps its
    // meaning in the field.
    if (key == K::X && mods == ctrlShift)
        return row && state.selectedRowKind == FileKind::pdf && !state.windowHasSheet ? consumed(PanelCommand::cutPdf)
                                                                                      : passedOn();
    if (key == K::C && mods == ctrlShift && row) return consumed(PanelCommand::copyCitationSelected);
    if (key == K::C && mods == alt) return row ? consumed(PanelCommand::copyTextSelected) : passedOn();
    if (key == K::C && mods == ctrl) {
        // Text selected while typing: the field copies it.
        if (typingInField(state) && state.fieldHasSelectedText) return passedOn();
        // Consumed even if no row is selected: what there is to copy is not checked here.
        return consumed(PanelCommand::copySelected);
    }
    if (key == K::R && mods == alt) return row ? consumed(PanelCommand::smartRename) : passedOn();
    if (key == K::L && mods == ctrlAlt) return consumed(PanelCommand::jumpToDownloads);
    if (key == K::O && mods == ctrl) return consumed(PanelCommand::openInWindow);
    // The settings' key: the panel's own setting, its summon shortcut.
    if (key == K::Comma && mods == ctrl) return consumed(PanelCommand::showHotkeyPicker);
    if (key == K::V && mods == ctrl) {
        // The picture is taken only when the search is entirely empty and the clipboard has no
        // real text; in other cases the field does its normal paste. The query is untrimmed, so
        // one typed blank is enough to leave the paste to the field.
        if (state.clipboardImageAvailable && state.query.isEmpty() && !state.hasQueryImage && !state.pasteboardHasText)
            return consumed(PanelCommand::searchClipboardImage);
        return passedOn();
    }
    return passedOn();
}

} // namespace

namespace PanelKeyMap {

// The first mode that applies decides alone. If the quick-action menu is open over the clipboard
// history, the menu's table gets the key, and a key that table or the history does not know is not
// tried against the normal panel.
PanelKeyOutcome handle(const PanelKeyPress& press, const PanelKeyState& state) {
    // An input method composing in the field gets every key.
    if (state.composing) return passedOn();
    if (state.quickActionMenuOpen) return quickActionMenu(press, state);
    if (state.clipboardHistoryMode) return clipboardHistory(press, state);
    return normalPanel(press, state);
}

// Descriptions for display; handle() does not read them, so a changed rule has to be changed here
// too. Some entries show one case of several: Return is listed as Open, though the default action
// may be another, and Esc as its last stage. The table is built on the first call and the
// reference stays valid afterwards.
const QList<PanelKeyBinding>& bindings() {
    static const QList<PanelKeyBinding> table{
        {QStringLiteral("Tab"), PanelCommand::toggleMarkAndAdvance, QStringLiteral("Mark and move on")},
        {QStringLiteral("Ctrl+1"), PanelCommand::showGrid, QStringLiteral("Grid")},
        {QStringLiteral("Ctrl+2"), PanelCommand::showList, QStringLiteral("List")},
        {QStringLiteral("Ctrl+="), PanelCommand::zoomInGrid, QStringLiteral("Larger cards")},
        {QStringLiteral("Ctrl+-"), PanelCommand::zoomOutGrid, QStringLiteral("Smaller cards")},
        {QStringLiteral("Ctrl+0"), PanelCommand::resetGridZoom, QStringLiteral("Card size reset")},
        {QStringLiteral("Ctrl+K"), PanelCommand::openQuickActionMenu, QStringLiteral("Quick actions")},
        {QStringLiteral("Esc"), PanelCommand::dismiss, QStringLiteral("Back or close")},
        {QStringLiteral("Ctrl+Alt+D"), PanelCommand::compareMarkedRows, QStringLiteral("Compare")},
        {QStringLiteral("Alt+D"), PanelCommand::stageSelected, QStringLiteral("Stage")},
        {QStringLiteral("Alt+P"), PanelCommand::copyPathSelected, QStringLiteral("Copy path")},
        {QStringLiteral("Ctrl+Backspace"), PanelCommand::trashSelected, QStringLiteral("Move to Trash")},
        {QStringLiteral("Ctrl+D"), PanelCommand::duplicateSelected, QStringLiteral("Duplicate")},
        {QStringLiteral("Ctrl+Z"), PanelCommand::undoLastFileAction, QStringLiteral("Undo")},
        {QStringLiteral("Ctrl+B"), PanelCommand::saveToBin, QStringLiteral("Save to collection")},
        {QStringLiteral("Super+Ctrl+N"), PanelCommand::newFolderWithSelected, QStringLiteral("New folder with selection")},
        {QStringLiteral("Alt+M"), PanelCommand::moveToFolder, QStringLiteral("Move to folder")},
        {QStringLiteral("Ctrl+1 … Ctrl+8"), PanelCommand::selectJustLanded, QStringLiteral("Just landed file")},
        {QStringLiteral("Ctrl+Y"), PanelCommand::toggleQuickLook, QStringLiteral("Preview")},
        {QStringLiteral("Return"), PanelCommand::openSelected, QStringLiteral("Open")},
        {QStringLiteral("Ctrl+Return"), PanelCommand::revealSelected, QStringLiteral("Show in folder")},
        {QStringLiteral("Space"), PanelCommand::toggleQuickLook, QStringLiteral("Preview")},
        {QStringLiteral("Shift+Space"), PanelCommand::togglePlayback, QStringLiteral("Play or pause")},
        {QStringLiteral("Ctrl+P"), PanelCommand::pinToFloatingReference, QStringLiteral("Pin as floating reference")},
        {QStringLiteral("Ctrl+S"), PanelCommand::findSimilarSelected, QStringLiteral("Find similar")},
        {QStringLiteral("Ctrl+Alt+H"), PanelCommand::togglePrivacyShield, QStringLiteral("Privacy Shield")},
        {QStringLiteral("Ctrl+Shift+X"), PanelCommand::cutPdf, QStringLiteral("Cut PDF pages")},
        {QStringLiteral("Ctrl+Shift+C"), PanelCommand::copyCitationSelected, QStringLiteral("Copy citation")},
        {QStringLiteral("Alt+C"), PanelCommand::copyTextSelected, QStringLiteral("Copy text")},
        {QStringLiteral("Ctrl+C"), PanelCommand::copySelected, QStringLiteral("Copy files")},
        {QStringLiteral("Alt+R"), PanelCommand::smartRename, QStringLiteral("Rename from contents")},
        {QStringLiteral("Ctrl+Alt+L"), PanelCommand::jumpToDownloads, QStringLiteral("Downloads")},
        {QStringLiteral("Ctrl+O"), PanelCommand::openInWindow, QStringLiteral("Continue in the window")},
        {QStringLiteral("Ctrl+V"), PanelCommand::searchClipboardImage, QStringLiteral("Search by copied picture")},
        {QStringLiteral("Ctrl+,"), PanelCommand::showHotkeyPicker, QStringLiteral("Search shortcut")},
    };
    return table;
}

} // namespace PanelKeyMap
