// The names of the panel's commands.
#include "panel/PanelCommand.h"

// Turns a command into a fixed text equal to its enumerator's name. Each name is written out by
// hand, so renaming an enumerator leaves the text alone until its literal is changed too, which
// matters to logs and tests that compare it. Only the command is named: an argument that travels
// with it does not appear. The function keeps no state, and the order of the cases has no effect.
QString toText(PanelCommand command) {
    switch (command) {
    // The text for a key press that runs nothing. It does not tell whether the key was consumed,
    // as that belongs to the outcome and not to the command.
    case PanelCommand::none: return QStringLiteral("none");
    // Down (+1) and Up (-1) give the same text, so a log that needs the direction must record the
    // argument as well.
    case PanelCommand::quickActionMenuMove: return QStringLiteral("quickActionMenuMove");
    case PanelCommand::quickActionMenuConfirm: return QStringLiteral("quickActionMenuConfirm");
    case PanelCommand::closeQuickActionMenu: return QStringLiteral("closeQuickActionMenu");
    case PanelCommand::quickActionMenuKey: return QStringLiteral("quickActionMenuKey");
    case PanelCommand::selectClipboardItem: return QStringLiteral("selectClipboardItem");
    case PanelCommand::restoreClipboardItem: return QStringLiteral("restoreClipboardItem");
    case PanelCommand::searchFromClipboardItem: return QStringLiteral("searchFromClipboardItem");
    // Distinct from clearQueryAndImage below: this one stands for clearing the clipboard history's
    // filter text, the other also drops the picture query.
    case PanelCommand::clearQuery: return QStringLiteral("clearQuery");
    case PanelCommand::exitClipboardHistoryMode: return QStringLiteral("exitClipboardHistoryMode");
    case PanelCommand::toggleMarkAndAdvance: return QStringLiteral("toggleMarkAndAdvance");
    case PanelCommand::showGrid: return QStringLiteral("showGrid");
    case PanelCommand::showList: return QStringLiteral("showList");
    case PanelCommand::zoomInGrid: return QStringLiteral("zoomInGrid");
    case PanelCommand::zoomOutGrid: return QStringLiteral("zoomOutGrid");
    case PanelCommand::resetGridZoom: return QStringLiteral("resetGridZoom");
    case PanelCommand::openQuickActionMenu: return QStringLiteral("openQuickActionMenu");
    // A step of 1, -1 or a whole grid line reads the same here.
    case PanelCommand::moveSelection: return QStringLiteral("moveSelection");
    case PanelCommand::releaseToField: return QStringLiteral("releaseToField");
    case PanelCommand::closeQuickLook: return QStringLiteral("closeQuickLook");
    case PanelCommand::clearMarks: return QStringLiteral("clearMarks");
    case PanelCommand::clearQueryAndImage: return QStringLiteral("clearQueryAndImage");
    case PanelCommand::closeDrawer: return QStringLiteral("closeDrawer");
    case PanelCommand::dismiss: return QStringLiteral("dismiss");
    // One name covers all eight positions, 0 to 7.
    case PanelCommand::selectJustLanded: return QStringLiteral("selectJustLanded");
    case PanelCommand::toggleQuickLook: return QStringLiteral("toggleQuickLook");
    case PanelCommand::runSlashCommand: return QStringLiteral("runSlashCommand");
    case PanelCommand::moveSlashHighlight: return QStringLiteral("moveSlashHighlight");
    case PanelCommand::runActionIntent: return QStringLiteral("runActionIntent");
    case PanelCommand::toggleWeaker: return QStringLiteral("toggleWeaker");
    case PanelCommand::openSelected: return QStringLiteral("openSelected");
    case PanelCommand::revealSelected: return QStringLiteral("revealSelected");
    case PanelCommand::openDrawerAtFirst: return QStringLiteral("openDrawerAtFirst");
    // Easily confused with the next case: this name is for the selected audio or video row,
    // togglePlayPause for the row the inline player currently holds.
    case PanelCommand::togglePlayback: return QStringLiteral("togglePlayback");
    case PanelCommand::togglePlayPause: return QStringLiteral("togglePlayPause");
    case PanelCommand::compareMarkedRows: return QStringLiteral("compareMarkedRows");
    case PanelCommand::stageSelected: return QStringLiteral("stageSelected");
    case PanelCommand::copyPathSelected: return QStringLiteral("copyPathSelected");
    case PanelCommand::trashSelected: return QStringLiteral("trashSelected");
    case PanelCommand::duplicateSelected: return QStringLiteral("duplicateSelected");
    case PanelCommand::undoLastFileAction: return QStringLiteral("undoLastFileAction");
    case PanelCommand::saveToBin: return QStringLiteral("saveToBin");
    case PanelCommand::newFolderWithSelected: return QStringLiteral("newFolderWithSelected");
    case PanelCommand::moveToFolder: return QStringLiteral("moveToFolder");
    case PanelCommand::pinToFloatingReference: return QStringLiteral("pinToFloatingReference");
    case PanelCommand::findSimilarSelected: return QStringLiteral("findSimilarSelected");
    case PanelCommand::togglePrivacyShield: return QStringLiteral("togglePrivacyShield");
    case PanelCommand::cutPdf: return QStringLiteral("cutPdf");
    case PanelCommand::copyCitationSelected: return QStringLiteral("copyCitationSelected");
    case PanelCommand::copyTextSelected: return QStringLiteral("copyTextSelected");
    case PanelCommand::copySelected: return QStringLiteral("copySelected");
    case PanelCommand::smartRename: return QStringLiteral("smartRename");
    case PanelCommand::jumpToDownloads: return QStringLiteral("jumpToDownloads");
    case PanelCommand::openInWindow: return QStringLiteral("openInWindow");
    case PanelCommand::showHotkeyPicker: return QStringLiteral("showHotkeyPicker");
    case PanelCommand::searchClipboardImage: return QStringLiteral("searchClipboardImage");
    }
    // Reached only when the value matches no enumerator, for example an integer cast to
    // PanelCommand. The text is then the same as for PanelCommand::none, so the two cannot be told
    // apart from the result. With no default label in the switch, a compiler that checks enum
    // switches can point out a new command that still lacks a name.
    return QStringLiteral("none");
}
