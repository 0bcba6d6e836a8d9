// What the panel's key map needs to know of the panel when a key is pressed.
// The search panel controller fills one per key press from its own state; the
// key map reads nothing else, so its rules are tested from plain values.
#pragma once

#include "index/Model.h"
#include "prefs/PreferenceValues.h"

#include <QString>
#include <QStringList>
#include <optional>

struct PanelKeyState {
    enum class Responder { none, searchField, otherTextView };

    // An input method is composing in the field: every key goes to it.
    bool composing = false;
    bool quickActionMenuOpen = false;
    // The keys the open quick-action menu prints beside its items, in its order.
    QStringList quickActionKeys;

    bool clipboardHistoryMode = false;
    int clipboardItemCount = 0;       // filteredClipboardItems
    int selectedClipboardIndex = 0;

    bool slashCommandMode = false;    // isSlashCommandActive
    int slashCommandCount = 0;
    int selectedSlashCommandIndex = 0;
    bool actionIntentActive = false;

    QString query;                    // as typed, untrimmed
    bool hasQueryImage = false;       // queryImageThumbnail is set

    bool rowsEmpty = true;            // `rows`
    bool resultsEmpty = true;         // neither ranked nor weaker rows
    bool hasSelection = false;        // `selection` is set (a row or the fold)
    bool selectionIsWeakerFold = false;
    bool hasSelectedRow = false;      // `selectedRow`
    std::optional<FileKind> selectedRowKind;
    int markedCount = 0;
    bool hasTargetActionRows = false;
    bool canCompareMarkedRows = false;
    bool navigated = false;

    bool gridView = false;            // viewMode is grid
    int gridColumnCount = 2;
    bool showsJustLandedList = false;
    bool showsZeroQueryQuickJump = false;
    bool showsZeroQueryDrawer = false;
    int recentLandedCount = 0;

    bool quickLookVisible = false;
    bool fieldExists = true;
    bool fieldHasSelectedText = false;
    Responder firstResponder = Responder::searchField;
    // The field has typing to undo that came after the panel's newest file
    // action (TextFieldEdits::keepsUndo).
    bool fieldCanUndo = false;
    // The panel's undo history has an entry.
    bool canUndoFileAction = false;
    bool windowHasSheet = false;
    bool privacyShieldActive = false;
    ReturnKeyAction defaultReturnAction = ReturnKeyAction::open;
    bool inlinePlayerHasCurrentRow = false;
    bool clipboardImageAvailable = false;
    // The clipboard holds text that is more than blanks and line breaks.
    bool pasteboardHasText = false;
};
