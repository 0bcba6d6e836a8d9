// The named commands that the panel's keys run. The key map (PanelKeyMap)
// turns a key press into one of these; the search panel controller performs
// it. Names are stable texts for logs and tests.
#pragma once

#include <QString>

enum class PanelCommand {
    none,  // nothing runs (the outcome says whether the key is consumed)

    // The quick-action menu is open.
    quickActionMenuMove,     // argument: +1 (Down) or -1 (Up)
    quickActionMenuConfirm,
    closeQuickActionMenu,
    quickActionMenuKey,      // argument: the printed key's place in quickActionKeys

    // Clipboard history.
    selectClipboardItem,     // argument: the new selectedClipboardIndex
    restoreClipboardItem,
    searchFromClipboardItem,
    clearQuery,              // the filter text
    exitClipboardHistoryMode,

    // The normal panel.
    toggleMarkAndAdvance,    // argument: 1 forward, 0 backward
    showGrid,
    showList,
    zoomInGrid,
    zoomOutGrid,
    resetGridZoom,
    openQuickActionMenu,
    moveSelection,           // argument: the step (1, -1, or a grid line)
    releaseToField,          // navigated = false; the key goes to the field
    closeQuickLook,
    clearMarks,
    clearQueryAndImage,      // query "", clearQueryImage(), navigated = false
    closeDrawer,
    dismiss,
    selectJustLanded,        // argument: position 0-7; opensDrawer
    toggleQuickLook,
    runSlashCommand,         // argument: the command's index
    moveSlashHighlight,      // argument: the new selectedSlashCommandIndex
    runActionIntent,
    toggleWeaker,
    openSelected,
    revealSelected,
    openDrawerAtFirst,       // Down into the just-landed drawer
    togglePlayback,          // the selected audio or video row
    togglePlayPause,         // the inline player's current row

    // Letter shortcuts.
    compareMarkedRows,
    stageSelected,
    copyPathSelected,
    trashSelected,
    duplicateSelected,
    undoLastFileAction,
    saveToBin,
    newFolderWithSelected,
    moveToFolder,
    pinToFloatingReference,
    findSimilarSelected,
    togglePrivacyShield,
    cutPdf,
    copyCitationSelected,
    copyTextSelected,
    copySelected,
    smartRename,
    jumpToDownloads,
    openInWindow,
    searchClipboardImage,
    showHotkeyPicker,
};

QString toText(PanelCommand command);
