// The stale cleaner's keys, the page's keyboard table (see
// StaleCleanerModel.h).
#include "workflows/stale/StaleCleanerModel.h"

#include "cleanup/IgnoredDownloadsStore.h"
#include "cleanup/StaleAssetsScanner.h"
#include "Platform/Error.h"
#include "prefs/PrivacyMasker.h"
#include "appcore/AppLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>

// --- keys

bool StaleCleanerModel::handleKey(const KeyPress& press) {
    // Keys on the number pad carry their own modifier bit. Dropping it lets keypad Enter pass the
    // plain test below just like the main Return.
    const Qt::KeyboardModifiers modifiers = press.modifiers & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const QString characters = press.text.toLower();
    const bool downloads = activeTab() == StaleCleanerTab::downloads;
    // Both getters fall back to the first visible row, so this is true whenever the active tab's
    // list has a row, even if no focus was ever set. It also guards the optionals dereferenced
    // below.
    const bool hasFocus = downloads ? focusedDownload().has_value() : focusedScreenshot().has_value();
    const bool sheet = m_pendingReview || m_showingIgnoredSheet;
    // Single keys. X, K and Return act once per press and only without
    // modifiers (a held K would keep one download after another).
    if (press.key == Qt::Key_Space && !blocked() && hasFocus) {
        // Space tests neither modifiers nor autoRepeat, unlike X, K and Return.
        quickLookFocused();
        return true;
    }
    if (press.key == Qt::Key_X && plain && !press.autoRepeat && !blocked() && hasFocus) {
        if (downloads) toggleDownloadSelection(focusedDownload()->id);
        else toggleScreenshotSelection(focusedScreenshot()->id);
        return true;
    }
    if (press.key == Qt::Key_K && plain && !press.autoRepeat && !blocked() && hasFocus && downloads) {
        keepDownloads({*focusedDownload()});
        return true;
    }
    // Repeats are let through so that a held arrow walks the list. An open sheet stops the arrows,
    // while blocked() is not consulted.
    if ((press.key == Qt::Key_Down || press.key == Qt::Key_Up) && !sheet) {
        moveFocus(press.key == Qt::Key_Down ? 1 : -1);
        return true;
    }
    const bool isReturn = press.key == Qt::Key_Return || press.key == Qt::Key_Enter;
    if (isReturn && plain && !press.autoRepeat && !blocked() && hasFocus) {
        openFocused();
        return true;
    }
    // Below this point a held key reports itself unhandled, so no command there can fire twice
    // from one long press.
    if (press.autoRepeat) return false;
    // The general handler.
    if (sheet) return false;
    // Plain Return never arrives here with focus unless blocked() held it back above. Control may
    // be combined with other modifiers here, whereas Control+Y below must match exactly.
    if (isReturn && (modifiers & Qt::ControlModifier) && hasFocus) {
        revealFocused();
        return true;
    }
    if (press.key == Qt::Key_Y && modifiers == Qt::ControlModifier && hasFocus) {
        quickLookFocused();
        return true;
    }
    const bool isDelete = press.key == Qt::Key_Backspace || press.key == Qt::Key_Delete;
    // With the filter popover open, Delete and Control+A fall through as unhandled. Shift+Delete
    // alone is not accepted either.
    if (isDelete && (plain || (modifiers & Qt::ControlModifier)) && !m_showingFilterPopover) {
        trashSelectedOrFocused();
        return true;
    }
    if (press.key == Qt::Key_A && (modifiers & Qt::ControlModifier) && !m_showingFilterPopover) {
        selectAllVisible();
        return true;
    }
    if ((press.key == Qt::Key_P && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        || (press.key == Qt::Key_I && modifiers == Qt::ControlModifier)) {
        setShowsInspector(!m_showsInspector);
        return true;
    }
    if ((press.key == Qt::Key_D && (modifiers & Qt::ControlModifier)) || (press.key == Qt::Key_Escape && plain)) {
        // A visible preview is dealt with first, so that press closes just the preview and leaves
        // selection and page as they are. The page closes only when both tabs' selections are
        // empty.
        if (m_env.quickLookVisible && m_env.quickLookVisible()) {
            if (m_env.quickLookClose) m_env.quickLookClose();
        } else if (m_selectedScreenshots.isEmpty() && m_selectedDownloads.isEmpty()) {
            if (onClose) onClose();
            Q_EMIT closeRequested();
        } else {
            deselectAllVisible();
        }
        return true;
    }
    if (press.key == Qt::Key_BracketLeft && (modifiers & Qt::ControlModifier)) {
        if (onClose) onClose();
        Q_EMIT closeRequested();
        return true;
    }
    Q_UNUSED(characters);
    return false;
}
